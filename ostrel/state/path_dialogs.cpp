/*
 * Holds the dialogs that choose and store logger folders, file names and the CSV separator, plus
 * small path and text helpers. Folder choices run the file dialog through chooseFolder until the
 * user picks the expected file. The folder is then stored in the settings file under the given
 * key. Each public dialog function catches the runtime's errors, shows them in an exclamation box
 * headed by its own name, and returns an empty text or false. The decimal separator comes from the
 * system locale unless a test has set an override.
 */
#include "ostrel/state/path_dialogs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>
#include <algorithm>
#include <cerrno>

#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "platform/dialog/dialog_service.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace ostrel {

namespace {

void exclaim(const std::string& text) {
  dlg::msgBox(text, dlg::Buttons::OK, dlg::Icon::Exclamation);
}

bool askAgain(const std::string& text) {
  return dlg::msgBox(text, dlg::Buttons::OKCancel, dlg::Icon::Exclamation) == dlg::Answer::OK;
}

bool sameName(const std::string& a, const std::string& b) {
  // Trimmed and upper-cased on both sides, so " data.txt" matches "DATA.TXT".
  return rt::upperCase(rt::trim(a)) == rt::upperCase(rt::trim(b));
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A name that stays inside its folder: no separator and no "..".
bool isBareName(const std::string& name) {
  // Any ".." is refused, even one inside a name such as "a..txt", as are both slash kinds.
  return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

dlg::FileRequest folderDialog(dlg::FileMode mode, const std::string& title,
                              const std::string& defaultExt, const std::string& filter,
                              const std::string& fileName) {
  dlg::FileRequest r;
  r.mode = mode;
  r.title = rt::programTitle() + " " + title;
  // Names are kept in Windows-1252; the dialog gets UTF-8.
  r.fileName = rt::cp1252ToUtf8(fileName);
  r.defaultExt = defaultExt;
  r.filter = filter;
  r.filterIndex = 1;
  r.flags = kPathDialogFlags;
  return r;
}

// Shows the dialog until the user picks fileName (any letter case) or gives
// up; returns the folder of the pick, keeping its trailing "/".
std::string chooseFolder(const dlg::FileRequest& request, const std::string& fileName,
                         const std::string& mismatch) {
  for (;;) {
    std::optional<dlg::FileResult> chosen = dlg::dialogs().file(request);
    // The dialog was cancelled: no folder.
    if (!chosen) return {};
    if (sameName(chosen->title, rt::cp1252ToUtf8(fileName))) {
      // Cuts the picked name's length off the full path, clamped at zero. For example,
      // "/data/log.txt" (13) with title "log.txt" (7) keeps 6 characters, "/data/".
      size_t keep = chosen->path.size() - std::min(chosen->path.size(), chosen->title.size());
      return chosen->path.substr(0, keep);
    }
    // A different file was picked: OK shows the dialog again, Cancel gives up with an empty text.
    if (!askAgain(mismatch)) return {};
  }
}

// A CSV field separator that values of the tables hold (the PC's decimal
// separator, digits, signs) or that a spreadsheet takes for a quote or a
// line end would cut the lines into the wrong columns.
bool refusedSeparator(char c) {
  return std::string("0123456789+-\"'\r\n").find(c) != std::string::npos ||
         decimalSeparator().find(c) != std::string::npos;
}

std::optional<std::string>& separatorOverride() {
  // A function-local static, so the override exists before first use; an empty value means the
  // locale decides.
  static std::optional<std::string> separator;
  return separator;
}

}  // namespace

std::string f_Str_SetPath(const std::string& mode, const std::string& prompt,
                          const std::string& fileName, const std::string& title,
                          const std::string& defaultExt, const std::string& filter,
                          const std::string& settingsPath, const std::string& key) {
  try {
    // Cancel on the first box returns empty before any dialog opens.
    if (!askAgain(prompt)) return {};
    if (mode == "Open")
      return f_Str_ReadPath(title, defaultExt, filter, fileName, settingsPath, key);
    if (mode == "Save")
      return f_Str_SavePathFileTxtCsvOnly(title, defaultExt, filter, fileName, settingsPath, key);
    // A mode other than "Open" or "Save" is shown and the program is ended.
    exclaim("Function f_Str_SetPath\r\nOperation not supported.");
    rt::endProgram();
  } catch (const rt::Error& e) {
    exclaim(rt::errorBoxText("Function f_Str_SetPath", e));
    return {};
  }
}

std::string f_Str_ReadPath(const std::string& title, const std::string& defaultExt,
                           const std::string& filter, const std::string& fileName,
                           const std::string& settingsPath, const std::string& key) {
  try {
    const std::string folder =
        chooseFolder(folderDialog(dlg::FileMode::Open, title, defaultExt, filter, fileName),
                     fileName, "Select the file " + fileName + " with the Open window ! ");
    // Only a real pick is stored; a cancelled one leaves the setting as it was.
    if (!folder.empty()) s_ModifyDataOnFile("Update", settingsPath, key, folder);
    return folder;
  } catch (const rt::Error& e) {
    exclaim(rt::errorBoxText("Function f_Str_ReadPath", e));
    return {};
  }
}

std::string f_Str_SavePathFileTxtCsvOnly(const std::string& title, const std::string& defaultExt,
                                         const std::string& filter, const std::string& fileName,
                                         const std::string& settingsPath, const std::string& key) {
  try {
    // The extension is what follows the name's last point, so that the file
    // created below is a TXT or CSV file, inside the chosen folder.
    const std::string upper = rt::upperCase(fileName);
    // The name itself is checked before any dialog. "log.txt" passes, while "../log.txt" and
    // "log.dat" are refused.
    if (!isBareName(fileName) || !(endsWith(upper, ".TXT") || endsWith(upper, ".CSV"))) {
      exclaim("Function f_Str_SavePathFileTxtCsvOnly\r\nFile " + fileName +
              " not saved !\r\nThe function Save only TXT or CSV file.");
      return {};
    }
    std::string folder =
        chooseFolder(folderDialog(dlg::FileMode::Save, title, defaultExt, filter, fileName),
                     fileName, "Save the file " + fileName + " with the Save window ! ");
    if (folder.empty()) return {};
    // Create the file empty when missing; an existing file stays as it is.
    // The folder is stored only once the file could be opened there: a
    // folder that refuses it leaves the stored one as it was.
    const std::string path = fileSystemPath(folder, fileName);
    // O_CREAT makes a missing file empty, and without O_TRUNC an existing file keeps its bytes.
    // The descriptor serves only to prove that the folder takes the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int err = errno;
      // A missing folder or a path part that is not a folder maps to path-not-found; any other
      // reason maps to the access error.
      rt::raiseFileError(
          err == ENOENT || err == ENOTDIR ? rt::kErrPathNotFound : rt::kErrPathFileAccess, path,
          err);
    }
    ::close(fd);
    s_ModifyDataOnFile("Update", settingsPath, key, folder);
    return folder;
  } catch (const rt::Error& e) {
    exclaim(rt::errorBoxText("Function f_Str_SavePathFileTxtCsvOnly", e));
    return {};
  }
}

bool f_Bol_ChangeNameFile(const std::string& caller, std::string& fileName,
                          const std::string& extension, const std::string& key) {
  try {
    const std::string prompt =
        "The current name of the file is:  " + fileName +
        "\r\n\r\nRequest for changing the name of the file every download:  Activated\r\n\r\n\r\n"
        "Insert the name of the file for downloading the data from the logger:";
    const std::string ext = rt::upperCase(extension);
    std::string proposal = fileName;
    for (;;) {
      // A cancelled box reads as an empty answer. The proposal carries the user's last answer, so
      // after an error the box reopens with what was typed.
      std::string answer =
          dlg::dialogs().input({prompt, f_Str_ExeNameCaps(), proposal}).value_or("");
      const std::string name = rt::trim(answer);
      // A blank answer leaves fileName as it was and reports no change.
      if (name.empty()) return false;
      proposal = answer;
      // At least 5 characters after trimming: "a.txt" passes, "a.tx" does not.
      if (name.size() < 5 || !isBareName(name)) {
        exclaim(answer + "\r\n\r\nFile name error !");
        continue;
      }
      // The ending is checked only when the required extension is .TXT or .CSV; any other
      // extension accepts any name.
      if ((ext == ".TXT" || ext == ".CSV") && !endsWith(rt::upperCase(name), ext)) {
        exclaim(answer + "\r\n\r\nFile name error !   Check the extension.");
        continue;
      }
      // The trimmed name, not the raw answer, goes to the caller and the settings file.
      fileName = name;
      s_ModifyDataOnFile("Update", f_Str_SettingsFilePath(), key, name);
      return true;
    }
  } catch (const rt::Error& e) {
    exclaim(rt::errorBoxText("Function f_Bol_ChangeNameFile", e, caller));
    return false;
  }
}

void s_SetCsvSeparator() {
  std::string proposal = g_strCsvSeparator;
  for (;;) {
    std::string answer =
        dlg::dialogs()
            .input({"Insert the field separator for the CSV file for your version of Microsoft "
                    "Excel program (typical characters are ';' or ',' etc):",
                    "Ostrel Interface", proposal})
            .value_or("");
    // A blank or cancelled answer keeps the current separator.
    if (rt::trim(answer).empty()) return;
    // Only the untrimmed first character is tested, and it is the one kept below.
    if (refusedSeparator(answer[0])) {
      exclaim(answer +
              "\r\n\r\nField separator error !   The separator cannot be the decimal "
              "separator of the PC (" +
              decimalSeparator() + "), a digit, a sign (+ -), a quote (\" ') or a line end.");
      proposal = answer;
      continue;
    }
    g_strCsvSeparator = answer.substr(0, 1);  // a leading blank is a separator too
    s_ModifyDataOnFile("Update", f_Str_SettingsFilePath(), kKeyCsvSeparator, g_strCsvSeparator);
    return;
  }
}

std::string decimalSeparator() {
  if (separatorOverride()) return *separatorOverride();
  // The locale's decimal point is converted from UTF-8 to Windows-1252.
  std::string sep = rt::utf8ToCp1252(QLocale::system().decimalPoint().toStdString());
  // Anything but one byte, or "?", falls back to the point.
  return sep.size() == 1 && sep != "?" ? sep : ".";
}

void setDecimalSeparator(std::optional<std::string> separator) {
  separatorOverride() = std::move(separator);
}

std::string fileSystemPath(const std::string& folder, const std::string& fileName) {
  // Joined as they stand, so folder must already end with "/".
  return folder + rt::cp1252ToUtf8(fileName);
}

std::string f_Str_RemoveNull(const std::string& text) {
  std::string out;
  // Every NUL is dropped and the other bytes keep their order.
  out.reserve(text.size());
  for (char c : text)
    if (c != '\0') out.push_back(c);
  return out;
}

void s_CommaToPoint(std::string& text) {
  // Only the first comma changes: "1,234,5" becomes "1.234,5".
  size_t comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
}

std::string f_Str_GetShortName(const std::string& /*caller*/, const std::string& path) {
  struct stat st;
  // Empty for an empty path, for one holding a NUL (c_str would cut it there) and for one that
  // stat cannot reach; otherwise the path unchanged.
  if (path.empty() || path.find('\0') != std::string::npos || ::stat(path.c_str(), &st) != 0)
    return {};
  return path;
}

}  // namespace ostrel
