// What both converter windows do the same way in their load and polling
// loop: the error steps of the load, reading the converter's identity, the
// pause until the window is restored, the reconnection on the saved port and
// the window size they keep in the settings.
//
// The load of a converter window traps every error of its start and loop. A
// communication failure ends only the action that met it (a query keeps the
// value it would have replaced) and the next action goes on; any other error
// shows the window's error box, unloads the window and ends the program.
#pragma once

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <string>

#include "ostrel/link/frame_exchange.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui.h"

namespace ostrel {

// Runs one action of a window's load or loop: a communication failure ends
// only that action; any other error goes on to the load's trap.
template <class F>
void step(F&& action) {
  try {
    action();
  } catch (const rt::Error& e) {
    if (!rt::isCommError(e)) throw;
  }
}

// Shows the window's error box for a procedure (the window's name, the place,
// the error's lines), unloads the window and ends the program.
[[noreturn]] void failWith(ui::Form& window, const std::string& place, const rt::Error& e);

// Runs a procedure under its own trap: any error but the ones that end the
// program or belong to an event handler shows the procedure's error box and
// ends the program.
template <class F>
void trapped(ui::Form& window, const std::string& place, F&& procedure) {
  try {
    procedure();
  } catch (const rt::Error& e) {
    failWith(window, place, e);
  } catch (const std::exception& e) {
    failWith(window, place, rt::Error(5, rt::programTitle(), e.what()));
  }
}

// True when the model is one of the texts (compared exactly).
inline bool isOneOf(const std::string& model, std::initializer_list<const char*> models) {
  return std::any_of(models.begin(), models.end(), [&](const char* m) { return model == m; });
}

// Reads who answers on the window's port: model, version text and number,
// hardware sets and batch flag, each by its own request. A request that
// fails keeps the value before it.
void s_ReadConverterIdentity(SerialControl& control);

// How long a reconnection rests after a try of the saved port that found no
// converter, so that a port that is gone (a pulled USB adapter fails at once)
// does not make the loop spin; short against the time a silent converter
// takes to fail a try.
constexpr double kReconnectRest = 0.2;

// The converter stopped answering: the link is set back to the converter's
// defaults for the saved port alone (no search over ports or speeds, one
// probe), then the saved port is tried at the saved speed, without limit,
// until a converter answers there; the window's events are served between
// the tries, so it stays live and its close box works. `connected` follows
// each try.
void s_ReconnectSavedPort(SerialControl& control, bool& connected);

// The pause's wait: serves events, asleep in the event queue, until the
// window is neither minimized nor maximized. A minimized window costs no
// processor time.
void s_WaitUntilNormalState(ui::Form& window);

// The window's outer size into its two settings keys, as the decimal text of
// a single float.
void s_SaveWindowSize(const ui::Form& window, const char* heightKey, const char* widthKey);

}  // namespace ostrel
