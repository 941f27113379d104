/*
 * Gives the typed editors byte and big-endian float access to the context's image, variable lookup
 * in the context's model, a fixed-or-custom choice stepper, and text and dialog helpers. Every
 * image access goes through checkSpan, which raises error 9 before any access outside the image.
 */
#include "teska/model/typed_editor_support.h"

#include "platform/runtime/text.h"
#include "teska/link/big_endian.h"
#include "teska/link/error_report.h"
#include "teska/model/model_lookups.h"

namespace teska {

namespace {

// Raises error 9 unless count bytes from address lie inside the image.
void checkSpan(const EditorContext& ctx, int address, int count) {
  // Summing as size_t avoids int overflow; a zero count at an address equal to the size passes.
  if (address < 0 || count < 0 ||
      static_cast<size_t>(address) + static_cast<size_t>(count) > ctx.image().size())
    raiseRuntimeError(kErrSubscript);
}

}  // namespace

int f_Int_ImageByte(const EditorContext& ctx, int address) {
  checkSpan(ctx, address, 1);
  // The unsigned cast gives 0 to 255 instead of negative values for bytes above 0x7F.
  return static_cast<unsigned char>(ctx.image()[static_cast<size_t>(address)]);
}

void s_SetImageByte(EditorContext& ctx, int address, int value) {
  checkSpan(ctx, address, 1);
  // Only the low byte is stored: 0x1FF and -1 both write 0xFF.
  ctx.image()[static_cast<size_t>(address)] = static_cast<char>(value & 0xFF);
}

rt::Bytes f_Str_ImageBytes(const EditorContext& ctx, int address, int count) {
  checkSpan(ctx, address, count);
  return ctx.image().substr(static_cast<size_t>(address), static_cast<size_t>(count));
}

void s_SetImageBytes(EditorContext& ctx, int address, const rt::Bytes& bytes) {
  checkSpan(ctx, address, static_cast<int>(bytes.size()));
  // Replacing as many bytes as are inserted keeps the image length unchanged.
  ctx.image().replace(static_cast<size_t>(address), bytes.size(), bytes);
}

float f_Sng_ImageFloat(const EditorContext& ctx, int address) {
  return f_Sng_StrToFloatBigEndian(f_Str_ImageBytes(ctx, address, 4));
}

void s_SetImageFloat(EditorContext& ctx, int address, float value) {
  s_SetImageBytes(ctx, address, f_Str_FloatToStrBigEndian(value));
}

int16_t f_Int_EditorVarAddr(const EditorContext& ctx, const std::string& caller,
                            const rt::Bytes& name) {
  return f_Int_GetVarAddr(caller, name, ctx.mdd());
}

void s_StepFixedOrCustom(const std::string& key, int16_t& choice) {
  // Up1 and Down1 step within 0 to kCustomChoice - 1 and do nothing while custom is chosen; Up2
  // and Down2 jump to custom or to 0 from any choice.
  if (choice != kCustomChoice) {
    if (key == "Up1" && choice < kCustomChoice - 1) ++choice;
    if (key == "Down1" && choice > 0) --choice;
  }
  if (key == "Up2") choice = kCustomChoice;
  if (key == "Down2") choice = 0;
}

std::string blanks(int n) {
  return std::string(n > 0 ? static_cast<size_t>(n) : 0, ' ');
}

std::string leftChars(const std::string& text, size_t count) {
  return text.substr(0, std::min(count, text.size()));
}

void s_ShowExclamation(const EditorContext& ctx, const std::vector<std::string>& lines) {
  ctx.dialogs().message(dlg::MessageRequest{joinLines(lines), dlg::Buttons::OK,
                                            dlg::Icon::Exclamation, f_Str_BoxTitle()});
}

std::string f_Str_AskUnit(const EditorContext& ctx, const std::vector<std::string>& lines,
                          const std::string& title) {
  // A cancelled input gives an empty answer.
  return ctx.dialogs().input(dlg::InputRequest{joinLines(lines), title, {}}).value_or("");
}

std::string f_Str_FilterUnit(const std::string& answer, bool lowerCase) {
  // With lowerCase false, " kg/h" trims to "kg/h" and keeps "kg/", then every byte becomes a
  // blank; "m3" pads to "m3 " and stays as it is when lowerCase is true.
  std::string unit = leftChars(rt::trim(answer), 3);
  if (unit.empty()) return unit;
  unit.resize(3, ' ');
  for (char& c : unit) {
    const bool keep =
        (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (lowerCase && c >= 'a' && c <= 'z');
    if (!keep) c = ' ';
  }
  return unit;
}

}  // namespace teska
