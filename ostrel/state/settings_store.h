// Ostrel's settings key file and its store.
//
// The file "Ostrel_Settings.txt" in the program folder holds every setting that
// outlives a run: text lines ending in CR LF, one byte per character
// (Windows-1252). A setting is two consecutive lines, the key line
// ("[Key] " and words) and the value line (possibly empty, never holding
// "[Key]"). A line matches a key when both, with blanks removed at either end
// and compared regardless of letter case, are equal. Other lines may stand
// between settings; the reader skips them and updates copy them unchanged.
// Booleans are "True"/"False", numbers decimal, folders end with "/" so that a
// file name can be appended directly, and "Null Path" means no folder chosen.
//
// The program never creates a key: the product ships a complete file
// (resources/Ostrel_Settings.txt) and an update of a missing key ends the
// program.
//
// Keys that hold what the converter link must send to unlock a converter's
// memory (each value four hex digits, the two bytes in send order) and the
// scramble key character of the VRT text commands (two hex digits); the link
// reads them through this store (ostrel/link/link_keys.h):
//   "[Key] Access Code QX 621 Early"     "1C37": QX 621 and ZQ 621 below firmware 2.0
//   "[Key] Access Code ZQ"               "2B59": ZQ 621 from firmware 2.0, ZQ 731
//   "[Key] Access Code Main"             "4D61": every other model
//   "[Key] Access Code Data Logger Ext"  "6E92": the external data-logger module
//   "[Key] VRT Key Char"                 "4B"
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/runtime.h"

