// The graphic-display window's logger files: the Settings items, the name
// and folder prompts, the download and show-file buttons, the loop's
// dispatchers and the downloads of the converter's own loggers.
#include "ostrel/link/converter_queries.h"
#include "ostrel/link/link_settings.h"
#include "ostrel/state/path_dialogs.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/graphic_window.h"
#include "ostrel/windows/internal_downloads.h"
#include "ostrel/windows/logger_files.h"
#include "platform/dialog/dialog_service.h"

namespace ostrel {

namespace {

// True only when both frame address bytes are 0xFF, the addressing the comments below call the
// module addressed; any other pair, such as 0 with the converter's model byte, gives false.
bool moduleAddressed() {
  return g_intFrameAddr1 == 0xFF && g_intFrameAddr2 == 0xFF;
}

}  // namespace

// The handlers wired here only prompt or set members; none of them talks to the converter, because
// the loop serves the requests they leave at fixed points of its turn.
void Form2::s_WireLoggerControls() {
  cmdDownLoadDataLogger.onClick = [this] { cmdDownLoadDataLogger_Click(); };
  cmdDownLoadEventLogger.onClick = [this] { cmdDownLoadEventLogger_Click(); };
  cmdDownLoadMinMaxLogger.onClick = [this] { cmdDownLoadMinMaxLogger_Click(); };
  // Builds one show-file handler per request; each lambda keeps the const char* and copies its
  // text into v_Str_ShowRequest only when clicked.
  auto show = [this](const char* request) {
    return [this, request] {
      // The pause releases the port and then hands v_Str_ShowRequest to s_ServeShowRequest, so the
      // file is shown while no request is in flight.
      v_Bol_PauseRequest = true;
      v_Str_ShowRequest = request;
    };
  };
  cmdMostraFileDataLogger.onClick = show(kShowDataLogger);
  cmdMostraFileEventLogger.onClick = show(kShowEventLogger);
  cmdMostraFileMinMaxLogger.onClick = show(kShowMinMaxLogger);

  // Only the data logger has a CSV name; the event and min/max loggers always take ".TXT".
  mnuChangeNAMEFileDataLoggerTXT.onClick = [this] { s_ChangeNameFileDataLogger(".TXT"); };
  mnuChangeNAMEFileDataLoggerCSV.onClick = [this] { s_ChangeNameFileDataLogger(".CSV"); };
  mnuChangeNAMEFileEventLogger.onClick = [this] { s_ChangeNameFileEventLogger(".TXT"); };
  mnuChangeNAMEFileMinMaxLogger.onClick = [this] { s_ChangeNameFileMinMaxLogger(".TXT"); };
  mnuChangePATHFileDataLoggerTXTCSV.onClick = [this] { s_SetPathFileDataLogger(); };
  mnuChangePATHFileEventLogger.onClick = [this] { s_SetPathFileEventLogger(); };
  mnuChangePATHFileMinMaxLogger.onClick = [this] { s_SetPathFileMinMaxLogger(); };
  // Each check-mark item is tied by s_WireToggle to the settings key it is kept under.
  s_WireToggle(mnuMakeFileVersionTXT, kDataLoggerKeys.wantTxt);
  s_WireToggle(mnuMakeFileVersionCSV, kDataLoggerKeys.wantCsv);
  s_WireToggle(mnuRequestChangeNAMEFileEveryDownloadDataLogger, kDataLoggerKeys.askName);
  s_WireToggle(mnuRequestChangePATHFileEveryDownloadDataLogger, kDataLoggerKeys.askFolder);
  s_WireToggle(mnuRequestChangeNAMEFileEveryDownloadEventLogger, kEventLoggerKeys.askName);
  s_WireToggle(mnuRequestChangePATHFileEveryDownloadEventLogger, kEventLoggerKeys.askFolder);
  s_WireToggle(mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger, kMinMaxLoggerKeys.askName);
  s_WireToggle(mnuRequestChangePATHFileEveryDownloadMinMaxLogger, kMinMaxLoggerKeys.askFolder);
  mnuSelectFieldSeparatorFileCSV.onClick = [] { s_SetCsvSeparator(); };
}

// ---- name prompts and folder dialogs ------------------------------------------------

void Form2::s_ChangeNameFileDataLogger(const std::string& extension) {
  // The comparison ignores case, so ".csv" also takes this branch; any other extension, ".txt" or
  // even "", renames the TXT file. Only the TXT branch also relabels the show-file button with
  // g_strLabels[121].
  if (rt::upperCase(extension) == ".CSV") {
    s_ChangeLoggerFileName(
        name(), v_Str_NameFileDataLoggerCSV, extension, kDataLoggerKeys.nameCsv,
        {captionOf(mnuChangeNAMEFileDataLoggerCSV, "Change NAME file Data Logger: ")});
    return;
  }
  s_ChangeLoggerFileName(
      name(), v_Str_NameFileDataLoggerTXT, extension, kDataLoggerKeys.nameTxt,
      {captionOf(mnuChangeNAMEFileDataLoggerTXT, "Change NAME file Data Logger: "),
       captionOf(cmdMostraFileDataLogger, g_strLabels[121])});
}

// After a change the event and min/max items no longer name their logger.
void Form2::s_ChangeNameFileEventLogger(const std::string& extension) {
  // Three captions are reset here: the name item, the folder item and the show-file button.
  s_ChangeLoggerFileName(name(), v_Str_NameFileEventLogger, extension, kEventLoggerKeys.nameTxt,
                         {captionOf(mnuChangeNAMEFileEventLogger, "Change NAME file: "),
                          captionOf(mnuChangePATHFileEventLogger, "Change PATH file: "),
                          captionOf(cmdMostraFileEventLogger, g_strLabels[121])});
}

void Form2::s_ChangeNameFileMinMaxLogger(const std::string& extension) {
  s_ChangeLoggerFileName(name(), v_Str_NameFileMinMaxLogger, extension, kMinMaxLoggerKeys.nameTxt,
                         {captionOf(mnuChangeNAMEFileMinMaxLogger, "Change NAME file: "),
                          captionOf(mnuChangePATHFileMinMaxLogger, "Change PATH file: "),
                          captionOf(cmdMostraFileMinMaxLogger, g_strLabels[121])});
}

// The data logger's question names the CSV file too while the module, which
// writes both files, is addressed.
void Form2::s_SetPathFileDataLogger() {
  // The CSV name is passed only while the module is addressed; with the converter addressed the
  // question covers the TXT file alone. The filter always lists *.txt files.
  s_SetLoggerFolder(
      {v_Str_NameFileDataLoggerTXT, moduleAddressed() ? &v_Str_NameFileDataLoggerCSV : nullptr,
       v_Str_PathFileDataLogger, kDataLoggerKeys.folder, "Data Logger File|*.txt"},
      lblPath);
}

void Form2::s_SetPathFileEventLogger() {
  s_SetLoggerFolder({v_Str_NameFileEventLogger, nullptr, v_Str_PathFileEventLogger,
                     kEventLoggerKeys.folder, "Event Logger File|*.txt"},
                    lblPath);
}

void Form2::s_SetPathFileMinMaxLogger() {
  s_SetLoggerFolder({v_Str_NameFileMinMaxLogger, nullptr, v_Str_PathFileMinMaxLogger,
                     kMinMaxLoggerKeys.folder, "MinMax Logger File|*.txt"},
                    lblPath);
}

// ---- buttons ---------------------------------------------------------------------------

// The questions the Settings items ask for, then the request, whatever the
// questions gave. The CSV name is asked only while the module is addressed.
void Form2::cmdDownLoadDataLogger_Click() {
  // The TXT name is asked only if a TXT file is to be made, and the CSV name only if the module is
  // addressed and a CSV file is to be made; with both unchecked no name is asked at all.
  if (f_Bol_AskedFor(mnuRequestChangeNAMEFileEveryDownloadDataLogger)) {
    if (mnuMakeFileVersionTXT.checked()) s_ChangeNameFileDataLogger(".TXT");
    if (moduleAddressed() && mnuMakeFileVersionCSV.checked()) s_ChangeNameFileDataLogger(".CSV");
  }
  if (f_Bol_AskedFor(mnuRequestChangePATHFileEveryDownloadDataLogger)) s_SetPathFileDataLogger();
  // Set even when the prompts were declined; s_RunDataLoggerDownload picks it up on the loop's
  // next turn.
  v_Bol_DownloadDataLogger = true;
}

void Form2::cmdDownLoadEventLogger_Click() {
  if (f_Bol_AskedFor(mnuRequestChangeNAMEFileEveryDownloadEventLogger))
    s_ChangeNameFileEventLogger(".TXT");
  if (f_Bol_AskedFor(mnuRequestChangePATHFileEveryDownloadEventLogger)) s_SetPathFileEventLogger();
  v_Bol_DownloadEventLogger = true;
}

void Form2::cmdDownLoadMinMaxLogger_Click() {
  if (f_Bol_AskedFor(mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger))
    s_ChangeNameFileMinMaxLogger(".TXT");
  if (f_Bol_AskedFor(mnuRequestChangePATHFileEveryDownloadMinMaxLogger))
    s_SetPathFileMinMaxLogger();
  v_Bol_DownloadMinMaxLogger = true;
}

// ---- the viewer ----------------------------------------------------------------------------

void Form2::s_ServeShowRequest(std::string& request) {
  // Maps the three logger requests to their kind; any other request, such as "" or "Show Help",
  // gives nullptr.
  const char* kind = request == kShowDataLogger     ? "Data"
                     : request == kShowEventLogger  ? "Event"
                     : request == kShowMinMaxLogger ? "MinMax"
                                                    : nullptr;
  // An unknown request is left as it was, for the caller to serve.
  if (!kind) return;
  // Cleared before the viewer opens, so the same request is not served a second time.
  request.clear();
  s_ShowFileLogger(kind);
}

// The data logger's question names both its files.
void Form2::s_ShowFileLogger(const std::string& kind) {
  // Unlike the folder dialog, showing the data logger's file always passes the CSV name, whatever
  // device is addressed. An unknown kind does nothing.
  if (kind == "Data")
    ostrel::s_ShowFileLogger(
        *this,
        {v_Str_NameFileDataLoggerTXT, &v_Str_NameFileDataLoggerCSV, v_Str_PathFileDataLogger,
         kDataLoggerKeys.folder, "Data Logger File|*.txt"},
        lblPath);
  else if (kind == "Event")
    ostrel::s_ShowFileLogger(*this,
                             {v_Str_NameFileEventLogger, nullptr, v_Str_PathFileEventLogger,
                              kEventLoggerKeys.folder, "Event Logger File|*.txt"},
                             lblPath);
  else if (kind == "MinMax")
    ostrel::s_ShowFileLogger(*this,
                             {v_Str_NameFileMinMaxLogger, nullptr, v_Str_PathFileMinMaxLogger,
                              kMinMaxLoggerKeys.folder, "MinMax Logger File|*.txt"},
                             lblPath);
}

// ---- dispatchers -----------------------------------------------------------------------

// A request is cleared once its download returns, whatever the outcome, and
// the button waits for the next presence check. A model without the
// download keeps its request set, to no effect.
void Form2::s_RunDataLoggerDownload() {
  // No request: nothing to do this turn.
  if (!v_Bol_DownloadDataLogger) return;
  // The batch query over MSComm1 is handed over as a callable, leaving it to f_DataLoggerRoute
  // when to make it.
  const DataLoggerRoute route =
      f_DataLoggerRoute(g_strModel, g_intFrameAddr1, g_intFrameAddr2, v_Sng_DataLoggerExtVersion,
                        [this] { return f_Bol_BatchActive(MSComm1); });
  switch (route) {
    // Wait keeps the request set, so a later turn tries the route again; the button is left as it
    // is.
    case DataLoggerRoute::Wait:
      return;
    // A running batch cancels the request after the box, without disabling the button.
    case DataLoggerRoute::Batch:
      dlg::msgBox("Batch active, internal Data Logger inhibit !", dlg::Buttons::OK,
                  dlg::Icon::Exclamation);
      v_Bol_DownloadDataLogger = false;
      return;
    case DataLoggerRoute::Module2:
    case DataLoggerRoute::Module3:
      // Module2 runs generation 2, Module3 generation 3, matching the module's version read at
      // detection.
      s_DownloadExternalModule(route == DataLoggerRoute::Module2 ? 2 : 3);
      break;
    case DataLoggerRoute::Converter:
      // With neither file kind checked, TXT is checked, so the converter's download always writes
      // at least one file.
      if (!mnuMakeFileVersionTXT.checked() && !mnuMakeFileVersionCSV.checked())
        mnuMakeFileVersionTXT.setChecked(true);
      s_DownLoadDataLoggerIntExtDorn2();
      break;
  }
  // Reached after every download route, so a failed download also clears its request and disables
  // the button until the next presence check enables it.
  v_Bol_DownloadDataLogger = false;
  cmdDownLoadDataLogger.setEnabled(false);
}

// Served without a route: the event download runs straight away, then its request is cleared and
// its button disabled.
void Form2::s_RunEventLoggerDownload() {
  if (!v_Bol_DownloadEventLogger) return;
  s_DownLoadEventLoggerFile();
  v_Bol_DownloadEventLogger = false;
  cmdDownLoadEventLogger.setEnabled(false);
}

// The min/max dispatcher clears its request but leaves its button's enabled state alone.
void Form2::s_RunMinMaxLoggerDownload() {
  if (!v_Bol_DownloadMinMaxLogger) return;
  s_DownLoadMinMaxLoggerFile();
  v_Bol_DownloadMinMaxLogger = false;
}

// ---- downloads -----------------------------------------------------------------------------

// The converter's internal data logger; the window never asks for the
// decimal-point variant.
void Form2::s_DownLoadDataLoggerIntExtDorn2() {
  // v_Bol_DownloadRunning is passed by address so the download can keep it set while it runs,
  // which holds the switch button's addressing still. The lambda returning false is the
  // decimal-point choice, never taken.
  s_DownloadDataLoggerFiles(
      {*this, MSComm1, lblPath, lblNumRecord, &v_Bol_DownloadRunning},
      {v_Str_NameFileDataLoggerTXT, v_Str_NameFileDataLoggerCSV, v_Str_PathFileDataLogger},
      mnuMakeFileVersionTXT.checked(), mnuMakeFileVersionCSV.checked(), [] { return false; },
      "Sub s_DownLoadDataLoggerIntExtDorn2");
}

void Form2::s_DownLoadEventLoggerFile() {
  // The same context as the data download, with the logger kind telling which one-file download to
  // run.
  s_DownloadOneFileLogger({*this, MSComm1, lblPath, lblNumRecord, &v_Bol_DownloadRunning},
                          OneFileLogger::Event, v_Str_NameFileEventLogger,
                          v_Str_PathFileEventLogger, "Sub s_DownLoadEventLoggerFile");
}

void Form2::s_DownLoadMinMaxLoggerFile() {
  s_DownloadOneFileLogger({*this, MSComm1, lblPath, lblNumRecord, &v_Bol_DownloadRunning},
                          OneFileLogger::MinMax, v_Str_NameFileMinMaxLogger,
                          v_Str_PathFileMinMaxLogger, "Sub s_DownLoadMinMaxLoggerFile");
}

}  // namespace ostrel
