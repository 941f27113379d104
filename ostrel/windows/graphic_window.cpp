/*
 * Runs the window for converters whose display is drawn as a picture: a display, a six-key keypad,
 * download and show-file buttons for three loggers, a switch button for an external module, and a
 * status bar. Its load handler never returns while the link lives. It sets the window up once,
 * then alternates between identifying the converter on MSComm1 and a polling loop that draws the
 * page, checks the loggers, runs downloads and pauses. The loop leaves when the converter stops
 * answering: it reconnects or hands over to the alphanumeric window. Click, key and timer handlers
 * only set flags or the frame address bytes (0xFF for the module), which the loop reads at its
 * next turn.
 */
#include "ostrel/windows/graphic_window.h"

#include <QWidget>
#include <algorithm>
#include <initializer_list>

#include "ostrel/display/glyph_tables.h"
#include "ostrel/link/connection_search.h"
#include "ostrel/link/converter_queries.h"
#include "ostrel/link/frame_exchange.h"
#include "ostrel/link/link_settings.h"
#include "ostrel/link/module_gen2.h"
#include "ostrel/link/module_gen3.h"
#include "ostrel/state/model_rules.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/brand_pictures.h"
#include "ostrel/windows/converter_keys.h"
#include "ostrel/windows/converter_procedures.h"
#include "ostrel/windows/startup_window.h"
#include "ostrel/windows/window_layout.h"
#include "platform/dialog/dialog_service.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/text.h"

