#include "teska/editors/editor_dispatch.h"

#include "platform/runtime/text.h"
#include "teska/editors/typed_editors.h"
#include "teska/editors/value_editors.h"
#include "teska/state/error_report.h"

namespace teska {

std::string f_Str_SetKlsFromMenu(EditorContext& ctx, const std::string& caller, int16_t par1,
                                 uint16_t par2, uint16_t par3) {
  return f_Str_SetKls(ctx, caller, par1, par2, par3, true);
}

const EditorTable& f_EditorTable() {
  static const EditorTable table = {{
      {"input", &f_Str_InputVar},
      {"setflag", &f_Str_SetFlag},
      {"set_zero", nullptr},
      {"wait_confirm", nullptr},
      {"set_flowrate", &f_Str_SetFlowRate},
      {"set_pulse_unit", &f_Str_SetPulseUnit},
      {"set_tot_unit", &f_Str_SetTotUnits},
      {"set_mAout", &f_Str_SetmAOut},
      {"set_batch_var", &f_Str_SetBatchVar},
      {"set_time", nullptr},
      {"disp_logs", nullptr},
      {"set_en_pwr", &f_Str_SetEnPwr},
      {"set_temp", &f_Str_SetTemp},
      {"set_minmax", &f_Str_SetMinMax},
      {"set_coefs", &f_Str_SetCoefs},
      {"set_val_unit", &f_Str_SetValuta},
      {"set_nrg_unit", &f_Str_SetNrgUnit},
      {"set_kls", &f_Str_SetKlsFromMenu},
      {"set_iscale", &f_Str_SetIScale},
      {"set_ainscale", &f_Str_SetAInScale},
      {"NULL", nullptr},
  }};
  return table;
}

namespace {

const std::string kCaller = "Form1";
const std::string kProcedure = "Function f_Str_ListFunctions";

}  // namespace

std::string f_Str_ListFunctions(EditorContext& ctx, const MenuRecord& record,
                                const EditorTable& table) {
  try {
    ctx.v_Int_FlagValue = 0;
    ctx.v_Dbl_Value = 0;
    // An item that opens starts without typed text, whatever the last one left.
    if (ctx.modeIs(kModeEdit)) ctx.v_Bol_TextTyped = false;
    const std::string keyword = record.keyword();
    for (const EditorRow& row : table) {
      if (row.keyword != keyword) continue;
      return row.editor ? row.editor(ctx, kCaller, record.Par1, record.Par2, record.Par3)
                        : std::string();
    }
    return {};
  } catch (const rt::Error& e) {
    endAtTopLevel(kCaller, kProcedure, e);
  }
}

std::string f_Str_ListFunctions(EditorContext& ctx, int16_t recordIndex) {
  try {
    if (recordIndex < 0 || recordIndex >= ctx.mdd().numMenuRec()) raiseRuntimeError(kErrSubscript);
  } catch (const rt::Error& e) {
    endAtTopLevel(kCaller, kProcedure, e);
  }
  return f_Str_ListFunctions(ctx, ctx.mdd().menu[static_cast<size_t>(recordIndex)]);
}

}  // namespace teska
