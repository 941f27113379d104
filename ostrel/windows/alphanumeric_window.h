// Ostrel's alphanumeric-display window Form3: the program's main window for
// the converters with a two-line text display (QX 405, QX 406, QX 512,
// QX 513, QX 518, QX 621, QX 622, QX 784, QX 785, QX 786, ZQ 621). It
// mirrors the converter's display live, blinking characters and the bar
// included, works its six keys from the keypad buttons and the keyboard, and
// shows the logger buttons and Settings menu the model, its firmware and
// (for a QX 513) its fitted internal data logger call for.
//
// The window's work runs inside its load: the set-up, reopening the port the
// showing window found, reading the converter's identity (and, above firmware
// 3.6, its model and clock through the VRT text commands), then the polling
// loop for the rest of the window's life. Each turn of the loop serves the
// queued events, checks which of the model's loggers hold records (each
// check only while its download button is shown, enabling the button by the
// answer), polls the display with the pending key and serves a pause at its
// end. Event handlers only set members, which the loop serves at those
// points, so requests to the converter never overlap.
//
// The loop releases the port while the window is minimized (the foreground
// watch minimizes it when another program comes to the front) and while the
// help window is open. When the converter stops answering it shows "Try
// connection" and tries the saved port at the saved speed until a converter
// answers there; a converter of this window is identified anew (serial
// number, language, captions, controls, the stored mode and size), one with
// a graphic display is handed over: the window closes its port, hides itself
// and asks the driver for the graphic-display window, whose load unloads
// this hidden window without ending the program.
//
// The logger buttons ask for new file names and folders as the Settings
// menu says, then post their requests; the loop's dispatchers run the
// downloads after a good display poll (alphanumeric_window_loggers.cpp), the
// QX 784 family's RAM and EEPROM downloads among them (qx784_download.cpp),
// and its pause shows a logger's file in the viewer. The VRT client
// (vrt_client.cpp) reads the converter's model and clock, downloads the
// event memory in the TIDEMAP form and lists the configuration.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ostrel/display/renderers.h"
#include "ostrel/windows/converter_procedures.h"
#include "ostrel/windows/foreground_watch.h"
#include "ostrel/windows/status_bar.h"
#include "ostrel/windows/window_layout.h"
#include "platform/serial/serial_control.h"
#include "platform/ui/ui.h"

class QEventLoop;

namespace ostrel {

class Form3 : public ui::Form, public DisplayTarget {
 public:
  // `graphic`: the window that a reconnection to a graphic-display converter
  // hands over to, and that this window's start unloads.
  explicit Form3(ui::Form* graphic);
  ~Form3() override;
  using ui::Form::unload;

  // The alphanumeric-display window that exists (the program has one), for
  // the graphic-display window that unloads it after a hand-over.
  static Form3* current();

  // Reference outer sizes (twips) of the two modes.
  static constexpr double kNormalWidth = 9900, kNormalHeight = 6600;
  static constexpr double kScreenOnlyWidth = 5160, kScreenOnlyHeight = 2495;
  // How long a VRT request of the start waits for the first byte of its
  // reply; a converter that stays silent counts as one that gave an empty
  // reply. (Once a reply comes, its frames have the transport's 4 s.)
  static constexpr double kVrtSilenceBound = 3.0;

  // ---- controls
  ui::PictureBox PictureScreen;  // the converter's display
  ui::Image imgLogo;
  ui::CommandButton cmdUp, cmdRight, cmdEnter, cmdDown, cmdLeft, cmdEsc;
  // The logger buttons: the first pair serves the QX 784 family's RAM
  // logger, or the QX 513's internal data logger.
  ui::CommandButton cmdDownLoadDataLoggerRAM, cmdMostraFileRAM;
  ui::CommandButton cmdDownloadDataLoggerEEPROM, cmdMostraFileEEPROM;
  ui::CommandButton cmdDownLoadEvent, cmdMostraFileEvent;
  ui::CommandButton cmdDownLoadMinMax, cmdMostraFileMinMax;
  ui::CommandButton cmdCancel;  // cancels a running download
  ui::ProgressBar ProgressBarNumRec;
  ui::Label lblNumRecord;
  ui::Label lblPath;  // folder and file of the show-file button under the pointer
  ui::CommandButton cmdExit;
  ui::Animation AnimationExit;  // lies over the right end of cmdExit
  ui::Line Line1;               // between the keypad and the logger buttons
  ui::StatusBar StatusBar1;
  ui::Image imgRed, imgGreen;                        // the status bar's lights, never shown
  ui::ImageList ImageList1, ImageList2, ImageList3;  // logos; keypad 74 x 53; keypad 68 x 48
  ui::Timer Timer1;                                  // the foreground watch
  SerialControl MSComm1;

