// The two generic editors: the numeric value editor ("input"), also the key
// code entry and the number entry of several typed editors, and the option
// editor ("setflag") of a bit field inside one image byte.
#pragma once

#include <cstdint>
#include <string>

#include "teska/editors/editor_context.h"

namespace teska {

// The numeric editor's format word (Par2).
struct NumberFormat {
  int decimals = 0;   // effective decimals: bits 0-2, or digits - bits 0-2 when those exceed digits
  int digits = 1;     // bits 3-5 plus one
  bool sign = false;  // bit 7: "+" or "-" in front
  bool fixedRange = false;  // bit 6: confirm within [10^-decimals, 1000000]
  int storage = 0;          // bits 8-9: 0x000 float, 0x100 2 bytes, 0x200 1 byte, 0x300 4 bytes
  int limitPair = 0;        // bits 11-14: 0 none, k: MINMAX pair k - 1
  // Width of the value text: digits, the sign, the point when decimals > 0.
  int width() const { return digits + (sign ? 1 : 0) + (decimals > 0 ? 1 : 0); }
  // The largest magnitude the field shows: 999.9 for four digits with one
  // decimal; all digits whole when the decimals are negative.
  double largest() const;
};
inline constexpr int kStoreFloat = 0x000;
inline constexpr int kStore2 = 0x100;
inline constexpr int kStore1 = 0x200;
inline constexpr int kStore4 = 0x300;
NumberFormat f_NumberFormat(uint16_t par2);

// Blanks between the label and a value field of width w that ends at the
// end of the display line (or 4 columns before with endEarly), given the
// display column and the texts before it; 0 when they already reach the field.
int f_Int_LabelBlanks(const EditorContext& ctx, int w, bool endEarly, int labelLength);

// A message by number in the converter's layout: f_Str_GetMsg350 with flag
// -1 when msgFlagBit is set in v_Int_MsgFlags, else f_Str_GetMsg.
rt::Bytes f_Str_EditorMsg(const EditorContext& ctx, const std::string& caller, int16_t n,
                          int msgFlagBit);

// The numeric editor. On "CONFIRM" of an image item (Par1 0 or more) the
// text the item opened with writes nothing, and a value its field cannot
// show is refused ("Value out of range !").
std::string f_Str_InputVar(EditorContext& ctx, const std::string& caller, int16_t par1,
                           uint16_t par2, uint16_t par3);
// The same for a caller that shows the value in a field of its own, whose
// decimals follow the value (the coefficients), and checks that field itself:
// the format word's field does not refuse a confirmed value.
std::string f_Str_InputVarOwnField(EditorContext& ctx, const std::string& caller, int16_t par1,
                                   uint16_t par2, uint16_t par3);
// The option editor. A stored choice past its option list shows as
// asterisks, opens with nothing chosen, and Apply with nothing chosen leaves
// its bits as they are.
std::string f_Str_SetFlag(EditorContext& ctx, const std::string& caller, int16_t par1,
                          uint16_t par2, uint16_t par3);

}  // namespace teska
