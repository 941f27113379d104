// The lookups the window and the editors make in the loaded model: a
// configuration variable's address by its name, and a message's text by its
// number. Message numbers span three tables with one numbering: below 200 the
// texts of the current language, 200 to 255 the common texts, from 256 the
// display modes (slots 3 to 11 filled, so messages 259 to 267). Converters in
// the firmware-3.50 layout number their common texts by their own index,
// chosen by a flag of the menu item (f_Str_GetMsg350); the callers pick the
// function by f_Bol_Layout350.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/runtime.h"
#include "teska/mdd/mdd_model.h"

namespace teska {

// The language column of the messages, 0 to 6: the menu build sets it from
// the converter's display mode.
inline int16_t v_Int_Language = 0;

// The address of the first variable called name (compared exactly: case and
// blanks count), or -1 when none is.
int16_t f_Int_GetVarAddr(const std::string& caller, const rt::Bytes& name,
                         const MddModel& model = v_Mdd);

// Message n in the current language. A number below 0 or above 271, or a
// language outside 0 to 6, is reported (procedure layout) and raises base + 513.
rt::Bytes f_Str_GetMsg(const std::string& caller, int16_t n, const MddModel& model = v_Mdd);

// The same in the firmware-3.50 layout: with flag -1 (exactly) numbers below
// 256 are common texts by their own index.
rt::Bytes f_Str_GetMsg350(const std::string& caller, int16_t n, int16_t flag,
                          const MddModel& model = v_Mdd);

}  // namespace teska
