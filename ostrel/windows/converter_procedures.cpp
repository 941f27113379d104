/*
 * Procedures that both converter windows share, working on the controls, members and flags the
 * window passes in by reference, besides the program-wide link and model globals. The load reads
 * the converter through s_ReadConverterIdentity, and failWith ends any error the load's trap
 * catches. During polling, s_ServePause releases the port, serves the help window or a show-file
 * request, waits in s_WaitUntilNormalState and reopens the port. s_ReconnectSavedPort keeps trying
 * the saved port when the converter stops answering. s_WireConverterControls fills the
 * DisplayTarget's name, unload and blit callbacks and routes the keypad buttons into its pending
 * key code.
 */
#include "ostrel/windows/converter_procedures.h"

#include <QEventLoop>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "ostrel/link/connection_search.h"
#include "ostrel/link/converter_queries.h"
#include "ostrel/link/link_settings.h"
#include "ostrel/state/program_state.h"
#include "ostrel/windows/brand_pictures.h"
#include "ostrel/windows/converter_keys.h"
#include "ostrel/windows/help_window.h"
#include "platform/dialog/dialog_service.h"
#include "platform/runtime/text.h"

namespace ostrel {

// The text joins the place, the error and the window's name; the box with OK alone comes before
// the window is unloaded and the program ended.
void failWith(ui::Form& window, const std::string& place, const rt::Error& e) {
  dlg::msgBox(rt::errorBoxText(place, e, window.name()), dlg::Buttons::OK, dlg::Icon::Exclamation);
  window.unload();
  rt::endProgram();
}

// Each value is read in its own step, so a communication failure on one request leaves that global
// at its earlier value and the following requests still run.
void s_ReadConverterIdentity(SerialControl& control) {
  step([&] { g_strModel = rt::trim(f_Str_Model(control).substr(0, 6)); });
  step([&] { g_strVersion = f_Str_Version(control).substr(6, 10); });
  step([&] { g_sngVersion = f_Sng_Version(control); });
  // One identify request more than model and version need: the hardware sets
  // and the batch flag are read again at every start and reconnection, since
  // a reconnection may reach another converter on the same port, and the
  // batch flag decides whether the logger reports carry their fourth value.
  step([&] { s_StoreHardwareSets(f_Int_HardwareSets(control)); });
}

void s_ReconnectSavedPort(SerialControl& control, bool& connected) {
  // Both port searches off and one probe attempt limit f_Bol_OpenConnection to the saved port; the
  // frame addresses are set to fixed values before the first try.
  g_bolSearchPorts1 = g_bolSearchPorts2 = false;
  g_intFrameAddr1 = 0;
  g_intFrameAddr2 = 0xAA;
  g_lngProbeAttempts = 1;
  // The only exit is a successful try: doEvents first lets the close box and other events run, and
  // the rest after each failure keeps a vanished port from spinning the processor.
  for (;;) {
    rt::doEvents();
    connected = f_Bol_OpenConnection(control);
    if (connected) return;
    rt::waitForEvents(kReconnectRest);
  }
}

// doEvents first lets a pending state change land before the first check.
void s_WaitUntilNormalState(ui::Form& window) {
  rt::doEvents();
  while (window.windowState() != ui::WindowState::Normal) {
    // Asleep in the event queue until the window's state changes (or a
    // second passes).
    rt::waitForEvents(1.0, [&window](QEventLoop& loop) {
      if (QWindow* w = window.widget()->windowHandle())
        QObject::connect(w, &QWindow::windowStateChanged, &loop, &QEventLoop::quit);
    });
  }
}

void s_ReadCheckMark(const char* key, bool& member, ui::Menu& item) {
  member = f_Bol_ReadSetting(f_Str_SettingsFilePath(), key);
  item.setChecked(member);
}

// The settings struct holds references, so although passed const it writes the window's members
// and menu items.
void s_ReadOneFileLoggerSettings(const LoggerKeys& keys, const std::string& logger,
                                 const OneFileLoggerSettings& s) {
  const std::string settings = f_Str_SettingsFilePath();
  s.name = f_Str_ReadDataFromFile(settings, keys.nameTxt);
  s.nameItem.setCaption("Change NAME file " + logger + " Logger:  " + s.name);
  s_ReadCheckMark(keys.askName, s.askName, s.askNameItem);
  s.folder = f_Str_ReadDataFromFile(settings, keys.folder);
  // Like the NAME caption, the PATH caption ends with s.name, the file name.
  s.folderItem.setCaption("Change PATH file " + logger + " Logger:  " + s.name);
  s_ReadCheckMark(keys.askFolder, s.askFolder, s.askFolderItem);
}

void s_UnloadConverterWindow(ui::Form& window, SerialControl& port, bool& connected,
                             bool& sizeChanged, const char* heightKey, const char* widthKey) {
  // The port is closed first, and connected takes what the close returns.
  connected = f_Bol_ClosePort(port);
  if (sizeChanged) {
    // The size as the decimal text of a single float.
    auto text = [](double twips) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<float>(twips));
      return std::string(buffer);
    };
    const std::string settings = f_Str_SettingsFilePath();
    s_ModifyDataOnFile("Update", settings, heightKey, text(window.height()));
    s_ModifyDataOnFile("Update", settings, widthKey, text(window.width()));
    // Cleared so that a later unload does not write the same size again.
    sizeChanged = false;
  }
  // A hidden window has handed over to another, so only a visible window's unload ends the
  // program.
  if (window.visible()) rt::endProgram();
}

