/*
 * Runs the window for converters with an alphanumeric display: the display picture, a six-key pad,
 * the logger download and show-file buttons, and a Settings menu of logger file options. Form_Load
 * holds the whole session. It sets up, reads the identity (plus the VRT reads on newer firmware),
 * then loops s_Reidentify and s_PollUntilLinkLost until a graphic-display model is handed to the
 * other window. Handlers reach that loop through shared flags (pause, show request, cancel,
 * download requests), which it reads on each pass after rt::doEvents lets them run. The model,
 * firmware and language globals decide which controls each pass shows.
 */
#include "ostrel/windows/alphanumeric_window.h"

#include <initializer_list>

#include "ostrel/display/glyph_tables.h"
#include "ostrel/link/converter_queries.h"
#include "ostrel/link/frame_exchange.h"
#include "ostrel/link/link_settings.h"
#include "ostrel/link/vrt_transport.h"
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

// Set by the constructor. The destructor clears it only while it still points at the instance
// being destroyed, so a later window stays registered.
Form3* currentForm3 = nullptr;

// Firmware above this answers the VRT text commands (compared as singles:
// 3.60 does not, 3.61 does).
constexpr float kVrtFirmware = 3.6f;

// Exact, case-sensitive comparison; "qx 513" or extra spaces do not match.
bool isQx513(const std::string& model) {
  return model == "QX 513";
}

// The QX 784 itself below firmware 3.2 keeps to the event check (at 3.19)
// and has no EEPROM logger; the other members of its family have both
// loggers at any firmware.
bool hasRamAndEepromChecks(const std::string& model, float version) {
  // Example: a QX 784 at 3.19 gives false. At 3.2, 3.2f < 3.2f fails, so it gives true. A model
  // outside the family gives false at any version.
  return isQx784Family(model) && !(model == "QX 784" && version < 3.2f);
}

}  // namespace

// The most recently constructed Form3 that still exists, or null.
Form3* Form3::current() {
  return currentForm3;
}

