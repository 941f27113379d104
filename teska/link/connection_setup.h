// The main window's connection set-up: puts Teska in contact with a
// converter. It tries the port and speed that worked last time, as the
// settings file stores them; when that fails it searches every candidate port
// at every speed, pass after pass, until a converter answers, and only then
// stores the port and speed it found. It returns with the port open.
//
// It needs nothing of the window but the port and speed labels, which the
// search writes what it tries into, and the settings file's path, so it lives
// beside the search; the start-up calls it, and the edit cycle again to
// reconnect after a communication failure.
#pragma once

#include <string>

#include "teska/link/port_search.h"

namespace teska {

// The settings keys of the last port and speed that answered (their
// spelling is the settings file's).
inline constexpr const char* kKeyLastPort = "[Key] LastComunicationPort";
inline constexpr const char* kKeyLastSpeed = "[Key] LastComunicationSpeed";

// The pause between two search passes, in which the window's events are
// served: with no port to try, a pass takes no time, and the loop must not
// keep a core busy.
inline constexpr double kSearchRest = 0.2;

// Reads the last port and speed from the settings file at settingsPath,
// tries them, then searches until a converter answers and stores both keys.
// Sets the link values: converter address 0, PC address 0xAA and one probe
// attempt before every attempt. Returns only with a converter answering.
// A failure the store or a probe has reported (base + 513) ends the program;
// any other (a stored port that is no number included) is reported in the
// window layout, "Sub s_ConvConnection", under the window title text, and
// ends it. Closing the window
// during the search ends the program from inside the wait.
void s_ConvConnection(SerialControl& MSComm1, const std::string& settingsPath,
                      const Caption& lblPort, const Caption& lblSpeed);

}  // namespace teska
