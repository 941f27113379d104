// The MDD file's units and texts: the factor and symbol sections of the six
// unit families, the messages of up to seven languages, the common texts, the
// display modes and the currencies, with the character fix-ups that make the
// file's texts read as the converter's display shows them.
//
// The readers take the decoded text T, the section's first data byte d and,
// where they use it, the section's end e (the offset of the next tag).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/runtime/runtime.h"
#include "teska/mdd/mdd_model.h"

namespace teska {

// The version text's leading number ("3.50" gives 3.5): blanks, digits, one
// point and digits; 0 when it starts with none.
double f_Dbl_VersionNumber(const std::string& version);

// The firmware-3.50 layout: models "QX 741", "QX 742" and "QX 743" whose
// version reads as 3.5 or more number their common texts and look their
// messages up differently.
bool f_Bol_Layout350(const std::string& model, const std::string& version);

// The display-character fix-ups of symbol and message texts: the first byte
// 0xFC or 0xDC ("ü", "Ü") becomes "3", then the first 0xF1 or 0xD1 ("ñ",
// "Ñ") becomes "±" (0xB1). Later occurrences stay.
rt::Bytes f_Str_FixDisplayChars(rt::Bytes text);

// A common text as the reader keeps it: "kg/dm" and 0xFC reads "kg/dm3",
// and outside the firmware-3.50 layout the lone "ñ" (0xF1) reads "±".
rt::Bytes f_Str_FixCommonText(rt::Bytes text, bool layout350);

// Unit factors: 4-byte floats from d while their first byte lies before e,
// at most 10. Returns how many were read.
int16_t f_Int_GetUnitVals(const std::string& caller, std::array<float, kMaxUnits>& factors,
                          const rt::Bytes& T, int d, int e);

// Unit symbols: exactly count texts from d, fixed up; the section end is not
// consulted.
void s_GetUnitSymb(const std::string& caller, std::array<rt::Bytes, kMaxUnits>& symbols,
                   const rt::Bytes& T, int d, int16_t count);

// Messages of one language column (0 for MSG1 ... 6 for MSG7): texts from d
// while they start before e, at most 256, fixed up.
void s_GetTextMsg(const std::string& caller,
                  std::array<std::array<rt::Bytes, kMaxMessages>, kLanguages>& msg,
                  const rt::Bytes& T, int d, int e, int column);

// The sections the MDD reader reads itself (their failures are its own):
// the common texts and the mA-output message base, in the layout of the
// converter; up to 9 display modes into slots 3 to 11, right-aligned in 29
// characters; up to 7 currencies (an eighth raises error 9).
void readCommonTexts(const rt::Bytes& T, int d, int e, bool layout350, MddModel& model);
void readDisplayModes(const rt::Bytes& T, int d, int e, MddModel& model);
void readCurrencies(const rt::Bytes& T, int d, int e, MddModel& model);

}  // namespace teska
