// What the parameter editors share: the edit panel they show and fill, the
// editor context that carries the values window and editors exchange besides
// the call's arguments, and the shape of an editor call.
//
// Every editor is one function: (context, caller, Par1, Par2, Par3) -> text.
// Par1 is the item's image address (0 or more), -1 for "no value" or another
// negative number when the value travels through the context (v_Dbl_Value,
// v_Int_FlagValue); Par2 and Par3 are the item's format and message words,
// read by each editor in its own way. The caller is the name of the window
// whose event began the work; it only appears in error reports.
//
// The mode in v_Str_EditMode says what the call is for: "DISPLAYONLY" builds
// the item's display text, "EDIT" shows and fills the panel, "PASSWORD" asks
// for the key code (numeric editor only), "CHECKTEXT" applies an arrow or
// re-checks the typed text, "CONFIRM" validates and writes the image. An
// editor that refuses a confirmation and keeps the panel open sets the mode
// back to "EDIT" and answers "".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/dialog/dialog_service.h"
#include "platform/runtime/runtime.h"
#include "teska/link/identification.h"
#include "teska/mdd/mdd_model.h"
#include "teska/state/error_report.h"

namespace teska {

// ---- Edit modes -------------------------------------------------------------
inline constexpr std::string_view kModeDisplayOnly = "DISPLAYONLY";
inline constexpr std::string_view kModeEdit = "EDIT";
inline constexpr std::string_view kModePassword = "PASSWORD";
inline constexpr std::string_view kModeCheckText = "CHECKTEXT";
inline constexpr std::string_view kModeConfirm = "CONFIRM";

// ---- The edit panel ---------------------------------------------------------
// The twenty controls of the panel, in the order the window stores them.
enum class PanelControl : int {
  cmdCancel,
  cmdApply,
  LabelTitleFunc,
  LabelTitleUnit,
  LabelTitleValue,
  LabelNameFunc,
  LabelUnitName,
  Text,
  Combo,
  LabelUnitSx,
  LabelUnitDx,
  UpDownUnit1,
  UpDownUnit2,
  UpDownUnit3,
  UpDownValue1,
  UpDownValue2,
  UpDownValue3,
  LabelValue1,
  LabelValue2,
  LabelValue3,
};
inline constexpr int kPanelControls = 20;
inline constexpr std::array<std::string_view, kPanelControls> kPanelControlNames = {
    "cmdCancel",     "cmdApply",      "LabelTitleFunc", "LabelTitleUnit", "LabelTitleValue",
    "LabelNameFunc", "LabelUnitName", "Text",           "Combo",          "LabelUnitSx",
    "LabelUnitDx",   "UpDownUnit1",   "UpDownUnit2",    "UpDownUnit3",    "UpDownValue1",
    "UpDownValue2",  "UpDownValue3",  "LabelValue1",    "LabelValue2",    "LabelValue3"};
inline std::string_view panelControlName(PanelControl c) {
  return kPanelControlNames.at(static_cast<size_t>(c));
}

// The panel as the editors see it. Texts are Windows-1252 bytes; positions
// and sizes are twips. The Qt panel lives on the main window's frame
// frmEditMenu; tests use FakeEditPanel (fake_edit_panel.h).
class EditPanel {
 public:
  virtual ~EditPanel() = default;

  virtual void setVisible(PanelControl c, bool visible) = 0;
  virtual bool visible(PanelControl c) const = 0;
  // The caption of a button or label, the content of Text, the text shown in
  // Combo's edit part. Up-down controls have none (set is ignored, get "").
  virtual void setText(PanelControl c, const std::string& text) = 0;
  virtual std::string text(PanelControl c) const = 0;
  virtual void setLeft(PanelControl c, int twips) = 0;
  virtual int left(PanelControl c) const = 0;
  virtual void setWidth(PanelControl c, int twips) = 0;
  virtual int width(PanelControl c) const = 0;
  virtual void setFocus(PanelControl c) = 0;

  // Text: the most characters the user may type (0: no limit).
  virtual void setMaxLength(int chars) = 0;
  virtual int maxLength() const = 0;

