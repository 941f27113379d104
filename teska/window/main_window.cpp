#include "teska/window/main_window.h"

#include <QFileInfo>
#include <QString>
#include <functional>

#include "platform/dialog/dialog_service.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/text.h"
#include "teska/link/connection_setup.h"
#include "teska/link/converter_queries.h"
#include "teska/link/error_report.h"
#include "teska/link/identification.h"
#include "teska/link/work_memory.h"
#include "teska/model/mdd_reader.h"
#include "teska/model/mdd_texts.h"

namespace teska {

namespace {

Form1* currentForm1 = nullptr;

// The design's colours and fonts.
constexpr ui::Colour kCaptionBlue = ui::rgb(0, 0, 192);
constexpr ui::Colour kEditBack = ui::rgb(255, 128, 128);
constexpr ui::Colour kMddLabelBack = ui::rgb(255, 224, 192);
constexpr ui::Colour kWordLabelBack = ui::rgb(255, 255, 192);
constexpr ui::Colour kReportLabelBack = ui::rgb(192, 255, 192);
constexpr const char* kFont = "DejaVu Sans";
constexpr const char* kTitleFont = "DejaVu Sans Condensed";

// The client area of the design, and the frame around it (4-pixel borders
// and a 22-pixel caption) that makes the window's outer size.
constexpr double kClientWidth = 11055;
constexpr double kClientHeight = 8535;
constexpr double kFrameWidth = 8 * 15;
constexpr double kFrameHeight = 30 * 15;

// The program's file name without its extension: "teska".
std::string programName() {
  return QFileInfo(QString::fromStdString(rt::programTitle())).completeBaseName().toStdString();
}

// Runs one statement of the layout; a size the control refuses skips it.
void tryLayout(const std::function<void()>& statement) {
  try {
    statement();
  } catch (const rt::Error&) {
  }
}

}  // namespace

// The edit cycle's members (the panel and the editor context come with it).
struct Form1::Edit {};

Form1* Form1::current() {
  return currentForm1;
}

Form1::Form1()
    : ui::Form(kForm1),
      Image1(*this, "Image1"),
      lblTitle(*this, "lblTitle"),
      frmConnDetails(*this, "frmConnDetails"),
      lblPort(frmConnDetails, "lblPort"),
      lblSpeed(frmConnDetails, "lblSpeed"),
      lblConnDetails(frmConnDetails, "lblConnDetails"),
      frmMenu(*this, "frmMenu"),
      frmEditMenu(*this, "frmEditMenu"),
      HScroll1(*this, "HScroll1", ui::ScrollBar::Orientation::Horizontal),
      lblPathDirMDD(*this, "lblPathDirMDD"),
      frmReport(*this, "frmReport"),
      lblPathWinWord(frmReport, "lblPathWinWord"),
      lblPathReportDOC(frmReport, "lblPathReportDOC"),
      cmdReport(frmReport, "cmdReport"),
      edit_(std::make_unique<Edit>()) {
  currentForm1 = this;
  setBorderStyle(ui::BorderStyle::Sizable);
  setWidth(kClientWidth + kFrameWidth);
  setHeight(kClientHeight + kFrameHeight);
  move((ui::screenWidth() - width()) / 2, (ui::screenHeight() - height()) / 2);
  setKeyPreview(true);

  Image1.move(240, 360, 480, 480);
  lblTitle.move(960, 360, 1260, 540);
  lblTitle.setFont(kTitleFont, 21.75, true);
  frmConnDetails.move(5160, 240, 5655, 960);
  frmConnDetails.setFont(kFont, 8.25);
  frmConnDetails.setForeColor(kCaptionBlue);
  lblPort.move(210, 315, 3645, 195);
  lblSpeed.move(210, 525, 2745, 195);
  lblConnDetails.move(3960, 360, 1530, 195);
  lblConnDetails.setAutoSize(true);
  frmMenu.move(240, 1155, 10620, kMenuHeightBrowse);
  frmMenu.setFont(kFont, 14.25, true);
  frmMenu.setForeColor(kCaptionBlue);
  frmEditMenu.move(720, 3840, 9735, 2535);
  frmEditMenu.setFont(kFont, 9.75, true);
  frmEditMenu.setBackColor(kEditBack);
  HScroll1.move(360, 6720, 2895, 255);
  lblPathDirMDD.move(240, 7200, 1080, 225);
  lblPathDirMDD.setAutoSize(true);
  lblPathDirMDD.setBackColor(kMddLabelBack);
  frmReport.move(240, 7560, 10620, 855);
  frmReport.setForeColor(kCaptionBlue);
  lblPathWinWord.move(120, 240, 1170, 225);
  lblPathWinWord.setAutoSize(true);
  lblPathWinWord.setBackColor(kWordLabelBack);
  lblPathReportDOC.move(120, 480, 1335, 225);
  lblPathReportDOC.setAutoSize(true);
  lblPathReportDOC.setBackColor(kReportLabelBack);
  cmdReport.move(8640, 240, 1575, 495);
  cmdReport.setFont(kFont, 8.25, true);

  onLoad = [this] { Form_Load(); };
  onResize = [this] { s_ResizeControls(); };
  onUnload = [] { rt::endProgram(); };
  HScroll1.onChange = [this] { HScroll1_Change(); };
  lblPathDirMDD.onClick = [this] {
    lblPathDirMDD_Click(paths_);
    s_ShowPathLabels();
  };
  lblPathWinWord.onClick = [this] {
    lblPathWinWord_Click(paths_);
    s_ShowPathLabels();
  };
  lblPathReportDOC.onClick = [this] {
    lblPathReportDOC_Click(paths_);
    s_ShowPathLabels();
  };
}

Form1::~Form1() {
  if (currentForm1 == this) currentForm1 = nullptr;
}

// ---- start-up ----------------------------------------------------------------

void Form1::Form_Load() {
  try {
    s_StartSequence();
  } catch (const rt::Error& e) {
    endAtTopLevel(kForm1, "Sub Form_Load", e);
  }
}

void Form1::s_StartSequence() {
  v_Str_LogMode = "CyclicKill";
  v_Str_PCName = f_Str_ReadComputerName(kForm1);
  s_LoadKEYfromSettings(paths_);
  setCaption(f_Str_WindowTitle());
  s_SetCaptions();
  s_ShowPathLabels();
  for (ui::Label* label : {&lblPathDirMDD, &lblPathWinWord, &lblPathReportDOC})
    label->setToolTip("Click here to change path...");
  frmMenu.setVisible(true);
  frmEditMenu.setVisible(false);
  frmConnDetails.setVisible(true);
  frmReport.setVisible(false);
  HScroll1.setVisible(true);
  frmMenu.setHeight(kMenuHeightBrowse);
  HScroll1.setMax(100);
  HScroll1.setLargeChange(20);
  HScroll1.setSmallChange(5);
  show();  // on screen while the converter is searched

  v_Int_AccessLevel = 2;
  s_ConvConnection(
      MSComm1, f_Str_SettingsPath(), [this](const std::string& t) { lblPort.setCaption(t); },
      [this](const std::string& t) { lblSpeed.setCaption(t); });
  s_GetDevice(kForm1, MSComm1);
  lblConnDetails.setCaption("Address PC:  " + std::to_string(v_Int_AddrPC) +
                            "\r\nAddress Device:  " + std::to_string(v_Int_AddrDevice));
  frmMenu.setCaption(v_Str_ConvVersion);
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&frmConnDetails, &frmMenu, &HScroll1, &frmReport})
    c->setVisible(true);

  s_ReadFileMDD(kForm1, v_Str_NameFileMDD, kSettingsFileName, paths_.pathDirMDD,
                f_Bol_Layout350(v_Str_ConvModel, v_Str_ConvVersion));
  if (paths_.pathDirMDD.empty()) {
    dlg::msgBox(v_Str_NameFileMDD + "\r\n\r\nFile missing. Program terminated.", dlg::Buttons::OK,
                dlg::Icon::Information, f_Str_WindowTitle());
    rt::endProgram();
  }
  s_ReadWorkMem(kForm1, MSComm1, v_Str_WorkMem, v_Mdd.lenWorkMem, v_Mdd.memoryAccessCode());
  s_TakeHardwareSets();
  s_SetMenuFunction();
  v_Bol_Ready = true;
}

