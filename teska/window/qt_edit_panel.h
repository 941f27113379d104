// The edit panel on screen: the twenty controls of the main window's edit
// frame, which the editors show, fill and read through the EditPanel
// interface. The window wires their events (buttons, arrows, typing).
#pragma once

#include <array>

#include "platform/ui/ui.h"
#include "teska/model/editor_context.h"

namespace teska {

class QtEditPanel : public EditPanel {
 public:
  // The controls are made inside frame, all hidden, at their design places.
  explicit QtEditPanel(ui::Frame& frame);

  ui::CommandButton cmdCancel;
  ui::CommandButton cmdApply;
  ui::Label LabelTitleFunc;
  ui::Label LabelTitleUnit;
  ui::Label LabelTitleValue;
  ui::Label LabelNameFunc;
  ui::Label LabelUnitName;
  ui::TextBox Text;
  ui::ComboBox Combo;
  ui::Label LabelUnitSx;
  ui::Label LabelUnitDx;
  ui::UpDown UpDownUnit1;
  ui::UpDown UpDownUnit2;
  ui::UpDown UpDownUnit3;
  ui::UpDown UpDownValue1;
  ui::UpDown UpDownValue2;
  ui::UpDown UpDownValue3;
  ui::Label LabelValue1;
  ui::Label LabelValue2;
  ui::Label LabelValue3;

  ui::Control& control(PanelControl c) const { return *controls_.at(static_cast<size_t>(c)); }

  void setVisible(PanelControl c, bool visible) override;
  bool visible(PanelControl c) const override;
  void setText(PanelControl c, const std::string& text) override;
  std::string text(PanelControl c) const override;
  void setLeft(PanelControl c, int twips) override;
  int left(PanelControl c) const override;
  void setWidth(PanelControl c, int twips) override;
  int width(PanelControl c) const override;
  void setFocus(PanelControl c) override;
  void setMaxLength(int chars) override;
  int maxLength() const override;
  void clearItems() override;
  void addItem(const std::string& text) override;
  int itemCount() const override;
  std::string item(int index) const override;
  int listIndex() const override;
  void setListIndex(int index) override;

 private:
  std::array<ui::Control*, kPanelControls> controls_;
};

}  // namespace teska