  // ---- menus
  ui::Menu& mnuOstrel;
  ui::Menu& mnuShowSizeNormal;
  ui::Menu& mnuShowOnlyScreen;
  ui::Menu& mnuSeparatorOstrel1;
  ui::Menu& mnuExit;
  ui::Menu& mnuSettings;
  ui::Menu& mnuChangeNAMEFileDataLoggerTXT;
  ui::Menu& mnuChangeNAMEFileDataLoggerCSV;
  ui::Menu& mnuRequestChangeNAMEFileEveryDownloadDataLoggerTXTCSV;
  ui::Menu& mnuChangePATHFileDataLoggerTXTCSV;
  ui::Menu& mnuRequestChangePATHFileEveryDownloadDataLoggerTXTCSV;
  ui::Menu& mnuMakeFileVersionTXT;
  ui::Menu& mnuMakeFileVersionCSV;
  ui::Menu& mnuSeparatorSettings1;
  ui::Menu& mnuChangeNAMEFileDataLoggerQX784RamTXT;
  ui::Menu& mnuChangeNAMEFileDataLoggerQX784RamCSV;
  ui::Menu& mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784RamTXTCSV;
  ui::Menu& mnuChangePATHFileDataLoggerQX784RamTXTCSV;
  ui::Menu& mnuRequestChangePATHFileEveryDownloadDataLoggerQX784RamTXTCSV;
  ui::Menu& mnuMakeFileVersionQX784RamTXT;
  ui::Menu& mnuMakeFileVersionQX784RamCSV;
  ui::Menu& mnuSeparatorSettings2;
  ui::Menu& mnuChangeNAMEFileDataLoggerQX784EepromTXT;
  ui::Menu& mnuChangeNAMEFileDataLoggerQX784EepromCSV;
  ui::Menu& mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784EepromTXTCSV;
  ui::Menu& mnuChangePATHFileDataLoggerQX784EepromTXTCSV;
  ui::Menu& mnuRequestChangePATHFileEveryDownloadDataLoggerQX784EepromTXTCSV;
  ui::Menu& mnuMakeFileVersionQX784EepromTXT;
  ui::Menu& mnuMakeFileVersionQX784EepromCSV;
  ui::Menu& mnuSeparatorSettings3;
  ui::Menu& mnuChangeNAMEFileEventLogger;
  ui::Menu& mnuRequestChangeNAMEFileEveryDownloadEventLogger;
  ui::Menu& mnuChangePATHFileEventLogger;
  ui::Menu& mnuRequestChangePATHFileEveryDownloadEventLogger;
  ui::Menu& mnuVRTsaveFileConfig;
  ui::Menu& mnuSeparatorSettings4;
  ui::Menu& mnuChangeNAMEFileMinMaxLogger;
  ui::Menu& mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger;
  ui::Menu& mnuChangePATHFileMinMaxLogger;
  ui::Menu& mnuRequestChangePATHFileEveryDownloadMinMaxLogger;
  ui::Menu& mnuSeparatorSettings5;
  ui::Menu& mnuSelectFieldSeparatorFileCSV;
  ui::Menu& mnuSeparatorSettings6;
  ui::Menu& mnuTIDEMAPInteraceFormatFileCSV;
  ui::Menu& mnuHelp;
  ui::Menu& mnuShowHelp;

