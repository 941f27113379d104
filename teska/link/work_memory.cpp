/*
 * Wraps f_Str_ReadWorkMem so a failed read leaves workMem unchanged and goes, with a report naming
 * "Sub s_ReadWorkMem", to passOn.
 */
#include "teska/link/work_memory.h"

#include "teska/link/converter_queries.h"
#include "teska/state/error_report.h"

namespace teska {

void s_ReadWorkMem(const std::string& caller, SerialControl& control, rt::Bytes& workMem,
                   int16_t lenWorkMem, int16_t keyCodeLevel5) {
  try {
    workMem = f_Str_ReadWorkMem(caller, control, lenWorkMem, keyCodeLevel5);
  } catch (const rt::Error& e) {
    passOn(caller, e, f_Str_ErrorReport(Layout::Procedure, caller, "Sub s_ReadWorkMem", e));
  }
}

}  // namespace teska
