// The dialog service over Qt: QMessageBox, QInputDialog and QFileDialog.
// Texts arrive and leave as Windows-1252 bytes and are converted here, at the
// edge; file paths are the file system's own bytes (see dialog_service.h).
#pragma once

#include <QString>

#include "platform/dialog/dialog_service.h"
#include "platform/runtime/text.h"

class QWidget;

namespace dlg {

class QtDialogs : public DialogService {
 public:
  // Boxes open over parent, or over the active window when it is null.
  explicit QtDialogs(QWidget* parent = nullptr);

  Answer message(const MessageRequest& request) override;
  std::optional<std::string> input(const InputRequest& request) override;
  std::optional<FileResult> file(const FileRequest& request) override;

 private:
  QWidget* parent() const;
  QWidget* parent_;
};

using rt::fromCp1252;
using rt::toCp1252;

// The common dialog's filter "Text (*.txt)|*.txt|All|*.*" as Qt name filters
// "Text (*.txt) (*.txt)", "All (*.*)"; a description that already ends with
// its pattern in brackets is kept as it is.
QStringList qtNameFilters(const std::string& filter);

}  // namespace dlg
