/*
 * Builds the edit panel's twenty controls inside the given frame, places them in three columns
 * (name, unit, value) under bold titles with the buttons below, and hides them all. The editors
 * reach each control through a PanelControl value. Every EditPanel call looks that control up in
 * controls_ and forwards to it. Visibility, text, position, width and focus work on any control,
 * while the length limit goes to Text alone and the list calls to Combo alone.
 */
#include "teska/window/qt_edit_panel.h"

namespace teska {

namespace {

constexpr const char* kFont = "DejaVu Sans";

}  // namespace

// control() indexes controls_ by the PanelControl value, so the order of controls_ decides which
// control each value reaches; moving an entry makes every caller address a different control.
QtEditPanel::QtEditPanel(ui::Frame& frame)
    : cmdCancel(frame, "cmdCancel"),
      cmdApply(frame, "cmdApply"),
      LabelTitleFunc(frame, "LabelTitleFunc"),
      LabelTitleUnit(frame, "LabelTitleUnit"),
      LabelTitleValue(frame, "LabelTitleValue"),
      LabelNameFunc(frame, "LabelNameFunc"),
      LabelUnitName(frame, "LabelUnitName"),
      Text(frame, "Text"),
      Combo(frame, "Combo", ui::ComboBox::Style::DropDownList),
      LabelUnitSx(frame, "LabelUnitSx"),
      LabelUnitDx(frame, "LabelUnitDx"),
      UpDownUnit1(frame, "UpDownUnit1"),
      UpDownUnit2(frame, "UpDownUnit2"),
      UpDownUnit3(frame, "UpDownUnit3"),
      UpDownValue1(frame, "UpDownValue1"),
      UpDownValue2(frame, "UpDownValue2"),
      UpDownValue3(frame, "UpDownValue3"),
      LabelValue1(frame, "LabelValue1"),
      LabelValue2(frame, "LabelValue2"),
      LabelValue3(frame, "LabelValue3"),
      controls_{&cmdCancel,     &cmdApply,      &LabelTitleFunc, &LabelTitleUnit, &LabelTitleValue,
                &LabelNameFunc, &LabelUnitName, &Text,           &Combo,          &LabelUnitSx,
                &LabelUnitDx,   &UpDownUnit1,   &UpDownUnit2,    &UpDownUnit3,    &UpDownValue1,
                &UpDownValue2,  &UpDownValue3,  &LabelValue1,    &LabelValue2,    &LabelValue3} {
  // Three columns (name, unit, value) under their titles, the buttons below.
  LabelTitleFunc.move(240, 360, 3000, 255);
  LabelTitleUnit.move(3480, 360, 2400, 255);
  LabelTitleValue.move(6120, 360, 3000, 255);
  LabelNameFunc.move(240, 720, 3000, 315);
  LabelUnitName.move(3480, 720, 2400, 315);
  // LabelUnitSx lies over LabelUnitName's place, and Combo lies over Text's; which of each pair
  // the user sees follows from the visibility the editors set.
  LabelUnitSx.move(3480, 720, 1080, 315);
  UpDownUnit1.move(4560, 690, 255, 375);
  UpDownUnit2.move(4860, 690, 255, 375);
  LabelUnitDx.move(5160, 720, 480, 315);
  UpDownUnit3.move(5640, 690, 255, 375);
  Text.move(6120, 690, 3000, 375);
  Combo.move(6120, 690, 3000, 375);
  LabelValue1.move(6120, 1140, 780, 315);
  UpDownValue1.move(6900, 1110, 255, 375);
  LabelValue2.move(7200, 1140, 780, 315);
  UpDownValue2.move(7980, 1110, 255, 375);
  LabelValue3.move(8280, 1140, 780, 315);
  UpDownValue3.move(9060, 1110, 255, 375);
  cmdCancel.move(240, 1800, 3960, 495);
  cmdApply.move(4455, 1800, 4740, 495);
  for (ui::Label* title : {&LabelTitleFunc, &LabelTitleUnit, &LabelTitleValue})
    title->setFont(kFont, 9.75, true);
  for (ui::Label* l : {&LabelNameFunc, &LabelUnitName, &LabelUnitSx, &LabelUnitDx, &LabelValue1,
                       &LabelValue2, &LabelValue3})
    l->setTransparent(true);
  // Every control starts hidden, and only those an editor makes visible appear.
  for (ui::Control* c : controls_) c->setVisible(false);
}

void QtEditPanel::setVisible(PanelControl c, bool visible) {
  control(c).setVisible(visible);
}
bool QtEditPanel::visible(PanelControl c) const {
  return control(c).visible();
}

// Labels and buttons take the text as their caption and Text as its contents; for Combo the text
// is not used and its selection is cleared with index -1; an up-down control matches no branch and
// is left unchanged.
void QtEditPanel::setText(PanelControl c, const std::string& text) {
  ui::Control& target = control(c);
  if (auto* label = dynamic_cast<ui::Label*>(&target))
    label->setCaption(text);
  else if (auto* button = dynamic_cast<ui::CommandButton*>(&target))
    button->setCaption(text);
  else if (&target == &Text)
    Text.setText(text);
  else if (&target == &Combo)
    Combo.setListIndex(-1);
}

// Mirrors setText, except that Combo gives its current text; an up-down control gives an empty
// string.
std::string QtEditPanel::text(PanelControl c) const {
  const ui::Control& target = control(c);
  if (auto* label = dynamic_cast<const ui::Label*>(&target)) return label->caption();
  if (auto* button = dynamic_cast<const ui::CommandButton*>(&target)) return button->caption();
  if (&target == &Text) return Text.text();
  if (&target == &Combo) return Combo.text();
  return {};
}

void QtEditPanel::setLeft(PanelControl c, int twips) {
  control(c).setLeft(twips);
}
int QtEditPanel::left(PanelControl c) const {
  return static_cast<int>(control(c).left());
}
void QtEditPanel::setWidth(PanelControl c, int twips) {
  control(c).setWidth(twips);
}
int QtEditPanel::width(PanelControl c) const {
  return static_cast<int>(control(c).width());
}
void QtEditPanel::setFocus(PanelControl c) {
  control(c).setFocus();
}

// Only Text has a length limit; the other controls are not affected.
void QtEditPanel::setMaxLength(int chars) {
  Text.setMaxLength(chars);
}
int QtEditPanel::maxLength() const {
  return Text.maxLength();
}

// All the list calls act on Combo, the panel's one list control.
void QtEditPanel::clearItems() {
  Combo.clear();
}
void QtEditPanel::addItem(const std::string& text) {
  Combo.addItem(text);
}
int QtEditPanel::itemCount() const {
  return Combo.listCount();
}
std::string QtEditPanel::item(int index) const {
  return Combo.list(index);
}
int QtEditPanel::listIndex() const {
  return Combo.listIndex();
}
void QtEditPanel::setListIndex(int index) {
  Combo.setListIndex(index);
}

}  // namespace teska