// Each addMenu, addItem or addSeparator call appends to its menu as its member is initialized.
// Members initialize in their declaration order in the class, so that order sets the order of the
// menus and their items. graphic_ may be null; every use below checks it first.
Form3::Form3(ui::Form* graphic)
    : ui::Form("Form3"),
      PictureScreen(*this, "PictureScreen"),
      imgLogo(*this, "imgLogo"),
      cmdUp(*this, "cmdUp", "cmdUp"),
      cmdRight(*this, "cmdRight", "cmdRight"),
      cmdEnter(*this, "cmdEnter", "cmdEnter"),
      cmdDown(*this, "cmdDown", "cmdDown"),
      cmdLeft(*this, "cmdLeft", "cmdLeft"),
      cmdEsc(*this, "cmdEsc", "cmdEsc"),
      cmdDownLoadDataLoggerRAM(*this, "cmdDownLoadDataLoggerRAM", "Download Data Logger Ram"),
      cmdMostraFileRAM(*this, "cmdMostraFileRAM", "View File"),
      cmdDownloadDataLoggerEEPROM(*this, "cmdDownloadDataLoggerEEPROM",
                                  "Download Data Logger Eeprom"),
      cmdMostraFileEEPROM(*this, "cmdMostraFileEEPROM", "View File"),
      cmdDownLoadEvent(*this, "cmdDownLoadEvent", "Download Event"),
      cmdMostraFileEvent(*this, "cmdMostraFileEvent", "View File"),
      cmdDownLoadMinMax(*this, "cmdDownLoadMinMax", "Download MinMax"),
      cmdMostraFileMinMax(*this, "cmdMostraFileMinMax", "View File"),
      cmdCancel(*this, "cmdCancel", "Cancel"),
      ProgressBarNumRec(*this, "ProgressBarNumRec"),
      lblNumRecord(*this, "lblNumRecord"),
      lblPath(*this, "lblPath"),
      cmdExit(*this, "cmdExit", "Exit"),
      AnimationExit(*this, "AnimationExit"),
      Line1(*this, "Line1"),
      StatusBar1(*this, "StatusBar1"),
      imgRed(*this, "imgRed"),
      imgGreen(*this, "imgGreen"),
      Timer1(*this, "Timer1"),
      mnuOstrel(addMenu("mnuOstrel", "Ostrel")),
      mnuShowSizeNormal(mnuOstrel.addItem("mnuShowSizeNormal", "Show Size Normal")),
      mnuShowOnlyScreen(mnuOstrel.addItem("mnuShowOnlyScreen", "Show Only Screen")),
      mnuSeparatorOstrel1(mnuOstrel.addSeparator("mnuSeparatorOstrel1")),
      mnuExit(mnuOstrel.addItem("mnuExit", "Exit")),
      mnuSettings(addMenu("mnuSettings", "Settings")),
      mnuChangeNAMEFileDataLoggerTXT(mnuSettings.addItem(
          "mnuChangeNAMEFileDataLoggerTXT", "Change NAME file Data Logger: Data_Logger.txt")),
      mnuChangeNAMEFileDataLoggerCSV(mnuSettings.addItem(
          "mnuChangeNAMEFileDataLoggerCSV", "Change NAME file Data Logger: Data_Logger.csv")),
      mnuRequestChangeNAMEFileEveryDownloadDataLoggerTXTCSV(
          mnuSettings.addItem("mnuRequestChangeNAMEFileEveryDownloadDataLoggerTXTCSV",
                              "Request change NAME files every download")),
      mnuChangePATHFileDataLoggerTXTCSV(mnuSettings.addItem("mnuChangePATHFileDataLoggerTXTCSV",
                                                            "Change PATH files Data Logger")),
      mnuRequestChangePATHFileEveryDownloadDataLoggerTXTCSV(
          mnuSettings.addItem("mnuRequestChangePATHFileEveryDownloadDataLoggerTXTCSV",
                              "Request change PATH files every download")),
      mnuMakeFileVersionTXT(
          mnuSettings.addItem("mnuMakeFileVersionTXT", "Make TXT Version of the file")),
      mnuMakeFileVersionCSV(mnuSettings.addItem(
          "mnuMakeFileVersionCSV", "Make CSV Version of the file for Microsoft Excel")),
      mnuSeparatorSettings1(mnuSettings.addSeparator("mnuSeparatorSettings1")),
      mnuChangeNAMEFileDataLoggerQX784RamTXT(
          mnuSettings.addItem("mnuChangeNAMEFileDataLoggerQX784RamTXT",
                              "Change NAME file Data Logger Ram: Data_Logger_QX784_Ram.txt")),
      mnuChangeNAMEFileDataLoggerQX784RamCSV(
          mnuSettings.addItem("mnuChangeNAMEFileDataLoggerQX784RamCSV",
                              "Change NAME file Data Logger Ram: Data_Logger_QX784_Ram.csv")),
      mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784RamTXTCSV(
          mnuSettings.addItem("mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784RamTXTCSV",
                              "Request change NAME files every download")),
      mnuChangePATHFileDataLoggerQX784RamTXTCSV(mnuSettings.addItem(
          "mnuChangePATHFileDataLoggerQX784RamTXTCSV", "Change PATH files Data Logger QX784 Ram")),
      mnuRequestChangePATHFileEveryDownloadDataLoggerQX784RamTXTCSV(
          mnuSettings.addItem("mnuRequestChangePATHFileEveryDownloadDataLoggerQX784RamTXTCSV",
                              "Request change PATH files every download")),
      mnuMakeFileVersionQX784RamTXT(
          mnuSettings.addItem("mnuMakeFileVersionQX784RamTXT", "Make TXT Version of the file")),
      mnuMakeFileVersionQX784RamCSV(mnuSettings.addItem(
          "mnuMakeFileVersionQX784RamCSV", "Make CSV Version of the file for Microsoft Excel")),
      mnuSeparatorSettings2(mnuSettings.addSeparator("mnuSeparatorSettings2")),
      mnuChangeNAMEFileDataLoggerQX784EepromTXT(
          mnuSettings.addItem("mnuChangeNAMEFileDataLoggerQX784EepromTXT",
                              "Change NAME file Data Logger Eeprom: Data_Logger_QX784_Eeprom.txt")),
      mnuChangeNAMEFileDataLoggerQX784EepromCSV(
          mnuSettings.addItem("mnuChangeNAMEFileDataLoggerQX784EepromCSV",
                              "Change NAME file Data Logger Eeprom: Data_Logger_QX784_Eeprom.csv")),
      mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784EepromTXTCSV(
          mnuSettings.addItem("mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784EepromTXTCSV",
                              "Request change NAME files every download")),
      mnuChangePATHFileDataLoggerQX784EepromTXTCSV(
          mnuSettings.addItem("mnuChangePATHFileDataLoggerQX784EepromTXTCSV",
                              "Change PATH files Data Logger QX784 Eeprom")),
      mnuRequestChangePATHFileEveryDownloadDataLoggerQX784EepromTXTCSV(
          mnuSettings.addItem("mnuRequestChangePATHFileEveryDownloadDataLoggerQX784EepromTXTCSV",
                              "Request change PATH files every download")),
      mnuMakeFileVersionQX784EepromTXT(
          mnuSettings.addItem("mnuMakeFileVersionQX784EepromTXT", "Make TXT Version of the file")),
      mnuMakeFileVersionQX784EepromCSV(mnuSettings.addItem(
          "mnuMakeFileVersionQX784EepromCSV", "Make CSV Version of the file for Microsoft Excel")),
      mnuSeparatorSettings3(mnuSettings.addSeparator("mnuSeparatorSettings3")),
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
      mnuVRTsaveFileConfig(
          mnuSettings.addItem("mnuVRTsaveFileConfig", "Save VRT configuration File")),
      mnuSeparatorSettings4(mnuSettings.addSeparator("mnuSeparatorSettings4")),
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
      mnuSeparatorSettings5(mnuSettings.addSeparator("mnuSeparatorSettings5")),
      mnuSelectFieldSeparatorFileCSV(mnuSettings.addItem(
          "mnuSelectFieldSeparatorFileCSV", "Select the field separator for File CSV")),
      mnuSeparatorSettings6(mnuSettings.addSeparator("mnuSeparatorSettings6")),
      mnuTIDEMAPInteraceFormatFileCSV(mnuSettings.addItem("mnuTIDEMAPInteraceFormatFileCSV",
                                                          "TIDEMAP Interface format for File CSV")),
      mnuHelp(addMenu("mnuHelp", "Help")),
      mnuShowHelp(mnuHelp.addItem("mnuShowHelp", "Show Help")),
      graphic_(graphic),
      modes_(*this, v_Bol_ScreenOnly, {kNormalWidth, kNormalHeight},
             {kScreenOnlyWidth, kScreenOnlyHeight}, kKeyForm3ScreenOnly, [this] { Form_Resize(); }),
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
  currentForm3 = this;

  // The design: the display and the keypad on the left, the logger buttons
  // and the exit on the right, the status bar along the bottom; every
  // control at its place in the normal layout at the reference size.
  setWidth(kNormalWidth);
  setHeight(kNormalHeight);
  setBackColor(kDesignGrey);
  PictureScreen.move(555, 945, 3870, 540);
  imgLogo.move(555, 420, 1065, 315);
  const struct {
    ui::CommandButton& button;
    double left, top;
  } keypad[] = {{cmdUp, 525, 1995},   {cmdRight, 1890, 1995}, {cmdEnter, 3255, 1995},
                {cmdDown, 525, 3045}, {cmdLeft, 1890, 3045},  {cmdEsc, 3255, 3045}};
  // The six keys share one size, 1170 by 855, on two rows three columns apart.
  for (const auto& k : keypad) k.button.move(k.left, k.top, 1170, 855);
  Line1.setPoints(4725, 240, 4725, 4305);
  Line1.setBorderColor(ui::rgb(128, 128, 128));
  const struct {
    ui::CommandButton& button;
    double left, top;
  } loggers[] = {{cmdDownLoadDataLoggerRAM, 5040, 360},    {cmdMostraFileRAM, 7245, 360},
                 {cmdDownloadDataLoggerEEPROM, 5040, 960}, {cmdMostraFileEEPROM, 7245, 960},
                 {cmdDownLoadEvent, 5040, 2430},           {cmdMostraFileEvent, 7245, 2430},
                 {cmdDownLoadMinMax, 5040, 3060},          {cmdMostraFileMinMax, 7245, 3060}};
  // Download buttons sit in the left column at 5040, show-file buttons in the right column at
  // 7245, all 2220 by 540.
  for (const auto& b : loggers) b.button.move(b.left, b.top, 2220, 540);
  cmdCancel.move(5040, 1560, 4425, 345);
  ProgressBarNumRec.move(5040, 1920, 4425, 120);
  // The counter's two lines ("Samples downloaded:" and the counts) under the
  // progress bar, down to the event buttons.
  lblNumRecord.move(5040, 2025, 4425, 405);
  cmdExit.move(7245, 4440, 2220, 750);
  AnimationExit.move(8820, 4560, 540, 540);
  // AnimationExit (8820 to 9360 across, 4560 to 5100 down) lies inside cmdExit's box (7245 to
  // 9465, 4440 to 5190), so its z-order is set after both are placed.
  AnimationExit.zOrder();
  for (ui::CommandButton* b :
       {&cmdDownLoadDataLoggerRAM, &cmdMostraFileRAM, &cmdDownloadDataLoggerEEPROM,
        &cmdMostraFileEEPROM, &cmdDownLoadEvent, &cmdMostraFileEvent, &cmdDownLoadMinMax,
        &cmdMostraFileMinMax, &cmdCancel, &cmdExit})
    b->setFont(kButtonFont, 8.25, true);
  lblPath.move(120, 5280, 480, 195);
  lblPath.setAutoSize(true);
  lblPath.setBackColor(kDesignGrey);
  lblNumRecord.setBackColor(kDesignGrey);
  imgGreen.move(120, 4305, 195, 195);
  imgRed.move(120, 4545, 195, 195);
  // Default check marks; the settings read in Form_Load runs later and can replace them, and the
  // TIDEMAP mark is set from its own setting there.
  mnuRequestChangeNAMEFileEveryDownloadDataLoggerTXTCSV.setChecked(true);
  mnuRequestChangePATHFileEveryDownloadDataLoggerTXTCSV.setChecked(true);
  mnuMakeFileVersionTXT.setChecked(true);
  mnuMakeFileVersionCSV.setChecked(true);
  mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784RamTXTCSV.setChecked(true);
  mnuRequestChangePATHFileEveryDownloadDataLoggerQX784RamTXTCSV.setChecked(true);
  mnuMakeFileVersionQX784RamTXT.setChecked(true);
  mnuMakeFileVersionQX784RamCSV.setChecked(true);
  mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784EepromTXTCSV.setChecked(true);
  mnuRequestChangePATHFileEveryDownloadDataLoggerQX784EepromTXTCSV.setChecked(true);
  mnuMakeFileVersionQX784EepromTXT.setChecked(true);
  mnuMakeFileVersionQX784EepromCSV.setChecked(true);
  mnuRequestChangeNAMEFileEveryDownloadEventLogger.setChecked(true);
  mnuRequestChangePATHFileEveryDownloadEventLogger.setChecked(true);
  mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger.setChecked(true);
  mnuRequestChangePATHFileEveryDownloadMinMaxLogger.setChecked(true);
  mnuTIDEMAPInteraceFormatFileCSV.setChecked(true);

  // The handlers capture this, so they run only against this window's members.
  onLoad = [this] { Form_Load(); };
  onUnload = [this] { Form_Unload(); };
  onResize = [this] { Form_Resize(); };
  onKeyDown = [this](int keyCode, int shift) { Form_KeyDown(keyCode, shift); };
  onKeyPress = [this](int keyAscii) { Form_KeyPress(keyAscii); };
  Timer1.onTimer = [this] { Timer1_Timer(); };
  MSComm1.setOnComm([this](int event) { MSComm1_OnComm(event); });

  s_WireLoggerControls();
  cmdCancel.onClick = [this] { cmdCancel_Click(); };
  mnuVRTsaveFileConfig.onClick = [this] { mnuVRTsaveFileConfig_Click(); };
  s_WireConverterControls(controls_, *this, [this] { s_RequestHelp(); }, modes_,
                          {&lblPath, &cmdUp, &cmdRight, &cmdEnter, &cmdDown, &cmdLeft, &cmdEsc,
                           &cmdDownLoadDataLoggerRAM, &cmdDownloadDataLoggerEEPROM,
                           &cmdDownLoadEvent, &cmdDownLoadMinMax});
  // The four show-file buttons each show a file path hint on mouse move; the pointer arguments are
  // not used.
  cmdMostraFileRAM.onMouseMove = [this](int, int, double, double) { cmdMostraFileRAM_MouseMove(); };
  cmdMostraFileEEPROM.onMouseMove = [this](int, int, double, double) {
    cmdMostraFileEEPROM_MouseMove();
  };
  cmdMostraFileEvent.onMouseMove = [this](int, int, double, double) {
    cmdMostraFileEvent_MouseMove();
  };
  cmdMostraFileMinMax.onMouseMove = [this](int, int, double, double) {
    cmdMostraFileMinMax_MouseMove();
  };
}

