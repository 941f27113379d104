/*
 * Implements the dialog service over Qt modal dialogs, converting at the edge: Windows-1252 texts
 * go through fromCp1252 and toCp1252, and paths through the runtime's file-system conversions.
 * Each box runs with exec(), and its result is mapped back to an Answer, a string or a FileResult.
 * Boxes open over the given parent, or else over whichever window is active at the call.
 * qtNameFilters turns the common dialog's pipe-separated filter into Qt name filters.
 */
#include "platform/dialog/qt/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <algorithm>

#include "platform/runtime/runtime.h"
#include "platform/runtime/text.h"

namespace dlg {

namespace {

// Common dialog flags that change what Qt shows.
constexpr unsigned kOverwritePrompt = 0x2;

// Boxes show line breaks as the programs write them, CR LF.
QString boxText(const std::string& text) {
  // Example: "a\r\nb" shows as the two lines "a" and "b"; a lone LF or CR is left as it is.
  return fromCp1252(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString titleOr(const std::string& title) {
  return fromCp1252(title.empty() ? rt::programTitle() : title);
}

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::Critical:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Exclamation:
      return QMessageBox::Warning;
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::OK:
      return QMessageBox::Ok;
    case Buttons::OKCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Buttons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case Buttons::RetryCancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// Any value of exec() other than these seven buttons falls through to the per-box fallback below.
Answer answerOf(int button, Buttons buttons) {
  switch (button) {
    case QMessageBox::Ok:
      return Answer::OK;
    case QMessageBox::Cancel:
      return Answer::Cancel;
    case QMessageBox::Abort:
      return Answer::Abort;
    case QMessageBox::Retry:
      return Answer::Retry;
    case QMessageBox::Ignore:
      return Answer::Ignore;
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
  }
  // Closed without a button: the box's Cancel, else its only answer.
  switch (buttons) {
    case Buttons::OK:
      return Answer::OK;
    case Buttons::YesNo:
      return Answer::No;
    // AbortRetryIgnore has no Cancel, so Abort stands in; OKCancel, YesNoCancel and RetryCancel
    // reach the default and give Cancel.
    case Buttons::AbortRetryIgnore:
      return Answer::Abort;
    default:
      return Answer::Cancel;
  }
}

}  // namespace

QStringList qtNameFilters(const std::string& filter) {
  QStringList parts = fromCp1252(filter).split(QLatin1Char('|'));
  QStringList out;
  // Parts are taken as description and pattern pairs, and an unpaired last part is dropped; an
  // empty filter splits into one empty part and so yields no filters.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // Example: "Tables" with "*.csv;*.txt" becomes "Tables (*.csv *.txt)", while "Text (*.txt)"
    // already ends with a bracket and is kept unchanged.
    if (!description.endsWith(QLatin1Char(')')))
      description += QStringLiteral(" (") + patterns + QLatin1Char(')');
    out << description;
  }
  return out;
}

QtDialogs::QtDialogs(QWidget* parent) : parent_(parent) {}

QWidget* QtDialogs::parent() const {
  return parent_ ? parent_ : QApplication::activeWindow();
}

Answer QtDialogs::message(const MessageRequest& request) {
  QMessageBox box(qtIcon(request.icon), titleOr(request.title), boxText(request.text),
                  qtButtons(request.buttons), parent());
  // Plain text, so markup such as "<b>" in a program's text is shown literally rather than
  // rendered.
  box.setTextFormat(Qt::PlainText);
  return answerOf(box.exec(), request.buttons);
}

std::optional<std::string> QtDialogs::input(const InputRequest& request) {
  QInputDialog box(parent());
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(titleOr(request.title));
  box.setLabelText(boxText(request.prompt));
  box.setTextValue(fromCp1252(request.defaultText));
  // Only an accepted box returns a string, possibly empty, so callers can tell a cancel from an
  // empty entry.
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return toCp1252(box.textValue());
}

std::optional<FileResult> QtDialogs::file(const FileRequest& request) {
  QFileDialog box(parent(), fromCp1252(request.title));
  if (!request.initialDir.empty()) box.setDirectory(rt::fromFileSystem(request.initialDir));
  switch (request.mode) {
    case FileMode::Open:
      box.setAcceptMode(QFileDialog::AcceptOpen);
      box.setFileMode(QFileDialog::ExistingFile);
      break;
    case FileMode::Save:
      box.setAcceptMode(QFileDialog::AcceptSave);
      box.setFileMode(QFileDialog::AnyFile);
      // The dialog asks before overwriting only when the flags hold kOverwritePrompt; otherwise
      // Qt's confirmation is switched off.
      if (!(request.flags & kOverwritePrompt)) box.setOption(QFileDialog::DontConfirmOverwrite);
      break;
    case FileMode::Folder:
      box.setAcceptMode(QFileDialog::AcceptOpen);
      box.setFileMode(QFileDialog::Directory);
      box.setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  QString ext = fromCp1252(request.defaultExt);
  // ".txt" and "txt" both give the suffix "txt", which the dialog adds to a name typed without
  // one: "report" becomes "report.txt".
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  if (!ext.isEmpty()) box.setDefaultSuffix(ext);
  QStringList filters = qtNameFilters(request.filter);
  if (!filters.isEmpty()) {
    box.setNameFilters(filters);
    box.selectNameFilter(
        filters.value(std::clamp<qsizetype>(request.filterIndex - 1, 0, filters.size() - 1)));
  }
  if (!request.fileName.empty()) box.selectFile(rt::fromFileSystem(request.fileName));
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = box.selectedFiles().first();
  // The title is only the file's name, so "/tmp/a/report.txt" gives "report.txt".
  return FileResult{rt::toFileSystem(path), rt::toFileSystem(QFileInfo(path).fileName())};
}

}  // namespace dlg
