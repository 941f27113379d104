// The typed editors: one per menu function keyword besides "input" and
// "setflag". Each follows the editor call of editor_context.h.
#pragma once

#include <cstdint>
#include <string>

#include "teska/editors/editor_context.h"

namespace teska {

#define TESKA_TYPED_EDITOR(name)                                                               \
  std::string name(EditorContext& ctx, const std::string& caller, int16_t par1, uint16_t par2, \
                   uint16_t par3)

TESKA_TYPED_EDITOR(f_Str_SetFlowRate);   // "set_flowrate"
TESKA_TYPED_EDITOR(f_Str_SetPulseUnit);  // "set_pulse_unit"
TESKA_TYPED_EDITOR(f_Str_SetTotUnits);   // "set_tot_unit"
TESKA_TYPED_EDITOR(f_Str_SetmAOut);      // "set_mAout"
TESKA_TYPED_EDITOR(f_Str_SetBatchVar);   // "set_batch_var"
TESKA_TYPED_EDITOR(f_Str_SetEnPwr);      // "set_en_pwr"
TESKA_TYPED_EDITOR(f_Str_SetTemp);       // "set_temp"
TESKA_TYPED_EDITOR(f_Str_SetMinMax);     // "set_minmax"
TESKA_TYPED_EDITOR(f_Str_SetCoefs);      // "set_coefs"
TESKA_TYPED_EDITOR(f_Str_SetValuta);     // "set_val_unit"
TESKA_TYPED_EDITOR(f_Str_SetNrgUnit);    // "set_nrg_unit"
TESKA_TYPED_EDITOR(f_Str_SetIScale);     // "set_iscale"
TESKA_TYPED_EDITOR(f_Str_SetAInScale);   // "set_ainscale"

#undef TESKA_TYPED_EDITOR

// "set_kls": fromMenu is true when the menu opens it (the dispatcher's call).
std::string f_Str_SetKls(EditorContext& ctx, const std::string& caller, int16_t par1, uint16_t par2,
                         uint16_t par3, bool fromMenu);

}  // namespace teska
