// Stand-ins of the typed editors not written yet: each answers "" and
// touches nothing. Delete a stand-in when its editor lands.
#include "teska/model/typed_editors.h"

namespace teska {

#define TESKA_STAND_IN(name)                                                          \
  std::string name(EditorContext&, const std::string&, int16_t, uint16_t, uint16_t) { \
    return {};                                                                        \
  }

TESKA_STAND_IN(f_Str_SetTotUnits)
TESKA_STAND_IN(f_Str_SetCoefs)
TESKA_STAND_IN(f_Str_SetValuta)
TESKA_STAND_IN(f_Str_SetNrgUnit)
TESKA_STAND_IN(f_Str_SetIScale)
TESKA_STAND_IN(f_Str_SetAInScale)

#undef TESKA_STAND_IN

std::string f_Str_SetKls(EditorContext&, const std::string&, int16_t, uint16_t, uint16_t, bool) {
  return {};
}

}  // namespace teska
