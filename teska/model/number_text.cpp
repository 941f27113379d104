/*
 * The number-text helpers ignore their arguments: the text functions return an empty string,
 * f_Int_AutoDecimals and f_Dbl_TextValue return 0, and s_ShowRefusal does nothing.
 */
#include "teska/model/number_text.h"

namespace teska {

std::string f_Str_FormatString(const std::string&, double, int16_t, int16_t, int16_t,
                               const std::string&) {
  return {};
}
std::string f_Str_CheckTxtValue(const std::string&, const std::string&, int16_t, int16_t, int16_t,
                                double, double, int16_t, int16_t) {
  return {};
}
std::string f_Str_ClearChars(const std::string&, const std::string&) {
  return {};
}
int16_t f_Int_AutoDecimals(const std::string&, double) {
  return 0;
}
std::string f_Str_PlainNumber(double) {
  return {};
}
double f_Dbl_TextValue(const std::string&) {
  return 0;
}
void s_ShowRefusal(const std::string&) {}

}  // namespace teska
