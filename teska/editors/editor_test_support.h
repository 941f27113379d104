// Tests of the editors: a panel that only remembers what the editors did to
// it, and a fixture with a model, an image and an editor context of the
// test's own, reporting into the test's folder with scripted dialogs.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "teska/editors/editor_context.h"
#include "teska/link/big_endian.h"
#include "teska/state/test_support.h"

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

 private:
  Control& at(PanelControl c) { return controls_.at(static_cast<size_t>(c)); }
  const Control& at(PanelControl c) const { return controls_.at(static_cast<size_t>(c)); }

  std::array<Control, kPanelControls> controls_{};
  std::vector<std::string> items_;
  int listIndex_ = -1;
  int maxLength_ = 0;
};

// A test's own model, image and context; the context works on them and on
// the fake panel, as the converter "QX 741" version "3.05".
class EditorTest : public TeskaTest {
 protected:
  EditorTest() {
    identity.Model = "QX 741";
    identity.Version = "3.05";
    ctx.workMem = &image;
    ctx.model = model.get();
    ctx.identity = &identity;
    ctx.panel = &panel;
  }

  // The image as the tests set and read it (big-endian words and floats).
  void setByte(int address, int value) {
    image[static_cast<size_t>(address)] = static_cast<char>(value);
  }
  void setWord(int address, int value) {
    image.replace(static_cast<size_t>(address), 2,
                  f_Str_ShortToStrBigEndian(static_cast<int16_t>(value)));
  }
  void setFloat(int address, float value) {
    image.replace(static_cast<size_t>(address), 4, f_Str_FloatToStrBigEndian(value));
  }
  int byteAt(int address) const {
    return static_cast<uint8_t>(image[static_cast<size_t>(address)]);
  }
  int wordAt(int address) const { return (byteAt(address) << 8) | byteAt(address + 1); }
  float floatAt(int address) const {
    return f_Sng_StrToFloatBigEndian(image.substr(static_cast<size_t>(address), 4));
  }

  // Text typed into the edit box: the editor sees the typed flag.
  void type(const std::string& text) {
    panel.setText(PanelControl::Text, text);
    ctx.v_Bol_TextTyped = true;
  }
  std::string text(PanelControl c) const { return panel.text(c); }

  // Calls the editor in the given mode.
  std::string call(EditorFn editor, std::string_view mode, int16_t par1, uint16_t par2,
                   uint16_t par3) {
    ctx.v_Str_EditMode = mode;
    return editor(ctx, "Form1", par1, par2, par3);
  }

  std::unique_ptr<MddModel> model = std::make_unique<MddModel>();
  rt::Bytes image = rt::Bytes(64, '\0');
  ConvIdentity identity;
  FakeEditPanel panel;
  EditorContext ctx;
};

}  // namespace teska::testing
