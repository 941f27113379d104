// The small dialogs through which the user picks the folders and names of the
// logger files and the CSV field separator, each storing its answer in the
// settings key file at once; three text helpers of the downloads; and the
// PC's decimal separator, which the values in the files and the separator
// dialog follow.
//
// Boxes go through the dialog service (platform/dialog). Folders end with "/".
// File names are texts of the program (Windows-1252: typed by the user, shown
// in captions); folders come from the file dialog as the file system names
// them. fileSystemPath joins the two.
#pragma once

#include <optional>
#include <string>

namespace ostrel {

// Common dialog flags: hide read-only, keep the current folder, path and file
// must exist, long names.
inline constexpr unsigned kPathDialogFlags = 0x20180C;

// Asks with the prompt (OK/Cancel), then runs the "Open" or "Save" folder
// choice below. Returns the folder chosen and stored under the key, or the
// empty text when the user gave up. Any other mode ends the program.
std::string f_Str_SetPath(const std::string& mode, const std::string& prompt,
                          const std::string& fileName, const std::string& title,
                          const std::string& defaultExt, const std::string& filter,
                          const std::string& settingsPath, const std::string& key);

// "Open": the user points at the existing file fileName (any letter case); its
// folder is stored under the key and returned.
std::string f_Str_ReadPath(const std::string& title, const std::string& defaultExt,
                           const std::string& filter, const std::string& fileName,
                           const std::string& settingsPath, const std::string& key);

// "Save": for a TXT or CSV file only; the user picks where fileName goes; the
// file is created empty there when missing, then the folder is stored under
// the key and returned. A folder where the file cannot be opened is stored
// nowhere: its error box, and the empty text.
std::string f_Str_SavePathFileTxtCsvOnly(const std::string& title, const std::string& defaultExt,
                                         const std::string& filter, const std::string& fileName,
                                         const std::string& settingsPath, const std::string& key);

// Asks for a new name for a logger file. A name is at least 5 characters, a
// bare name (no "/", "\" or "..") and, for the extension ".TXT" or ".CSV",
// ends with it. True when a name was accepted: fileName then holds it and it
// is stored under the key; false when the user cancelled.
bool f_Bol_ChangeNameFile(const std::string& caller, std::string& fileName,
                          const std::string& extension, const std::string& key);

// Asks for the CSV field separator and stores its first character in
// g_strCsvSeparator and the settings key file. A character that the values
// of the CSV files hold (the PC's decimal separator, a digit, a sign), a
// quote or a line end is refused with a message and asked for again.
void s_SetCsvSeparator();

// The PC's decimal separator (from the regional settings), as Windows-1252.
std::string decimalSeparator();
// Tests set a separator; nullopt restores the PC's own.
void setDecimalSeparator(std::optional<std::string> separator);

// The text without its characters of code 0.
std::string f_Str_RemoveNull(const std::string& text);
// Turns the first "," of the text into ".".
void s_CommaToPoint(std::string& text);
// A folder (file-system bytes) and a file name (Windows-1252) as one path.
std::string fileSystemPath(const std::string& folder, const std::string& fileName);

// The path as the file system names it, when it exists; else the empty text.
std::string f_Str_GetShortName(const std::string& caller, const std::string& path);

}  // namespace ostrel