namespace ostrel {

namespace {

// Backs Form2::current(). The constructor sets it and only this instance's destructor clears it. A
// newer window therefore replaces it, and destroying an older one leaves it alone.
Form2* currentForm2 = nullptr;

// The models whose event logger the loop checks at every turn.
bool checksEventLogger(const std::string& model) {
  // The match is exact, through isOneOf. "QX 731", for example, is not listed, so the loop never
  // asks its event logger and leaves cmdDownLoadEventLogger's enabled state untouched.
  return isOneOf(model, {"QX 741", "QX 742", "QX 743", "QX 512", "QX 513"});
}

// The models that may carry an external data-logger module.
bool mayCarryModule(const std::string& model) {
  // sCheckDataLogger returns before any port traffic for every model not named here.
  return isOneOf(model, {"QX 731", "QX 741", "QX 742", "QX 743", "ZQ 731"});
}

}  // namespace

Form2* Form2::current() {
  return currentForm2;
}

// Menu items are added in the order of this list, which is the order they appear in their menus.
// modes_ is bound to v_Bol_ScreenOnly and to both design sizes, and receives Form_Resize as its
// callback. controls_ bundles the controls that the shared converter procedures work on.
Form2::Form2(ui::Form* alphanumeric)
    : ui::Form("Form2"),
      PictureScreen(*this, "PictureScreen"),
      imgLogo(*this, "imgLogo"),
      cmdUp(*this, "cmdUp", "cmdUp"),
      cmdRight(*this, "cmdRight", "cmdRight"),
      cmdEnter(*this, "cmdEnter", "cmdEnter"),
      cmdDown(*this, "cmdDown", "cmdDown"),
      cmdLeft(*this, "cmdLeft", "cmdLeft"),
      cmdEsc(*this, "cmdEsc", "cmdEsc"),
      Line1(*this, "Line1"),
      cmdDownLoadDataLogger(*this, "cmdDownLoadDataLogger", "cmdDownLoadDataLogger"),
      cmdMostraFileDataLogger(*this, "cmdMostraFileDataLogger", "cmdMostraFileDataLogger"),
      cmdDownLoadEventLogger(*this, "cmdDownLoadEventLogger", "cmdDownLoadEventLogger"),
      cmdMostraFileEventLogger(*this, "cmdMostraFileEventLogger", "cmdMostraFileEventLogger"),
      cmdDownLoadMinMaxLogger(*this, "cmdDownLoadMinMaxLogger", "cmdDownLoadMinMaxLogger"),
      cmdMostraFileMinMaxLogger(*this, "cmdMostraFileMinMaxLogger", "cmdMostraFileMinMaxLogger"),
      cmdCancelDLExt(*this, "cmdCancelDLExt", "cmdCancelDLExt"),
      ProgressBarNumRec(*this, "ProgressBarNumRec"),
      lblNumRecord(*this, "lblNumRecord"),
      cmdExit(*this, "cmdExit", "cmdExit"),
      AnimationExit(*this, "AnimationExit"),
      lblPath(*this, "lblPath"),
      imgGreen(*this, "imgGreen"),
      imgRed(*this, "imgRed"),
      StatusBar1(*this, "StatusBar1"),
      Timer1(*this, "Timer1"),
      mnuOstrel(addMenu("mnuOstrel", "Ostrel")),
      mnuShowSizeNormal(mnuOstrel.addItem("mnuShowSizeNormal", "Show Size Normal")),
      mnuShowOnlyScreen(mnuOstrel.addItem("mnuShowOnlyScreen", "Show Only Screen")),
      mnuSeparator(mnuOstrel.addSeparator("mnuSeparator")),
      mnuExit(mnuOstrel.addItem("mnuExit", "Exit Program")),
      mnuSettings(addMenu("mnuSettings", "Settings")),
      mnuChangeNAMEFileDataLoggerTXT(mnuSettings.addItem(
          "mnuChangeNAMEFileDataLoggerTXT", "Change NAME file Data Logger: Data_Logger.txt")),
      mnuChangeNAMEFileDataLoggerCSV(mnuSettings.addItem(
          "mnuChangeNAMEFileDataLoggerCSV", "Change NAME file Data Logger: Data_Logger.CSV")),
      mnuRequestChangeNAMEFileEveryDownloadDataLogger(
          mnuSettings.addItem("mnuRequestChangeNAMEFileEveryDownloadDataLogger",
                              "Request change NAME files every download")),
      mnuChangePATHFileDataLoggerTXTCSV(mnuSettings.addItem("mnuChangePATHFileDataLoggerTXTCSV",
                                                            "Change PATH files Data Logger")),
      mnuRequestChangePATHFileEveryDownloadDataLogger(
          mnuSettings.addItem("mnuRequestChangePATHFileEveryDownloadDataLogger",
                              "Request change PATH files every download")),
      mnuMakeFileVersionTXT(
          mnuSettings.addItem("mnuMakeFileVersionTXT", "Make TXT Version of the file")),
      mnuMakeFileVersionCSV(mnuSettings.addItem(
          "mnuMakeFileVersionCSV", "Make CSV Version of the file for Microsoft Excel")),
      mnuSeparatorSettings1(mnuSettings.addSeparator("mnuSeparatorSettings1")),
      mnuChangeNAMEFileEventLogger(mnuSettings.addItem(
          "mnuChangeNAMEFileEventLogger", "Change NAME file Event Logger: Event_Logger.txt")),
      mnuRequestChangeNAMEFileEveryDownloadEventLogger(
          mnuSettings.addItem("mnuRequestChangeNAMEFileEveryDownloadEventLogger",
                              "Request change NAME file every download")),
      mnuChangePATHFileEventLogger(mnuSettings.addItem(
          "mnuChangePATHFileEventLogger", "Change PATH file Event Logger: Event_Logger.txt")),
      mnuRequestChangePATHFileEveryDownloadEventLogger(
          mnuSettings.addItem("mnuRequestChangePATHFileEveryDownloadEventLogger",
                              "Request change PATH file every download")),
      mnuSeparatorSettings2(mnuSettings.addSeparator("mnuSeparatorSettings2")),
      mnuChangeNAMEFileMinMaxLogger(mnuSettings.addItem(
          "mnuChangeNAMEFileMinMaxLogger", "Change NAME file MinMax Logger: MinMax_Logger.txt")),
      mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger(
          mnuSettings.addItem("mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger",
                              "Request change NAME file every download")),
      mnuChangePATHFileMinMaxLogger(mnuSettings.addItem(
          "mnuChangePATHFileMinMaxLogger", "Change PATH file MinMax Logger: MinMax_Logger.txt")),
      mnuRequestChangePATHFileEveryDownloadMinMaxLogger(
          mnuSettings.addItem("mnuRequestChangePATHFileEveryDownloadMinMaxLogger",
                              "Request change PATH file every download")),
      mnuSeparatorSettings3(mnuSettings.addSeparator("mnuSeparatorSettings3")),
      mnuSelectFieldSeparatorFileCSV(mnuSettings.addItem(
          "mnuSelectFieldSeparatorFileCSV", "Select the field separator for File CSV")),
      mnuHelp(addMenu("mnuHelp", "Help")),
      mnuShowHelp(mnuHelp.addItem("mnuShowHelp", "Show Help")),
      alphanumeric_(alphanumeric),
      modes_(*this, v_Bol_ScreenOnly, {kNormalWidth, kNormalHeight},
             {kScreenOnlyWidth, kScreenOnlyHeight}, kKeyForm2ScreenOnly, [this] { Form_Resize(); }),
      controls_{*this,
                PictureScreen,
                imgLogo,
                {&cmdUp, &cmdRight, &cmdEnter, &cmdDown, &cmdLeft, &cmdEsc},
                cmdExit,
                AnimationExit,
                lblPath,
                mnuExit,
                mnuShowHelp,
                mnuShowSizeNormal,
                mnuShowOnlyScreen} {
  // From here on Form2::current() returns this window.
  currentForm2 = this;

  // The design: the display and the keypad on the left, the logger buttons
  // and the exit on the right, the status bar along the bottom.
  setWidth(kNormalWidth);
  // The positions below are design units, and the same boxes are repeated in s_PlaceControls. A
  // change here must be made there too, or the first resize moves the control.
  setHeight(kNormalHeight);
  setBackColor(kDesignGrey);
  PictureScreen.move(555, 735, 3870, 1950);
  imgLogo.move(525, 210, 1125, 375);
  // Three columns 1365 apart (525, 1890, 3255) and two rows at 2835 and 3885, each key 1170 by
  // 855.
  const struct {
    ui::CommandButton& button;
    double left, top;
  } keypad[] = {{cmdUp, 525, 2835},   {cmdRight, 1890, 2835}, {cmdEnter, 3255, 2835},
                {cmdDown, 525, 3885}, {cmdLeft, 1890, 3885},  {cmdEsc, 3255, 3885}};
  for (const auto& k : keypad) k.button.move(k.left, k.top, 1170, 855);
  // The grey divider at x 4725 runs from 525 to 4935. It separates the keypad from the logger
  // column, which starts at 5040.
  Line1.setPoints(4725, 525, 4725, 4935);
  Line1.setBorderColor(ui::rgb(128, 128, 128));
  const struct {
    ui::CommandButton& button;
    double left, top;
  } loggers[] = {{cmdDownLoadDataLogger, 5040, 735},    {cmdMostraFileDataLogger, 7245, 735},
                 {cmdDownLoadEventLogger, 5040, 1365},  {cmdMostraFileEventLogger, 7245, 1365},
                 {cmdDownLoadMinMaxLogger, 5040, 1995}, {cmdMostraFileMinMaxLogger, 7245, 1995}};
  for (const auto& b : loggers) {
    b.button.move(b.left, b.top, 2220, 540);
    b.button.setFont(kButtonFont, 8.25, true);
  }
  // It spans both logger columns, from 5040 to 9465, which is the right edge of the show-file
  // buttons (7245 + 2220).
  cmdCancelDLExt.move(5040, 3570, 4425, 540);
  cmdCancelDLExt.setFont(kButtonFont, 8.25, true);
  // Placed just below the switch button, which ends at 4110.
  ProgressBarNumRec.move(5040, 4200, 4425, 120);
  // The counter's two lines under the progress bar, left of the exit button;
  // the longer one-line text breaks in two.
  lblNumRecord.move(5040, 4305, 2160, 405);
  lblNumRecord.setWordWrap(true);
  cmdExit.move(7245, 4410, 2220, 750);
  cmdExit.setFont(kButtonFont, 8.25, true);
  // It lies inside the exit button's box (7245 to 9465 across, 4410 to 5160 down). The zOrder call
  // sets how it stacks against that button.
  AnimationExit.move(8820, 4515, 540, 540);
  AnimationExit.zOrder();
  // Autosized, so 480 by 195 is only its starting size. s_PlaceControls moves it without sizing
  // it.
  lblPath.move(105, 5280, 480, 195);
  lblPath.setAutoSize(true);
  lblPath.setBackColor(kDesignGrey);
  imgGreen.move(105, 4305, 195, 195);
  imgRed.move(105, 4545, 195, 195);

  // Form_Load runs the whole connection life, so every other handler runs only from the
  // rt::doEvents calls inside the loop.
  onLoad = [this] { Form_Load(); };
  onUnload = [this] { Form_Unload(); };
  onResize = [this] { Form_Resize(); };
  onKeyDown = [this](int keyCode, int shift) { Form_KeyDown(keyCode, shift); };
  onKeyPress = [this](int keyAscii) { Form_KeyPress(keyAscii); };
  Timer1.onTimer = [this] { Timer1_Timer(); };

  s_WireLoggerControls();
  cmdCancelDLExt.onClick = [this] { cmdCancelDLExt_Click(); };
  // Help asked for through the shared wiring goes through s_RequestHelp, so the loop serves it as
  // a pause.
  s_WireConverterControls(
      controls_, *this, [this] { s_RequestHelp(); }, modes_,
      {&lblPath, &cmdUp, &cmdRight, &cmdEnter, &cmdDown, &cmdLeft, &cmdEsc, &cmdDownLoadDataLogger,
       &cmdDownLoadEventLogger, &cmdDownLoadMinMaxLogger, &cmdCancelDLExt});
  // The Data Logger's hint is built from the TXT name, even when only the CSV version is made.
  cmdMostraFileDataLogger.onMouseMove = [this](int, int, double, double) {
    s_ShowPathHint(controls_, v_Str_PathFileDataLogger, v_Str_NameFileDataLoggerTXT);
  };
  cmdMostraFileEventLogger.onMouseMove = [this](int, int, double, double) {
    s_ShowPathHint(controls_, v_Str_PathFileEventLogger, v_Str_NameFileEventLogger);
  };
  cmdMostraFileMinMaxLogger.onMouseMove = [this](int, int, double, double) {
    s_ShowPathHint(controls_, v_Str_PathFileMinMaxLogger, v_Str_NameFileMinMaxLogger);
  };
}

// The pointer is cleared only if it still names this window.
Form2::~Form2() {
  if (currentForm2 == this) currentForm2 = nullptr;
}

// ---- the load: set-up, identification, the loop ---------------------------------

void Form2::Form_Load() {
  // The loop ends only when s_PollUntilLinkLost returns false, after the window has been hidden
  // and the alphanumeric window shown. A true return re-identifies the converter that answered the
  // reconnection.
  trapped(*this, "Sub Form_Load", [&] {
    s_SetUpWindow();
    for (;;) {
      s_Reidentify();
      if (!s_PollUntilLinkLost()) return;  // handed over
    }
  });
}

void Form2::s_SetUpWindow() {
  // Shown before the slow port work below, so the window is visible during it.
  show();  // on screen while the start runs
  // At 100 ms per tick, the foreground watch's two-tick rule means another program has to stay in
  // front for about 200 ms before this window minimizes.
  Timer1.setInterval(100);
  s_LoadDesignPictures(controls_, imgGreen, imgRed);
  s_SetBrandTheme();
  setCaption("Ostrel Interface - " + g_strProgramVersion);
  setKeyPreview(true);
  AnimationExit.open(rt::joinPath(rt::programFolder(), "exit.avi"));
  cmdDownLoadDataLogger.setToolTip("F2");
  cmdDownLoadEventLogger.setToolTip("F3");
  cmdDownLoadMinMaxLogger.setToolTip("F4");
  cmdMostraFileDataLogger.setToolTip("F5");
  cmdMostraFileEventLogger.setToolTip("F6");
  cmdMostraFileMinMaxLogger.setToolTip("F7");
  cmdCancelDLExt.setToolTip("F8");
  cmdExit.setToolTip("End");
  s_InitFontTables();
  s_ReadLoggerSettings();

  // These stay hidden until the model is known. s_SetupControlsByModel and Form_Resize show what
  // applies.
  lblPath.setCaption("");
  lblPath.setVisible(false);
  ProgressBarNumRec.setVisible(false);
  lblNumRecord.setVisible(false);
  imgGreen.setVisible(false);
  imgRed.setVisible(false);
  cmdDownLoadDataLogger.setEnabled(false);
  cmdDownLoadEventLogger.setEnabled(false);
  cmdCancelDLExt.setVisible(false);

  // Forgetting the page makes the first poll draw it whole.
  forgetPage();
  v_Bol_DataLoggerExtFitted = false;
  v_Bol_DownloadDataLogger = v_Bol_DownloadEventLogger = v_Bol_DownloadMinMaxLogger = false;
  v_Bol_PauseRequest = false;
  v_Str_ShowRequest.clear();
  v_Bol_SizeChanged = false;
  g_bytDisplay.fill(0);

  // A status bar with one panel has not been extended yet, so a second load does not add the
  // panels twice.
  if (StatusBar1.panelCount() == 1) s_AddStatusPanels(StatusBar1);
  s_Statusbar("Wait", "", "", "");
  // v_Bol_Connected keeps whether the port is open; Form_Unload and s_Reconnect read and update
  // it.
  v_Bol_Connected = f_Bol_ReopenPort(MSComm1);
  s_ReadIdentity();
}

// The logger files' settings: their members, and the menu captions and ticks
// that carry them.
void Form2::s_ReadLoggerSettings() {
  const std::string settings = f_Str_SettingsFilePath();
  v_Str_NameFileDataLoggerTXT = f_Str_ReadDataFromFile(settings, kDataLoggerKeys.nameTxt);
  mnuChangeNAMEFileDataLoggerTXT.setCaption("Change NAME file Data Logger:  " +
                                            v_Str_NameFileDataLoggerTXT);
  v_Str_NameFileDataLoggerCSV = f_Str_ReadDataFromFile(settings, kDataLoggerKeys.nameCsv);
  mnuChangeNAMEFileDataLoggerCSV.setCaption("Change NAME file Data Logger:  " +
                                            v_Str_NameFileDataLoggerCSV);
  // One key gives both the member and the tick on the matching menu item.
  s_ReadCheckMark(kDataLoggerKeys.askName, v_Bol_AskNameDataLogger,
                  mnuRequestChangeNAMEFileEveryDownloadDataLogger);
  v_Str_PathFileDataLogger = f_Str_ReadDataFromFile(settings, kDataLoggerKeys.folder);
  mnuChangePATHFileDataLoggerTXTCSV.setCaption("Change PATH files Data Logger");
  s_ReadCheckMark(kDataLoggerKeys.askFolder, v_Bol_AskPathDataLogger,
                  mnuRequestChangePATHFileEveryDownloadDataLogger);
  s_ReadCheckMark(kDataLoggerKeys.wantTxt, v_Bol_MakeFileVersionTXT, mnuMakeFileVersionTXT);
  s_ReadCheckMark(kDataLoggerKeys.wantCsv, v_Bol_MakeFileVersionCSV, mnuMakeFileVersionCSV);
  // Event and MinMax share one reader with the same field order. The Data Logger is read inline
  // because it has two names and the TXT/CSV choices.
  s_ReadOneFileLoggerSettings(
      kEventLoggerKeys, "Event",
      {v_Str_NameFileEventLogger, v_Bol_AskNameEventLogger, v_Str_PathFileEventLogger,
       v_Bol_AskPathEventLogger, mnuChangeNAMEFileEventLogger,
       mnuRequestChangeNAMEFileEveryDownloadEventLogger, mnuChangePATHFileEventLogger,
       mnuRequestChangePATHFileEveryDownloadEventLogger});
  s_ReadOneFileLoggerSettings(
      kMinMaxLoggerKeys, "MinMax",
      {v_Str_NameFileMinMaxLogger, v_Bol_AskNameMinMaxLogger, v_Str_PathFileMinMaxLogger,
       v_Bol_AskPathMinMaxLogger, mnuChangeNAMEFileMinMaxLogger,
       mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger, mnuChangePATHFileMinMaxLogger,
       mnuRequestChangePATHFileEveryDownloadMinMaxLogger});
}

// Model and version of the converter that answers; a read that fails keeps
// the value before it.
void Form2::s_ReadIdentity() {
  s_ReadConverterIdentity(MSComm1);
}

// After the start and after every reconnection: what follows from the
// converter that answered - its serial number, its language, the status
// bar, the window's place and size, the module and the controls by model.
void Form2::s_Reidentify() {
  step([&] { g_strSerialNumber = std::to_string(f_Int_GetSeriaNumber(MSComm1)); });
  step([&] { s_SetButtonCaptions(); });
  s_Statusbar("Connected", std::to_string(g_lngBaudRate), g_strModel, g_strVersion);
  // Restored before moving, so the move applies to a normal window. It is centred at the size it
  // has before the saved size below is applied.
  setWindowState(ui::WindowState::Normal);
  move(ui::screenWidth() / 2 - width() / 2, ui::screenHeight() / 2 - height() / 2);

  const std::string settings = f_Str_SettingsFilePath();
  v_Bol_ScreenOnly = f_Bol_ReadSetting(settings, kKeyForm2ScreenOnly);
  const float height = f_Sng_ReadSetting(settings, kKeyForm2Height);
  const float width = f_Sng_ReadSetting(settings, kKeyForm2Width);
  setHeight(height);
  setWidth(width);
  modes_.followMode();  // the size kept, the mode not

  // This must follow s_ReadIdentity, because the model and version checks in sCheckDataLogger use
  // g_strModel and g_sngVersion. It must also come before s_SetupControlsByModel.
  sCheckDataLogger();
  s_SetupControlsByModel();
  // The start window and the alphanumeric window are unloaded only once this window is identified.
  // On later reconnections the calls find nothing or repeat the unload.
  if (Form1* startup = Form1::current()) startup->unload();
  if (alphanumeric_) alphanumeric_->unload();
  PictureScreen.setFocus();
}

// The polling loop, until the converter stops answering: true when the
// reconnection found a converter of this window, false when it handed over.
bool Form2::s_PollUntilLinkLost() {
  for (;;) {
    // Handlers and Timer1 run here. They only set flags and addresses, which the rest of this turn
    // reads.
    rt::doEvents();
    // A minimize, by the user or by Timer1's foreground watch, becomes a pause that is served at
    // the end of the turn.
    if (windowState() == ui::WindowState::Minimized) v_Bol_PauseRequest = true;
    step([&] { s_CheckDataLoggerInt(); });
    if (checksEventLogger(g_strModel)) step([&] { s_CheckEventLogger(); });
    // A false return means the device at the current address did not answer. The branches then
    // tell the module (address 0xFF) from the converter.
    if (f_Bol_PrintGraphScreen(*this, MSComm1, g_sngVersion)) {
      step([&] { s_RunDataLoggerDownload(); });
      step([&] { s_RunEventLoggerDownload(); });
      step([&] { s_RunMinMaxLoggerDownload(); });
      step([&] { s_RefreshCancelDLExt(); });
    } else if (g_intFrameAddr1 == 0xFF) {
      // The module did not answer: back to the converter, at the second
      // address byte of its model (0xFF, kept from the module's address,
      // would go unanswered by the models that take only 0xAA).
      g_intFrameAddr1 = 0;
      s_SetFrameAddrByModel(g_intFrameAddr2);
      cmdDownLoadDataLogger.setEnabled(false);
      rt::doEvents();
      continue;
    } else {
      return s_Reconnect();
    }
    // The pause is served after this turn's page and downloads, so a request made during them
    // waits until they finish.
    if (v_Bol_PauseRequest) s_Pause();
  }
}

// The port is released while the window is minimized (or maximized) and
// while the help window is open; the page is drawn whole afterwards.
void Form2::s_Pause() {
  // Any show request, such as help, is served by the callback inside the pause while the port is
  // released.
  s_ServePause(controls_, MSComm1, v_Bol_Connected, v_Str_ShowRequest,
               [this](std::string& request) { s_ServeShowRequest(request); });
  forgetPage();
  // The flag is cleared only after the pause returns.
  v_Bol_PauseRequest = false;
  rt::doEvents();
}

// The converter stopped answering: only the saved port at the saved speed
// is tried, without limit, until a converter answers there. True when it is
// a model of this window; an alphanumeric-display model is handed over.
bool Form2::s_Reconnect() {
  // The reset matches s_SetUpWindow, so the converter that answers starts from no module, no
  // download and no pending request.
  s_Statusbar("Try connection", "", "", "");
  PictureScreen.cls();
  mnuSettings.setVisible(false);
  s_HideLoggerButtons();
  cmdCancelDLExt.setVisible(false);
  v_Bol_DataLoggerExtFitted = false;
  v_Bol_DownloadDataLogger = v_Bol_DownloadEventLogger = v_Bol_DownloadMinMaxLogger = false;
  v_Bol_PauseRequest = false;
  v_Str_ShowRequest.clear();
  v_Bol_SizeChanged = false;
  g_bytDisplay.fill(0);
  forgetPage();
  s_ReconnectSavedPort(MSComm1, v_Bol_Connected);

  s_ReadIdentity();
  // The handover happens only when an alphanumeric window was given. Without one, this window
  // carries on with that model.
  if (f_WindowByModel(g_strModel) == ConverterWindow::Alphanumeric && alphanumeric_) {
    // The port is closed before the other window is shown, so that window can open it.
    v_Bol_Connected = f_Bol_ClosePort(MSComm1);
    hide();
    ui::showNext(*alphanumeric_);  // its load unloads this hidden window
    return false;
  }
  // The converter's own address is set again, because the link may have been lost while the
  // module's 0xFF was in use.
  s_SetFrameAddrByModel(g_intFrameAddr2);
  return true;
}

void Form2::Form_Unload() {
  // v_Bol_SizeChanged, which Form_Resize sets, decides whether the size is saved under the two
  // keys.
  s_UnloadConverterWindow(*this, MSComm1, v_Bol_Connected, v_Bol_SizeChanged, kKeyForm2Height,
                          kKeyForm2Width);
}

// ---- the loop's procedures -------------------------------------------------------

void Form2::s_Statusbar(const std::string& state, const std::string& speed,
                        const std::string& model, const std::string& version) {
  ostrel::s_Statusbar(statusBar(), state, speed, model, version);
}

// At the module's address the button is enabled without a query. At the converter's, only a
// visible button on version 2.0 or later is asked about; on older versions its enabled state stays
// as it was.
void Form2::s_CheckDataLoggerInt() {
  if (g_intFrameAddr1 == 0xFF) {
    cmdDownLoadDataLogger.setEnabled(true);
    return;
  }
  if (cmdDownLoadDataLogger.visible() && g_sngVersion >= 2.0f)
    cmdDownLoadDataLogger.setEnabled(f_Bol_CheckDataOnDataLoggerInt(MSComm1));
}

// The same rule as the data logger, without the version limit.
void Form2::s_CheckEventLogger() {
  if (g_intFrameAddr1 == 0xFF) {
    cmdDownLoadEventLogger.setEnabled(true);
    return;
  }
  if (cmdDownLoadEventLogger.visible())
    cmdDownLoadEventLogger.setEnabled(f_Bol_CheckEventOnDataLogger(MSComm1));
}

// Version 2.1 and later is asked whether a module is fitted (the Dorn2 query below 3.0, Dorn3 from
// 3.0). Below 2.1 the module is probed directly. Both address bytes become 0xFF for the probe and
// return to the saved pair after it.
void Form2::sCheckDataLogger() {
  if (!mayCarryModule(g_strModel)) return;
  trapped(*this, "Sub sCheckDataLogger", [&] {
    if (g_sngVersion >= 2.1f) {
      bool present = false;
      try {
        present = g_sngVersion < 3.0f ? f_Bol_CheckDataLoggerExtDorn2(MSComm1)
                                      : f_Bol_CheckDataLoggerExtDorn3(MSComm1);
      } catch (const rt::Error& e) {
        // A converter that does not answer the question has no module to
        // tell of; a link that is lost shows at the next display poll, which
        // reconnects.
        if (!rt::isCommError(e)) throw;
      }
      if (!present) return;
    }
    const int16_t addr1 = g_intFrameAddr1, addr2 = g_intFrameAddr2;
    g_intFrameAddr1 = g_intFrameAddr2 = 0xFF;
    const std::string identity = f_Str_VersionDataLoggerExt(MSComm1);
    if (!rt::trim(identity).empty()) {
      v_Sng_DataLoggerExtVersion = f_Sng_VersionDataLoggerExt(MSComm1);
      v_Bol_DataLoggerExtFitted = true;
      // The first six characters are the model; from the eighth on is the version, with the
      // seventh as separator. For example, "ABCDEF 2.3" gives "ABCDEF" and "2.3". A reply of seven
      // characters or fewer gives an empty version.
      v_Str_DataLoggerExtModel = identity.substr(0, 6);
      v_Str_DataLoggerExtVersion = identity.size() > 7 ? identity.substr(7) : "";
      cmdCancelDLExt.setCaption(g_strLabels[110]);
      // In screen-only mode the button stays hidden. Form_Resize shows it later from
      // v_Bol_DataLoggerExtFitted.
      if (!v_Bol_ScreenOnly) cmdCancelDLExt.setVisible(true);
    }
    g_intFrameAddr1 = addr1;
    g_intFrameAddr2 = addr2;
  });
}

// Address byte 0 means the converter is addressed: the caption offers the module (label 110) and
// the status bar shows the converter. Otherwise it offers the converter (label 111) and shows the
// module's model and version.
void Form2::s_RefreshCancelDLExt() {
  if (!cmdCancelDLExt.visible()) return;
  const std::string speed = std::to_string(g_lngBaudRate);
  if (g_intFrameAddr1 == 0) {
    cmdCancelDLExt.setCaption(g_strLabels[110]);
    s_Statusbar("Connected", speed, g_strModel, g_strVersion);
  } else {
    cmdCancelDLExt.setCaption(g_strLabels[111]);
    s_Statusbar("Connected", speed, v_Str_DataLoggerExtModel, v_Str_DataLoggerExtVersion);
  }
}

// ---- look, captions and controls by model ------------------------------------------

void Form2::s_SetBrandTheme() {
  s_ApplyBrandSkin({*this,
                    lblPath,
                    lblNumRecord,
                    {&cmdUp, &cmdRight, &cmdEnter, &cmdDown, &cmdLeft, &cmdEsc},
                    imgLogo,
                    ImageList1,
                    ImageList2,
                    ImageList3},
                   g_strBrand);
}

void Form2::s_SetButtonCaptions() {
  // The language is read from the converter first, because each label table below is loaded in it.
  v_Int_ConvLanguage = f_Int_GetLanguage(MSComm1);
  s_LoadLanguage(v_Int_ConvLanguage);
  s_LoadFlowLabels(v_Int_ConvLanguage);
  s_LoadAlarmTexts(g_strModel, v_Int_ConvLanguage);
  cmdDownLoadDataLogger.setCaption(g_strLabels[11]);
  cmdMostraFileDataLogger.setCaption(g_strLabels[12]);
  // Left empty until sCheckDataLogger finds a module and sets label 110.
  cmdCancelDLExt.setCaption("");
  cmdExit.setCaption(g_strLabels[14]);
  cmdDownLoadEventLogger.setCaption(g_strLabels[15]);
  cmdDownLoadMinMaxLogger.setCaption(g_strLabels[16]);
  cmdMostraFileEventLogger.setCaption(g_strLabels[17]);
  cmdMostraFileMinMaxLogger.setCaption(g_strLabels[18]);
}

void Form2::s_SetupControlsByModel() {
  // The Event and MinMax items with their separators. They are shown only for models that have
  // those loggers; the data group is shown whenever the menu is.
  ui::Menu* laterGroups[] = {&mnuSeparatorSettings1,
                             &mnuChangeNAMEFileEventLogger,
                             &mnuRequestChangeNAMEFileEveryDownloadEventLogger,
                             &mnuChangePATHFileEventLogger,
                             &mnuRequestChangePATHFileEveryDownloadEventLogger,
                             &mnuSeparatorSettings2,
                             &mnuChangeNAMEFileMinMaxLogger,
                             &mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger,
                             &mnuChangePATHFileMinMaxLogger,
                             &mnuRequestChangePATHFileEveryDownloadMinMaxLogger};
  ui::Menu* dataGroup[] = {&mnuChangeNAMEFileDataLoggerTXT,
                           &mnuChangeNAMEFileDataLoggerCSV,
                           &mnuRequestChangeNAMEFileEveryDownloadDataLogger,
                           &mnuChangePATHFileDataLoggerTXTCSV,
                           &mnuRequestChangePATHFileEveryDownloadDataLogger,
                           &mnuMakeFileVersionTXT,
                           &mnuMakeFileVersionCSV};
  auto showMenus = [&](bool later) {
    mnuSettings.setVisible(true);
    for (ui::Menu* m : dataGroup) m->setVisible(true);
    for (ui::Menu* m : laterGroups) m->setVisible(later);
  };
  const std::string& model = g_strModel;
  // A model named in no branch keeps the menu's earlier visibility. The data-logger check below
  // can still hide it.
  if (isOneOf(model, {"QX 731", "ZQ 731"}))
    showMenus(false);
  else if (isOneOf(model, {"QX 732", "QX 733", "QX K6P", "QX6PTD"}))
    mnuSettings.setVisible(false);
  else if (isOneOf(model, {"QX 741", "QX 742", "QX 743"}))
    showMenus(true);
  else if (model == "QX 857")
    mnuSettings.setVisible(false);

  // This overrides the branches above: with no data logger the Settings menu is hidden even for a
  // model that showMenus opened.
  if (f_Bol_HasDataLogger(model)) {
    cmdDownLoadDataLogger.setVisible(true);
    cmdMostraFileDataLogger.setVisible(true);
    const bool events = f_Bol_HasEventLogger(model);
    for (ui::CommandButton* b : {&cmdDownLoadEventLogger, &cmdMostraFileEventLogger,
                                 &cmdDownLoadMinMaxLogger, &cmdMostraFileMinMaxLogger})
      b->setVisible(events);
  } else {
    mnuSettings.setVisible(false);
    s_HideLoggerButtons();
  }
}

// The progress bar and record counter go with the buttons, so a hidden download leaves no counter
// behind.
void Form2::s_HideLoggerButtons() {
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &cmdDownLoadDataLogger, &cmdMostraFileDataLogger, &cmdDownLoadEventLogger,
           &cmdMostraFileEventLogger, &cmdDownLoadMinMaxLogger, &cmdMostraFileMinMaxLogger,
           &ProgressBarNumRec, &lblNumRecord})
    c->setVisible(false);
}

