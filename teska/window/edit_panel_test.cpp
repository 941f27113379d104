/*
 * Places a real FormEditPanel on a frame of a form and routes the editor context through it, so
 * the shared editor calls drive actual widgets. The cases check which controls the numeric editor
 * shows and that their names match the enum, that option lists go through the combo, and that each
 * arrow and button click reaches the hooks with its key.
 */
#include "teska/window/edit_panel.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include "teska/editors/edit_panel_layouts.h"
#include "teska/editors/editor_test_support.h"
#include "teska/editors/value_editors.h"

namespace teska {
namespace {

using PC = PanelControl;

class EditPanelOnForm : public testing::EditorTest {
 protected:
  EditPanelOnForm() {
    frame.move(720, 3840, 9735, 2535);
    // Pointing ctx.panel at this panel makes every editor call below act on these widgets.
    ctx.panel = &qtPanel;
  }
  ui::Form form{"Form1"};
  ui::Frame frame{form, "frmEditMenu"};
  FormEditPanel qtPanel{frame};
};

TEST_F(EditPanelOnForm, LayoutsAndEditorsReachTheControls) {
  // The numeric editor opens a two-byte value in the text box layout.
  image.replace(8, 2, rt::bytes({0x01, 0x2C}));
  EXPECT_EQ(call(f_Str_InputVar, kModeEdit, 8, 0x119, 0), "");
  EXPECT_EQ(qtPanel.Text.text(), "030.0");
  EXPECT_EQ(qtPanel.Text.maxLength(), 5);
  for (int i = 0; i < kPanelControls; ++i) {
    const auto c = static_cast<PC>(i);
    const bool shown = c == PC::cmdCancel || c == PC::cmdApply || c == PC::LabelTitleFunc ||
                       c == PC::LabelTitleUnit || c == PC::LabelTitleValue ||
                       c == PC::LabelNameFunc || c == PC::LabelUnitName || c == PC::Text;
    EXPECT_EQ(qtPanel.visible(c), shown) << panelControlName(c);
    EXPECT_EQ(qtPanel.control(c).name(), panelControlName(c));
  }
  // The slash is outside the enum loop above, so it is checked on its own: hidden in the text
  // layout, shown once the layout shows LabelUnitDx.
  EXPECT_FALSE(qtPanel.LabelUnitPer.visible());
  s_ShowEditFSTxt(ctx, "Form1");  // m3 / h: the slash comes with the right unit label
  EXPECT_TRUE(qtPanel.LabelUnitPer.visible());
  s_ShowEditTxt(ctx, "Form1");
  // After the text layout the Apply button is back at its design place from kPlaces.
  EXPECT_DOUBLE_EQ(qtPanel.cmdApply.width(), 4740);
  EXPECT_DOUBLE_EQ(qtPanel.cmdApply.left(), 4455);
  // Typed text is confirmed from the box and written back.
  qtPanel.Text.setText("12.5");
  EXPECT_EQ(call(f_Str_InputVar, kModeConfirm, 8, 0x119, 0), "012.5");
  // "12.5" is confirmed as "012.5" and written as 125, which is 0x7D.
  EXPECT_EQ(rt::hex(image.substr(8, 2)), "00 7D");
}

TEST_F(EditPanelOnForm, TheOptionListIsTheCombo) {
  model->msg[0][10] = "Off";
  model->msg[0][11] = "On";
  // Byte value 1 selects the second of the two messages, so the combo opens on "On".
  image[8] = '\x01';
  call(f_Str_SetFlag, kModeEdit, 8, 0x0101, 10);
  EXPECT_EQ(qtPanel.Combo.listCount(), 2);
  EXPECT_EQ(qtPanel.Combo.text(), "On");
  EXPECT_TRUE(qtPanel.Combo.visible());
  // Choosing by item text moves the combo to index 0, and confirming writes 0 back to the byte.
  qtPanel.setText(PC::Combo, "Off");
  EXPECT_EQ(qtPanel.listIndex(), 0);
  EXPECT_EQ(call(f_Str_SetFlag, kModeConfirm, 8, 0x0101, 10), "Off");
  EXPECT_EQ(image[8], '\0');
  qtPanel.setText(PC::LabelUnitSx, "m3/h");
  EXPECT_EQ(qtPanel.LabelUnitSx.caption(), "m3/h");
  // An arrow is neither button, label, Text nor Combo, so setText ignores it and text reads empty.
  qtPanel.setText(PC::UpDownUnit1, "ignored");
  EXPECT_EQ(qtPanel.text(PC::UpDownUnit1), "");
}

TEST_F(EditPanelOnForm, ArrowsAndButtonsReachTheWindow) {
  std::vector<std::string> events;
  qtPanel.onArrow = [&](const std::string& key) { events.push_back(key); };
  qtPanel.onApply = [&] { events.push_back("Apply"); };
  qtPanel.onCancel = [&] { events.push_back("Cancel"); };
  // The first and third arrow of each group check both ends of the numbering: value arrows 1 and 3
  // report as 4 and 6.
  const ui::UpDown* arrows[] = {&qtPanel.UpDownUnit1, &qtPanel.UpDownUnit3, &qtPanel.UpDownValue1,
                                &qtPanel.UpDownValue3};
  for (const ui::UpDown* arrow : arrows)
    for (const char* which : {"up", "down"})
      arrow->widget()->findChild<QToolButton*>(which)->click();
  qtPanel.cmdApply.click();
  qtPanel.cmdCancel.click();
  EXPECT_EQ(events, (std::vector<std::string>{"Up1", "Down1", "Up3", "Down3", "Up4", "Down4", "Up6",
                                              "Down6", "Apply", "Cancel"}));
}

}  // namespace
}  // namespace teska
