/*
 * Maps a message number onto the model's language, common-text or display-mode table, and finds a
 * variable's address by a linear scan of cfgVars. Lookup errors are reported under the public
 * function's name.
 */
#include "teska/mdd/model_lookups.h"

#include "teska/state/error_report.h"

namespace teska {

namespace {

constexpr int kFirstCommon = 200;
constexpr int kFirstDisplayMode = 256;
constexpr int kLastMessage = kFirstDisplayMode + kDModesSlots - 1;  // 271

// Message n: the display modes from 256, else the common text of `common`
// when that is 0 or more, else the language text.
const rt::Bytes& message(const MddModel& model, int n, int common) {
  // The language is checked even when the number selects a common text or a display mode.
  if (n < 0 || n > kLastMessage || v_Int_Language < 0 || v_Int_Language >= kLanguages)
    raiseRuntimeError(kErrSubscript);
  if (n >= kFirstDisplayMode) return model.dModes[static_cast<size_t>(n - kFirstDisplayMode)];
  if (common >= 0) return model.cMsg[static_cast<size_t>(common)];
  return model.msg[static_cast<size_t>(v_Int_Language)][static_cast<size_t>(n)];
}

}  // namespace

int16_t f_Int_GetVarAddr(const std::string&, const rt::Bytes& name, const MddModel& model) {
  for (const CfgVariable& v : model.cfgVars)
    if (v.name == name) return v.address;
  return -1;
}

rt::Bytes f_Str_GetMsg(const std::string& caller, int16_t n, const MddModel& model) {
  try {
    // Numbers 200 to 255 become common index n - 200, so 255 reads cMsg[55].
    return message(model, n, n >= kFirstCommon ? n - kFirstCommon : -1);
  } catch (const rt::Error& e) {
    passOn(caller, e, f_Str_ErrorReport(Layout::Procedure, caller, "Function f_Str_GetMsg", e));
  }
}

rt::Bytes f_Str_GetMsg350(const std::string& caller, int16_t n, int16_t flag,
                          const MddModel& model) {
  try {
    // Only flag -1 selects cMsg[n], so 200 reads cMsg[200]; numbers from 256 still read display
    // modes.
    return message(model, n, flag == -1 ? n : -1);
  } catch (const rt::Error& e) {
    passOn(caller, e, f_Str_ErrorReport(Layout::Procedure, caller, "Function f_Str_GetMsg350", e));
  }
}

}  // namespace teska
