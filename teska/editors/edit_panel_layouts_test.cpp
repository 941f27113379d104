/*
 * Checks each of the twelve layouts against the controls it should show and against Apply's place;
 * checks that any layout called after any other leaves exactly the second one's controls; and
 * checks that a missing panel is reported with the layout's name and error 91. Expected lists come
 * from with(), which adds the five common controls to a layout's own and orders them by
 * kPanelControlNames, so that they compare equal to the fake panel's shown list.
 */
#include "teska/editors/edit_panel_layouts.h"

#include <gtest/gtest.h>

#include <set>

#include "teska/editors/editor_test_support.h"

namespace teska {
namespace {

using Layout = void (*)(EditorContext&, const std::string&);

// One layout: its name for traces, its function, and the controls expected to be visible.
struct LayoutCase {
  const char* name;
  Layout layout;
  std::vector<std::string> shown;
};

// The five controls every layout shows and the layout's own, in panel order.
std::vector<std::string> with(const std::set<std::string>& own) {
  // Walking kPanelControlNames puts the result in panel order, whatever order own is given in.
  std::vector<std::string> all;
  for (std::string_view name : kPanelControlNames)
    if (own.count(std::string(name)) || name == "cmdCancel" || name == "cmdApply" ||
        name == "LabelTitleFunc" || name == "LabelTitleValue" || name == "LabelNameFunc")
      all.emplace_back(name);
  return all;
}

// The own controls repeat those listed in edit_panel_layouts.cpp; a change to a layout needs the
// same change here.
const std::vector<LayoutCase> kLayouts = {
    {"s_ShowEditTxt", s_ShowEditTxt, with({"LabelTitleUnit", "LabelUnitName", "Text"})},
    {"s_ShowEditCombo", s_ShowEditCombo, with({"LabelTitleUnit", "LabelUnitName", "Combo"})},
    {"s_ShowEditmAOut", s_ShowEditmAOut,
     with({"LabelTitleUnit", "LabelUnitName", "UpDownValue1", "UpDownValue2", "UpDownValue3",
           "LabelValue1", "LabelValue2", "LabelValue3"})},
    {"s_ShowEditFSTxt", s_ShowEditFSTxt,
     with({"LabelTitleUnit", "Text", "LabelUnitSx", "LabelUnitDx", "UpDownUnit1", "UpDownUnit2",
           "UpDownUnit3"})},
    {"s_ShowEditImpTxt", s_ShowEditImpTxt,
     with({"LabelTitleUnit", "Text", "LabelUnitSx", "UpDownUnit1", "UpDownUnit2"})},
    {"s_ShowEditEnPwr", s_ShowEditEnPwr,
     with({"LabelTitleUnit", "Text", "LabelUnitSx", "UpDownUnit1"})},
    {"s_ShowEditTotUnitDec", s_ShowEditTotUnitDec,
     with({"LabelTitleUnit", "Combo", "LabelUnitSx", "UpDownUnit1", "UpDownUnit2"})},
    {"s_ShowEditEnergyTotUnitDec", s_ShowEditEnergyTotUnitDec,
     with({"LabelTitleUnit", "Combo", "LabelUnitSx", "UpDownUnit1"})},
    {"s_ShowEditValuta", s_ShowEditValuta,
     with({"Text", "LabelUnitSx", "LabelUnitDx", "UpDownUnit1", "UpDownUnit2"})},
    {"s_ShowEditSetKls", s_ShowEditSetKls, with({"Text", "LabelUnitSx", "UpDownUnit1"})},
    {"s_ShowEditSetIScale", s_ShowEditSetIScale,
     with({"LabelTitleUnit", "Text", "LabelUnitSx", "UpDownUnit1", "UpDownUnit2"})},
    {"s_ShowEditSetAInScale", s_ShowEditSetAInScale,
     with({"LabelTitleUnit", "Text", "LabelUnitSx", "UpDownUnit2"})},
};

// Uses the EditorTest fixture's ctx and panel.
class PanelLayouts : public testing::EditorTest {};

TEST_F(PanelLayouts, EachShowsItsControlsAndPlacesApply) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    // Start from a panel showing everything: a layout hides what it does not use.
    for (int i = 0; i < kPanelControls; ++i) panel.setVisible(static_cast<PanelControl>(i), true);
    c.layout(ctx, "Form1");
    EXPECT_EQ(panel.shown(), c.shown);
    EXPECT_EQ(panel.width(PanelControl::cmdApply), 4740);
    EXPECT_EQ(panel.left(PanelControl::cmdApply), 4455);
  }
}

TEST_F(PanelLayouts, TwoInARowLeaveOnlyTheSecond) {
  // All 144 ordered pairs, each layout followed by itself included.
  for (const LayoutCase& first : kLayouts)
    for (const LayoutCase& second : kLayouts) {
      first.layout(ctx, "Form1");
      second.layout(ctx, "Form1");
      EXPECT_EQ(panel.shown(), second.shown) << first.name << " then " << second.name;
    }
}

TEST_F(PanelLayouts, WithoutAPanelTheLayoutReportsItself) {
  // With no panel, editPanel throws run-time error 91 inside the layout.
  ctx.panel = nullptr;
  // kAlreadyReported shows the layout made the report itself before passing the error on.
  EXPECT_EQ(testing::errorOf([&] { s_ShowEditSetAInScale(ctx, "Form1"); }), rt::kAlreadyReported);
  EXPECT_NE(v_Str_LastError.find("Sub s_ShowEditSetAInScale"), std::string::npos);
  // The report carries the number 91 of the missing panel.
  EXPECT_NE(v_Str_LastError.find("Error Number: 91"), std::string::npos);
}

}  // namespace
}  // namespace teska
