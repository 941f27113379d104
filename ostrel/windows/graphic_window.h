// Ostrel's graphic-display window Form2: the program's main window for the
// converters with a 128 x 64 graphic display (QX 731, QX 732, QX 733, QX 741,
// QX 742, QX 743, QX 857, QX K6P, QX6PTD, ZQ 731). It mirrors the converter's
// display live, works its six keys from the keypad buttons and the keyboard,
// shows the logger buttons and Settings menu the model has, and finds an
// external data-logger module on the converter's line, between which and the
// converter its switch button moves the link.
//
// The window's work runs inside its load: the set-up, reopening the port the
// start-up window found, reading the converter's identity and language, then
// the polling loop for the rest of the window's life. Event handlers run only
// where the loop (or a wait of the link) yields, and only set members - the
// pending keypad code, pause and download requests - which the loop serves at
// fixed points of its turn, so requests to the converter never overlap.
//
// The loop releases the port while the window is minimized (the foreground
// watch minimizes it when another program comes to the front) and while the
// help window is open. When the converter stops answering it shows "Try
// connection" and tries the saved port at the saved speed until a converter
// answers there; it then identifies that converter anew (language, captions,
// module, controls by model). A converter that turns out to be an
// alphanumeric-display model is handed over: the window closes its port, hides
// itself and asks the driver for the alphanumeric-display window, whose load
// unloads this hidden window without ending the program.
//
// The logger buttons ask for new file names and folders as the Settings
// menu says, then post their requests; the loop's dispatchers run the
// downloads after a good display poll, and its pause shows a logger's file in
// the viewer.
#pragma once

#include <cstdint>
#include <string>

#include "ostrel/display/renderers.h"
#include "ostrel/windows/converter_procedures.h"
#include "ostrel/windows/foreground_watch.h"
#include "ostrel/windows/status_bar.h"
#include "ostrel/windows/window_layout.h"
#include "platform/serial/serial_control.h"
#include "platform/ui/ui.h"

namespace ostrel {

class Form2 : public ui::Form, public DisplayTarget {
 public:
  // `alphanumeric`: the window that a reconnection to an alphanumeric-display
  // converter hands over to, and that this window's start unloads.
  explicit Form2(ui::Form* alphanumeric);
  ~Form2() override;
  using ui::Form::unload;

  // The graphic-display window that exists (the program has one), for the
  // alphanumeric-display window that unloads it after a hand-over.
  static Form2* current();

  // Reference outer sizes (twips) of the two size modes.
  static constexpr double kNormalWidth = 9900, kNormalHeight = 6600;
  static constexpr double kScreenOnlyWidth = 5160, kScreenOnlyHeight = 3780;

  // ---- controls
  ui::PictureBox PictureScreen;  // the converter's display
  ui::Image imgLogo;
  ui::CommandButton cmdUp, cmdRight, cmdEnter, cmdDown, cmdLeft, cmdEsc;
  ui::Line Line1;  // between the keypad and the logger buttons
  ui::CommandButton cmdDownLoadDataLogger, cmdMostraFileDataLogger;
  ui::CommandButton cmdDownLoadEventLogger, cmdMostraFileEventLogger;
  ui::CommandButton cmdDownLoadMinMaxLogger, cmdMostraFileMinMaxLogger;
  // Switches the link between the converter and the external data-logger
  // module, or cancels a module download; shown once a module was found.
  ui::CommandButton cmdCancelDLExt;
  ui::ProgressBar ProgressBarNumRec;
  ui::Label lblNumRecord;
  ui::CommandButton cmdExit;
  ui::Animation AnimationExit;  // lies over the right end of cmdExit
  ui::Label lblPath;            // folder and file of the show-file button under the pointer
  ui::Image imgGreen, imgRed;   // the status bar's lights, never shown themselves
  ui::StatusBar StatusBar1;
  ui::Timer Timer1;                                  // the foreground watch
  ui::ImageList ImageList1, ImageList2, ImageList3;  // logos; keypad 74 x 53; keypad 68 x 48
  SerialControl MSComm1;

  // ---- menus
  ui::Menu& mnuOstrel;
  ui::Menu& mnuShowSizeNormal;
  ui::Menu& mnuShowOnlyScreen;
  ui::Menu& mnuSeparator;
  ui::Menu& mnuExit;
  ui::Menu& mnuSettings;
  ui::Menu& mnuChangeNAMEFileDataLoggerTXT;
  ui::Menu& mnuChangeNAMEFileDataLoggerCSV;
  ui::Menu& mnuRequestChangeNAMEFileEveryDownloadDataLogger;
  ui::Menu& mnuChangePATHFileDataLoggerTXTCSV;
  ui::Menu& mnuRequestChangePATHFileEveryDownloadDataLogger;
  ui::Menu& mnuMakeFileVersionTXT;
  ui::Menu& mnuMakeFileVersionCSV;
  ui::Menu& mnuSeparatorSettings1;
  ui::Menu& mnuChangeNAMEFileEventLogger;
  ui::Menu& mnuRequestChangeNAMEFileEveryDownloadEventLogger;
  ui::Menu& mnuChangePATHFileEventLogger;
  ui::Menu& mnuRequestChangePATHFileEveryDownloadEventLogger;
  ui::Menu& mnuSeparatorSettings2;
  ui::Menu& mnuChangeNAMEFileMinMaxLogger;
  ui::Menu& mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger;
  ui::Menu& mnuChangePATHFileMinMaxLogger;
  ui::Menu& mnuRequestChangePATHFileEveryDownloadMinMaxLogger;
  ui::Menu& mnuSeparatorSettings3;
  ui::Menu& mnuSelectFieldSeparatorFileCSV;
  ui::Menu& mnuHelp;
  ui::Menu& mnuShowHelp;

