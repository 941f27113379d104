// What the typed editors of coefficients, units, price, KLM coefficients and
// input scales share: checked access to the working-memory image (an address
// outside it is run-time error 9, reported by the editor like any failure),
// the fill of a display line, their message and input boxes and the filter
// of a typed unit text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "teska/model/editor_context.h"

namespace teska {

// The image byte at address.
int f_Int_ImageByte(const EditorContext& ctx, int address);
void s_SetImageByte(EditorContext& ctx, int address, int value);
// count image bytes from address.
rt::Bytes f_Str_ImageBytes(const EditorContext& ctx, int address, int count);
void s_SetImageBytes(EditorContext& ctx, int address, const rt::Bytes& bytes);
// The big-endian single float at address.
float f_Sng_ImageFloat(const EditorContext& ctx, int address);
void s_SetImageFloat(EditorContext& ctx, int address, float value);

// The address of a configuration variable of the loaded model (-1: none).
int16_t f_Int_EditorVarAddr(const EditorContext& ctx, const std::string& caller,
                            const rt::Bytes& name);

// The arrows of a choice among seven fixed entries (0-6) and a custom one
// (kCustomChoice): Up1/Down1 step through the fixed ones without wrapping
// (nothing while the custom one is chosen), Up2 picks the custom one, Down2
// the first fixed one.
inline constexpr int16_t kCustomChoice = 7;
void s_StepFixedOrCustom(const std::string& key, int16_t& choice);

// n blanks, none when n is not above 0 (a prefix that already reaches the
// value field).
std::string blanks(int n);

// The first `count` characters of text (all of it when shorter).
std::string leftChars(const std::string& text, size_t count);

// A message box with the exclamation icon and the box title: the lines
// joined by CR LF.
void s_ShowExclamation(const EditorContext& ctx, const std::vector<std::string>& lines);

// The input box of a custom unit: prompt lines joined by CR LF, no default
// answer; "" when the user cancels.
std::string f_Str_AskUnit(const EditorContext& ctx, const std::vector<std::string>& lines,
                          const std::string& title);

// A typed unit as the converter stores it: trimmed, cut to three characters
// ("" when nothing is left), filled with blanks to three, and every
// character but "A"-"Z", "0"-"9" (and "a"-"z" with lowerCase) made a blank.
std::string f_Str_FilterUnit(const std::string& answer, bool lowerCase);

}  // namespace teska