Form3::~Form3() {
  if (currentForm3 == this) currentForm3 = nullptr;
}

// ---- the load: start-up, identification, the loop ---------------------------------

void Form3::Form_Load() {
  // Form_Load does not return while a converter of this window is served: the poll loop pumps
  // events itself. It returns when trapped ends the block or when s_PollUntilLinkLost reports a
  // handover; a reconnection to a model of this window repeats s_Reidentify.
  trapped(*this, "Sub Form_Load", [&] {
    s_SetUpWindow();
    s_ReadIdentityAndVrt();
    for (;;) {
      s_Reidentify();
      if (!s_PollUntilLinkLost()) return;  // handed over
    }
  });
}

void Form3::s_SetUpWindow() {
  show();  // on screen while the start runs
  // Timer1_Timer only checks whether another program came to the front.
  Timer1.setInterval(100);
  s_LoadDesignPictures(controls_, imgGreen, imgRed);
  s_SetBrandTheme();
  setCaption("Ostrel Interface - " + g_strProgramVersion);
  setKeyPreview(true);
  // The exit animation is loaded from exit.avi in the program folder.
  AnimationExit.open(rt::joinPath(rt::programFolder(), "exit.avi"));
  cmdDownLoadDataLoggerRAM.setToolTip("F2");
  cmdDownloadDataLoggerEEPROM.setToolTip("F3");
  cmdDownLoadEvent.setToolTip("F4");
  cmdDownLoadMinMax.setToolTip("F5");
  cmdMostraFileRAM.setToolTip("F6");
  cmdMostraFileEEPROM.setToolTip("F7");
  cmdMostraFileEvent.setToolTip("F8");
  cmdMostraFileMinMax.setToolTip("F9");
  cmdCancel.setToolTip("F10");
  cmdExit.setToolTip("End");
  s_InitFontTables();
  // Read after the constructor's default check marks, so saved settings win over them.
  s_ReadLoggerSettings();

  // The path hint, download progress and connection pictures stay hidden until a hint or a
  // download shows them.
  lblPath.setCaption("");
  lblPath.setVisible(false);
  ProgressBarNumRec.setVisible(false);
  lblNumRecord.setVisible(false);
  imgGreen.setVisible(false);
  imgRed.setVisible(false);

  // No logger is assumed fitted and no download, cancel, pause or show request is pending when
  // polling starts. That keeps a QX 513's logger controls hidden until the first check finds the
  // logger.
  v_Bol_DataLoggerIntFitted = false;
  v_Bol_DownloadDataLoggerInt = v_Bol_DownloadQX784Ram = v_Bol_DownloadQX784Eeprom = false;
  v_Bol_DownloadEventLogger = v_Bol_DownloadMinMaxLogger = false;
  v_Bol_CancelDownload = false;
  v_Bol_PauseRequest = false;
  v_Str_ShowRequest.clear();
  v_Bol_SizeChanged = false;
  g_bytDisplay.fill(0);

  // Panels are added only while the bar holds a single panel, so loading again does not add them
  // twice.
  if (StatusBar1.panelCount() == 1) s_AddStatusPanels(StatusBar1);
  s_Statusbar("Wait", "", "", "");
  // v_Bol_Connected takes the port reopen's result, and the reads that follow go over this port.
  v_Bol_Connected = f_Bol_ReopenPort(MSComm1);
}

