/*
 * Reads the folders and file names kept in the settings file beside the program and shows each as
 * a caption on a path label. When a stored folder is missing, it falls back to a folder under the
 * program folder. At start-up the program ends when no MDD folder is found or given. The later
 * check runs from a click on a path label: it asks for new paths through the path dialog and
 * returns false on any Cancel or blank answer. The last function opens the report file with the
 * chosen word processor.
 */
#include "teska/window/settings_paths.h"

#include "platform/dialog/dialog_service.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/text.h"
#include "platform/system/system.h"
#include "teska/state/error_report.h"
#include "teska/state/path_dialogs.h"
#include "teska/state/settings_store.h"

namespace teska {

namespace {

constexpr const char* kCaller = "Form1";
constexpr const char* kMddLabel = "Path Files *.MDD:   ";
constexpr const char* kReportFrame =
    " Report of the Converter Settings   (for to change click the path) ";
// Kinds passed to f_Bol_CheckExist: kFile checks a named file, and kFolder checks a folder alone,
// called with an empty name.
constexpr int16_t kFile = 0;
constexpr int16_t kFolder = 16;

std::string read(const char* key) {
  return f_Str_ReadDataFromFile(kCaller, f_Str_SettingsPath(), key);
}

bool exists(const std::string& folder, const std::string& name, int16_t kind) {
  return f_Bol_CheckExist(kCaller, folder, name, kind);
}

// A question of the main window: OK and Cancel, true on OK.
bool ask(const std::string& text) {
  return dlg::msgBox(text, dlg::Buttons::OKCancel, dlg::Icon::Information, f_Str_WindowTitle()) ==
         dlg::Answer::OK;
}

std::string mddQuestion() {
  return joinLines({"Indicate the path of the directory with the files with exstension:", "",
                    "*.MDD", "", "by selecting a file with the next Open window..."});
}

std::string wordQuestion(const std::string& name) {
  return joinLines({"For the generation of the report this program uses a word processor.", "",
                    "If a word processor is installed in this PC, set the path of the program:", "",
                    name, "", "with the next window..."});
}

std::string reportQuestion(const std::string& name) {
  return "Indicate the path of the directory for save the file " + name +
         " with the next window...";
}

// The path dialog in its three uses; "" when the user gave up.
std::string askMddFolder() {
  // The dialog can return an empty or all-blank string; each caller trims it and stops on empty.
  return f_Str_SetPath(kCaller, "*.MDD", "Set Path File:  *.MDD", ".MDD", "File |*.MDD",
                       f_Str_SettingsPath(), kKeyPathDirMDD, "DIR", mddQuestion(), "ShowOpen");
}

std::string askProgramWord(const std::string& name) {
  return f_Str_SetPath(kCaller, name, "Set Path File:  " + name, "", "File |*" + name,
                       f_Str_SettingsPath(), kKeyPathProgramWord, "FILE",
                       "Indicate the path of the program " + name + " with the Open window ! ",
                       "ShowOpen");
}

std::string askReportFolder(const std::string& name) {
  return f_Str_SetPath(kCaller, name, "Set Path File:  " + name, "*.*", "File |*.*",
                       f_Str_SettingsPath(), kKeyPathDirReport, "", reportQuestion(name),
                       "ShowSave");
}

// Sets the caption and makes the label visible; where a path is missing, callers assign {}
// instead.
void show(PathLabel& label, const std::string& caption) {
  label = {caption, true};
}

}  // namespace

std::string f_Str_SettingsPath() {
  return rt::joinPath(rt::programFolder(), kSettingsFileName);
}

void s_LoadKEYfromSettings(SettingsPaths& paths) {
  try {
    v_Str_NameFileErrorLog = read(kKeyNameErrorLog);
    // The error log always goes to the program folder; only its file name comes from the settings.
    v_Str_PathFileErrorLog = rt::programFolder() + "/";

    paths.pathDirMDD = read(kKeyPathDirMDD);
    if (!exists(paths.pathDirMDD, "", kFolder)) {
      // Fallback when the stored MDD folder is missing; unlike the report folder below, it is not
      // written back to the settings.
      paths.pathDirMDD = rt::programFolder() + "/MDDFiles/";
      if (!exists(paths.pathDirMDD, "", kFolder)) {
        // Cancel at the question, or a blank answer from the dialog, ends the program.
        if (!ask(mddQuestion())) rt::endProgram();
        paths.pathDirMDD = askMddFolder();
        if (rt::trim(paths.pathDirMDD).empty()) rt::endProgram();
      }
    }
    show(paths.labelMDD, kMddLabel + paths.pathDirMDD);

    paths.nameProgramWord = read(kKeyNameProgramWord);
    paths.pathProgramWord = read(kKeyPathProgramWord);
    // Path and name are joined without a separator, so a stored path must end with one, as the
    // fallback folders here do.
    if (exists(paths.pathProgramWord, paths.nameProgramWord, kFile))
      show(paths.labelWord, paths.pathProgramWord + paths.nameProgramWord);
    else
      paths.labelWord = {};

    paths.nameFileReportDOC = read(kKeyNameReport);
    paths.pathDirReportDOC = read(kKeyPathDirReport);
    if (!exists(paths.pathDirReportDOC, "", kFolder)) {
      paths.pathDirReportDOC = rt::programFolder() + "/ReportDOC/";
      if (!exists(paths.pathDirReportDOC, "", kFolder)) {
        paths.labelReport = {};
        // With neither report folder present, the report label is cleared and loading stops here;
        // the settings keep their old value.
        return;
      }
      s_ModifyDataOnFile(kCaller, "Update", f_Str_SettingsPath(), kKeyPathDirReport,
                         paths.pathDirReportDOC);
    }
    show(paths.labelReport, paths.pathDirReportDOC + paths.nameFileReportDOC);
  } catch (const rt::Error& e) {
    // An error already reported ends the program; any other is shown only in a critical box, and
    // loading returns with whatever it has set so far.
    if (isAlreadyReported(e)) rt::endProgram();
    v_Str_LastError =
        joinLines({"ATTENTION !  Error not printed in the file ErrorLog !", "",
                   rt::programNameCaps(), kCaller, "Sub s_LoadKEYfromSettings", rt::errorLines(e)});
    dlg::msgBox(v_Str_LastError, dlg::Buttons::OK, dlg::Icon::Critical, f_Str_WindowTitle());
  }
}

bool f_Bol_CheckPathReport(SettingsPaths& paths, bool changePathMDD, bool changeProgramWord,
                           bool changePathReport) {
  try {
    if (changePathMDD) {
      // Each part returns false at once on Cancel or a blank answer, so the parts after it are not
      // checked.
      if (!ask(mddQuestion())) return false;
      // The file loaded stays; the new folder serves the next file loaded
      // (for a converter of another model found after a lost link, or at the
      // next start). Given up, the folder stays the one the label and the
      // key show.
      const std::string folder = askMddFolder();
      if (rt::trim(folder).empty()) return false;
      paths.pathDirMDD = folder;
      show(paths.labelMDD, kMddLabel + paths.pathDirMDD);
    }

    paths.nameProgramWord = read(kKeyNameProgramWord);
    paths.pathProgramWord = read(kKeyPathProgramWord);
    // This asks whenever the file is missing, even when another path was the one to change. For
    // example, a click on the MDD label with no word processor found also asks for the word
    // processor.
    if (!exists(paths.pathProgramWord, paths.nameProgramWord, kFile) || changeProgramWord) {
      if (!ask(wordQuestion(paths.nameProgramWord))) return false;
      const std::string folder = askProgramWord(paths.nameProgramWord);
      if (rt::trim(folder).empty()) return false;
      paths.pathProgramWord = folder;
      show(paths.labelWord, paths.pathProgramWord + paths.nameProgramWord);
    }

    paths.nameFileReportDOC = read(kKeyNameReport);
    paths.pathDirReportDOC = read(kKeyPathDirReport);
    if (!exists(paths.pathDirReportDOC, "", kFolder) || changePathReport) {
      if (!ask(reportQuestion(paths.nameFileReportDOC))) return false;
      const std::string folder = askReportFolder(paths.nameFileReportDOC);
      if (rt::trim(folder).empty()) return false;
      paths.pathDirReportDOC = folder;
      show(paths.labelReport, paths.pathDirReportDOC + paths.nameFileReportDOC);
      // The frame caption is set only when a report folder was chosen here.
      paths.reportFrameCaption = kReportFrame;
    }
    return true;
  } catch (const rt::Error& e) {
    // Errors go to endInWindow together with the caller and this function's name.
    endInWindow(kCaller, "Function f_Bol_CheckPathReport", e);
  }
}

void lblPathDirMDD_Click(SettingsPaths& paths) {
  // The result is not used: any change is already shown on the labels.
  f_Bol_CheckPathReport(paths, true, false, false);
}

void lblPathWinWord_Click(SettingsPaths& paths) {
  f_Bol_CheckPathReport(paths, false, true, false);
}

void lblPathReportDOC_Click(SettingsPaths& paths) {
  f_Bol_CheckPathReport(paths, false, false, true);
}

bool f_Bol_ShowReport(const SettingsPaths& paths) {
  // Starts the word processor with the report file's full path as its only argument and returns
  // what startProgram returns.
  return sys::startProgram(paths.pathProgramWord + paths.nameProgramWord,
                           {paths.pathDirReportDOC + paths.nameFileReportDOC});
}

}  // namespace teska
