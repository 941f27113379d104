#include "teska/window/main_window.h"

#include <QFileInfo>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog/dialog_service.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/text.h"
#include "teska/link/connection_setup.h"
#include "teska/link/converter_queries.h"
#include "teska/link/identification.h"
#include "teska/link/work_memory.h"
#include "teska/mdd/mdd_reader.h"
#include "teska/mdd/mdd_texts.h"
#include "teska/state/error_report.h"
#include "teska/window/settings_report.h"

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
constexpr const char* kIconFile = "teska_icon.png";  // beside the program

// The client area of the design, and the frame around it (4-pixel borders
// and a 22-pixel caption) that makes the window's outer size.
constexpr double kClientWidth = 11055;
constexpr double kClientHeight = 8535;
constexpr double kFrameWidth = 8 * 15;
constexpr double kFrameHeight = 30 * 15;

// The program's title without an extension: "Teska".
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

Form1* Form1::current() {
  return currentForm1;
}

Form1::Form1(const EditorTable& table)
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
      panel(frmEditMenu),
      trees(frmMenu, f_EditorDisplay(editor, table)),
      table_(table) {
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
  frmEditMenu.zOrder();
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
  onKeyPress = [this](int keyAscii) { Form_KeyPress(keyAscii); };
  HScroll1.onChange = [this] { HScroll1_Change(); };
  trees.onNodeClick = [this](int group, const std::string& key) { TreeView_NodeClick(group, key); };
  trees.onDblClick = [this](int group) { TreeView_DblClick(group); };
  panel.onApply = [this] { cmdApply_Click(); };
  panel.onCancel = [this] { cmdCancel_Click(); };
  panel.onTextKeyPress = [this](int) { editor.v_Bol_TextTyped = true; };
  panel.onArrow = [this](const std::string& key) { s_Arrow(key); };
  cmdReport.onClick = [this] { cmdReport_Click(); };
  editor.panel = &panel;
  lblPathDirMDD.onClick = [this] {
    if (v_Bol_Busy) return;
    lblPathDirMDD_Click(paths_);
    s_ShowPathLabels();
  };
  lblPathWinWord.onClick = [this] {
    if (v_Bol_Busy) return;
    lblPathWinWord_Click(paths_);
    s_ShowPathLabels();
  };
  lblPathReportDOC.onClick = [this] {
    if (v_Bol_Busy) return;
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
    endInWindow(kForm1, "Sub Form_Load", e);
  }
}

void Form1::s_StartSequence() {
  v_Str_LogMode = "CyclicKill";
  v_Str_PCName = f_Str_ReadComputerName(kForm1);
  s_LoadKEYfromSettings(paths_);
  setCaption(f_Str_WindowTitle());
  s_SetCaptions();
  s_ShowIcon();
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
  s_ShowConverter();
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&frmConnDetails, &frmMenu, &HScroll1, &frmReport})
    c->setVisible(true);

  s_LoadFileMDD();
  s_ReadWorkMem(kForm1, MSComm1, v_Str_WorkMem, v_Mdd.lenWorkMem, v_Mdd.memoryAccessCode());
  v_Str_WorkMemHeld = v_Str_WorkMem;
  s_TakeHardwareSets();
  editor.v_Str_EditMode = kModeDisplayOnly;
  s_SetMenuFunction();
  v_Bol_Ready = true;
}

// The identified converter's addresses and version text, in the connection
// details and as the menu frame's caption.
void Form1::s_ShowConverter() {
  lblConnDetails.setCaption("Address PC:  " + std::to_string(v_Int_AddrPC) +
                            "\r\nAddress Device:  " + std::to_string(v_Int_AddrDevice));
  frmMenu.setCaption(v_Str_ConvVersion);
}

