// Number texts of the converter menu: numbers written as fixed-width texts,
// typed texts turned into validated, limited and padded texts, and the
// decimals that show a value in five digits. Texts use "." as the decimal
// separator whatever the locale; the value of a text is its leading decimal
// number ("" and non-numeric texts read as 0).
#pragma once

#include <cstdint>
#include <string>

namespace teska {

// The value v in a text of w characters with d decimals; s = 1 puts "+" or
// "-" in front (s = 0 writes the magnitude only); integer digits that do not
// fit drop off on the left; without decimals the integer part is that of
// f_Dbl_ShownWhole, with decimals the value is rounded to even at the last
// one, carrying into the integer part.
// pad: the fill character of the integer part ("0" everywhere). A value
// that is not a finite number (infinite, NaN) shows as w asterisks.
std::string f_Str_FormatString(const std::string& caller, double v, int16_t w, int16_t d, int16_t s,
                               const std::string& pad);

// The typed text t checked and padded to the field (s, w, d); with
// limitFlag -1 the value is limited to [lower, upper] in magnitude and
// written as plain text instead; with pointCheck -1 the point must stand
// where a full field has it. Refusals (missing sign, misplaced point, a
// second point) show their box where they have one and answer "".
std::string f_Str_CheckTxtValue(const std::string& caller, const std::string& t, int16_t s,
                                int16_t w, int16_t d, double upper, double lower,
                                int16_t pointCheck, int16_t limitFlag);

// Keeps the digits and one decimal point of t ("," reads as "."); "" when t
// holds a second point.
std::string f_Str_ClearChars(const std::string& caller, const std::string& t);

// Decimals (4 to 0) that show v in five digits: 4 below 9.9, 3 below 99.99,
// 2 below 999.999, 1 below 9999.9999, else 0.
int16_t f_Int_AutoDecimals(const std::string& caller, double v);

// The whole number a text without decimals shows of a magnitude: cut off
// after a nudge of one ten-millionth, so that a value a hair below a whole
// number (2.9999999) shows as that number; a whole number shows as itself
// (the nudge would add a unit from ten million on).
double f_Dbl_ShownWhole(double magnitude);

// v as plain decimal text: at most 15 significant digits, no fill, no zero
// before the point (0.5 gives ".5", -0.5 gives "-.5").
std::string f_Str_PlainNumber(double v);

// The leading decimal number of a text, "." as separator; 0 when none.
double f_Dbl_TextValue(const std::string& text);

// The refusal box of an entry that is not taken: the reason, an empty line
// and "Value not inserted.", exclamation icon, the box title.
void s_ShowRefusal(const std::string& reason);

// A typed text that starts with "-" for a field without a sign: the refusal
// box "Negative value not allowed !" and true (cleaning the text would drop
// the "-" and take the magnitude).
bool f_Bol_RefuseNegative(const std::string& typed);

}  // namespace teska