  // ---- members (the keypad code, the blink cycle and the display image's
  // size are those of DisplayTarget)
  bool v_Bol_Connected = false;  // the last open, reopen or close of the port
  int16_t v_Int_ConvLanguage = 0;
  bool v_Bol_PauseRequest = false;  // release the port at the end of the turn
  // What the pause shows: "" or "Show Help" (and the logger files' requests).
  std::string v_Str_ShowRequest;
  bool v_Bol_ScreenOnly = false;
  bool v_Bol_SizeChanged = false;  // resized since the size was last saved
  bool v_Bol_DownloadDataLoggerInt = false;
  bool v_Bol_DownloadQX784Ram = false;
  bool v_Bol_DownloadQX784Eeprom = false;
  bool v_Bol_DownloadEventLogger = false;
  bool v_Bol_DownloadMinMaxLogger = false;
  bool v_Bol_DataLoggerIntFitted = false;  // a QX 513 with its internal data logger
  bool v_Bol_CancelDownload = false;
  // The loggers' files, as the settings hold them at the start; the Boolean
  // members only carry the stored values into the menus' check marks.
  std::string v_Str_NameFileDataLoggerTXT, v_Str_NameFileDataLoggerCSV;
  bool v_Bol_ReqChangeNameDataLogger = false;
  std::string v_Str_PathFileDataLogger;
  bool v_Bol_ReqChangePathDataLogger = false;
  bool v_Bol_MakeFileDataLoggerTXT = false, v_Bol_MakeFileDataLoggerCSV = false;
  std::string v_Str_NameFileQX784RamTXT, v_Str_NameFileQX784RamCSV;
  bool v_Bol_ReqChangeNameQX784Ram = false;
  std::string v_Str_PathFileQX784Ram;
  bool v_Bol_ReqChangePathQX784Ram = false;
  bool v_Bol_MakeFileQX784RamTXT = false, v_Bol_MakeFileQX784RamCSV = false;
  std::string v_Str_NameFileQX784EepromTXT, v_Str_NameFileQX784EepromCSV;
  bool v_Bol_ReqChangeNameQX784Eeprom = false;
  std::string v_Str_PathFileQX784Eeprom;
  bool v_Bol_ReqChangePathQX784Eeprom = false;
  bool v_Bol_MakeFileQX784EepromTXT = false, v_Bol_MakeFileQX784EepromCSV = false;
  std::string v_Str_NameFileEventLogger;
  bool v_Bol_ReqChangeNameEventLogger = false;
  std::string v_Str_PathFileEventLogger;
  bool v_Bol_ReqChangePathEventLogger = false;
  std::string v_Str_NameFileMinMaxLogger;
  bool v_Bol_ReqChangeNameMinMaxLogger = false;
  std::string v_Str_PathFileMinMaxLogger;
  bool v_Bol_ReqChangePathMinMaxLogger = false;
  // The VRT client: the last reply, the request whose reply is awaited ("":
  // none), the command being sent and the converter's clock as the start
  // read it, made fit for a file name.
  std::string v_Str_VRTReply;
  std::string v_Str_VRTPending;
  std::string v_Str_VRTCommand;
  std::string v_Str_VRTDateTime;
  // The VRT files of the download or listing under way, and the event count
  // and record being read (0 while no event download runs).
  std::string v_Str_VRTEventsFileName, v_Str_VRTConfigFileName;
  int16_t v_Int_VRTNumEvents = 0;
  int16_t v_Int_VRTCurEvent = 0;
  // The listing asked from the Settings menu, for the loop to carry out.
  bool v_Bol_VRTSaveConfigRequest = false;
  // A RAM or EEPROM download holds the logger controls (a resize keeps its
  // cancel button, progress bar and counter on screen).
  bool v_Bol_DownloadRunning = false;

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
  // The logger files' settings: members, check marks and captions.
  void s_ReadLoggerSettings();
  // The logger presence checks of a turn of the loop, by model and firmware.
  void s_CheckLoggers();
  bool f_Bol_DataLoggerIntPresent();
  void s_CheckDataLoggerInt();
  void s_CheckDataLoggerQX784Ram();
  void s_CheckDataLoggerQX784Eeprom();
  void s_CheckEventLogger();
  // The downloads' dispatch after a good poll: a data logger with neither
  // file ticked gets its TXT file back; each request is cleared when its
  // run returns, and a request the model has no download for stays set
  // (alphanumeric_window_loggers.cpp, as what follows). With the TIDEMAP form
  // on, the event download, once its folder is settled, is the VRT one.
  void s_RunDataLoggerDownload();
  void s_RunEventLoggerDownload();
  void s_RunMinMaxLoggerDownload();
  void s_DownLoadDataLoggerInt();
  void s_DownloadEventLoggerInt();
  void s_DownLoadMinMaxLoggerFile();
  // The QX 784 family's RAM and EEPROM downloads (qx784_download.cpp). The
  // TIDEMAP item names the table when the files are opened; the RAM
  // download's numbers follow the choice the dispatcher read, the EEPROM
  // download's the item at each record.
  void s_DownLoadDataLoggerQX784Ram(bool tidemap);
  void s_DownLoadDataLoggerQX784Eeprom();
  // The TIDEMAP form where it asks the converter's clock: ticked, and a
  // converter that answers the VRT clock request (above firmware 3.6); the
  // item stays ticked when hidden.
  bool f_Bol_TidemapOn() const;
  // The controls of a download run, and the window's own after it.
  void s_ShowDownloadControls();
  void s_RestoreLoggerControls(bool completed, bool ramButton);
  // The name prompts (".TXT" or ".CSV") and the folder dialogs.
  void s_ChangeNameFileDataLogger(const std::string& extension);
  void s_ChangeNameFileDataLoggerQX784Ram(const std::string& extension);
  void s_ChangeNameFileDataLoggerQX784Eeprom(const std::string& extension);
  void s_ChangeNameFileEventLogger(const std::string& extension);
  void s_ChangeNameFileMinMaxLogger(const std::string& extension);
  void s_SetPathFileDataLogger();
  void s_SetPathFileDataLoggerQX784Ram();
  void s_SetPathFileDataLoggerQX784Eeprom();
  void s_SetPathFileEventLogger();
  void s_SetPathFileMinMaxLogger();
  // The pause's show request for the logger kind "Data",
  // "DataLoggerQX784Ram", "DataLoggerQX784Eeprom", "Event" or "MinMax".
  void s_ShowFileLogger(const std::string& kind);
  // The VRT client (vrt_client.cpp): the reads of the start, the event
  // download with its erase, the configuration listing, the receive event
  // and the handling of each reply.
  void sVRTreadModel();
  void sVRTreadDateTime();
  void sVRTreadNumEvents();
  void sVRTSaveFileEvents(int16_t record);
  void sDeleteEvents();
  void sVRTSaveFileConfig();
  void MSComm1_OnComm(int event);
  void sReturnSaveFileEvents();
  void sReturnSaveConfigFile();
  static void sFormatDateTime(std::string& text);
  void mnuVRTsaveFileConfig_Click();

