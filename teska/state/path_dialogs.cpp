#include "teska/state/path_dialogs.h"

#include <algorithm>
#include <optional>

#include "platform/dialog/dialog_service.h"
#include "platform/runtime/text.h"
#include "teska/state/error_report.h"
#include "teska/state/settings_store.h"

namespace teska {

namespace {

// File names and paths are compared as the file system names them (UTF-8
// on Linux), letter case aside.
bool contains(const std::string& path, const std::string& part) {
  return rt::fromFileSystem(path).contains(rt::fromFileSystem(part), Qt::CaseInsensitive);
}

bool sameName(const std::string& a, const std::string& b) {
  return rt::fromFileSystem(rt::trim(a))
             .compare(rt::fromFileSystem(rt::trim(b)), Qt::CaseInsensitive) == 0;
}

// The full path without the chosen file's own name at its end.
std::string withoutName(const dlg::FileResult& chosen) {
  return chosen.path.substr(0,
                            chosen.path.size() - std::min(chosen.path.size(), chosen.title.size()));
}

// The same for a choice whose own name must stand in its full path; "" when
// it does not.
std::string folderOf(const dlg::FileResult& chosen) {
  if (chosen.title.empty() || !contains(chosen.path, chosen.title)) return {};
  return withoutName(chosen);
}

// The folder of the choice, or "" when the dialog word, the mode or the
// choice is refused.
std::string acceptedFolder(const std::optional<dlg::FileResult>& chosen,
                           const std::string& fileName, const std::string& extension,
                           const std::string& mode, const std::string& dialogWord) {
  if (!chosen) return {};
  if (dialogWord == "ShowSave") return folderOf(*chosen);
  if (mode == "FILE" && sameName(chosen->title, fileName)) return withoutName(*chosen);
  if (mode == "DIR" && contains(chosen->title, extension)) return folderOf(*chosen);
  return {};
}

}  // namespace

std::string f_Str_SetPath(const std::string& caller, const std::string& fileName,
                          const std::string& title, const std::string& extension,
                          const std::string& filter, const std::string& settingsPath,
                          const std::string& key, const std::string& mode,
                          const std::string& retryMessage, const std::string& dialogWord) {
  try {
    for (;;) {
      std::string folder;
      if (dialogWord == "ShowOpen" || dialogWord == "ShowSave") {
        const dlg::FileRequest request{
            .mode = dialogWord == "ShowOpen" ? dlg::FileMode::Open : dlg::FileMode::Save,
            .title = rt::programNameCaps() + " " + title,
            .fileName = fileName,
            .initialDir = {},
            .defaultExt = extension,
            .filter = filter,
            .filterIndex = 1,
            .flags = kSetPathFlags};
        folder =
            acceptedFolder(dlg::dialogs().file(request), fileName, extension, mode, dialogWord);
      }
      if (!folder.empty()) {
        s_ModifyDataOnFile(caller, "Update", settingsPath, key, folder);
        return folder;
      }
      if (dlg::msgBox(retryMessage, dlg::Buttons::OKCancel, dlg::Icon::Information,
                      f_Str_BoxTitle()) != dlg::Answer::OK)
        return {};
    }
  } catch (const rt::Error& e) {
    passOn(
        caller, e,
        joinLines({rt::programNameCaps(), caller, "Function f_Str_SetPath", "",
                   "Name File: " + fileName, "Dialog Title: " + title, "Default Ext: " + extension,
                   "File Settings: " + settingsPath, "Key: " + key, "", rt::errorLines(e)}));
  }
}

}  // namespace teska
