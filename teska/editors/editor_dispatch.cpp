#include "teska/editors/editor_dispatch.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/text.h"
#include "teska/editors/typed_editor_support.h"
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

// An item that cannot be edited: asterisks to the end of the display line in
// "DISPLAYONLY"; in any other mode a box says why (lines) and the mode
// becomes "DISPLAYONLY", so that nothing stays open.
std::string notEditable(EditorContext& ctx, const std::vector<std::string>& lines) {
  const std::string stars(static_cast<size_t>(std::max(18 - ctx.v_Int_DispColumn, 1)), '*');
  ctx.v_Str_MsgText.clear();
  ctx.v_Str_ValueText = stars;
  if (ctx.modeIs(kModeDisplayOnly)) return stars;
  s_ShowExclamation(ctx, lines);
  ctx.v_Str_EditMode = kModeDisplayOnly;
  return {};
}

std::vector<std::string> outsideImageLines(const ImageOutside& outside) {
  const int last = outside.address + std::max(outside.count, 1) - 1;
  return {"Item outside the working memory !", "",
          "Its bytes " + std::to_string(outside.address) + " to " + std::to_string(last) +
              " lie outside the " + std::to_string(outside.length) +
              " bytes of memory the MDD file gives the converter.",
          "", "The item cannot be edited."};
}

std::vector<std::string> outsideTablesLines(const UnitOutsideTables& outside) {
  return {"Unit outside the unit tables !", "",
          "The converter holds the unit number " + std::to_string(outside.index) +
              ", past the 10 units a table of the MDD file has room for.",
          "", "The item cannot be edited."};
}

// The editor on the record's parameters, when every byte it needs lies in
// the image and its unit in a table; a call that meets the image's end or a
// unit past the tables leaves the image as it was.
std::string runEditor(EditorContext& ctx, const MenuRecord& record, EditorFn editor) {
  const rt::Bytes before = ctx.image();
  try {
    if (const std::optional<ImageSpan> span = f_EditorImageSpan(record))
      s_RequireInImage(ctx, record.Par1 + span->from, span->count);
    return editor(ctx, kCaller, record.Par1, record.Par2, record.Par3);
  } catch (const ImageOutside& outside) {
    ctx.image() = before;
    return notEditable(ctx, outsideImageLines(outside));
  } catch (const UnitOutsideTables& outside) {
    ctx.image() = before;
    return notEditable(ctx, outsideTablesLines(outside));
  }
}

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
      return row.editor ? runEditor(ctx, record, row.editor) : std::string();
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