namespace ostrel {

// ---- Keys ------------------------------------------------------------------
inline constexpr const char* kKeyCommPort = "[Key] Last Comunication Port";
inline constexpr const char* kKeyCommSpeed = "[Key] Last Comunication Speed";
inline constexpr const char* kKeyCsvSeparator = "[Key] Field Separator CSV File";
inline constexpr const char* kKeyPathNotepad = "[Key] Path File Notepad";
inline constexpr const char* kKeyTidemapFormat = "[Key] TIDEMAPInteraceFormat Setting";
inline constexpr const char* kKeyForm2Height = "[Key] Form2 Height";
inline constexpr const char* kKeyForm2Width = "[Key] Form2 Width";
inline constexpr const char* kKeyForm2ScreenOnly = "[Key] Form2 Screen Only Status";
inline constexpr const char* kKeyForm3Height = "[Key] Form3 Height";
inline constexpr const char* kKeyForm3Width = "[Key] Form3 Width";
inline constexpr const char* kKeyForm3ScreenOnly = "[Key] Form3 Screen Only Status";
inline constexpr const char* kKeyVrtKeyChar = "[Key] VRT Key Char";
inline constexpr const char* kKeyAccessCodeQx621Early = "[Key] Access Code QX 621 Early";
inline constexpr const char* kKeyAccessCodeZq = "[Key] Access Code ZQ";
inline constexpr const char* kKeyAccessCodeMain = "[Key] Access Code Main";
inline constexpr const char* kKeyAccessCodeDataLoggerExt = "[Key] Access Code Data Logger Ext";

// The keys of one logger's files. The event and min/max loggers write one
// TXT file: they have no CSV name and no TXT/CSV switches (nullptr).
struct LoggerKeys {
  const char* nameTxt;    // file name of the report (TXT)
  const char* nameCsv;    // file name of the table (CSV)
  const char* folder;     // folder of both files
  const char* askName;    // "True": ask for the file name before every download
  const char* askFolder;  // "True": ask for the folder before every download
  const char* wantTxt;    // "True": write the TXT file
  const char* wantCsv;    // "True": write the CSV file
};

inline constexpr LoggerKeys kDataLoggerKeys = {"[Key] Name File Data Logger TXT",
                                               "[Key] Name File Data Logger CSV",
                                               "[Key] Path File Data Logger TXTCSV",
                                               "[Key] Request Change Name File Data Logger TXTCSV",
                                               "[Key] Request Change Path File Data Logger TXTCSV",
                                               "[Key] Request File Data Logger Version TXT",
                                               "[Key] Request File Data Logger Version CSV"};
inline constexpr LoggerKeys kEventLoggerKeys = {"[Key] Name File Event Logger",
                                                nullptr,
                                                "[Key] Path File Event Logger",
                                                "[Key] Request Change Name File Event Logger",
                                                "[Key] Request Change Path File Event Logger",
                                                nullptr,
                                                nullptr};
inline constexpr LoggerKeys kMinMaxLoggerKeys = {"[Key] Name File MinMax Logger",
                                                 nullptr,
                                                 "[Key] Path File MinMax Logger",
                                                 "[Key] Request Change Name File MinMax Logger",
                                                 "[Key] Request Change Path File MinMax Logger",
                                                 nullptr,
                                                 nullptr};
inline constexpr LoggerKeys kRamLoggerKeys = {
    "[Key] Name File Data Logger QX 784 Ram TXT",
    "[Key] Name File Data Logger QX 784 Ram CSV",
    "[Key] Path File Data Logger QX 784 Ram TXTCSV",
    "[Key] Request Change Name File Data Logger QX 784 Ram TXTCSV",
    "[Key] Request Change Path File Data Logger QX 784 Ram TXTCSV",
    "[Key] Request File Data Logger QX 784 Ram Version TXT",
    "[Key] Request File Data Logger QX 784 Ram Version CSV"};
inline constexpr LoggerKeys kEepromLoggerKeys = {
    "[Key] Name File Data Logger QX 784 Eeprom TXT",
    "[Key] Name File Data Logger QX 784 Eeprom CSV",
    "[Key] Path File Data Logger QX 784 Eeprom TXTCSV",
    "[Key] Request Change Name File Data Logger QX 784 Eeprom TXTCSV",
    "[Key] Request Change Path File Data Logger QX 784 Eeprom TXTCSV",
    "[Key] Request File Data Logger QX 784 Eeprom Version TXT",
    "[Key] Request File Data Logger QX 784 Eeprom Version CSV"};

// ---- Store -----------------------------------------------------------------
// The value line of the first line of the file that matches the key; the
// empty text when the key is missing (after a box), when its key line is the
// file's last line, or when the file cannot be read (after the error box).
// A value holding "[Key]" and every further occurrence of the key are
// reported in a box each. Never ends the program.
std::string f_Str_ReadDataFromFile(const std::string& filePath, const std::string& key);

// operation "Update" (every caller), "Delete" or "Insert". Update and Delete
// rewrite the file through the temporary file <path minus 4>_Temp.txt, which
// is written, flushed to disk and renamed over the settings file, so the file
// is at all times either the old or the new one, whole. A missing or
// read-only file, a missing key (Update, Delete) or an unknown operation ends
// the program after its box; a value holding "[Key]", or a key present twice
// (or at all, for Insert), leaves the file unchanged after a box.
void s_ModifyDataOnFile(const std::string& operation, const std::string& filePath,
                        const std::string& key, const std::string& value);

// True when the entry folder + fileName (joined as they are) exists: a regular
// file for attributes 0, a file or a folder for attributes 16 (an empty name
// then tests the folder itself). The name is taken literally: no wildcards.
// False for a blank folder, or for a blank name with attributes 0. A failing
// lookup shows a critical box and ends the program.
bool f_Bol_CheckExist(const std::string& caller, const std::string& folder,
                      const std::string& fileName, int16_t attributes);

// A value of the file as a 32-bit number: decimal digits with an optional
// sign and fraction (rounded half to even), spaces around them allowed. Any
// other text, the empty one included, raises 13 "Type mismatch"; a number
// beyond 32 bits raises 6 "Overflow".
int32_t toLong(const std::string& text);
// A value of the file as a single float (the window sizes): a number as for
// toLong, unrounded; 13 for any other text, 6 beyond the float range.
float toSingle(const std::string& text);
// A Boolean value of the file: "True" or "False" in any letter case, or a
// number (0 False, any other True); 13 "Type mismatch" for any other text.
bool toBoolean(const std::string& text);

// The value of the key in the settings file, read as f_Str_ReadDataFromFile
// does and converted as toLong, toSingle or toBoolean do. A value that the
// conversion refuses (the empty text of a missing key included) raises its
// error with the key, the value and the file named in the description.
int32_t f_Lng_ReadSetting(const std::string& filePath, const std::string& key);
float f_Sng_ReadSetting(const std::string& filePath, const std::string& key);
bool f_Bol_ReadSetting(const std::string& filePath, const std::string& key);

// Test hook: replaces the rename of the temporary file over the settings file
// (returns 0 or -1 with errno set, like rename). nullptr restores the real one.
void setSettingsRenameForTest(std::function<int(const std::string&, const std::string&)> rename);

}  // namespace ostrel
