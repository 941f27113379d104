/*
 * Sets up the process as Teska for its fuzz targets: the common program setup, Teska's title, and
 * an error log named ErrorLog.txt in the program folder.
 */
#include "fuzz/teska_support.h"

#include "fuzz/fuzz_support.h"
#include "platform/runtime/runtime.h"
#include "teska/state/error_report.h"

namespace fuzz {

void setUpTeska() {
  setUpProgram();
  rt::setProgramTitle(teska::kProgramTitle);
  teska::v_Str_PathFileErrorLog = programFolder() + "/";
  teska::v_Str_NameFileErrorLog = "ErrorLog.txt";
}

}  // namespace fuzz
