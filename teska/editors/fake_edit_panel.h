// A panel that only remembers what the editors did to it: the editor tests
// and the editors' fuzz target stand it in for the main window's panel.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "teska/editors/editor_context.h"

namespace teska::testing {

class FakeEditPanel : public EditPanel {
 public:
  struct Control {
    bool visible = false;
    std::string text;
    int left = 0;
    int width = 0;
  };

  void setVisible(PanelControl c, bool v) override { at(c).visible = v; }
  bool visible(PanelControl c) const override { return at(c).visible; }
  // Combo is a drop-down list: a text chooses the item that has it, another
  // text leaves nothing chosen. Up-down controls have no text.
  void setText(PanelControl c, const std::string& t) override {
    if (c == PanelControl::Combo) {
      int index = -1;
      for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == t) index = static_cast<int>(i);
      setListIndex(index);
    } else if (panelControlName(c).rfind("UpDown", 0) != 0) {
      at(c).text = t;
      if (c == PanelControl::Text) valueTexts.push_back(t);
    }
  }
  std::string text(PanelControl c) const override { return at(c).text; }
  void setLeft(PanelControl c, int twips) override { at(c).left = twips; }
  int left(PanelControl c) const override { return at(c).left; }
  void setWidth(PanelControl c, int twips) override { at(c).width = twips; }
  int width(PanelControl c) const override { return at(c).width; }
  void setFocus(PanelControl c) override { focus = c; }

  void setMaxLength(int chars) override { maxLength_ = chars; }
  int maxLength() const override { return maxLength_; }

  void clearItems() override {
    items_.clear();
    listIndex_ = -1;
    at(PanelControl::Combo).text.clear();
  }
  void addItem(const std::string& t) override { items_.push_back(t); }
  int itemCount() const override { return static_cast<int>(items_.size()); }
  std::string item(int index) const override { return items_.at(static_cast<size_t>(index)); }
  int listIndex() const override { return listIndex_; }
  void setListIndex(int index) override {
    listIndex_ = index;
    at(PanelControl::Combo).text = index >= 0 ? item(index) : std::string();
  }

  // The names of the visible controls, in panel order.
  std::vector<std::string> shown() const {
    std::vector<std::string> names;
    for (int i = 0; i < kPanelControls; ++i)
      if (controls_[static_cast<size_t>(i)].visible)
        names.emplace_back(panelControlName(static_cast<PanelControl>(i)));
    return names;
  }
  const std::vector<std::string>& items() const { return items_; }

  PanelControl focus = PanelControl::cmdCancel;
  // Every text the value box was given, in order.
  std::vector<std::string> valueTexts;

 private:
  Control& at(PanelControl c) { return controls_.at(static_cast<size_t>(c)); }
  const Control& at(PanelControl c) const { return controls_.at(static_cast<size_t>(c)); }

  std::array<Control, kPanelControls> controls_{};
  std::vector<std::string> items_;
  int listIndex_ = -1;
  int maxLength_ = 0;
};

}  // namespace teska::testing
