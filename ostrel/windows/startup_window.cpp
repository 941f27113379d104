#include "ostrel/windows/startup_window.h"

#include <algorithm>
#include <string>

#include "ostrel/link/connection_search.h"
#include "ostrel/link/converter_queries.h"
#include "ostrel/link/frame_exchange.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/brand_pictures.h"
#include "platform/dialog/dialog_service.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/text.h"

namespace ostrel {

namespace {

Form1* currentForm1 = nullptr;

constexpr ui::Colour kBackground = ui::kWhite;
constexpr ui::Colour kTextColour = ui::rgb(40, 40, 40);
constexpr ui::Colour kProblemColour = ui::rgb(170, 30, 20);

}  // namespace

Form1* Form1::current() {
  return currentForm1;
}

Form1::Form1(ConverterWindows windows)
    : ui::Form("Form1"),
      PictureLogo(*this, "PictureLogo"),
      lblOstrelSoftVersion(*this, "lblOstrelSoftVersion"),
      lblMsg(*this, "lblMsg"),
      lblPortsRefused(*this, "lblPortsRefused"),
      AnimationHourGlass(*this, "AnimationHourGlass"),
      cmdExit(*this, "cmdExit", "Exit"),
      AnimationExit(*this, "AnimationExit"),
      windows_(windows) {
  currentForm1 = this;
  // The design: logo and version above, the hourglass and the message in the
  // middle, the exit clip framed by its button at the bottom right.
  setBorderStyle(ui::BorderStyle::FixedSingle);
  setWidth(ui::twips(440));
  setHeight(ui::twips(246));
  setBackColor(kBackground);
  PictureLogo.move(ui::twips(16), ui::twips(14), ui::twips(200), ui::twips(60));
  PictureLogo.setBorder(false);
  PictureLogo.setBackColor(kBackground);
  lblOstrelSoftVersion.move(ui::twips(248), ui::twips(16), ui::twips(168), ui::twips(18));
  lblOstrelSoftVersion.setAlignment(ui::Alignment::Right);
  lblOstrelSoftVersion.setTransparent(true);
  lblOstrelSoftVersion.setForeColor(ui::rgb(110, 110, 110));
  AnimationHourGlass.move(ui::twips(28), ui::twips(100), ui::twips(32), ui::twips(32));
  AnimationHourGlass.setAutoPlay(true);
  lblMsg.move(ui::twips(76), ui::twips(100), ui::twips(330), ui::twips(44));
  lblMsg.setTransparent(true);
  lblMsg.setWordWrap(true);
  lblMsg.setFont("DejaVu Sans", 10, true);
  lblMsg.setForeColor(kTextColour);
  lblPortsRefused.move(ui::twips(28), ui::twips(146), ui::twips(340), ui::twips(66));
  lblPortsRefused.setTransparent(true);
  lblPortsRefused.setWordWrap(true);
  lblPortsRefused.setFont("DejaVu Sans", 8, false);
  lblPortsRefused.setForeColor(kProblemColour);
  cmdExit.move(ui::twips(376), ui::twips(156), ui::twips(44), ui::twips(44));
  cmdExit.setToolTip("Exit");
  AnimationExit.move(ui::twips(381), ui::twips(161), ui::twips(34), ui::twips(34));
  AnimationExit.setToolTip("Exit");
  AnimationExit.zOrder();

  onLoad = [this] { Form_Load(); };
  onUnload = [this] { Form_Unload(); };
  onKeyPress = [this](int keyAscii) {
    if (keyAscii == 27) unload();
  };
  cmdExit.onClick = [this] { unload(); };
  AnimationExit.onClick = [this] { unload(); };
  AnimationExit.onDblClick = [this] { unload(); };
  AnimationExit.onMouseMove = [this](int, int, double, double) {
    AnimationExit.setAutoPlay(true);
    setMousePointer(ui::Pointer::Custom);
  };
  onMouseMove = [this](int, int, double, double) {
    AnimationExit.setAutoPlay(false);
    setMousePointer(ui::Pointer::SizeAll);
  };
}

Form1::~Form1() {
  if (currentForm1 == this) currentForm1 = nullptr;
}

void Form1::Form_Load() {
  try {
    s_StartSequence();
  } catch (const rt::Error& e) {
    dlg::msgBox(rt::errorBoxText("Sub Form_Load", e, name()), dlg::Buttons::OK,
                dlg::Icon::Exclamation);
    unload();  // ends the program while the window is visible
    rt::endProgram();
  } catch (const std::exception& e) {
    dlg::msgBox(
        rt::errorBoxText("Sub Form_Load", rt::Error(5, rt::programTitle(), e.what()), name()),
        dlg::Buttons::OK, dlg::Icon::Exclamation);
    unload();
    rt::endProgram();
  }
}

void Form1::s_StartSequence() {
  // The pictures of the design.
  if (ImageList1.count() == 0) s_LoadBrandLogos(ImageList1);
  setMouseIcon(f_Pic_ProgramPicture(kPicturePointer), kPointerHotX, kPointerHotY);

  g_strSettingsFile = "Ostrel_Settings.txt";
  g_strBrand = "KESTRA";
  PictureLogo.setPicture(f_Pic_BrandLogo(ImageList1, g_strBrand));

  g_strProgramVersion = "Ver. 1.84";
  lblOstrelSoftVersion.setCaption(g_strProgramVersion);
  setCaption("Ostrel Interface - " + g_strProgramVersion);
  setKeyPreview(true);
  show();  // stays on screen during the search

  lblMsg.setCaption("Wait for connection...");
  AnimationHourGlass.open(rt::joinPath(rt::programFolder(), "hourglass.avi"));
  AnimationExit.open(rt::joinPath(rt::programFolder(), "exit.avi"));
  cmdExit.setCaption("");

  // English until the converter window reads the converter's language; the
  // model is not known yet, so only the alarm bit masks are set.
  s_LoadLanguage(0);
  s_LoadFlowLabels(0);
  s_LoadAlarmTexts(g_strModel, 0);

  const std::string settings = f_Str_SettingsFilePath();
  g_lngCommPort = f_Lng_ReadSetting(settings, kKeyCommPort);
  g_lngBaudRate = f_Lng_ReadSetting(settings, kKeyCommSpeed);
  g_strCsvSeparator = f_Str_ReadDataFromFile(settings, kKeyCsvSeparator);

  s_SetLinkDefaults();
  SearchFindings findings;
  connected = f_Bol_OpenConnection(MSComm1, &findings);  // the saved port at the saved speed
  s_TellRefusedPorts(findings);
  if (!connected) {
    s_SearchUntilConnected();
    s_ModifyDataOnFile("Update", settings, kKeyCommPort, std::to_string(g_lngCommPort));
    s_ModifyDataOnFile("Update", settings, kKeyCommSpeed, std::to_string(g_lngBaudRate));
  }

  g_strModel = rt::trim(f_Str_Model(MSComm1).substr(0, 6));
  s_StoreHardwareSets(f_Int_HardwareSets(MSComm1));
  g_sngVersion = f_Sng_Version(MSComm1);
  g_intSendRetries = g_sngVersion < 3.0f ? 10 : 3;
  s_SetFrameAddrByModel(g_intFrameAddr2);

  const ConverterWindow kind = f_WindowByModel(g_strModel);
  ui::Form* window = kind == ConverterWindow::Graphic        ? windows_.graphic
                     : kind == ConverterWindow::Alphanumeric ? windows_.alphanumeric
                                                             : nullptr;
  if (!window) {
    s_ShowNoWindowForModel();
    return;
  }
  connected = f_Bol_ClosePort(MSComm1);
  hide();
  ui::showNext(*window);
}

// Full searches over every candidate port and speed until a converter
// answers. Each turn serves the window's events first, so it repaints and its
// exit controls work; closing it ends the program from inside this loop.
void Form1::s_SearchUntilConnected() {
  g_bolSearchPorts1 = true;
  g_bolSearchPorts2 = true;
  s_SetLinkDefaults();
  do {
    rt::waitForEvents(kSearchRest);
    SearchFindings findings;
    connected = f_Bol_OpenConnection(MSComm1, &findings);
    s_TellRefusedPorts(findings);
  } while (!connected);
}

// A port the search may not open looks to it like a missing one, and the
// user would wait for ever without knowing why. The window names each such
// port once, below the waiting text, and says what gives the user access.
void Form1::s_TellRefusedPorts(const SearchFindings& findings) {
  bool added = false;
  for (const auto& refused : findings.refused) {
    const std::string port = "COM" + std::to_string(refused.port) + " (" + refused.device + ")";
    if (std::find(refusedPortsTold_.begin(), refusedPortsTold_.end(), port) !=
        refusedPortsTold_.end())
      continue;
    refusedPortsTold_.push_back(port);
    added = true;
  }
  if (!added) return;
  std::string note;
  for (const std::string& port : refusedPortsTold_)
    note += port + " could not be opened: permission denied.\n";
  note +=
      "Add your user to the dialout group (sudo adduser $USER dialout), then log out and log in "
      "again.";
  lblPortsRefused.setCaption(note);
}

// The converter answered, but no window of the program shows its model: the
// window says so instead of waiting on without a word. The port stays open
// until the user closes the window.
void Form1::s_ShowNoWindowForModel() {
  AnimationHourGlass.setAutoPlay(false);
  AnimationHourGlass.setVisible(false);
  lblMsg.setCaption("The converter " + g_strModel + " on COM" + std::to_string(g_lngCommPort) +
                    " is not a model this program can show. Close this window to exit.");
}

void Form1::Form_Unload() {
  connected = f_Bol_ClosePort(MSComm1);
  if (visible()) rt::endProgram();
}

}  // namespace ostrel
