/*
 * Connects the main window to a converter. It reads the last port and speed from the settings file
 * and tries them once without searching. If that fails, it searches pass after pass with a rest
 * between passes, then stores the port and speed that answered. Any run-time error is passed to
 * endInWindow, which ends the program.
 */
#include "teska/link/connection_setup.h"

#include <limits>

#include "platform/keyfile/key_file.h"
#include "platform/runtime/text.h"
#include "teska/state/error_report.h"
#include "teska/state/settings_store.h"

namespace teska {

namespace {

// The main window, on whose behalf the set-up runs.
constexpr const char* kCaller = "Form1";

// Shared link values that each attempt starts from. The PC address is set back to 0xAA because an
// earlier identification can leave another value in it.
void setLinkValues(bool search) {
  v_Bol_SearchPorts1 = search;
  v_Bol_SearchPorts2 = search;
  v_Int_AddrDevice = 0;
  v_Int_AddrPC = 0xAA;
  v_Int_ProbeAttempts = 1;
}

}  // namespace

void s_ConvConnection(SerialControl& MSComm1, const std::string& settingsPath,
                      const Caption& lblPort, const Caption& lblSpeed) {
  try {
    // A port that is no number ends the start; its box names key, value and file.
    v_Int_CommPort = static_cast<int16_t>(keyfile::convertValue(
        settingsPath, kKeyLastPort, f_Str_ReadDataFromFile(kCaller, settingsPath, kKeyLastPort),
        [](const std::string& text) {
          return rt::integerValue(text, std::numeric_limits<int16_t>::min(),
                                  std::numeric_limits<int16_t>::max());
        }));
    v_Str_CommSpeed = f_Str_ReadDataFromFile(kCaller, settingsPath, kKeyLastSpeed);

    setLinkValues(false);
    // The remembered port and speed answered, so the settings file is left untouched.
    if (f_Bol_SearchConnection(kCaller, MSComm1, lblPort, lblSpeed)) return;

    setLinkValues(true);
    for (;;) {
      rt::doEvents();
      if (f_Bol_SearchConnection(kCaller, MSComm1, lblPort, lblSpeed)) break;
      rt::waitForEvents(kSearchRest);
    }
    // Reached only after a search found a converter, so both keys are rewritten only when the
    // remembered pair failed.
    s_ModifyDataOnFile(kCaller, "Update", settingsPath, kKeyLastPort,
                       std::to_string(v_Int_CommPort));
    s_ModifyDataOnFile(kCaller, "Update", settingsPath, kKeyLastSpeed, v_Str_CommSpeed);
  } catch (const rt::Error& e) {
    endInWindow(kCaller, "Sub s_ConvConnection", e);
  }
}

}  // namespace teska