void Form3::s_ReadLoggerSettings() {
  const std::string settings = f_Str_SettingsFilePath();
  // A data logger writes a TXT and a CSV file; each NAME item names its own
  // file as the settings hold it, the PATH item the TXT file.
  struct DataLogger {
    const LoggerKeys& keys;
    const char* logger;
    std::string &txt, &csv;
    bool& askName;
    std::string& folder;
    bool &askFolder, &wantTxt, &wantCsv;
    ui::Menu &nameItem, &csvNameItem, &askNameItem, &folderItem, &askFolderItem, &txtItem, &csvItem;
  };
  // One row per two-file data logger (internal, RAM, EEPROM), binding its settings keys, its
  // globals and its menu items, so that one loop reads all three the same way.
  const DataLogger dataLoggers[] = {
      {kDataLoggerKeys, "Data Logger", v_Str_NameFileDataLoggerTXT, v_Str_NameFileDataLoggerCSV,
       v_Bol_ReqChangeNameDataLogger, v_Str_PathFileDataLogger, v_Bol_ReqChangePathDataLogger,
       v_Bol_MakeFileDataLoggerTXT, v_Bol_MakeFileDataLoggerCSV, mnuChangeNAMEFileDataLoggerTXT,
       mnuChangeNAMEFileDataLoggerCSV, mnuRequestChangeNAMEFileEveryDownloadDataLoggerTXTCSV,
       mnuChangePATHFileDataLoggerTXTCSV, mnuRequestChangePATHFileEveryDownloadDataLoggerTXTCSV,
       mnuMakeFileVersionTXT, mnuMakeFileVersionCSV},
      {kRamLoggerKeys, "Data Logger Ram", v_Str_NameFileQX784RamTXT, v_Str_NameFileQX784RamCSV,
       v_Bol_ReqChangeNameQX784Ram, v_Str_PathFileQX784Ram, v_Bol_ReqChangePathQX784Ram,
       v_Bol_MakeFileQX784RamTXT, v_Bol_MakeFileQX784RamCSV, mnuChangeNAMEFileDataLoggerQX784RamTXT,
       mnuChangeNAMEFileDataLoggerQX784RamCSV,
       mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784RamTXTCSV,
       mnuChangePATHFileDataLoggerQX784RamTXTCSV,
       mnuRequestChangePATHFileEveryDownloadDataLoggerQX784RamTXTCSV, mnuMakeFileVersionQX784RamTXT,
       mnuMakeFileVersionQX784RamCSV},
      {kEepromLoggerKeys, "Data Logger Eeprom", v_Str_NameFileQX784EepromTXT,
       v_Str_NameFileQX784EepromCSV, v_Bol_ReqChangeNameQX784Eeprom, v_Str_PathFileQX784Eeprom,
       v_Bol_ReqChangePathQX784Eeprom, v_Bol_MakeFileQX784EepromTXT, v_Bol_MakeFileQX784EepromCSV,
       mnuChangeNAMEFileDataLoggerQX784EepromTXT, mnuChangeNAMEFileDataLoggerQX784EepromCSV,
       mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784EepromTXTCSV,
       mnuChangePATHFileDataLoggerQX784EepromTXTCSV,
       mnuRequestChangePATHFileEveryDownloadDataLoggerQX784EepromTXTCSV,
       mnuMakeFileVersionQX784EepromTXT, mnuMakeFileVersionQX784EepromCSV},
  };
  for (const DataLogger& d : dataLoggers) {
    d.txt = f_Str_ReadDataFromFile(settings, d.keys.nameTxt);
    d.csv = f_Str_ReadDataFromFile(settings, d.keys.nameCsv);
    // Captions show the file names just read; an empty setting leaves the caption ending after the
    // colon and spaces.
    d.nameItem.setCaption("Change NAME file " + std::string(d.logger) + ":  " + d.txt);
    d.csvNameItem.setCaption("Change NAME file " + std::string(d.logger) + ":  " + d.csv);
    s_ReadCheckMark(d.keys.askName, d.askName, d.askNameItem);
    d.folder = f_Str_ReadDataFromFile(settings, d.keys.folder);
    d.folderItem.setCaption("Change PATH files " + std::string(d.logger) + ":  " + d.txt);
    s_ReadCheckMark(d.keys.askFolder, d.askFolder, d.askFolderItem);
    s_ReadCheckMark(d.keys.wantTxt, d.wantTxt, d.txtItem);
    s_ReadCheckMark(d.keys.wantCsv, d.wantCsv, d.csvItem);
  }
  // The event and min/max loggers write one file each, so they take the single-file reader.
  s_ReadOneFileLoggerSettings(
      kEventLoggerKeys, "Event",
      {v_Str_NameFileEventLogger, v_Bol_ReqChangeNameEventLogger, v_Str_PathFileEventLogger,
       v_Bol_ReqChangePathEventLogger, mnuChangeNAMEFileEventLogger,
       mnuRequestChangeNAMEFileEveryDownloadEventLogger, mnuChangePATHFileEventLogger,
       mnuRequestChangePATHFileEveryDownloadEventLogger});
  s_ReadOneFileLoggerSettings(
      kMinMaxLoggerKeys, "MinMax",
      {v_Str_NameFileMinMaxLogger, v_Bol_ReqChangeNameMinMaxLogger, v_Str_PathFileMinMaxLogger,
       v_Bol_ReqChangePathMinMaxLogger, mnuChangeNAMEFileMinMaxLogger,
       mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger, mnuChangePATHFileMinMaxLogger,
       mnuRequestChangePATHFileEveryDownloadMinMaxLogger});
  // The TIDEMAP mark comes from its own setting, replacing the constructor's default.
  mnuTIDEMAPInteraceFormatFileCSV.setChecked(f_Bol_ReadSetting(settings, kKeyTidemapFormat));
}

