/*
 * Builds the edit panel's controls inside a frame, moves each to a fixed design place in twips,
 * and forwards arrow, button and key events to the panel's hooks. Every other method reaches a
 * control through control(), which maps a PanelControl value to a member by its position in a
 * fixed array, so the enum order, kPlaces and that array must stay in step. Text access is chosen
 * by control kind: buttons and labels use captions, Text its text, Combo its list. LabelUnitPer
 * has no enum value and follows LabelUnitDx's visibility.
 */
#include "teska/window/edit_panel.h"

namespace teska {

namespace {

using PC = PanelControl;

struct Place {
  int left, top, width, height;
};

// Design places inside the frame (twips): the column titles on top, then the
// item's name, its unit and its value side by side, the arrows below their
// labels, the two buttons at the bottom.
constexpr Place kPlaces[kPanelControls] = {
    {240, 1800, 4095, 495},   // cmdCancel
    {4455, 1800, 4740, 495},  // cmdApply
    {240, 360, 2400, 255},    // LabelTitleFunc
    {2880, 360, 2400, 255},   // LabelTitleUnit
    {5520, 360, 3900, 255},   // LabelTitleValue
    {240, 720, 2400, 315},    // LabelNameFunc
    {2880, 720, 2400, 315},   // LabelUnitName
    {5520, 720, 2400, 315},   // Text
    {5520, 720, 3900, 315},   // Combo
    {2880, 720, 1200, 315},   // LabelUnitSx
    {4200, 720, 1080, 315},   // LabelUnitDx
    {2880, 1080, 255, 495},   // UpDownUnit1
    {3240, 1080, 255, 495},   // UpDownUnit2
    {3600, 1080, 255, 495},   // UpDownUnit3
    {5520, 1080, 255, 495},   // UpDownValue1
    {6840, 1080, 255, 495},   // UpDownValue2
    {8160, 1080, 255, 495},   // UpDownValue3
    {5520, 720, 1200, 315},   // LabelValue1
    {6840, 720, 1200, 315},   // LabelValue2
    {8160, 720, 1200, 315},   // LabelValue3
};
// LabelUnitPer has no PanelControl value, so its place stands apart and the loop over kPlaces
// never reaches it; it ends at 4020 + 180 = 4200, where LabelUnitDx begins.
constexpr Place kPlacePer = {4020, 720, 180, 315};  // LabelUnitPer

}  // namespace

FormEditPanel::FormEditPanel(ui::Frame& frame)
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
      LabelUnitPer(frame, "LabelUnitPer") {
  // Entry i of kPlaces is applied to whatever control() returns for i, so reordering the enum or
  // the array moves controls into each other's places.
  for (int i = 0; i < kPanelControls; ++i) {
    const Place& p = kPlaces[i];
    control(static_cast<PC>(i)).move(p.left, p.top, p.width, p.height);
  }
  LabelUnitPer.move(kPlacePer.left, kPlacePer.top, kPlacePer.width, kPlacePer.height);
  LabelUnitPer.setCaption("/");
  ui::UpDown* arrows[] = {&UpDownUnit1,  &UpDownUnit2,  &UpDownUnit3,
                          &UpDownValue1, &UpDownValue2, &UpDownValue3};
  // n runs 1 to 6 over arrows in order, so the unit arrows report 1 to 3 and the value arrows 4 to
  // 6; UpDownValue2 is arrows[4], n = 5, and sends "Up5" or "Down5". Each lambda captures n by
  // value to keep its own number.
  for (int n = 1; n <= 6; ++n) {
    ui::UpDown& arrow = *arrows[n - 1];
    arrow.onUpClick = [this, n] {
      // The hook is tested at click time, so the window may assign onArrow, and the other hooks,
      // after construction; an unset hook makes the click do nothing.
      if (onArrow) onArrow("Up" + std::to_string(n));
    };
    arrow.onDownClick = [this, n] {
      if (onArrow) onArrow("Down" + std::to_string(n));
    };
  }
  cmdApply.onClick = [this] {
    if (onApply) onApply();
  };
  cmdCancel.onClick = [this] {
    if (onCancel) onCancel();
  };
  Text.onKeyPress = [this](int keyAscii) {
    if (onTextKeyPress) onTextKeyPress(keyAscii);
  };
}

FormEditPanel::~FormEditPanel() = default;

ui::Control& FormEditPanel::control(PanelControl c) const {
  // const_cast lets a const method hand out a mutable reference; the array is rebuilt on each call
  // in enum order, and c must be one of the kPanelControls values.
  auto* self = const_cast<FormEditPanel*>(this);
  ui::Control* all[kPanelControls] = {
      &self->cmdCancel,       &self->cmdApply,      &self->LabelTitleFunc, &self->LabelTitleUnit,
      &self->LabelTitleValue, &self->LabelNameFunc, &self->LabelUnitName,  &self->Text,
      &self->Combo,           &self->LabelUnitSx,   &self->LabelUnitDx,    &self->UpDownUnit1,
      &self->UpDownUnit2,     &self->UpDownUnit3,   &self->UpDownValue1,   &self->UpDownValue2,
      &self->UpDownValue3,    &self->LabelValue1,   &self->LabelValue2,    &self->LabelValue3};
  return *all[static_cast<size_t>(c)];
}

void FormEditPanel::setVisible(PanelControl c, bool visible) {
  control(c).setVisible(visible);
  // The slash has no enum value of its own, so it is shown and hidden together with the right-hand
  // unit label it precedes.
  if (c == PC::LabelUnitDx) LabelUnitPer.setVisible(visible);
}
bool FormEditPanel::visible(PanelControl c) const {
  return control(c).visible();
}

void FormEditPanel::setText(PanelControl c, const std::string& text) {
  ui::Control& target = control(c);
  // dynamic_cast picks the kind at run time; buttons and labels are tried before Text and Combo,
  // and any other control, such as an UpDown arrow, is left unchanged.
  if (auto* button = dynamic_cast<ui::CommandButton*>(&target)) {
    button->setCaption(text);
  } else if (auto* label = dynamic_cast<ui::Label*>(&target)) {
    label->setCaption(text);
  } else if (c == PC::Text) {
    Text.setText(text);
  } else if (c == PC::Combo) {
    // The list takes only its own items: another text leaves nothing chosen.
    int index = -1;
    // The scan does not stop at a match, so with duplicate items the last one wins; with items
    // {"Off", "On"}, "Off" gives index 0, and an unknown text gives -1.
    for (int i = 0; i < Combo.listCount(); ++i)
      if (Combo.list(i) == text) index = i;
    Combo.setListIndex(index);
  }
}

std::string FormEditPanel::text(PanelControl c) const {
  ui::Control& target = control(c);
  if (auto* button = dynamic_cast<ui::CommandButton*>(&target)) return button->caption();
  if (auto* label = dynamic_cast<ui::Label*>(&target)) return label->caption();
  if (c == PC::Text) return Text.text();
  if (c == PC::Combo) return Combo.text();
  // Arrows carry no text, so they read as an empty string.
  return {};
}

void FormEditPanel::setLeft(PanelControl c, int twips) {
  control(c).setLeft(twips);
}
int FormEditPanel::left(PanelControl c) const {
  // The control's position is cast to int, dropping any fraction of a twip.
  return static_cast<int>(control(c).left());
}
void FormEditPanel::setWidth(PanelControl c, int twips) {
  control(c).setWidth(twips);
}
int FormEditPanel::width(PanelControl c) const {
  return static_cast<int>(control(c).width());
}
void FormEditPanel::setFocus(PanelControl c) {
  control(c).setFocus();
}

// The length limit and the item methods below act only on Text and Combo, whatever control the
// caller has in mind.
void FormEditPanel::setMaxLength(int chars) {
  Text.setMaxLength(chars);
}
int FormEditPanel::maxLength() const {
  return Text.maxLength();
}

void FormEditPanel::clearItems() {
  Combo.clear();
}
void FormEditPanel::addItem(const std::string& text) {
  Combo.addItem(text);
}
int FormEditPanel::itemCount() const {
  return Combo.listCount();
}
std::string FormEditPanel::item(int index) const {
  return Combo.list(index);
}
int FormEditPanel::listIndex() const {
  return Combo.listIndex();
}
void FormEditPanel::setListIndex(int index) {
  Combo.setListIndex(index);
}

}  // namespace teska
