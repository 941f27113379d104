// The alphanumeric-display window's logger files: the Settings items, the
// name and folder prompts, the download and show-file buttons, the loop's
// dispatchers and the downloads of the converter's own loggers.
#include <array>

#include "ostrel/state/model_rules.h"
#include "ostrel/state/path_dialogs.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/alphanumeric_window.h"
#include "ostrel/windows/internal_downloads.h"
#include "ostrel/windows/logger_files.h"

namespace ostrel {

namespace {

// Indices passed as `which` to dataLogger. Only kRam and kEeprom have their own case, so
// kInternal, and any other number, selects the internal data logger.
enum DataLoggerIndex { kInternal = 0, kRam = 1, kEeprom = 2 };

// One of the window's three data loggers: its files, keys and items.
struct DataLoggerSet {
  // References into the form's own name and folder strings. A prompt that writes through a
  // DataLoggerSet changes the form's fields, so a set must not outlive the Form3 it was built
  // from.
  std::string &txt, &csv, &folder;
  const LoggerKeys& keys;
  const char* label;  // in the NAME and PATH captions
  const char* filter;
  // True for the RAM and EEPROM loggers only. Callers then pass &csv as the second file to the
  // folder and viewer helpers, and the internal logger passes nullptr.
  bool longQuestion;  // the folder question names both files
  ui::Menu &nameTxt, &nameCsv, &path, &askName, &askPath, &makeTxt, &makeCsv;
  // The internal and RAM sets both name cmdMostraFileRAM, so renaming either logger's TXT file
  // rewrites that one button's caption.
  ui::CommandButton& show;  // names the TXT file
};

// Builds a fresh set on every call, binding the references to `f`'s members; nothing is cached
// between calls.
DataLoggerSet dataLogger(Form3& f, int which) {
  switch (which) {
    case kRam:
      return {f.v_Str_NameFileQX784RamTXT,
              f.v_Str_NameFileQX784RamCSV,
              f.v_Str_PathFileQX784Ram,
              kRamLoggerKeys,
              "Data Logger Ram",
              "Data Logger File Ram QX 784|*.txt",
              true,
              f.mnuChangeNAMEFileDataLoggerQX784RamTXT,
              f.mnuChangeNAMEFileDataLoggerQX784RamCSV,
              f.mnuChangePATHFileDataLoggerQX784RamTXTCSV,
              f.mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784RamTXTCSV,
              f.mnuRequestChangePATHFileEveryDownloadDataLoggerQX784RamTXTCSV,
              f.mnuMakeFileVersionQX784RamTXT,
              f.mnuMakeFileVersionQX784RamCSV,
              f.cmdMostraFileRAM};
    case kEeprom:
      return {f.v_Str_NameFileQX784EepromTXT,
              f.v_Str_NameFileQX784EepromCSV,
              f.v_Str_PathFileQX784Eeprom,
              kEepromLoggerKeys,
              "Data Logger Eeprom",
              "Data Logger File Eeprom QX 784|*.txt",
              true,
              f.mnuChangeNAMEFileDataLoggerQX784EepromTXT,
              f.mnuChangeNAMEFileDataLoggerQX784EepromCSV,
              f.mnuChangePATHFileDataLoggerQX784EepromTXTCSV,
              f.mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784EepromTXTCSV,
              f.mnuRequestChangePATHFileEveryDownloadDataLoggerQX784EepromTXTCSV,
              f.mnuMakeFileVersionQX784EepromTXT,
              f.mnuMakeFileVersionQX784EepromCSV,
              f.cmdMostraFileEEPROM};
    default:
      return {f.v_Str_NameFileDataLoggerTXT,
              f.v_Str_NameFileDataLoggerCSV,
              f.v_Str_PathFileDataLogger,
              kDataLoggerKeys,
              "Data Logger",
              "Data Logger File|*.txt",
              false,
              f.mnuChangeNAMEFileDataLoggerTXT,
              f.mnuChangeNAMEFileDataLoggerCSV,
              f.mnuChangePATHFileDataLoggerTXTCSV,
              f.mnuRequestChangeNAMEFileEveryDownloadDataLoggerTXTCSV,
              f.mnuRequestChangePATHFileEveryDownloadDataLoggerTXTCSV,
              f.mnuMakeFileVersionTXT,
              f.mnuMakeFileVersionCSV,
              f.cmdMostraFileRAM};
  }
}

// A data logger's name prompt: the NAME item of the file and the PATH item
// follow the new name; the show-file button follows the TXT name only.
void changeDataLoggerName(Form3& f, int which, const std::string& extension) {
  const DataLoggerSet d = dataLogger(f, which);
  // The comparison is case-blind, so ".csv" and ".CSV" both pick the CSV file, key and NAME item.
  // Any other extension, such as ".txt", takes the TXT side.
  const bool csv = rt::upperCase(extension) == ".CSV";
  std::vector<CaptionRewrite> captions = {
      captionOf(csv ? d.nameCsv : d.nameTxt, "Change NAME file " + std::string(d.label) + ": "),
      captionOf(d.path, "Change PATH files " + std::string(d.label) + ": ")};
  // Only a TXT rename rewrites the show-file button, with the label at index 121 of g_strLabels; a
  // CSV rename touches just the two menu items.
  if (!csv) captions.push_back(captionOf(d.show, g_strLabels[121]));
  // The same `csv` choice picks both the string that receives the name and the settings key it is
  // saved under, so the two stay paired. For example, ".CSV" on kRam writes
  // v_Str_NameFileQX784RamCSV under kRamLoggerKeys.nameCsv.
  s_ChangeLoggerFileName(f.name(), csv ? d.csv : d.txt, extension,
                         csv ? d.keys.nameCsv : d.keys.nameTxt, captions);
}

void setDataLoggerFolder(Form3& f, int which) {
  const DataLoggerSet d = dataLogger(f, which);
  // The CSV name goes along only when longQuestion is set, so the folder question for the internal
  // logger names its TXT file alone.
  s_SetLoggerFolder({d.txt, d.longQuestion ? &d.csv : nullptr, d.folder, d.keys.folder, d.filter},
                    f.lblPath);
}

}  // namespace

void Form3::s_WireLoggerControls() {
  cmdDownLoadDataLoggerRAM.onClick = [this] { cmdDownLoadDataLoggerRAM_Click(); };
  cmdDownloadDataLoggerEEPROM.onClick = [this] { cmdDownloadDataLoggerEEPROM_Click(); };
  cmdDownLoadEvent.onClick = [this] { cmdDownLoadEvent_Click(); };
  cmdDownLoadMinMax.onClick = [this] { cmdDownLoadMinMax_Click(); };
  // Builds one click handler per viewer. The `request` callable runs at click time, not at wiring
  // time, and the handler only raises the pause flag and stores the request; s_ServeShowRequest
  // later maps the stored string to a viewer.
  auto show = [this](std::function<const char*()> request) {
    return [this, request] {
      v_Bol_PauseRequest = true;
      v_Str_ShowRequest = request();
    };
  };
  cmdMostraFileRAM.onClick =
      show([] { return isQx784Family(g_strModel) ? kShowRamLogger : kShowDataLogger; });
  cmdMostraFileEEPROM.onClick = show([] { return kShowEepromLogger; });
  cmdMostraFileEvent.onClick = show([] { return kShowEventLogger; });
  cmdMostraFileMinMax.onClick = show([] { return kShowMinMaxLogger; });

  // The three data loggers get identical wiring. `which` is captured by value, so each handler
  // keeps its own index after the loop ends.
  for (int which : {kInternal, kRam, kEeprom}) {
    const DataLoggerSet d = dataLogger(*this, which);
    d.nameTxt.onClick = [this, which] { changeDataLoggerName(*this, which, ".TXT"); };
    d.nameCsv.onClick = [this, which] { changeDataLoggerName(*this, which, ".CSV"); };
    d.path.onClick = [this, which] { setDataLoggerFolder(*this, which); };
    s_WireToggle(d.askName, d.keys.askName);
    s_WireToggle(d.askPath, d.keys.askFolder);
    s_WireToggle(d.makeTxt, d.keys.wantTxt);
    s_WireToggle(d.makeCsv, d.keys.wantCsv);
  }
  // The event and MinMax loggers have a TXT file only, so their NAME items always pass ".TXT".
  mnuChangeNAMEFileEventLogger.onClick = [this] { s_ChangeNameFileEventLogger(".TXT"); };
  mnuChangeNAMEFileMinMaxLogger.onClick = [this] { s_ChangeNameFileMinMaxLogger(".TXT"); };
  mnuChangePATHFileEventLogger.onClick = [this] { s_SetPathFileEventLogger(); };
  mnuChangePATHFileMinMaxLogger.onClick = [this] { s_SetPathFileMinMaxLogger(); };
  s_WireToggle(mnuRequestChangeNAMEFileEveryDownloadEventLogger, kEventLoggerKeys.askName);
  s_WireToggle(mnuRequestChangePATHFileEveryDownloadEventLogger, kEventLoggerKeys.askFolder);
  s_WireToggle(mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger, kMinMaxLoggerKeys.askName);
  s_WireToggle(mnuRequestChangePATHFileEveryDownloadMinMaxLogger, kMinMaxLoggerKeys.askFolder);
  s_WireToggle(mnuTIDEMAPInteraceFormatFileCSV, kKeyTidemapFormat);
  mnuSelectFieldSeparatorFileCSV.onClick = [] { s_SetCsvSeparator(); };
}

// ---- name prompts and folder dialogs ------------------------------------------------

void Form3::s_ChangeNameFileDataLogger(const std::string& extension) {
  changeDataLoggerName(*this, kInternal, extension);
}
void Form3::s_ChangeNameFileDataLoggerQX784Ram(const std::string& extension) {
  changeDataLoggerName(*this, kRam, extension);
}
void Form3::s_ChangeNameFileDataLoggerQX784Eeprom(const std::string& extension) {
  changeDataLoggerName(*this, kEeprom, extension);
}

// The name goes under nameTxt whatever `extension` is, since this logger has no CSV file.
void Form3::s_ChangeNameFileEventLogger(const std::string& extension) {
  s_ChangeLoggerFileName(
      name(), v_Str_NameFileEventLogger, extension, kEventLoggerKeys.nameTxt,
      {captionOf(mnuChangeNAMEFileEventLogger, "Change NAME file Event Logger: "),
       captionOf(mnuChangePATHFileEventLogger, "Change PATH file Event Logger: "),
       captionOf(cmdMostraFileEvent, g_strLabels[121])});
}

void Form3::s_ChangeNameFileMinMaxLogger(const std::string& extension) {
  s_ChangeLoggerFileName(
      name(), v_Str_NameFileMinMaxLogger, extension, kMinMaxLoggerKeys.nameTxt,
      {captionOf(mnuChangeNAMEFileMinMaxLogger, "Change NAME file MinMax Logger: "),
       captionOf(mnuChangePATHFileMinMaxLogger, "Change PATH file MinMax Logger: "),
       captionOf(cmdMostraFileMinMax, g_strLabels[121])});
}

void Form3::s_SetPathFileDataLogger() {
  setDataLoggerFolder(*this, kInternal);
}
void Form3::s_SetPathFileDataLoggerQX784Ram() {
  setDataLoggerFolder(*this, kRam);
}
void Form3::s_SetPathFileDataLoggerQX784Eeprom() {
  setDataLoggerFolder(*this, kEeprom);
}

void Form3::s_SetPathFileEventLogger() {
  // nullptr: the event logger has no second file for the folder question to name.
  s_SetLoggerFolder({v_Str_NameFileEventLogger, nullptr, v_Str_PathFileEventLogger,
                     kEventLoggerKeys.folder, "Event Logger File|*.txt"},
                    lblPath);
}

void Form3::s_SetPathFileMinMaxLogger() {
  s_SetLoggerFolder({v_Str_NameFileMinMaxLogger, nullptr, v_Str_PathFileMinMaxLogger,
                     kMinMaxLoggerKeys.folder, "MinMax Logger File|*.txt"},
                    lblPath);
}

// ---- buttons ---------------------------------------------------------------------------

// The name questions of the ticked files, then the folder question, each
// while its item is shown and ticked.
void Form3::s_AskBeforeDataLoggerDownload(int logger) {
  // `logger` must be one of the DataLoggerIndex values; any other number falls back to the
  // internal logger's items.
  const DataLoggerSet d = dataLogger(*this, logger);
  if (f_Bol_AskedFor(d.askName)) {
    // Each ticked file gets its own name prompt, TXT before CSV. A file whose make-item is
    // unticked keeps its old name.
    if (d.makeTxt.checked()) changeDataLoggerName(*this, logger, ".TXT");
    if (d.makeCsv.checked()) changeDataLoggerName(*this, logger, ".CSV");
  }
  if (f_Bol_AskedFor(d.askPath)) setDataLoggerFolder(*this, logger);
}

// The RAM and EEPROM questions are skipped in the TIDEMAP format, whose
// files are named by the download. The request is set whatever the
// questions gave.
void Form3::cmdDownLoadDataLoggerRAM_Click() {
  s_AskBeforeDataLoggerDownload(kInternal);
  // The internal logger's questions come first on every model. Then, outside TIDEMAP, the RAM
  // questions follow, so a QX 784 user may answer both sets before one request flag is raised.
  if (!mnuTIDEMAPInteraceFormatFileCSV.checked()) s_AskBeforeDataLoggerDownload(kRam);
  (isQx784Family(g_strModel) ? v_Bol_DownloadQX784Ram : v_Bol_DownloadDataLoggerInt) = true;
}

void Form3::cmdDownloadDataLoggerEEPROM_Click() {
  if (!mnuTIDEMAPInteraceFormatFileCSV.checked()) s_AskBeforeDataLoggerDownload(kEeprom);
  // Raised on any model; only s_RunDataLoggerDownload decides whether the EEPROM download actually
  // runs.
  v_Bol_DownloadQX784Eeprom = true;
}

void Form3::cmdDownLoadEvent_Click() {
  if (f_Bol_AskedFor(mnuRequestChangeNAMEFileEveryDownloadEventLogger))
    s_ChangeNameFileEventLogger(".TXT");
  if (f_Bol_AskedFor(mnuRequestChangePATHFileEveryDownloadEventLogger)) s_SetPathFileEventLogger();
  v_Bol_DownloadEventLogger = true;
}

void Form3::cmdDownLoadMinMax_Click() {
  if (f_Bol_AskedFor(mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger))
    s_ChangeNameFileMinMaxLogger(".TXT");
  if (f_Bol_AskedFor(mnuRequestChangePATHFileEveryDownloadMinMaxLogger))
    s_SetPathFileMinMaxLogger();
  v_Bol_DownloadMinMaxLogger = true;
}

// ---- the viewer ----------------------------------------------------------------------------

void Form3::s_ServeShowRequest(std::string& request) {
  // Maps the stored request onto the kind strings s_ShowFileLogger understands. An unknown request
  // gives nullptr and is left in place untouched.
  const char* kind = request == kShowDataLogger     ? "Data"
                     : request == kShowRamLogger    ? "DataLoggerQX784Ram"
                     : request == kShowEepromLogger ? "DataLoggerQX784Eeprom"
                     : request == kShowEventLogger  ? "Event"
                     : request == kShowMinMaxLogger ? "MinMax"
                                                    : nullptr;
  if (!kind) return;
  // Cleared before the viewer opens, so a later call finds the string empty and does not open the
  // same viewer again.
  request.clear();
  s_ShowFileLogger(kind);
}

// The internal data logger's question names its TXT file alone.
void Form3::s_ShowFileLogger(const std::string& kind) {
  // The three data loggers share one viewer path and differ only in the set chosen by index.
  if (kind == "Data" || kind == "DataLoggerQX784Ram" || kind == "DataLoggerQX784Eeprom") {
    const DataLoggerSet d = dataLogger(*this, kind == "Data"                 ? kInternal
                                              : kind == "DataLoggerQX784Ram" ? kRam
                                                                             : kEeprom);
    // Qualified with the namespace because the unqualified name inside a member function would
    // find this member itself, not the free helper.
    ostrel::s_ShowFileLogger(
        *this, {d.txt, d.longQuestion ? &d.csv : nullptr, d.folder, d.keys.folder, d.filter},
        lblPath);
  } else if (kind == "Event") {
    // The event viewer's filter differs from the one s_SetPathFileEventLogger uses; only the
    // viewer's carries the "QX 784" text.
    ostrel::s_ShowFileLogger(*this,
                             {v_Str_NameFileEventLogger, nullptr, v_Str_PathFileEventLogger,
                              kEventLoggerKeys.folder, "Event Logger File QX 784|*.txt"},
                             lblPath);
  } else if (kind == "MinMax") {
    ostrel::s_ShowFileLogger(*this,
                             {v_Str_NameFileMinMaxLogger, nullptr, v_Str_PathFileMinMaxLogger,
                              kMinMaxLoggerKeys.folder, "MinMax Logger File QX 784|*.txt"},
                             lblPath);
  }
}

// ---- dispatchers -----------------------------------------------------------------------

// Every turn, whatever the model: a data logger with neither file ticked
// gets its TXT file back (the tick only). A request is cleared once its
// download returns, whatever the outcome.
void Form3::s_RunDataLoggerDownload() {
  for (int which : {kInternal, kRam, kEeprom}) {
    const DataLoggerSet d = dataLogger(*this, which);
    // Restores the minimum of one ticked file. For example, with both TXT and CSV unticked on the
    // EEPROM logger, TXT is re-ticked before any download reads the items.
    if (!d.makeTxt.checked() && !d.makeCsv.checked()) d.makeTxt.setChecked(true);
  }
  // On a QX 784-family converter both flags are checked in the same turn, so pressing both buttons
  // before a poll runs the RAM download and then the EEPROM download.
  if (isQx784Family(g_strModel)) {
    if (v_Bol_DownloadQX784Ram) {
      // The TIDEMAP item is read here, at download time, not when the button was pressed.
      s_DownLoadDataLoggerQX784Ram(mnuTIDEMAPInteraceFormatFileCSV.checked());
      v_Bol_DownloadQX784Ram = false;
    }
    if (v_Bol_DownloadQX784Eeprom) {
      s_DownLoadDataLoggerQX784Eeprom();
      v_Bol_DownloadQX784Eeprom = false;
    }
  } else if (g_strModel == "QX 513" && v_Bol_DataLoggerIntFitted && v_Bol_DownloadDataLoggerInt) {
    s_DownLoadDataLoggerInt();
    v_Bol_DownloadDataLoggerInt = false;
  }
}

// The VRT configuration listing asked from the menu runs here too, between
// two display polls, so that one exchange at a time is on the line.
void Form3::s_RunEventLoggerDownload() {
  if (v_Bol_DownloadEventLogger) {
    s_DownloadEventLoggerInt();
    v_Bol_DownloadEventLogger = false;
    // From here the event button is left disabled once a download has returned; nothing in this
    // file enables it again.
    cmdDownLoadEvent.setEnabled(false);
  }
  if (v_Bol_VRTSaveConfigRequest) {
    // This flag is cleared before its call, while the download flags above are cleared after
    // theirs return.
    v_Bol_VRTSaveConfigRequest = false;
    sVRTSaveFileConfig();
  }
}

void Form3::s_RunMinMaxLoggerDownload() {
  // Nothing is sent when no MinMax download was requested.
  if (!v_Bol_DownloadMinMaxLogger) return;
  s_DownLoadMinMaxLoggerFile();
  v_Bol_DownloadMinMaxLogger = false;
}

// ---- downloads -----------------------------------------------------------------------------

// The TIDEMAP item, read before each of the two link calls, asks for the
// decimal point.
void Form3::s_DownLoadDataLoggerInt() {
  // The two make-items are read once, when the download starts; the TIDEMAP item is passed as a
  // callable so it can be read again later.
  s_DownloadDataLoggerFiles(
      {*this, MSComm1, lblPath, lblNumRecord},
      {v_Str_NameFileDataLoggerTXT, v_Str_NameFileDataLoggerCSV, v_Str_PathFileDataLogger},
      mnuMakeFileVersionTXT.checked(), mnuMakeFileVersionCSV.checked(),
      [this] { return mnuTIDEMAPInteraceFormatFileCSV.checked(); }, "Sub s_DownLoadDataLoggerInt");
}

// In the TIDEMAP form the VRT event download (the EV file, then the erase)
// takes over once the folder is settled: no classic report and no clear
// from here.
void Form3::s_DownloadEventLoggerInt() {
  s_DownloadOneFileLogger({*this, MSComm1, lblPath, lblNumRecord}, OneFileLogger::Event,
                          v_Str_NameFileEventLogger, v_Str_PathFileEventLogger,
                          "Sub s_DownloadEventLoggerInt", [this] {
                            if (!f_Bol_TidemapOn()) return false;
                            sVRTreadNumEvents();
                            return true;
                          });
}

void Form3::s_DownLoadMinMaxLoggerFile() {
  // No override callable: the MinMax logger always takes the shared one-file download path.
  s_DownloadOneFileLogger({*this, MSComm1, lblPath, lblNumRecord}, OneFileLogger::MinMax,
                          v_Str_NameFileMinMaxLogger, v_Str_PathFileMinMaxLogger,
                          "Sub s_DownLoadMinMaxLoggerFile");
}

}  // namespace ostrel