// ---- size modes and layouts ----------------------------------------------------------

void Form2::s_ShowSizeNormal() {
  modes_.show(false);
}
void Form2::s_ShowOnlyScreen() {
  modes_.show(true);
}

void Form2::s_LayoutAllControls() {
  s_LayoutAllControlsAt(width(), height());
}
void Form2::s_LayoutScreenOnly() {
  s_LayoutScreenOnlyAt(width(), height());
}
void Form2::s_LayoutAllControlsAt(double width, double height) {
  // modes_ computes the scale for the size and mode, then calls back to place the controls.
  modes_.layOut(false, width, height, [this](const LayoutScale& s) { s_PlaceControls(false, s); });
}
void Form2::s_LayoutScreenOnlyAt(double width, double height) {
  modes_.layOut(true, width, height, [this](const LayoutScale& s) { s_PlaceControls(true, s); });
}

// The design at the scale of the window's size: the display picture alone
// in screen-only mode, every control in the normal mode (the two labels
// moved only); the logo over the display. The QX 857's display is narrower
// and half as high.
void Form2::s_PlaceControls(bool screenOnly, const LayoutScale& s) {
  // Display sizes in design units, which the scale converts.
  const bool qx857 = g_strModel == "QX 857";
  const double screenWidth = qx857 ? 3600 : 3870, screenHeight = qx857 ? 975 : 1950;
  const int16_t imageHeight = s.imageHeight(), imageWidth = s.imageWidth();
  // The display's pixel size is kept for the page drawing.
  v_Int_ScreenHeight = imageHeight;
  v_Int_ScreenWidth = imageWidth;
  if (screenOnly) {
    s.place(PictureScreen, {555, 735, screenWidth, screenHeight});
  } else {
    // The same boxes as the constructor's. The two labels are left out because they are moved
    // only: lblPath autosizes and lblNumRecord wraps.
    const std::pair<ui::Control*, DesignBox> boxes[] = {
        {&PictureScreen, {555, 735, screenWidth, screenHeight}},
        {&cmdUp, {525, 2835, 1170, 855}},
        {&cmdRight, {1890, 2835, 1170, 855}},
        {&cmdEnter, {3255, 2835, 1170, 855}},
        {&cmdDown, {525, 3885, 1170, 855}},
        {&cmdLeft, {1890, 3885, 1170, 855}},
        {&cmdEsc, {3255, 3885, 1170, 855}},
        {&cmdDownLoadDataLogger, {5040, 735, 2220, 540}},
        {&cmdMostraFileDataLogger, {7245, 735, 2220, 540}},
        {&cmdDownLoadEventLogger, {5040, 1365, 2220, 540}},
        {&cmdMostraFileEventLogger, {7245, 1365, 2220, 540}},
        {&cmdDownLoadMinMaxLogger, {5040, 1995, 2220, 540}},
        {&cmdMostraFileMinMaxLogger, {7245, 1995, 2220, 540}},
        {&cmdCancelDLExt, {5040, 3570, 4425, 540}},
        {&cmdExit, {7245, 4410, 2220, 750}},
        {&AnimationExit, {8820, 4515, 540, 540}},
        {&ProgressBarNumRec, {5040, 4200, 4425, 120}},
    };
    for (const auto& [control, box] : boxes) s.place(*control, box);
    Line1.setPoints(s.x(4725), s.y(525), s.x(4725), s.y(4935));
    s.moveTo(lblPath, 105, 5280);
    s.moveTo(lblNumRecord, 5040, 4305);
  }
  s_PlaceLogoOver(imgLogo, PictureScreen);
}

