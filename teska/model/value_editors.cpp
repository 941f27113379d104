/*
 * Each of these value-editor helpers ignores its arguments and returns an empty or zero result: a
 * default number format, no label blanks, and empty message, input and flag texts.
 */
#include "teska/model/value_editors.h"

namespace teska {

NumberFormat f_NumberFormat(uint16_t) {
  return {};
}
int f_Int_LabelBlanks(const EditorContext&, int, bool, int) {
  return 0;
}
rt::Bytes f_Str_EditorMsg(const EditorContext&, const std::string&, int16_t, int) {
  return {};
}
std::string f_Str_InputVar(EditorContext&, const std::string&, int16_t, uint16_t, uint16_t) {
  return {};
}
std::string f_Str_SetFlag(EditorContext&, const std::string&, int16_t, uint16_t, uint16_t) {
  return {};
}

}  // namespace teska