// Who answers (a read that fails keeps the value before it); a converter
// above firmware 3.6 also gets the VRT menu items and the two VRT reads.
void Form3::s_ReadIdentityAndVrt() {
  s_ReadConverterIdentity(MSComm1);
  const bool vrt = g_sngVersion > kVrtFirmware;
  mnuVRTsaveFileConfig.setVisible(vrt);
  mnuTIDEMAPInteraceFormatFileCSV.setVisible(vrt);
  if (vrt) {
    sVRTreadModel();
    sVRTreadDateTime();
  }
}

// The menu item is hidden at firmware 3.6 and below, but its mark can still be set from the
// settings, so the firmware test is repeated here.
bool Form3::f_Bol_TidemapOn() const {
  return mnuTIDEMAPInteraceFormatFileCSV.checked() && g_sngVersion > kVrtFirmware;
}

// After the start and after every reconnection: what follows from the
// converter that answered - its serial number, the controls by model, its
// language and captions, the status bar, the window's place, mode and size.
void Form3::s_Reidentify() {
  // The serial number is kept as its decimal text.
  step([&] { g_strSerialNumber = std::to_string(f_Int_GetSeriaNumber(MSComm1)); });
  // Runs before the captions. On a QX 513, v_Bol_DataLoggerIntFitted is still false here after a
  // load or a reconnection, so its logger controls stay hidden until s_CheckLoggers finds the
  // logger.
  s_SetupControlsByModel();
  // The captions come from g_strLabels, which s_SetButtonCaptions loads in the converter's
  // language before reading it.
  step([&] { s_SetButtonCaptions(); });
  s_Statusbar("Connected", std::to_string(g_lngBaudRate), g_strModel, g_strVersion);
  setWindowState(ui::WindowState::Normal);
  // Centres the window on the screen using its current size.
  move(ui::screenWidth() / 2 - width() / 2, ui::screenHeight() / 2 - height() / 2);
  // Once this window serves the converter, the startup window and the graphic window (when given)
  // are unloaded.
  if (Form1* startup = Form1::current()) startup->unload();
  if (graphic_) graphic_->unload();

  const std::string settings = f_Str_SettingsFilePath();
  // The mode flag and the size are read from the keys that Form_Unload passes when the window
  // closes.
  v_Bol_ScreenOnly = f_Bol_ReadSetting(settings, kKeyForm3ScreenOnly);
  const float height = f_Sng_ReadSetting(settings, kKeyForm3Height);
  const float width = f_Sng_ReadSetting(settings, kKeyForm3Width);
  setHeight(height);
  setWidth(width);
  modes_.followMode();  // the size kept, the mode not
  PictureScreen.setFocus();
}

// The polling loop, until the converter stops answering: true when the
// reconnection found a converter of this window, false when it handed over.
bool Form3::s_PollUntilLinkLost() {
  for (;;) {
    // Lets clicks, keys and timer events run; their flags are acted on later in this same pass.
    rt::doEvents();
    // A minimized window asks for a pause, which s_Pause serves at the end of the pass by
    // releasing the port.
    if (windowState() == ui::WindowState::Minimized) v_Bol_PauseRequest = true;
    s_CheckLoggers();
    // A screen refresh that fails counts as a lost link, and the reconnection's result ends or
    // restarts the session in Form_Load.
    if (!f_Bol_PrintAlfaNumScreen(*this, MSComm1, g_sngVersion)) return s_Reconnect();
    // Each download runs only when its request flag is set. step keeps one failing download from
    // skipping the others.
    step([&] { s_RunDataLoggerDownload(); });
    step([&] { s_RunEventLoggerDownload(); });
    step([&] { s_RunMinMaxLoggerDownload(); });
    if (v_Bol_PauseRequest) s_Pause();
  }
}

void Form3::s_CheckLoggers() {
  // The QX 513's internal logger is probed on every pass. Controls are rebuilt from the result,
  // except in screen-only mode, where Form_Resize has hidden them and a rebuild would show them
  // again.
  if (isQx513(g_strModel)) {
    step([&] { v_Bol_DataLoggerIntFitted = f_Bol_DataLoggerIntPresent(); });
    if (!v_Bol_ScreenOnly) s_SetupControlsByModel();
    if (v_Bol_DataLoggerIntFitted) {
      step([&] { s_CheckDataLoggerInt(); });
      step([&] { s_CheckEventLogger(); });
    }
  } else if (isQx784Family(g_strModel)) {
    // Exact float comparison: only a version read as 3.19f matches, so 3.190001 or 3.2 do not.
    if (g_sngVersion == 3.19f) step([&] { s_CheckEventLogger(); });
    if (hasRamAndEepromChecks(g_strModel, g_sngVersion)) {
      step([&] { s_CheckDataLoggerQX784Ram(); });
      step([&] { s_CheckDataLoggerQX784Eeprom(); });
      step([&] { s_CheckEventLogger(); });
    }
  }
}

bool Form3::f_Bol_DataLoggerIntPresent() {
  // Tests a single bit, 0x800, of the hardware-set word read from the converter.
  return (f_Int_HardwareSets(MSComm1) & 0x800) != 0;
}

// Each check enables its download button while the logger holds records.
// The QX 513's internal logger is asked even while the button is hidden (the
// display alone), so the button is right when it shows again; the other
// checks ask only while their button is shown.
void Form3::s_CheckDataLoggerInt() {
  if (isQx513(g_strModel))
    cmdDownLoadDataLoggerRAM.setEnabled(f_Bol_CheckDataOnDataLoggerInt(MSComm1));
}