// ---- event handlers ------------------------------------------------------------------

void Form2::Form_Resize() {
  // The flag makes Form_Unload save the new size.
  PictureScreen.refresh();
  v_Bol_SizeChanged = true;
  if (v_Bol_ScreenOnly) {
    s_LayoutScreenOnly();
    if (!v_Bol_ScreenOnly) return;  // fell back to the normal mode, laid out already
    for (ui::CommandButton* b : {&cmdUp, &cmdRight, &cmdEnter, &cmdDown, &cmdLeft, &cmdEsc})
      b->setVisible(false);
    mnuSettings.setVisible(false);
    s_HideLoggerButtons();
    for (ui::Control* c : std::initializer_list<ui::Control*>{&cmdCancelDLExt, &AnimationExit,
                                                              &cmdExit, &Line1, &lblPath})
      c->setVisible(false);
  } else {
    s_LayoutAllControls();
    for (ui::CommandButton* b : {&cmdUp, &cmdRight, &cmdEnter, &cmdDown, &cmdLeft, &cmdEsc})
      b->setVisible(true);
    // Screen-only mode hid the menus and logger buttons, so they come back by model rather than
    // all at once.
    s_SetupControlsByModel();
    cmdExit.setVisible(true);
    Line1.setVisible(true);
    AnimationExit.setVisible(true);
    if (cmdMostraFileDataLogger.visible() || cmdMostraFileEventLogger.visible() ||
        cmdMostraFileMinMaxLogger.visible())
      lblPath.setVisible(true);
    if (v_Bol_DataLoggerExtFitted) cmdCancelDLExt.setVisible(true);
    // Label 112 is the switch button's cancel face, shown while a module download runs. Only then
    // do the progress bar and counter come back.
    if (cmdCancelDLExt.visible() && cmdCancelDLExt.caption() == g_strLabels[112]) {
      ProgressBarNumRec.setVisible(true);
      lblNumRecord.setVisible(true);
    }
  }
  forgetPage();  // the next poll draws the page whole at the new size
}

