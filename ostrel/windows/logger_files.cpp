/*
 * Serves the logger files' Settings items and the viewer: the name, folder and on/off items write
 * the settings key file at once, and showing a file settles its folder before the viewer starts. A
 * folder is read anew from its key, and is asked for only when it is "Null Path" or the file is
 * not there. f_Str_SetPath stores a chosen folder, which is then copied into the window's member
 * and path label. The viewer's path comes from the same key file. When it does not name a regular
 * file with an execute bit, the open dialog asks for one and stores it before the start.
 */
#include "ostrel/windows/logger_files.h"

#include <filesystem>

#include "ostrel/state/path_dialogs.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "platform/dialog/dialog_service.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/system/system.h"

namespace ostrel {

namespace {

// A program file that the viewer key can name: a regular file that may be run.
bool isProgram(const std::string& path) {
  namespace fs = std::filesystem;
  // The error_code overloads turn a missing or unreadable path into false instead of an exception,
  // so a bad stored viewer falls through to the question.
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return false;
  const fs::perms p = fs::status(path, ec).permissions();
  // Any one of the three execute bits counts; whether this user may run the file is not checked.
  return (p & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
         fs::perms::none;
}

// The viewer's name for its question: the stored program's file name, or the
// shipped viewer's while no program path is stored.
std::string viewerName(const std::string& stored) {
  const size_t slash = stored.rfind('/');
  // "/nowhere/gedit" gives "gedit"; a value with no slash, or one ending in a slash, gives the
  // default viewer's name.
  if (slash == std::string::npos || slash + 1 == stored.size()) return kDefaultViewer;
  return stored.substr(slash + 1);
}

// Asks for the viewer program with the open dialog; its path is stored under
// the key and returned, or the empty text when the user gave up.
std::string f_Str_AskViewer(const std::string& stored) {
  const std::string name = viewerName(stored);
  // Any answer but OK ends here, before the dialog opens, with nothing stored.
  if (dlg::msgBox("Set the path of the file:   " + name + "   with the next window.",
                  dlg::Buttons::OKCancel, dlg::Icon::Exclamation) != dlg::Answer::OK)
    return {};
  dlg::FileRequest request;
  request.mode = dlg::FileMode::Open;
  request.title = rt::programTitle() + " Set Path File " + name;
  request.fileName = name;
  request.filter = "Viewer program|*";
  request.filterIndex = 1;
  request.flags = kPathDialogFlags;
  const std::optional<dlg::FileResult> chosen = dlg::dialogs().file(request);
  // A cancelled dialog or a blank path stores nothing, so the old key stays and the next show asks
  // again.
  if (!chosen || rt::trim(chosen->path).empty()) return {};
  s_ModifyDataOnFile("Update", f_Str_SettingsFilePath(), kKeyPathNotepad, chosen->path);
  return chosen->path;
}

}  // namespace

CaptionRewrite captionOf(ui::Menu& item, std::string text) {
  // The setter holds the item by reference, so the rewrite must not outlive the menu item.
  return {[&item](const std::string& c) { item.setCaption(c); }, std::move(text)};
}

CaptionRewrite captionOf(ui::CommandButton& button, std::string text) {
  return {[&button](const std::string& c) { button.setCaption(c); }, std::move(text)};
}

std::string f_Str_FolderQuestion(const std::string& name, const std::string* csvName) {
  if (!csvName) return "Set the path of the file:   " + name + "   with the next window.";
  return "Set the path of the files:\r\n\r\n" + name + "\r\n" + *csvName +
         "\r\n\r\nwith the next window.\r\n\r\n"
         "NOTE:  The path is the same for the TXT and the CSV version.";
}

bool f_Bol_AskedFor(const ui::Menu& item) {
  return item.visible() && item.checked();
}

void s_ToggleSetting(ui::Menu& item, const char* key) {
  // The mark flips first, so the value stored is the new state.
  item.setChecked(!item.checked());
  s_ModifyDataOnFile("Update", f_Str_SettingsFilePath(), key, item.checked() ? "True" : "False");
}

void s_WireToggle(ui::Menu& item, const char* key) {
  // Only the key pointer is captured, so its text must live as long as the item.
  item.onClick = [&item, key] { s_ToggleSetting(item, key); };
}

bool s_ChangeLoggerFileName(const std::string& window, std::string& name,
                            const std::string& extension, const char* key,
                            const std::vector<CaptionRewrite>& captions) {
  // The captions change only once the name is accepted; each gets its own text followed by the new
  // name.
  if (!f_Bol_ChangeNameFile(window, name, extension, key)) return false;
  for (const CaptionRewrite& c : captions) c.set(c.text + name);
  return true;
}

bool s_SetLoggerFolder(const LoggerFile& file, ui::Label& lblPath) {
  const std::string folder = f_Str_SetPath("Save", f_Str_FolderQuestion(file.name, file.csvName),
                                           file.name, "Set Path File " + file.name, ".txt",
                                           file.filter, f_Str_SettingsFilePath(), file.folderKey);
  // A blank or cancelled answer leaves the member and the label as they were.
  if (rt::trim(folder).empty()) return false;
  file.folder = folder;
  lblPath.setCaption(file.folder + file.name);
  return true;
}

bool f_Bol_SettleFolder(const std::string& window, std::string& folder, const char* key,
                        const std::string& fileName, const std::string& question,
                        const std::string& extension, const std::string& filter) {
  const std::string settings = f_Str_SettingsFilePath();
  // Reading the key, not the window's member, picks up a folder stored elsewhere. On a decline
  // `folder` still holds this value.
  folder = f_Str_ReadDataFromFile(settings, key);
  // The file is looked for under the name the downloads write it with.
  if (folder != kNullPath && f_Bol_CheckExist(window, folder, fileSystemPath("", fileName), 0))
    return true;
  const std::string chosen = f_Str_SetPath("Save", question, fileName, "Set Path File " + fileName,
                                           extension, filter, settings, key);
  if (rt::trim(chosen).empty()) return false;
  folder = chosen;
  return true;
}

void s_OpenFileLogger(ui::Form& window, const LoggerFile& file, ui::Label& lblPath) {
  try {
    std::string folder;
    if (!f_Bol_SettleFolder(window.name(), folder, file.folderKey, file.name,
                            f_Str_FolderQuestion(file.name, file.csvName), ".txt", file.filter))
      return;
    // The member and label change only after the folder is settled.
    file.folder = folder;
    lblPath.setCaption(folder + file.name);

    std::string viewer = f_Str_ReadDataFromFile(f_Str_SettingsFilePath(), kKeyPathNotepad);
    if (!isProgram(viewer)) {
      viewer = f_Str_AskViewer(viewer);
      if (rt::trim(viewer).empty()) return;
    }
    // The path is passed as one argument. A failed start is raised as file-not-found so that the
    // handler below shows the window's error box.
    if (!sys::startProgram(viewer, {fileSystemPath(folder, file.name)}))
      rt::raiseFileError(rt::kErrFileNotFound);
  } catch (const rt::Error& e) {
    // Only rt::Error is caught here; any other exception leaves the procedure.
    dlg::msgBox(rt::errorBoxText("Sub s_OpenFileLogger ", e, window.name()), dlg::Buttons::OK,
                dlg::Icon::Exclamation);
  }
}

void s_ShowFileLogger(ui::Form& window, const LoggerFile& file, ui::Label& lblPath) {
  // Minimized first, before any question or the viewer appears.
  window.setWindowState(ui::WindowState::Minimized);
  s_OpenFileLogger(window, file, lblPath);
}

}  // namespace ostrel