  // Combo: the drop-down list and its chosen entry (-1: none).
  virtual void clearItems() = 0;
  virtual void addItem(const std::string& text) = 0;
  virtual int itemCount() const = 0;
  virtual std::string item(int index) const = 0;
  virtual int listIndex() const = 0;
  virtual void setListIndex(int index) = 0;
};

// ---- The decoded measure-unit byte (see unit_byte.h) -------------------------
struct UnitValues {
  float specWeight = 1.0f;   // "spec_weight", 1 without that variable
  int16_t tableMask = 0x83;  // 0xC3 with "spec_weight", 0x83 without
  rt::Bytes symbol;          // v_Str_UvSymbol
  bool inTable = true;       // the table has the unit (else the symbol is empty)
  int16_t maxIndex = 0;      // highest unit index of the table
  float factor = 1.0f;       // unit factor per second (per specific weight for mass)
  std::string timeLetter;    // "d", "h", "m" or "s"
  float areaConst = 0.0f;    // diameter squared x 0.008, or the velocity-mode constant
};

// ---- The editor context -----------------------------------------------------
// One per window; every editor call gets it. The values persist between
// calls and start at zero or empty.
struct EditorContext {
  // Values window and editors exchange.
  std::string v_Str_EditMode;      // the mode of the call (kMode...)
  std::string v_Str_UpDownKey;     // last arrow: "Up1".."Up6", "Down1".."Down6"
  bool v_Bol_TextTyped = false;    // the user typed into Text since an editor last read it
  double v_Dbl_Value = 0;          // the value when Par1 is negative but not -1
  int16_t v_Int_FlagValue = 0;     // the option value when Par1 is negative
  double v_Dbl_MaxValue = 0;       // upper limit of the magnitude
  double v_Dbl_MinValue = 0;       // lower limit of the magnitude
  rt::Bytes v_Str_UnitLabel;       // label before the value (message word bit 8)
  int16_t v_Int_DispColumn = 0;    // characters on the display line before the editor's text
  uint16_t v_Int_MsgFlags = 0;     // message flags of the item shown in the firmware-3.50 layout
  std::string v_Str_EditFuncName;  // "I.Ss" when that item is open for editing, else ""
  rt::Bytes v_Str_MsgText;         // title text of the value
  rt::Bytes v_Str_ValueText;       // value text as shown
  int16_t v_Int_FieldWidth = 0;    // width of the value field

  // Unit working values shared by the pulse-value, energy-unit and
  // totalizer-unit editors.
  int16_t v_Int_UnitByte = 0;
  int16_t v_Int_UnitIndex = 0;
  int16_t v_Int_UnitMaxIndex = 0;
  rt::Bytes v_Str_UnitLine;

  // The last unit byte decoded by s_GetUvals.
  UnitValues uvals;

  // What the editors work on: the working-memory image, the loaded model and
  // the converter's identity (the program's own by default), the panel (set
  // by the window; nullptr until then: an editor that shows it fails with
  // run-time error 91) and the dialog service of the editors' own boxes
  // (nullptr: dlg::dialogs(), which the refusal boxes of number_text.h
  // always use).
  rt::Bytes* workMem = &v_Str_WorkMem;
  const MddModel* model = &v_Mdd;
  const ConvIdentity* identity = &v_Rec_ConvIdentity;
  EditPanel* panel = nullptr;
  dlg::DialogService* dialogService = nullptr;

  rt::Bytes& image() const { return *workMem; }
  const MddModel& mdd() const { return *model; }
  // The panel; run-time error 91 "Object variable or With block variable not
  // set" while there is none.
  EditPanel& editPanel() const;
  dlg::DialogService& dialogs() const { return dialogService ? *dialogService : dlg::dialogs(); }
  // The converter uses the firmware-3.50 message layout.
  bool layout350() const;
  bool modeIs(std::string_view mode) const { return v_Str_EditMode == mode; }

  // Working state an editor keeps between its calls, one object of type T per
  // context, made on first use: each editor declares its own struct in its
  // own source and reaches it by state<T>().
  template <class T>
  T& state() {
    std::shared_ptr<void>& slot = states_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
};

// Run-time error 91, raised when an editor needs the panel and has none.
inline constexpr int32_t kErrObjectNotSet = 91;

// Runs body under the common handler: a run-time error is reported in the
// procedure layout naming `procedure` ("Function f_Str_InputVar") and goes on
// as base + 513; base + 513 from a callee goes on silently.
template <class Body>
auto trapErrors(const std::string& caller, const std::string& procedure, Body&& body)
    -> decltype(body()) {
  try {
    return body();
  } catch (const rt::Error& e) {
    passOn(caller, e, f_Str_ErrorReport(Layout::Procedure, caller, procedure, e));
  }
}

// ---- An editor call ---------------------------------------------------------
using EditorFn = std::string (*)(EditorContext& ctx, const std::string& caller, int16_t par1,
                                 uint16_t par2, uint16_t par3);

}  // namespace teska