  // ---- event handlers
  void Form_KeyDown(int keyCode, int shift);
  void Form_KeyPress(int keyAscii);
  void Form_Resize();
  void Timer1_Timer();
  void cmdCancel_Click();
  void cmdDownLoadDataLoggerRAM_Click();
  void cmdDownloadDataLoggerEEPROM_Click();
  void cmdDownLoadEvent_Click();
  void cmdDownLoadMinMax_Click();
  // The pointer over a show-file button: the hint names its file.
  void cmdMostraFileRAM_MouseMove();
  void cmdMostraFileEEPROM_MouseMove();
  void cmdMostraFileEvent_MouseMove();
  void cmdMostraFileMinMax_MouseMove();

 private:
  void Form_Load();
  void Form_Unload();
  void s_SetUpWindow();
  void s_ReadIdentityAndVrt();
  void s_Reidentify();
  bool s_PollUntilLinkLost();
  bool s_Reconnect();
  void s_Pause();
  void s_PlaceControls(bool screenOnly, const LayoutScale& scale);
  void s_RequestHelp();
  void s_WireLoggerControls();
  void s_ServeShowRequest(std::string& request);
  void s_AskBeforeDataLoggerDownload(int logger);
  void s_VrtRequest(const std::string& command, const char* pending);
  bool s_WaitVrtIdle(double silenceBound);
  void s_HandleVrtReply();
  void s_HandleVrtCount();
  void s_VrtFailureBox();
  bool f_Bol_VrtFile(const char* prefix, std::string& fileName);
  struct Qx784Logger;
  // `decimalPoint`: the TIDEMAP form's numbers, asked at each record.
  void s_DownLoadDataLoggerQX784(const Qx784Logger& logger,
                                 const std::function<bool()>& decimalPoint);
  StatusBarControls statusBar() { return {StatusBar1, imgGreen, imgRed}; }

  ui::Form* graphic_;
  ForegroundWatch foreground_;
  SizeModes modes_;
  ConverterControls controls_;
  int vrtReplies_ = 0;                // replies handled so far
  int vrtFailureBoxes_ = 0;           // communication boxes shown so far
  bool vrtCountRefused_ = false;      // the event count was refused (its box shown)
  bool vrtCountMissing_ = false;      // no event count came (an empty reply)
  bool vrtLineWritten_ = false;       // the last event record reached the EV file
  std::string vrtFirstEventWritten_;  // the text of the first event record written
  std::string vrtEventAgain_;         // that record read again before the erase
  QEventLoop* vrtWait_ = nullptr;     // the VRT wait in progress, ended by a reply
};

}  // namespace ostrel