void Form3::s_CheckDataLoggerQX784Ram() {
  if (hasRamAndEepromChecks(g_strModel, g_sngVersion) && cmdDownLoadDataLoggerRAM.visible())
    cmdDownLoadDataLoggerRAM.setEnabled(f_Bol_CheckDataOnDataLoggerQX784Ram(MSComm1));
}

void Form3::s_CheckDataLoggerQX784Eeprom() {
  if (hasRamAndEepromChecks(g_strModel, g_sngVersion) && cmdDownloadDataLoggerEEPROM.visible())
    cmdDownloadDataLoggerEEPROM.setEnabled(f_Bol_CheckDataOnDataLoggerQX784Eeprom(MSComm1));
}

void Form3::s_CheckEventLogger() {
  if (cmdDownLoadEvent.visible())
    cmdDownLoadEvent.setEnabled(f_Bol_CheckEventOnDataLogger(MSComm1));
}

// The port is released while the window is minimized (or maximized) and
// while the help window is open.
void Form3::s_Pause() {
  // The callback lets the pause serve a pending show request, such as the help window, while the
  // port is released.
  s_ServePause(controls_, MSComm1, v_Bol_Connected, v_Str_ShowRequest,
               [this](std::string& request) { s_ServeShowRequest(request); });
  // Cleared after serving, so the next pass pauses again only on a new request.
  v_Bol_PauseRequest = false;
}

// The converter stopped answering: the saved port is tried until a
// converter answers there. True when it is a model of this window; a
// graphic-display model is handed over.
bool Form3::s_Reconnect() {
  // Everything tied to the lost converter is cleared: menus, logger buttons, fitted and download
  // flags, pending requests and the display buffer. The next converter starts from the same state
  // as a fresh load.
  s_Statusbar("Try connection", "", "", "");
  PictureScreen.cls();
  mnuSettings.setVisible(false);
  s_HideLoggerButtons();
  v_Bol_DataLoggerIntFitted = false;
  v_Bol_DownloadDataLoggerInt = v_Bol_DownloadQX784Ram = v_Bol_DownloadQX784Eeprom = false;
  v_Bol_DownloadEventLogger = v_Bol_DownloadMinMaxLogger = v_Bol_VRTSaveConfigRequest = false;
  v_Bol_PauseRequest = false;
  v_Bol_SizeChanged = false;
  v_Str_ShowRequest.clear();
  g_bytDisplay.fill(0);
  // Returns once a converter answers on the saved port, with v_Bol_Connected updated.
  s_ReconnectSavedPort(MSComm1, v_Bol_Connected);

  s_ReadConverterIdentity(MSComm1);
  // A graphic-display model is handed over only when a graphic window was given. With graphic_
  // null, the session goes on in this window.
  if (f_WindowByModel(g_strModel) == ConverterWindow::Graphic && graphic_) {
    // The port is closed, and v_Bol_Connected set from the result, before the graphic window is
    // shown.
    v_Bol_Connected = f_Bol_ClosePort(MSComm1);
    hide();
    ui::showNext(*graphic_);  // its load unloads this hidden window
    return false;
  }
  // Frame addressing is set for the model now answering, before s_Reidentify reads from it.
  s_SetFrameAddrByModel(g_intFrameAddr2);
  return true;
}

void Form3::Form_Unload() {
  // The size is passed with v_Bol_SizeChanged and the same height and width keys that s_Reidentify
  // reads back.
  s_UnloadConverterWindow(*this, MSComm1, v_Bol_Connected, v_Bol_SizeChanged, kKeyForm3Height,
                          kKeyForm3Width);
}

// ---- the window's procedures ---------------------------------------------------------

void Form3::s_Statusbar(const std::string& state, const std::string& speed,
                        const std::string& model, const std::string& version) {
  // Forwards to the shared status bar writer, using this window's bar.
  ostrel::s_Statusbar(statusBar(), state, speed, model, version);
}