void Form2::Timer1_Timer() {
  trapped(*this, "Sub Timer1_Timer", [&] {
    // Only the minimize happens here. The loop turns it into a pause at its next turn.
    if (foreground_.anotherProgramCameToFront()) setWindowState(ui::WindowState::Minimized);
  });
}

// F2 to F4 work their download buttons while shown and enabled; F5 to F8
// the show-file and switch buttons while shown.
void Form2::Form_KeyDown(int keyCode, int) {
  // Keys reach this form first because s_SetUpWindow turns KeyPreview on. v_Int_KeyCode is shared
  // with Form_KeyPress.
  s_ConverterKeyDown({v_Int_KeyCode,
                      [this] { unload(); },
                      [this] { s_RequestHelp(); },
                      {&cmdDownLoadDataLogger, &cmdDownLoadEventLogger, &cmdDownLoadMinMaxLogger},
                      {&cmdMostraFileDataLogger, &cmdMostraFileEventLogger,
                       &cmdMostraFileMinMaxLogger, &cmdCancelDLExt}},
                     keyCode);
}

void Form2::Form_KeyPress(int keyAscii) {
  s_ConverterKeyPress(v_Int_KeyCode, keyAscii);
}

void Form2::s_RequestHelp() {
  // The loop's pause serves this request through s_ServePause, with the port released.
  v_Bol_PauseRequest = true;
  v_Str_ShowRequest = kShowHelp;
}

