// The logger files of the converter windows: the name and folder prompts of
// the Settings menu and the download buttons, the on/off items that write
// their key at once, and the viewer that shows a logger's report.
//
// Both windows keep, per logger, a TXT file name (the data loggers also a CSV
// name), one folder for its files ("Null Path" while none was chosen, else a
// folder ending in "/") and on/off settings that live in the check marks of
// their Settings items. Every change is stored in the settings key file at
// once; the downloads read names and folders from the window's members.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace ostrel {

// "Null Path": no folder chosen yet.
inline constexpr const char* kNullPath = "Null Path";

// The viewer the shipped settings name under "[Key] Path File Notepad"; its
// name stands in the question when the key holds no program path.
inline constexpr const char* kDefaultViewer = "xdg-open";

// The show requests of the show-file buttons, served by the loop's pause.
inline constexpr const char* kShowDataLogger = "Show Data Logger TXT";
inline constexpr const char* kShowRamLogger = "Show Data Logger Ram TXT QX 784";
inline constexpr const char* kShowEepromLogger = "Show Data Logger Eeprom TXT QX 784";
inline constexpr const char* kShowEventLogger = "Show Event Logger TXT";
inline constexpr const char* kShowMinMaxLogger = "Show MinMax Logger TXT";

// A caption that a new file name rewrites: the text, then the name.
struct CaptionRewrite {
  std::function<void(const std::string&)> set;
  std::string text;
};
CaptionRewrite captionOf(ui::Menu& item, std::string text);
CaptionRewrite captionOf(ui::CommandButton& button, std::string text);

// A logger file as the window holds it.
struct LoggerFile {
  std::string& name;           // the TXT file (the one the viewer shows)
  const std::string* csvName;  // set: the folder question names both files
  std::string& folder;         // "Null Path" or a folder ending in "/"
  const char* folderKey;       // where the folder is stored
  std::string filter;          // of the save dialog, "Data Logger File|*.txt"
};

// The folder question: "Set the path of the file:   <name>   with the next
// window." for one file; for a TXT and CSV pair the eight lines that name
// both and note that they share the folder.
std::string f_Str_FolderQuestion(const std::string& name, const std::string* csvName);

// True while the item is shown and ticked: a download button asks its
// question then.
bool f_Bol_AskedFor(const ui::Menu& item);

// Flips the item's check mark and stores "True" or "False" under the key.
void s_ToggleSetting(ui::Menu& item, const char* key);
// The item's click toggles it.
void s_WireToggle(ui::Menu& item, const char* key);

// The name prompt of one file: asks for a new name with the extension
// (".TXT" or ".CSV"), stores it under the key and rewrites the captions.
// False, and nothing changed, when the user gave no name.
bool s_ChangeLoggerFileName(const std::string& window, std::string& name,
                            const std::string& extension, const char* key,
                            const std::vector<CaptionRewrite>& captions);

// The folder dialog of a logger (Settings menu, download buttons): the
// question, then the save dialog on its TXT file. A chosen folder becomes the
// logger's (stored under its key) and the path label shows it with the TXT
// name, its visibility unchanged. False, and nothing changed, when declined.
bool s_SetLoggerFolder(const LoggerFile& file, ui::Label& lblPath);

// The folder of a file before it is written or shown: the one stored under
// the key, read anew; when that is "Null Path" or the file is not in it, the
// question and the save dialog, which store the folder and create the file
// empty. `folder` takes the folder; false when the user declined.
bool f_Bol_SettleFolder(const std::string& window, std::string& folder, const char* key,
                        const std::string& fileName, const std::string& question,
                        const std::string& extension, const std::string& filter);

// Shows a logger's TXT file: the folder settled (asked for when none is
// stored or the file is not there), the path label set, then the viewer
// program stored under "[Key] Path File Notepad" started with the file's path
// as its one argument, never through a shell. A viewer that is not there is
// asked for with the open dialog, which stores its path. A question cancelled
// starts nothing; a viewer that cannot start shows the window's error box.
void s_OpenFileLogger(ui::Form& window, const LoggerFile& file, ui::Label& lblPath);

// The pause's show request: minimizes the window, then shows the file.
void s_ShowFileLogger(ui::Form& window, const LoggerFile& file, ui::Label& lblPath);

}  // namespace ostrel