void Form3::s_SetBrandTheme() {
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

void Form3::s_SetButtonCaptions() {
  // s_LoadAlarmTexts reads g_strModel, and s_LoadFlowLabels reads it through the global, so the
  // identity read must have set the model before this runs.
  v_Int_ConvLanguage = f_Int_GetLanguage(MSComm1);
  s_LoadLanguage(v_Int_ConvLanguage);
  s_LoadFlowLabels(v_Int_ConvLanguage);
  s_LoadAlarmTexts(g_strModel, v_Int_ConvLanguage);
  // Row 121 is the show-file prefix; in English it is "View File " with its trailing space, so
  // each file name follows with no separator added.
  const std::string& viewFile = g_strLabels[121];
  // The RAM buttons serve the family's RAM logger or, for other models, the internal logger. The
  // caption row and file name follow the same split as cmdMostraFileRAM_MouseMove.
  if (isQx784Family(g_strModel)) {
    cmdDownLoadDataLoggerRAM.setCaption(g_strLabels[120]);
    cmdMostraFileRAM.setCaption(viewFile + v_Str_NameFileQX784RamTXT);
  } else {
    cmdDownLoadDataLoggerRAM.setCaption(g_strLabels[11]);
    cmdMostraFileRAM.setCaption(viewFile + v_Str_NameFileDataLoggerTXT);
  }
  cmdDownloadDataLoggerEEPROM.setCaption(g_strLabels[122]);
  cmdMostraFileEEPROM.setCaption(viewFile + v_Str_NameFileQX784EepromTXT);
  cmdCancel.setCaption(g_strLabels[112]);
  cmdExit.setCaption(g_strLabels[14]);
  cmdDownLoadEvent.setCaption(g_strLabels[15]);
  cmdMostraFileEvent.setCaption(viewFile + v_Str_NameFileEventLogger);
  cmdDownLoadMinMax.setCaption(g_strLabels[16]);
  cmdMostraFileMinMax.setCaption(viewFile + v_Str_NameFileMinMaxLogger);
}

// The Settings items and logger buttons of the model: none for the models
// without a data logger (and a QX 512 or a QX 513 without its internal data
// logger); the internal data logger's for a QX 513 that has it; the RAM and
// (from firmware 3.2 of the QX 784 on) EEPROM loggers' for the QX 784 family.
// The event and min/max loggers go with either. Other models with a data
// logger (the graphic-display ones) are left as they are.
void Form3::s_SetupControlsByModel() {
  const std::string& model = g_strModel;
  const bool internal = isOneOf(model, {"QX 512", "QX 513"});
  const bool family = isQx784Family(model);
  // Example: a QX 513 before s_CheckLoggers finds its logger, or any model without a data logger,
  // gets the Settings menu and every logger control hidden.
  if (!f_Bol_HasDataLogger(model) || (internal && !v_Bol_DataLoggerIntFitted)) {
    mnuSettings.setVisible(false);
    s_HideLoggerButtons();
    return;
  }
  if (!internal && !family) return;

  const bool qx784 = model == "QX 784";
  const bool at319 = g_sngVersion == 3.19f;
  // Example: a QX 784 at 3.19 gets eeprom false and at319 true; at 3.2 or above, or any other
  // family member, eeprom is true.
  const bool eeprom = family && !(qx784 && g_sngVersion < 3.2f);
  auto showGroup = [](std::initializer_list<ui::Menu*> items, bool shown) {
    for (ui::Menu* m : items) m->setVisible(shown);
  };
  mnuSettings.setVisible(true);
  showGroup(
      {&mnuChangeNAMEFileDataLoggerTXT, &mnuChangeNAMEFileDataLoggerCSV,
       &mnuRequestChangeNAMEFileEveryDownloadDataLoggerTXTCSV, &mnuChangePATHFileDataLoggerTXTCSV,
       &mnuRequestChangePATHFileEveryDownloadDataLoggerTXTCSV, &mnuMakeFileVersionTXT,
       &mnuMakeFileVersionCSV, &mnuSeparatorSettings1},
      internal);
  showGroup(
      {&mnuChangeNAMEFileDataLoggerQX784RamTXT, &mnuChangeNAMEFileDataLoggerQX784RamCSV,
       &mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784RamTXTCSV,
       &mnuChangePATHFileDataLoggerQX784RamTXTCSV,
       &mnuRequestChangePATHFileEveryDownloadDataLoggerQX784RamTXTCSV,
       &mnuMakeFileVersionQX784RamTXT, &mnuMakeFileVersionQX784RamCSV, &mnuSeparatorSettings2},
      family);
  showGroup({&mnuChangeNAMEFileDataLoggerQX784EepromTXT, &mnuChangeNAMEFileDataLoggerQX784EepromCSV,
             &mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784EepromTXTCSV,
             &mnuChangePATHFileDataLoggerQX784EepromTXTCSV,
             &mnuRequestChangePATHFileEveryDownloadDataLoggerQX784EepromTXTCSV,
             &mnuMakeFileVersionQX784EepromTXT, &mnuMakeFileVersionQX784EepromCSV,
             &mnuSeparatorSettings3},
            family && !at319);
  showGroup({&mnuChangeNAMEFileEventLogger, &mnuRequestChangeNAMEFileEveryDownloadEventLogger,
             &mnuChangePATHFileEventLogger, &mnuRequestChangePATHFileEveryDownloadEventLogger,
             &mnuChangeNAMEFileMinMaxLogger, &mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger,
             &mnuChangePATHFileMinMaxLogger, &mnuRequestChangePATHFileEveryDownloadMinMaxLogger},
            true);
  mnuSeparatorSettings4.setVisible(family);

  // Cancel, the progress bar and the record counter are hidden here. Form_Resize shows them again
  // after this call while a download runs.
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&cmdCancel, &ProgressBarNumRec, &lblNumRecord})
    c->setVisible(false);
  cmdDownLoadDataLoggerRAM.setVisible(true);
  cmdMostraFileRAM.setVisible(true);
  if (family) {
    // A QX 784 at exactly 3.19 runs no RAM check, so its RAM button is enabled outright. From 3.2,
    // and for the other family members, it starts disabled until s_CheckDataLoggerQX784Ram finds
    // records. Other QX 784 firmware below 3.2 keeps its state.
    if (qx784 && at319)
      cmdDownLoadDataLoggerRAM.setEnabled(true);
    else if (!qx784 || g_sngVersion >= 3.2f)
      cmdDownLoadDataLoggerRAM.setEnabled(false);
    cmdDownloadDataLoggerEEPROM.setEnabled(false);
  }
  cmdDownloadDataLoggerEEPROM.setVisible(eeprom);
  cmdMostraFileEEPROM.setVisible(eeprom);
  // The event and min/max buttons show for the internal-logger models, or when the model has an
  // event logger.
  const bool events = internal || f_Bol_HasEventLogger(model);
  for (ui::CommandButton* b :
       {&cmdDownLoadEvent, &cmdMostraFileEvent, &cmdDownLoadMinMax, &cmdMostraFileMinMax})
    b->setVisible(events);
}

void Form3::s_HideLoggerButtons() {
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &cmdDownLoadDataLoggerRAM, &cmdMostraFileRAM, &cmdDownloadDataLoggerEEPROM,
           &cmdMostraFileEEPROM, &cmdDownLoadEvent, &cmdMostraFileEvent, &cmdDownLoadMinMax,
           &cmdMostraFileMinMax, &cmdCancel, &ProgressBarNumRec, &lblNumRecord})
    c->setVisible(false);
}

// ---- modes and layouts ---------------------------------------------------------------

void Form3::s_ShowSizeNormal() {
  modes_.show(false);
}
void Form3::s_ShowOnlyScreen() {
  modes_.show(true);
}

void Form3::s_LayoutAllControls() {
  s_LayoutAllControlsAt(width(), height());
}
void Form3::s_LayoutScreenOnly() {
  s_LayoutScreenOnlyAt(width(), height());
}
void Form3::s_LayoutAllControlsAt(double width, double height) {
  // modes_ works out the scale for the mode and size, then calls back to place the controls at
  // that scale.
  modes_.layOut(false, width, height, [this](const LayoutScale& s) { s_PlaceControls(false, s); });
}
void Form3::s_LayoutScreenOnlyAt(double width, double height) {
  modes_.layOut(true, width, height, [this](const LayoutScale& s) { s_PlaceControls(true, s); });
}

