// Teska's settings keys and the folders they name: the MDD files' folder, the
// word processor (on Linux the program that shows the report, started with
// the report's path as its one argument) and the folder the report is saved
// in, with the path labels of the main window that show them.
//
// The settings file "TeskaSettings.txt" in the program folder holds all eight
// keys (the program never creates one; some names are misspelt as the file
// has always spelt them). Folders end with "/" and are joined to file names
// as they are; a folder that does not exist counts as not set.
//
// Folders and file names are paths: they are held, stored in their keys and
// shown in the labels as the bytes the file system names them with (UTF-8 on
// Linux), the form the folder dialog gives, never converted from or to
// Windows-1252. Only the file's other contents are Windows-1252 texts, all
// of them plain ASCII.
#pragma once

#include <string>

namespace teska {

inline constexpr const char* kSettingsFileName = "TeskaSettings.txt";
inline constexpr const char* kKeyCommPort = "[Key] LastComunicationPort";
inline constexpr const char* kKeyCommSpeed = "[Key] LastComunicationSpeed";
inline constexpr const char* kKeyNameErrorLog = "[Key] NameFileErrorlog";
inline constexpr const char* kKeyPathDirMDD = "[Key] PathDirMDD";
inline constexpr const char* kKeyNameProgramWord = "[Key] NameProgramWord";
inline constexpr const char* kKeyPathProgramWord = "[Key] PathProgramWord";
inline constexpr const char* kKeyNameReport = "[Key] NameFileReportDOC";
inline constexpr const char* kKeyPathDirReport = "[Key] PathDirReportDOC";

// The settings file's path: the program folder and the file name.
std::string f_Str_SettingsPath();

// A path label of the main window: its caption (a path, see above) and
// whether it is shown.
struct PathLabel {
  std::string caption;
  bool visible = false;
};

// What the settings give, and the main window's labels of it.
struct SettingsPaths {
  std::string pathDirMDD;          // folder of the MDD files
  std::string nameProgramWord;     // file name of the word processor (report viewer)
  std::string pathProgramWord;     // its folder
  std::string nameFileReportDOC;   // file name of the report
  std::string pathDirReportDOC;    // folder the report is saved in
  PathLabel labelMDD;              // "Path Files *.MDD:   " and the MDD folder
  PathLabel labelWord;             // the word processor's folder and name
  PathLabel labelReport;           // the report's folder and name
  std::string reportFrameCaption;  // set when the user picks the report folder
};

// The start-up's reading of the keys, in this order: the error log's name
// (the log lies in the program folder); the MDD folder, else "MDDFiles" in
// the program folder for this run, else the user is asked (Cancel, or giving
// up in the dialog, ends the program); the word processor, whose label shows
// only when the program exists; the report folder, else "ReportDOC" in the
// program folder, written into its key, else the label is hidden. A failure
// of the settings store ends the program; any other failure shows its own box
// (not logged: the log's name may not be known yet) and the start-up goes on.
void s_LoadKEYfromSettings(SettingsPaths& paths);

// Before a report, or when the user clicks a path label (the flag of that
// label set): asks for the MDD folder when told to, for the word processor
// when it does not exist or when told to, for the report folder when it does
// not exist or when told to; each chosen folder is stored in its key by the
// path dialog. True when every question and dialog was passed; false when
// the user cancelled one, which leaves that folder as it was. Any failure
// ends the program after its report.
bool f_Bol_CheckPathReport(SettingsPaths& paths, bool changePathMDD, bool changeProgramWord,
                           bool changePathReport);
void lblPathDirMDD_Click(SettingsPaths& paths);
void lblPathWinWord_Click(SettingsPaths& paths);
void lblPathReportDOC_Click(SettingsPaths& paths);

// Shows the saved report: starts the word processor with the report's path
// as its one argument, never through a shell. False when it cannot start.
bool f_Bol_ShowReport(const SettingsPaths& paths);

}  // namespace teska
