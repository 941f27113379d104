// What both converter windows do the same way: the error steps of the load,
// reading the converter's identity, the pause until the window is restored,
// the reconnection on the saved port, the unload with the window size they
// keep in the settings, and the handlers of the controls they share.
//
// The load of a converter window traps every error of its start and loop. A
// communication failure ends only the action that met it (a query keeps the
// value it would have replaced) and the next action goes on; any other error
// shows the window's error box, unloads the window and ends the program.
#pragma once

#include <algorithm>
#include <array>
#include <exception>
#include <initializer_list>
#include <string>

#include "ostrel/display/renderers.h"
#include "ostrel/link/frame_exchange.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/windows/window_layout.h"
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

// The converter windows' design: the grey of the window and its labels
// where no brand colours them, and the bold face of their text buttons,
// narrow enough for the longest captions.
constexpr ui::Colour kDesignGrey = 0xC0C0C0;
constexpr const char* kButtonFont = "DejaVu Sans Condensed";
// The show request of the pause that opens the help window.
constexpr const char* kShowHelp = "Show Help";

// True when the model is one of the texts (compared exactly).
inline bool isOneOf(const std::string& model, std::initializer_list<const char*> models) {
  return std::any_of(models.begin(), models.end(), [&](const char* m) { return model == m; });
}

// The controls both converter windows have, for what they do alike.
struct ConverterControls {
  ui::Form& window;
  ui::PictureBox& screen;  // the converter's display
  ui::Image& logo;
  std::array<ui::CommandButton*, 6> keypad;  // Up, Right, Enter, Down, Left, Esc
  ui::CommandButton& exit;
  ui::Animation& exitClip;  // over the exit button's right end
  ui::Label& path;          // the show-file buttons' hint
  ui::Menu& mnuExit;
  ui::Menu& mnuShowHelp;
  ui::Menu& mnuShowSizeNormal;
  ui::Menu& mnuShowOnlyScreen;
};

// Wires the shared controls' handlers: the display poll draws into the
// display picture (dark ink on green, no border), unloads the window before
// a fatal error of its own and sets back the pending keypad code, which the
// keypad buttons set; the exit button, the exit clip (click or double click) and
// the Exit item unload the window; Show Help calls `help`; the mode items
// switch the size modes. The pointer: the sizing arrow over the bare window
// (which also stops the exit clip, hides the path hint and gives the focus
// to the display picture) and over the display; the window's own pointer
// over the exit clip, which plays it, and over the `focusKeepers`. Those,
// the clip and a click on the logo give the focus back to the display
// picture, so that the keys work the converter.
void s_WireConverterControls(const ConverterControls& c, DisplayTarget& display,
                             std::function<void()> help, SizeModes& modes,
                             std::initializer_list<ui::Control*> focusKeepers);

// The pointer over a control that keeps the focus on the display picture.
void s_PointerOverControl(const ConverterControls& c);

// A show-file button under the pointer: as s_PointerOverControl, and the
// path hint, shown, names the button's file: the folder followed by the
// file's name, nothing while no folder was chosen ("Null Path").
void s_ShowPathHint(const ConverterControls& c, const std::string& folder, const std::string& file);

// The design's pictures, once: the status bar's two lights, and the window's
// pointer, which is also the exit button's own.
void s_LoadDesignPictures(const ConverterControls& c, ui::Image& green, ui::Image& red);

// Serves a pause of the polling loop: the port released; the help window
// shown, modal, when the show request asks for it (the request emptied), any
// other request handed to `showFile` (which empties the ones it serves);
// asleep until the window is in its normal state; the port reopened and the
// focus on the display picture.
void s_ServePause(const ConverterControls& c, SerialControl& port, bool& connected,
                  std::string& showRequest,
                  const std::function<void(std::string& request)>& showFile = {});

// A converter window's unload: the port closed, the size saved under the
// window's keys when it changed, and the program ended when the window is on
// screen (a hidden one has handed over, and the program goes on).
void s_UnloadConverterWindow(ui::Form& window, SerialControl& port, bool& connected,
                             bool& sizeChanged, const char* heightKey, const char* widthKey);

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

// A Boolean key of the settings file into its member and the check mark of
// the Settings item that carries it from then on.
void s_ReadCheckMark(const char* key, bool& member, ui::Menu& item);

// A logger that writes one file (the event and the min/max logger): the
// window's members that hold its settings and the Settings items that show them.
struct OneFileLoggerSettings {
  std::string& name;
  bool& askName;
  std::string& folder;
  bool& askFolder;
  ui::Menu& nameItem;
  ui::Menu& askNameItem;
  ui::Menu& folderItem;
  ui::Menu& askFolderItem;
};

// Reads the logger's four keys in their order; the NAME and PATH items are
// captioned "Change NAME file <logger> Logger:  " and "Change PATH file
// <logger> Logger:  " followed by the file name.
void s_ReadOneFileLoggerSettings(const LoggerKeys& keys, const std::string& logger,
                                 const OneFileLoggerSettings& settings);

}  // namespace ostrel