// The design at the scale of the window's size: the display picture alone
// in screen-only mode, every control in the normal mode (the progress bar
// and the two labels moved only); the logo over the display.
void Form3::s_PlaceControls(bool screenOnly, const LayoutScale& s) {
  // The display image size the scale gives is kept in the v_Int_Screen globals.
  const int16_t imageHeight = s.imageHeight(), imageWidth = s.imageWidth();
  v_Int_ScreenHeight = imageHeight;
  v_Int_ScreenWidth = imageWidth;
  if (screenOnly) {
    // In screen-only mode the display sits higher, at 735 rather than 945.
    s.place(PictureScreen, {555, 735, 3870, 540});
  } else {
    // The same design boxes as in the constructor, scaled here.
    const std::pair<ui::Control*, DesignBox> boxes[] = {
        {&PictureScreen, {555, 945, 3870, 540}},
        {&cmdUp, {525, 1995, 1170, 855}},
        {&cmdRight, {1890, 1995, 1170, 855}},
        {&cmdEnter, {3255, 1995, 1170, 855}},
        {&cmdDown, {525, 3045, 1170, 855}},
        {&cmdLeft, {1890, 3045, 1170, 855}},
        {&cmdEsc, {3255, 3045, 1170, 855}},
        {&cmdDownLoadDataLoggerRAM, {5040, 360, 2220, 540}},
        {&cmdMostraFileRAM, {7245, 360, 2220, 540}},
        {&cmdDownloadDataLoggerEEPROM, {5040, 960, 2220, 540}},
        {&cmdMostraFileEEPROM, {7245, 960, 2220, 540}},
        {&cmdCancel, {5040, 1560, 4425, 345}},
        {&cmdDownLoadEvent, {5040, 2430, 2220, 540}},
        {&cmdMostraFileEvent, {7245, 2430, 2220, 540}},
        {&cmdDownLoadMinMax, {5040, 3060, 2220, 540}},
        {&cmdMostraFileMinMax, {7245, 3060, 2220, 540}},
        {&cmdExit, {7245, 4440, 2220, 750}},
        {&AnimationExit, {8820, 4560, 540, 540}},
    };
    for (const auto& [control, box] : boxes) s.place(*control, box);
    s.moveTo(ProgressBarNumRec, 5040, 1920);
    s.moveTo(lblNumRecord, 5040, 2025);
    s.moveTo(lblPath, 120, 5280);
    // The separator's ends are scaled by x and y separately, so it keeps its place between the
    // keypad and the logger columns.
    Line1.setPoints(s.x(4725), s.y(240), s.x(4725), s.y(4305));
  }
  // Placed last, so the logo follows the display's new box.
  s_PlaceLogoOver(imgLogo, PictureScreen);
}

// ---- event handlers ------------------------------------------------------------------

void Form3::Form_Resize() {
  PictureScreen.refresh();
  // Marks the size as changed, for Form_Unload.
  v_Bol_SizeChanged = true;
  ui::CommandButton* keypad[] = {&cmdUp, &cmdRight, &cmdEnter, &cmdDown, &cmdLeft, &cmdEsc};
  if (v_Bol_ScreenOnly) {
    s_LayoutScreenOnly();
    if (!v_Bol_ScreenOnly) return;  // fell back to the normal mode, laid out already
    for (ui::CommandButton* b : keypad) b->setVisible(false);
    mnuSettings.setVisible(false);
    s_HideLoggerButtons();
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&AnimationExit, &cmdExit, &Line1, &lblPath})
      c->setVisible(false);
  } else {
    s_LayoutAllControls();
    for (ui::CommandButton* b : keypad) b->setVisible(true);
    cmdExit.setVisible(true);
    // Restores the logger buttons and Settings menu hidden while in screen-only mode, by model and
    // firmware.
    s_SetupControlsByModel();
    Line1.setVisible(true);
    AnimationExit.setVisible(true);
    // The path hint label shows only when some show-file button does.
    if (cmdMostraFileRAM.visible() || cmdMostraFileEEPROM.visible() ||
        cmdMostraFileEvent.visible() || cmdMostraFileMinMax.visible())
      lblPath.setVisible(true);
    if (v_Bol_DownloadRunning) s_ShowDownloadControls();  // the run keeps its controls
  }
}

void Form3::Timer1_Timer() {
  trapped(*this, "Sub Timer1_Timer", [&] {
    // Minimizing leads the poll loop to request a pause, which releases the port.
    if (foreground_.anotherProgramCameToFront()) setWindowState(ui::WindowState::Minimized);
  });
}

// F2 to F5 work their download buttons while shown and enabled; F6 to F10
// the show-file and cancel buttons while shown.
void Form3::Form_KeyDown(int keyCode, int) {
  s_ConverterKeyDown({v_Int_KeyCode,
                      [this] { unload(); },
                      [this] { s_RequestHelp(); },
                      {&cmdDownLoadDataLoggerRAM, &cmdDownloadDataLoggerEEPROM, &cmdDownLoadEvent,
                       &cmdDownLoadMinMax},
                      {&cmdMostraFileRAM, &cmdMostraFileEEPROM, &cmdMostraFileEvent,
                       &cmdMostraFileMinMax, &cmdCancel}},
                     keyCode);
}

void Form3::Form_KeyPress(int keyAscii) {
  s_ConverterKeyPress(v_Int_KeyCode, keyAscii);
}

void Form3::cmdCancel_Click() {
  // Only sets the flag; the running download reads v_Bol_CancelDownload.
  v_Bol_CancelDownload = true;
  rt::doEvents();
}

void Form3::s_RequestHelp() {
  // The help window opens through the pause: s_Pause passes kShowHelp to s_ServeShowRequest while
  // the port is released.
  v_Bol_PauseRequest = true;
  v_Str_ShowRequest = kShowHelp;
}

void Form3::cmdMostraFileRAM_MouseMove() {
  // The hint follows the same model split as the RAM button's caption, so it names the file that
  // button shows.
  if (isQx784Family(g_strModel))
    s_ShowPathHint(controls_, v_Str_PathFileQX784Ram, v_Str_NameFileQX784RamTXT);
  else
    s_ShowPathHint(controls_, v_Str_PathFileDataLogger, v_Str_NameFileDataLoggerTXT);
}

// Only the QX 784 family has an EEPROM logger; for another model the hint
// keeps what it said.
void Form3::cmdMostraFileEEPROM_MouseMove() {
  if (isQx784Family(g_strModel)) {
    s_ShowPathHint(controls_, v_Str_PathFileQX784Eeprom, v_Str_NameFileQX784EepromTXT);
  } else {
    // A model outside the family keeps the hint's text; the pointer is still tracked and the label
    // shown.
    s_PointerOverControl(controls_);
    lblPath.setVisible(true);
  }
}

void Form3::cmdMostraFileEvent_MouseMove() {
  s_ShowPathHint(controls_, v_Str_PathFileEventLogger, v_Str_NameFileEventLogger);
}

void Form3::cmdMostraFileMinMax_MouseMove() {
  s_ShowPathHint(controls_, v_Str_PathFileMinMaxLogger, v_Str_NameFileMinMaxLogger);
}

}  // namespace ostrel