// The MDD file of the identified converter, which creates the image at its
// length. When the file is neither in the MDD folder nor picked, the program
// ends under its name; a file that cannot be read has been reported and
// ends it too.
void Form1::s_LoadFileMDD() {
  s_ReadFileMDD(kForm1, v_Str_NameFileMDD, kSettingsFileName, paths_.pathDirMDD,
                f_Bol_Layout350(v_Rec_ConvIdentity.Model, v_Rec_ConvIdentity.Version));
  if (paths_.pathDirMDD.empty()) {
    dlg::msgBox(v_Str_NameFileMDD + "\r\n\r\nFile missing. Program terminated.", dlg::Buttons::OK,
                dlg::Icon::Information, f_Str_WindowTitle());
    rt::endProgram();
  }
  v_Str_MddModel = v_Rec_ConvIdentity.Model;
  v_Str_MddVersion = v_Str_ConvVersion;
}

// The program's icon beside its name, from the picture beside the program;
// without a picture that can be read the place stays empty.
void Form1::s_ShowIcon() {
  try {
    Image1.setPicture(ui::Picture::load(rt::joinPath(rt::programFolder(), kIconFile)));
  } catch (const rt::Error&) {
  }
}

void Form1::s_SetCaptions() {
  lblTitle.setCaption(programName());
  lblConnDetails.setCaption("");
  cmdReport.setCaption("Create Report");
  frmMenu.setCaption(" wait for connection... ");
  frmEditMenu.setCaption(" Edit menu ");
  frmConnDetails.setCaption(" Connection details ");
  frmReport.setCaption(" Report of the Converter Settings ");
  panel.LabelTitleFunc.setCaption("Parameter Name");
  panel.LabelTitleUnit.setCaption("Unit");
  panel.LabelTitleValue.setCaption("Value");
  panel.cmdApply.setCaption("Apply");
  panel.cmdCancel.setCaption("Cancel");
}

void Form1::s_ShowPathLabels() {
  const auto show = [](ui::Label& label, const PathLabel& state) {
    label.setPathCaption(state.caption);
    label.setVisible(state.visible);
  };
  show(lblPathDirMDD, paths_.labelMDD);
  show(lblPathWinWord, paths_.labelWord);
  show(lblPathReportDOC, paths_.labelReport);
  if (!paths_.reportFrameCaption.empty()) frmReport.setCaption(paths_.reportFrameCaption);
}

// The hardware sets that filter the menu: the 32-bit query when the MDD file
// has a version, else the identity's 16 bits widened with their sign.
void Form1::s_TakeHardwareSets() {
  if (v_Mdd.versionMDD != 0)
    v_Lng_HdwSets = f_Lng_HdwSets3(kForm1, MSComm1);
  else
    v_Lng_HdwSets = v_Rec_ConvIdentity.HdwSets;
}

void Form1::s_SetMenuFunction() {
  trees.build(v_Lng_HdwSets);
}

// The report of the settings the trees show, with the connection captions.
void Form1::cmdReport_Click() {
  if (v_Bol_Busy) return;
  teska::cmdReport_Click(paths_, {trees.report(), v_Str_ConvVersion, lblPort.caption(),
                                  lblSpeed.caption(), lblConnDetails.caption()});
  s_ShowPathLabels();
}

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

void Form1::HScroll1_Change() {
  try {
    const double V = HScroll1.value();
    const double F = frmMenu.width();
    for (int group : trees.builtGroups()) {
      const double L = trees.left(group);
      const double C = trees.column(group);
      trees.tree(group)->setLeft(static_cast<float>(L - (F + 2 * L - 6800 * C) * V / 100));
    }
  } catch (const rt::Error& e) {
    endAtTopLevel(kForm1, "Sub HScroll1_Change", e);
  }
}

// ---- the edit cycle ------------------------------------------------------------

