// Tests of the editors: a fixture with a model, an image and an editor
// context of the test's own, on a fake panel, reporting into the test's
// folder with scripted dialogs.
#pragma once

#include <memory>
#include <string>

#include "teska/editors/editor_context.h"
#include "teska/editors/fake_edit_panel.h"
#include "teska/link/big_endian.h"
#include "teska/state/test_support.h"

namespace teska::testing {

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