  // ---- members (the keypad code, the page drawn last and the display
  // image's size are those of DisplayTarget)
  bool v_Bol_Connected = false;  // the last open, reopen or close of the port
  int16_t v_Int_ConvLanguage = 0;
  bool v_Bol_PauseRequest = false;  // release the port at the end of the turn
  // What the pause shows: "" or "Show Help" (and the logger files' requests).
  std::string v_Str_ShowRequest;
  bool v_Bol_ScreenOnly = false;
  bool v_Bol_SizeChanged = false;  // resized since the size was last saved
  bool v_Bol_DownloadDataLogger = false;
  bool v_Bol_DownloadEventLogger = false;
  bool v_Bol_DownloadMinMaxLogger = false;
  bool v_Bol_DataLoggerExtFitted = false;
  std::string v_Str_DataLoggerExtModel;    // "DLX200"
  std::string v_Str_DataLoggerExtVersion;  // "Ver. 1.05"
  float v_Sng_DataLoggerExtVersion = 0;    // below 3.0 generation 2, else 3
  bool v_Bol_CancelDownload = false;
  // True while a download runs, of the converter's loggers or of the
  // module: the switch button then leaves the addressing alone, so that
  // every request of the download goes to the device it started with.
  bool v_Bol_DownloadRunning = false;
  bool v_Bol_MakeFileVersionTXT = false, v_Bol_MakeFileVersionCSV = false;
  std::string v_Str_NameFileDataLoggerTXT, v_Str_NameFileDataLoggerCSV;
  bool v_Bol_AskNameDataLogger = false;
  std::string v_Str_PathFileDataLogger;
  bool v_Bol_AskPathDataLogger = false;
  std::string v_Str_NameFileEventLogger;
  bool v_Bol_AskNameEventLogger = false;
  std::string v_Str_PathFileEventLogger;
  bool v_Bol_AskPathEventLogger = false;
  std::string v_Str_NameFileMinMaxLogger;
  bool v_Bol_AskNameMinMaxLogger = false;
  std::string v_Str_PathFileMinMaxLogger;
  bool v_Bol_AskPathMinMaxLogger = false;

  // ---- window procedures
  void s_Statusbar(const std::string& state, const std::string& speed, const std::string& model,
                   const std::string& version);
  void s_SetBrandTheme();
  void s_SetButtonCaptions();
  void s_SetupControlsByModel();
  void s_HideLoggerButtons();
  void s_ShowSizeNormal();
  void s_ShowOnlyScreen();
  void s_LayoutAllControls();
  void s_LayoutScreenOnly();
  // The layouts at a given outer size; each falls back to the normal mode at
  // the normal reference size when a step fails.
  void s_LayoutAllControlsAt(double width, double height);
  void s_LayoutScreenOnlyAt(double width, double height);
  // Looks for an external data-logger module (ZQ 731, QX 731, QX 741, QX 742,
  // QX 743) and shows the switch button when one answers; the frame address
  // bytes end as they were.
  void sCheckDataLogger();
  // The switch button's caption and the status bar for the device addressed.
  void s_RefreshCancelDLExt();
  // Enable the download buttons while their loggers hold records.
  void s_CheckDataLoggerInt();
  void s_CheckEventLogger();
  // The data-logger download of the addressed external module of the
  // generation (2 or 3; the module's version below 3.0 tells generation 2).
  void s_DownloadExternalModule(int generation);

  // ---- the logger files (the reading of their settings aside, in
  // graphic_window_loggers.cpp)
  // Members, check marks and captions from the settings.
  void s_ReadLoggerSettings();
  // The name prompts (".TXT" or ".CSV") and the folder dialogs.
  void s_ChangeNameFileDataLogger(const std::string& extension);
  void s_ChangeNameFileEventLogger(const std::string& extension);
  void s_ChangeNameFileMinMaxLogger(const std::string& extension);
  void s_SetPathFileDataLogger();
  void s_SetPathFileEventLogger();
  void s_SetPathFileMinMaxLogger();
  // The pause's show request for the logger kind "Data", "Event" or "MinMax".
  void s_ShowFileLogger(const std::string& kind);
  // The dispatchers of the loop and the downloads they run.
  void s_RunDataLoggerDownload();
  void s_RunEventLoggerDownload();
  void s_RunMinMaxLoggerDownload();
  void s_DownLoadDataLoggerIntExtDorn2();
  void s_DownLoadEventLoggerFile();
  void s_DownLoadMinMaxLoggerFile();
  // ---- event handlers
  void Form_KeyDown(int keyCode, int shift);
  void Form_KeyPress(int keyAscii);
  void Form_Resize();
  void Timer1_Timer();
  void cmdCancelDLExt_Click();
  void cmdDownLoadDataLogger_Click();
  void cmdDownLoadEventLogger_Click();
  void cmdDownLoadMinMaxLogger_Click();

 private:
  void Form_Load();
  void Form_Unload();
  void s_SetUpWindow();
  void s_ReadIdentity();
  void s_Reidentify();
  bool s_PollUntilLinkLost();
  bool s_Reconnect();
  void s_Pause();
  void s_PlaceControls(bool screenOnly, const LayoutScale& scale);
  void s_RequestHelp();
  void s_WireLoggerControls();
  void s_ServeShowRequest(std::string& request);
  StatusBarControls statusBar() { return {StatusBar1, imgGreen, imgRed}; }

  ui::Form* alphanumeric_;
  ForegroundWatch foreground_;
  SizeModes modes_;
  ConverterControls controls_;
};

}  // namespace ostrel