void Form1::s_SetCaptions() {
  lblTitle.setCaption(programName());
  lblConnDetails.setCaption("");
  cmdReport.setCaption("Create Report");
  frmMenu.setCaption(" wait for connection... ");
  frmEditMenu.setCaption(" Edit menu ");
  frmConnDetails.setCaption(" Connection details ");
  frmReport.setCaption(" Report of the Converter Settings ");
}

void Form1::s_ShowPathLabels() {
  const auto show = [](ui::Label& label, const PathLabel& state) {
    label.setCaption(state.caption);
    label.setVisible(state.visible);
  };
  show(lblPathDirMDD, paths_.labelMDD);
  show(lblPathWinWord, paths_.labelWord);
  show(lblPathReportDOC, paths_.labelReport);
  if (!paths_.reportFrameCaption.empty()) frmReport.setCaption(paths_.reportFrameCaption);
}

// The hardware sets that filter the menu: the identity's 16 bits widened
// with their sign, or the 32-bit query when the MDD file has a version.
void Form1::s_TakeHardwareSets() {
  v_Lng_HdwSets = v_Rec_ConvIdentity.HdwSets;
  if (v_Mdd.versionMDD != 0) v_Lng_HdwSets = f_Lng_HdwSets3(kForm1, MSComm1);
}

void Form1::s_SetMenuFunction() {}

// ---- layout ------------------------------------------------------------------

void Form1::s_ResizeControls() {
  const double H = height();
  const double W = width();
  if (H < 5000 || W < 9000) return;
  tryLayout([&] { frmMenu.setHeight(H - frmMenu.top() - 2200); });
  tryLayout([&] { frmMenu.setWidth(W - frmMenu.left() - 200); });
  tryLayout([&] { frmReport.setWidth(W - frmMenu.left() - 200); });
  tryLayout([&] { frmConnDetails.setLeft(W - 5850); });
  tryLayout([&] { cmdReport.setLeft(W - 2200); });
  tryLayout([&] { HScroll1.setTop(H - 2600); });
  tryLayout([&] { lblPathDirMDD.setTop(H - 2100); });
  tryLayout([&] { frmReport.setTop(H - 1700); });
}

void Form1::HScroll1_Change() {}

}  // namespace teska