// The switch button: while a module download runs (its cancel face) it asks
// the download to stop; otherwise it moves the link between the converter
// and the module, except while any download runs, whose remaining requests
// must reach the same device. The loop then brings the caption and the status
// bar up to date.
void Form2::cmdCancelDLExt_Click() {
  // The cancel face means a module download is running.
  if (cmdCancelDLExt.caption() == g_strLabels[112]) {
    // The download reads this flag. doEvents lets it run on to see it.
    v_Bol_CancelDownload = true;
    rt::doEvents();
    return;
  }
  if (v_Bol_DownloadRunning) return;
  ui::CommandButton* eventButtons[] = {&cmdDownLoadEventLogger, &cmdMostraFileEventLogger,
                                       &cmdDownLoadMinMaxLogger, &cmdMostraFileMinMaxLogger};
  const bool events = f_Bol_HasEventLogger(g_strModel);
  // The link moves to the module: both bytes become 0xFF, and the Event and MinMax buttons are
  // hidden while it is addressed.
  if (g_intFrameAddr1 != 0xFF) {
    g_intFrameAddr1 = g_intFrameAddr2 = 0xFF;
    if (events)
      for (ui::CommandButton* b : eventButtons) b->setVisible(false);
  } else {
    // Back to the converter, at its model's second address byte. The download button stays
    // disabled until the next s_CheckDataLoggerInt query enables it.
    g_intFrameAddr1 = 0;
    s_SetFrameAddrByModel(g_intFrameAddr2);
    cmdDownLoadDataLogger.setEnabled(false);
    if (events)
      for (ui::CommandButton* b : eventButtons) b->setVisible(true);
  }
  rt::doEvents();
}

}  // namespace ostrel
