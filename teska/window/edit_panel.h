// The edit panel on the main window's frame frmEditMenu: its twenty controls
// at their design places, behind the editors' EditPanel. The window hooks
// the panel's events: an arrow pressed (the keys "Up1".."Up3" and
// "Down1".."Down3" of the unit arrows, "Up4".."Up6" and "Down4".."Down6" of
// the value arrows), Apply, Cancel and a character typed into Text.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/common_controls.h"
#include "platform/ui/controls.h"
#include "teska/editors/editor_context.h"

namespace teska {

class FormEditPanel : public EditPanel {
 public:
  // Makes the controls inside frame, all visible, without captions.
  explicit FormEditPanel(ui::Frame& frame);
  ~FormEditPanel() override;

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

  // The control behind c (the window's references v_Obj_...).
  ui::Control& control(PanelControl c) const;

  std::function<void(const std::string& key)> onArrow;
  std::function<void()> onApply;
  std::function<void()> onCancel;
  std::function<void(int keyAscii)> onTextKeyPress;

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
  // "/" between the two unit labels, shown with LabelUnitDx: the unit on
  // the right is the one per which the left one counts (m3 / h, EUR / m3).
  ui::Label LabelUnitPer;
};

}  // namespace teska