void s_WireConverterControls(const ConverterControls& c, DisplayTarget& display,
                             std::function<void()> help, SizeModes& modes,
                             std::initializer_list<ui::Control*> focusKeepers) {
  ui::Form& window = c.window;
  ui::PictureBox& screen = c.screen;
  display.windowName = window.name();
  // window and screen are captured by reference, so both must outlive the display target's
  // callbacks.
  display.unload = [&window] { window.unload(); };
  display.blit = [&screen](const std::array<uint8_t, kDisplayBytes>& picture, int width,
                           int height) {
    // The display buffer is a 128 by 64 monochrome bitmap, stretched to the width and height the
    // caller passes.
    screen.stretchMonochrome({picture, 128, 64}, width, height);
  };
  screen.setBackColor(ui::kBlack);
  screen.setForeColor(0x00FF00);
  screen.setBorder(false);  // the display image starts at the box's corner

  // The codes follow the keypad array's order Up, Right, Enter, Down, Left, Esc, so keypad[i] sets
  // codes[i]; the six buttons and six codes must stay aligned.
  constexpr int16_t codes[] = {kKeyUp, kKeyRight, kKeyEnter, kKeyDown, kKeyLeft, kKeyEsc};
  int16_t& keyCode = display.v_Int_KeyCode;
  for (size_t i = 0; i < c.keypad.size(); ++i)
    c.keypad[i]->onClick = [&keyCode, code = codes[i]] { keyCode = code; };
  auto close = [&window] { window.unload(); };
  c.exit.onClick = close;
  c.exitClip.onClick = close;
  c.exitClip.onDblClick = close;
  c.mnuExit.onClick = close;
  // help is moved into the menu's handler, which from then on holds the caller's function.
  c.mnuShowHelp.onClick = std::move(help);
  c.mnuShowSizeNormal.onClick = [&modes] { modes.show(false); };
  c.mnuShowOnlyScreen.onClick = [&modes] { modes.show(true); };

  // c is captured by value, but its members are references, so these handlers act on the window's
  // own controls.
  c.window.onMouseMove = [c](int, int, double, double) {
    c.exitClip.setAutoPlay(false);
    c.window.setMousePointer(ui::Pointer::SizeAll);
    c.screen.setFocus();
    c.path.setVisible(false);
  };
  c.screen.onMouseMove = [c](int, int, double, double) {
    c.window.setMousePointer(ui::Pointer::SizeAll);
  };
  c.exitClip.onMouseMove = [c](int, int, double, double) {
    c.exitClip.setAutoPlay(true);
    s_PointerOverControl(c);
  };
  c.logo.onClick = [c] { c.screen.setFocus(); };
  // Each focus keeper gets the same handler, so the pointer over any of them shows the window's
  // pointer and sends the focus to the display picture.
  for (ui::Control* keeper : focusKeepers)
    keeper->onMouseMove = [c](int, int, double, double) { s_PointerOverControl(c); };
}

void s_PointerOverControl(const ConverterControls& c) {
  // The custom pointer is the picture s_LoadDesignPictures gives the window.
  c.window.setMousePointer(ui::Pointer::Custom);
  c.screen.setFocus();
}

void s_ShowPathHint(const ConverterControls& c, const std::string& folder,
                    const std::string& file) {
  s_PointerOverControl(c);
  // Folder and file are joined with no separator, so the folder text must end in one: "/data/" and
  // "Data.txt" give "/data/Data.txt"; "Null Path" leaves the caption empty.
  c.path.setCaption(folder == "Null Path" ? "" : folder + file);
  c.path.setVisible(true);
}

void s_LoadDesignPictures(const ConverterControls& c, ui::Image& green, ui::Image& red) {
  // A green-light picture already set means the pictures were loaded, so later calls return at
  // once.
  if (!green.picture().empty()) return;
  green.setPicture(f_Pic_ProgramPicture(kPictureGreenLight));
  red.setPicture(f_Pic_ProgramPicture(kPictureRedLight));
  const ui::Picture pointer = f_Pic_ProgramPicture(kPicturePointer);
  // The window and the exit button get the same pointer picture and hot spot, and the button is
  // switched to its custom pointer here.
  c.window.setMouseIcon(pointer, kPointerHotX, kPointerHotY);
  c.exit.setMouseIcon(pointer, kPointerHotX, kPointerHotY);
  c.exit.setMousePointer(ui::Pointer::Custom);
}

void s_ServePause(const ConverterControls& c, SerialControl& port, bool& connected,
                  std::string& showRequest,
                  const std::function<void(std::string& request)>& showFile) {
  // The port is released before anything the pause shows, so nothing polls the converter while the
  // help window or a file is open.
  connected = f_Bol_ClosePort(port);
  if (showRequest == kShowHelp) {
    // The request is cleared before the modal help window opens, so the next pause does not show
    // help again.
    showRequest.clear();
    Form4 help;
    help.show(ui::ShowMode::Modal);
    c.window.activate();  // the focus back to this window, not to another program
  } else if (showFile) {
    showFile(showRequest);
  }
  // Only once the window is neither minimized nor maximized is the port reopened and the focus
  // given to the display picture.
  s_WaitUntilNormalState(c.window);
  connected = f_Bol_ReopenPort(port);
  c.screen.setFocus();
}

}  // namespace ostrel