namespace {

// Holds input off while the converter is waited for.
class BusyWhile {
 public:
  explicit BusyWhile(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyWhile() { busy_ = false; }
  BusyWhile(const BusyWhile&) = delete;
  BusyWhile& operator=(const BusyWhile&) = delete;

 private:
  bool& busy_;
};

// The converter holds other settings than Teska read. Without a serial
// number in the MDD file, it may also be another converter of the model.
std::vector<std::string> f_Str_ChangedSettingsLines(bool serialKnown) {
  return {"The converter holds other settings than Teska read !", "",
          std::string("They were changed since Teska read them (at the converter's keypad, or by "
                      "another program)") +
              (serialKnown ? "." : ", or another converter of this model is connected."),
          "", "The entry is not written. The trees now show what the converter holds."};
}

// The converter's serial number as its memory holds it: the bytes of the
// MDD file's variable "serial_number"; none when the file has no such
// variable inside the image.
rt::Bytes f_Str_SerialNumber(const rt::Bytes& image) {
  for (const CfgVariable& v : v_Mdd.cfgVars) {
    if (v.name != "serial_number") continue;
    if (v.address < 0 || static_cast<size_t>(v.address) + v.byteCount() > image.size()) return {};
    return image.substr(static_cast<size_t>(v.address), static_cast<size_t>(v.byteCount()));
  }
  return {};
}

// Another converter found just before a write: the model and version
// texts of the one Teska read and of the one found.
std::vector<std::string> f_Str_AnotherConverterLines(const std::string& read,
                                                     const std::string& found) {
  const std::string now =
      found == read ? "another " + found + ", with another serial number" : "a " + found;
  return {"Another converter is connected !", "",
          "Teska read the settings of a " + read + "; the converter connected now is " + now + ".",
          "",
          "The entry is not written. Teska reads and shows the converter connected, through its "
          "own MDD file, with the access level back at 2."};
}

void s_SayNotWritten(const std::vector<std::string>& lines) {
  dlg::msgBox(joinLines(lines), dlg::Buttons::OK, dlg::Icon::Exclamation, f_Str_WindowTitle());
}

// The decimal number a key-code entry holds: digits only, at most five.
std::optional<uint32_t> typedKeyCode(const std::string& text) {
  const std::string digits = rt::trim(text);
  if (digits.empty() || digits.size() > 5 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return static_cast<uint32_t>(std::stoul(digits));
}

}  // namespace

void Form1::s_EditLayout() {
  frmMenu.setHeight(kMenuHeightEdit);
  HScroll1.setVisible(false);
  frmEditMenu.setVisible(true);
  v_Bol_PanelOpen = true;
}

void Form1::s_BrowseLayout() {
  // The menu frame takes its browsing height, then the height the window's
  // size gives it (a window too small for the rule keeps the former), so
  // that it does not run over the controls below it.
  frmMenu.setHeight(kMenuHeightBrowse);
  s_ResizeControls();
  HScroll1.setVisible(true);
  frmEditMenu.setVisible(false);
  v_Bol_PanelOpen = false;
}

void Form1::TreeView_NodeClick(int group, const std::string& key) {
  if (v_Bol_Busy) return;
  trees.keepSelectionIn(group);
  const std::optional<int16_t> record = f_Int_RecordOfKey(key);
  if (!record) return;
  trees.curRecord = *record;
  trees.curTree = static_cast<int16_t>(group);
}

void Form1::TreeView_DblClick(int group) {
  if (v_Bol_Busy) return;
  try {
    ui::TreeView* tree = trees.tree(group);
    // A tree with no item selected opens nothing.
    const std::optional<int16_t> record =
        tree ? f_Int_RecordOfKey(tree->selectedKey()) : std::nullopt;
    if (!record) return;
    trees.curRecord = *record;
    trees.curTree = static_cast<int16_t>(group);
    const NodeEntry& node = trees.node(*record);
    if (!node.editable) return;
    // A key entry left open for another item must not hide this one's value.
    panel.Text.setMasked(false);
    panel.LabelNameFunc.setCaption(node.name);
    panel.LabelUnitName.setCaption(node.msgText);
    panel.Text.setText(node.valueText);
    editor.v_Str_EditFuncName = rt::trim(node.name) == "I.Ss" ? "I.Ss" : "";
    editor.v_Str_EditMode = kModeEdit;
    v_Int_EditTree = group;
    editor.v_Int_DispColumn = 0;
    s_ModifyParms();
    if (!v_Bol_PanelOpen) return;
    if (panel.Combo.visible())
      panel.Combo.setFocus();
    else if (panel.Text.visible())
      panel.Text.setFocus();
    else if (panel.UpDownValue1.visible())
      panel.UpDownValue1.setFocus();
  } catch (const rt::Error& e) {
    endAtTopLevel(kForm1, "Sub TreeView_DblClick", e);
  }
}

void Form1::s_Arrow(const std::string& key) {
  if (v_Bol_Busy || !v_Bol_PanelOpen) return;
  editor.v_Str_UpDownKey = key;
  editor.v_Str_EditMode = kModeCheckText;
  s_ModifyParms();
}

void Form1::cmdApply_Click() {
  if (v_Bol_Busy || !v_Bol_PanelOpen) return;
  try {
    editor.v_Str_EditMode = kModeConfirm;
    s_ModifyParms();
  } catch (const rt::Error& e) {
    endAtTopLevel(kForm1, "Sub cmdApply_Click", e);
  }
}

void Form1::cmdCancel_Click() {
  if (v_Bol_Busy) return;
  s_ClosePanel();
}

// Back to browsing: the panel closed, a key-code entry's mask off.
void Form1::s_ClosePanel() {
  editor.v_Str_EditMode = kModeDisplayOnly;
  panel.Text.setMasked(false);
  s_BrowseLayout();
}

void Form1::Form_KeyPress(int keyAscii) {
  if (v_Bol_Busy || !v_Bol_PanelOpen) return;
  if (keyAscii == 13)
    cmdApply_Click();
  else if (keyAscii == 27)
    cmdCancel_Click();
}

void Form1::s_ModifyParms() {
  try {
    const MenuRecord& record = v_Mdd.menu.at(static_cast<size_t>(trees.curRecord));
    const int level = record.accessLevel();
    if (level > v_Int_AccessLevel && !f_Bol_KeyCodeEntry(level)) {
      // The key code is typed into the panel.
      if (!v_Bol_PanelOpen) s_EditLayout();
      return;
    }
    f_Str_ListFunctions(editor, record, table_);
    // An item the dispatcher could not edit (its bytes lie outside the
    // image, its unit past the tables) leaves nothing open and nothing to
    // write; one it took opens the panel the editor has laid out.
    if (editor.modeIs(kModeDisplayOnly)) {
      s_BrowseLayout();
      return;
    }
    if (!v_Bol_PanelOpen) s_EditLayout();
    if (editor.modeIs(kModeConfirm)) s_WriteBack();
  } catch (const rt::Error& e) {
    endInWindow(kForm1, "Sub s_ModifyParms", e);
  }
}

// The key code of an item above the current level. When the item is being
// opened it asks for the code: the entry box is shown emptied and masked.
// On Apply it compares the number typed with the level's code, exactly, and
// empties the box whatever the outcome. True once the level is granted; the
// item's own editor then opens in the texts kept while the code was asked.
bool Form1::f_Bol_KeyCodeEntry(int level) {
  const EditorFn numeric = table_.front().editor;  // the "input" row
  if (editor.modeIs(kModeEdit)) {
    editor.v_Str_EditMode = kModePassword;
    v_Str_SavedNameFunc = panel.LabelNameFunc.caption();
    v_Str_SavedUnitName = panel.LabelUnitName.caption();
    v_Str_SavedText = panel.Text.text();
    panel.LabelNameFunc.setCaption("L" + std::to_string(level) + " KEYCODE:");
    panel.LabelUnitName.setCaption("");
    panel.Text.setText("");
    panel.Text.setMasked(true);
    if (numeric) numeric(editor, kForm1, kKeyCodePar1, kKeyCodeFormat, 0);
    return false;
  }
  if (!editor.modeIs(kModeConfirm) && !editor.modeIs(kModePassword)) return true;
  // Levels 1 to 6 have a code; no number typed opens level 7.
  const std::optional<uint32_t> typed = typedKeyCode(panel.Text.text());
  panel.Text.setText("");
  editor.v_Str_EditMode = kModeConfirm;
  const bool hasCode = level >= 1 && level <= 6;
  if (!hasCode || !typed ||
      *typed != static_cast<uint16_t>(v_Mdd.keyLevels.at(static_cast<size_t>(level))))
    return false;
  v_Int_AccessLevel = static_cast<int16_t>(level);
  editor.v_Str_EditMode = kModeEdit;
  panel.Text.setMasked(false);
  panel.LabelNameFunc.setCaption(v_Str_SavedNameFunc);
  panel.LabelUnitName.setCaption(v_Str_SavedUnitName);
  panel.Text.setText(v_Str_SavedText);
  panel.Text.setMaxLength(9);
  return true;
}

// Sends the whole image with the level-5 key code as access code (a write
// in two frames is read back before it counts as written). The image becomes
// the echo, the converter is identified again (or its 32-bit hardware sets
// read when the MDD file has a version) and the trees rebuilt with the
// edited item selected. A communication failure on the way reconnects, and
// so does an identification that finds another converter than the one the
// MDD file is for (swapped while the identify was sent again): nothing of
// the image or the file may be shown for it or written to it.
//
// Teska sends nothing while it waits for the user, so the converter is
// looked at first, with no other request between the look and the write:
// identified, and its memory read. The image goes out only to the converter
// Teska read, holding what Teska read: another one (a cable moved to another
// converter) is taken as after a lost link, and one whose settings changed
// meanwhile (at its keypad, or by another program) is shown as it is now;
// either way with a box saying that the entry is not written.
void Form1::s_WriteBack() {
  bool written = false;
  bool lost = false;
  Found found = Found::AsRead;
  try {
    BusyWhile busy(v_Bol_Busy);
    rt::Bytes held;
    found = f_Found_BeforeWrite(held);
    if (found != Found::AsRead) s_ClosePanel();
    if (found == Found::Another) {
      s_SayNotWritten(f_Str_AnotherConverterLines(v_Str_MddVersion, v_Str_ConvVersion));
      v_Int_AccessLevel = 2;
      s_TakeFoundConverter();
    } else if (found == Found::Changed) {
      v_Str_WorkMem = v_Str_WorkMemHeld = held;
      s_TakeHardwareSets();
    } else {
      v_Str_WorkMem = f_Str_WriteWorkMemVerified(kForm1, MSComm1, v_Mdd.lenWorkMem,
                                                 v_Mdd.memoryAccessCode(), v_Str_WorkMem);
      v_Str_WorkMemHeld = v_Str_WorkMem;
      written = true;
      if (v_Mdd.versionMDD == 0) {
        s_GetDevice(kForm1, MSComm1, CommFailure::PassOn);
        lost = !f_Bol_MddIsConverters();
      }
      if (!lost) s_TakeHardwareSets();
    }
  } catch (const rt::Error& e) {
    if (!rt::isCommError(e)) throw;
    lost = true;
  }
  if (lost) {
    s_Reconnect(written);
    return;
  }
  const int16_t record = trees.curRecord;
  const int16_t group = trees.curTree;
  s_ClosePanel();
  s_SetMenuFunction();
  // Another converter's file numbers its items its own way.
  if (found == Found::Another) return;
  trees.curRecord = record;
  trees.curTree = group;
  if (ui::TreeView* tree = trees.tree(v_Int_EditTree)) {
    tree->setFocus();
    trees.select(record);
  }
  if (found == Found::Changed)
    s_SayNotWritten(f_Str_ChangedSettingsLines(!f_Str_SerialNumber(v_Str_WorkMemHeld).empty()));
}

// The look before a write: the converter identified, and, when it is the
// model and version the MDD file is for, its memory read into held. Another
// model, version or serial number is another converter; the same one with
// other bytes than Teska last read or wrote has been changed meanwhile.
Form1::Found Form1::f_Found_BeforeWrite(rt::Bytes& held) {
  s_GetDevice(kForm1, MSComm1, CommFailure::PassOn);
  if (!f_Bol_MddIsConverters()) return Found::Another;
  held = f_Str_ReadImage();
  if (f_Str_SerialNumber(held) != f_Str_SerialNumber(v_Str_WorkMemHeld)) return Found::Another;
  return held == v_Str_WorkMemHeld ? Found::AsRead : Found::Changed;
}

// After a communication failure, or another converter found after a write:
// says so, searches the converter again, takes the converter found as the
// start-up does and returns to browsing. A write that failed may have
// reached the converter whole, in part (one frame of two) or not at all, so
// the image, and with it the trees, the report and the next write, takes
// what the converter holds rather than the change. A failure of the link on
// the way is one more communication failure.
void Form1::s_Reconnect(bool written) {
  BusyWhile busy(v_Bol_Busy);
  for (;;) {
    dlg::msgBox(
        written ? kCommErrorText : std::string(kCommErrorText) + "\r\n\r\n" + kNotWrittenText,
        dlg::Buttons::OK, dlg::Icon::Exclamation, f_Str_WindowTitle());
    frmMenu.setVisible(false);
    frmEditMenu.setVisible(false);
    v_Bol_PanelOpen = false;
    panel.Text.setMasked(false);
    frmConnDetails.setCaption(" wait for connection... ");
    MSComm1.setPortOpen(false);
    s_ConvConnection(
        MSComm1, f_Str_SettingsPath(), [this](const std::string& t) { lblPort.setCaption(t); },
        [this](const std::string& t) { lblSpeed.setCaption(t); });
    frmMenu.setVisible(true);
    frmConnDetails.setCaption(" Connection details");
    s_BrowseLayout();
    editor.v_Str_EditMode = kModeDisplayOnly;
    if (f_Bol_ReadFoundConverter()) break;
  }
  s_SetMenuFunction();
}

// The loaded MDD file is the one of the converter identified last: the same
// model and version.
bool Form1::f_Bol_MddIsConverters() const {
  return v_Rec_ConvIdentity.Model == v_Str_MddModel && v_Str_ConvVersion == v_Str_MddVersion;
}

// The converter a reconnection found, in the start-up's order: identified
// first, for it may be another one (a bench where converters are swapped
// after a cable fault), then taken (s_TakeFoundConverter). False after a
// communication failure, which the query has reported: the converter is
// searched again.
bool Form1::f_Bol_ReadFoundConverter() {
  try {
    s_GetDevice(kForm1, MSComm1, CommFailure::PassOn);
    s_TakeFoundConverter();
    return true;
  } catch (const rt::Error& e) {
    if (rt::isCommError(e)) return false;
    throw;
  }
}

// The converter just identified, taken as the start-up takes it. When its
// model or version is not the one the loaded MDD file was made for, its own
// MDD file is loaded, with the start-up's boxes and end when none is found
// or it cannot be read, and the access level goes back to 2: the key codes
// typed so far were another file's. Then its memory is read with that file's
// length and access code, and its hardware sets taken. So nothing of the
// former converter's layout is read from or written to it.
void Form1::s_TakeFoundConverter() {
  s_ShowConverter();
  const rt::Bytes serialBefore = f_Str_SerialNumber(v_Str_WorkMemHeld);
  if (!f_Bol_MddIsConverters()) {
    s_LoadFileMDD();
    v_Int_AccessLevel = 2;
  }
  v_Str_WorkMem = v_Str_WorkMemHeld = f_Str_ReadImage();
  if (f_Str_SerialNumber(v_Str_WorkMemHeld) != serialBefore) v_Int_AccessLevel = 2;
  s_TakeHardwareSets();
}

// The converter's working memory, read with the loaded file's length and
// access code. A reply with a wrong checksum, which the read reports as a
// failure already reported, is a communication failure as a missing reply
// is; an image too long for one read is refused before anything is sent,
// which no search mends, and goes on as it came.
rt::Bytes Form1::f_Str_ReadImage() {
  try {
    return f_Str_ReadWorkMem(kForm1, MSComm1, v_Mdd.lenWorkMem, v_Mdd.memoryAccessCode());
  } catch (const rt::Error& e) {
    if (isAlreadyReported(e) && v_Mdd.lenWorkMem <= kMaxReadLength)
      rt::raise(rt::kCommError, "wrong checksum in the converter's reply to a memory read");
    throw;
  }
}

}  // namespace teska
