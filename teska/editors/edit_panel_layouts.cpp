/*
 * Builds each panel layout through one helper: a layout names the controls it shows besides the
 * five that every layout shows, and the helper sets the visibility of all twenty controls from
 * that set before placing cmdApply. Because every control is set to shown or hidden, a layout
 * never depends on what an earlier one left visible. A run-time error inside, such as a missing
 * panel, is reported under the layout's own Sub name and passed on.
 */
#include "teska/editors/edit_panel_layouts.h"

#include <bitset>

#include "teska/state/error_report.h"

namespace teska {

namespace {

using PC = PanelControl;

// The controls one layout shows besides the five every layout shows.
using Shown = std::initializer_list<PC>;

// procedure is only the name that appears in the error report.
void arrange(EditorContext& ctx, const std::string& caller, const char* procedure, Shown shown) {
  try {
    // One bit per control, indexed by PanelControl's value; a bit left unset hides that control.
    std::bitset<kPanelControls> on;
    for (PC c :
         {PC::cmdCancel, PC::cmdApply, PC::LabelTitleFunc, PC::LabelTitleValue, PC::LabelNameFunc})
      on.set(static_cast<size_t>(c));
    // A control listed twice just sets the same bit again.
    for (PC c : shown) on.set(static_cast<size_t>(c));
    // Throws run-time error 91 while the window has set no panel; the catch below reports it.
    EditPanel& panel = ctx.editPanel();
    // Hides as well as shows, so the last layout called decides what is visible.
    for (int i = 0; i < kPanelControls; ++i) panel.setVisible(static_cast<PC>(i), on.test(i));
    // Apply's width and left are the same in every layout.
    panel.setWidth(PC::cmdApply, kApplyWidth);
    panel.setLeft(PC::cmdApply, kApplyLeft);
  } catch (const rt::Error& e) {
    // Reported in the procedure layout as "Sub" plus the layout's name, then passed on to the
    // caller through passOn.
    passOn(caller, e,
           f_Str_ErrorReport(Layout::Procedure, caller, std::string("Sub ") + procedure, e));
  }
}

}  // namespace

void s_ShowEditTxt(EditorContext& ctx, const std::string& caller) {
  // Numeric value: unit title and unit name beside the Text box.
  arrange(ctx, caller, "s_ShowEditTxt", {PC::LabelTitleUnit, PC::LabelUnitName, PC::Text});
}
void s_ShowEditCombo(EditorContext& ctx, const std::string& caller) {
  arrange(ctx, caller, "s_ShowEditCombo", {PC::LabelTitleUnit, PC::LabelUnitName, PC::Combo});
}
void s_ShowEditmAOut(EditorContext& ctx, const std::string& caller) {
  arrange(ctx, caller, "s_ShowEditmAOut",
          {PC::LabelTitleUnit, PC::LabelUnitName, PC::UpDownValue1, PC::UpDownValue2,
           PC::UpDownValue3, PC::LabelValue1, PC::LabelValue2, PC::LabelValue3});
}
void s_ShowEditFSTxt(EditorContext& ctx, const std::string& caller) {
  arrange(ctx, caller, "s_ShowEditFSTxt",
          {PC::LabelTitleUnit, PC::Text, PC::LabelUnitSx, PC::LabelUnitDx, PC::UpDownUnit1,
           PC::UpDownUnit2, PC::UpDownUnit3});
}
void s_ShowEditImpTxt(EditorContext& ctx, const std::string& caller) {
  arrange(ctx, caller, "s_ShowEditImpTxt",
          {PC::LabelTitleUnit, PC::Text, PC::LabelUnitSx, PC::UpDownUnit1, PC::UpDownUnit2});
}
// Shared by the power, temperature, min/max and coefficient editors.
void s_ShowEditEnPwr(EditorContext& ctx, const std::string& caller) {
  arrange(ctx, caller, "s_ShowEditEnPwr",
          {PC::LabelTitleUnit, PC::Text, PC::LabelUnitSx, PC::UpDownUnit1});
}
void s_ShowEditTotUnitDec(EditorContext& ctx, const std::string& caller) {
  arrange(ctx, caller, "s_ShowEditTotUnitDec",
          {PC::LabelTitleUnit, PC::Combo, PC::LabelUnitSx, PC::UpDownUnit1, PC::UpDownUnit2});
}
void s_ShowEditEnergyTotUnitDec(EditorContext& ctx, const std::string& caller) {
  arrange(ctx, caller, "s_ShowEditEnergyTotUnitDec",
          {PC::LabelTitleUnit, PC::Combo, PC::LabelUnitSx, PC::UpDownUnit1});
}
void s_ShowEditValuta(EditorContext& ctx, const std::string& caller) {
  arrange(ctx, caller, "s_ShowEditValuta",
          {PC::Text, PC::LabelUnitSx, PC::LabelUnitDx, PC::UpDownUnit1, PC::UpDownUnit2});
}
void s_ShowEditSetKls(EditorContext& ctx, const std::string& caller) {
  // Like s_ShowEditValuta, this layout shows no unit title.
  arrange(ctx, caller, "s_ShowEditSetKls", {PC::Text, PC::LabelUnitSx, PC::UpDownUnit1});
}
void s_ShowEditSetIScale(EditorContext& ctx, const std::string& caller) {
  arrange(ctx, caller, "s_ShowEditSetIScale",
          {PC::LabelTitleUnit, PC::Text, PC::LabelUnitSx, PC::UpDownUnit1, PC::UpDownUnit2});
}
void s_ShowEditSetAInScale(EditorContext& ctx, const std::string& caller) {
  // The only layout with UpDownUnit2 but without UpDownUnit1.
  arrange(ctx, caller, "s_ShowEditSetAInScale",
          {PC::LabelTitleUnit, PC::Text, PC::LabelUnitSx, PC::UpDownUnit2});
}

}  // namespace teska
