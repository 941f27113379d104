// Forms (top-level windows), their menus, and the driver that runs the
// program's windows one after another.
//
// Events. A form and its controls report events through std::function
// members (onLoad, onClick, ...). Handlers that the toolkit calls - a click,
// a key, the close box, a timer tick, a resize made by the user - run inside
// Qt's event dispatch, which nothing may unwind through: what such a handler
// throws is parked (rt::parkHandlerException) and thrown again by the
// program's next rt::doEvents or rt::waitForEvents, so rt::endProgram from a
// close button unwinds the polling loop that yielded. Any other exception is
// parked as an rt::HandlerFailure, which no error trap of the yielding code
// takes for its own. Events that the program's own calls raise (load from
// show(), unload from unload(), resize from a size it sets) run directly
// inside that call.
//
// Driver and hand-over. A window's load procedure may never return: it shows
// the window and then runs a polling loop that yields with rt::doEvents. So
// that one window can hand over to another without nesting their loops (the
// stack would grow with every hand-over), ui::run() drives the program:
//
//   run(first): show `first` (its load runs inside the show). When the load
//   returns: if a window was requested with showNext(), show that one the
//   same way - a window still loaded is first hidden and unloaded, so that
//   its load runs again; else serve events until a handler requests one or
//   no form is loaded any more. rt::ProgramEnded, thrown from a load or
//   parked by a handler, ends the driver: every form is closed without
//   further events and run() returns the exit code. An rt::HandlerFailure
//   that reaches the driver closes the forms likewise, shows the standard
//   error box (exclamation style, place "Event procedure"), then ends the
//   program with rt::endProgram(1) and returns its code.
//
// A window hands over by hiding itself, calling showNext(other) and returning
// from its load (its polling loop returns). The next window's load then
// unloads the hidden one, whose unload event runs without ending the program.
// Without a running driver showNext() shows the window at once, nested.
// rt::ProgramEnded and rt::HandlerFailure are no std::exception: code that
// traps errors must let them pass (no catch (...) that swallows them). Any
// other exception that leaves a load ends run() too and goes on to its
// caller, after the forms are closed.
//
// Geometry is in twips (15 per pixel). A form's size is its outer size: the
// client area, the menu bar and a window frame modelled as 4-pixel borders and
// a 22-pixel caption (the window manager draws its own, which may differ, but
// the program's layouts stay independent of it).
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/picture.h"
#include "platform/ui/units.h"

class QAction;
class QCursor;
class QMenu;
class QWidget;

namespace ui::detail {
class FormWindow;
class LocalLoop;
}  // namespace ui::detail

namespace ui {

class Animation;
class Form;
class Timer;

// Something controls are placed in: a form's client area or a frame.
class Container {
 public:
  virtual ~Container() = default;
  virtual Form& form() = 0;
  virtual QWidget* area() const = 0;
};

// A menu of the menu bar, or an item of a menu. The check mark is the
// program's to set: clicking a ticked item does not untick it (the click
// handler toggles it if it wants to).
class Menu {
 public:
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  ~Menu();

  const std::string& name() const { return name_; }
  std::string caption() const;
  void setCaption(const std::string& caption);
  bool checked() const { return checked_; }
  void setChecked(bool checked);
  bool enabled() const;
  void setEnabled(bool enabled);
  bool visible() const;  // the stored visibility
  void setVisible(bool visible);

  Menu& addItem(std::string name, const std::string& caption);
  Menu& addSeparator(std::string name);

  std::function<void()> onClick;
  // Clicks the item as the user does (handler guarded), when it is enabled.
  void click();

  QAction* action() const;

 private:
  friend class Form;
  Menu(Form& form, std::string name, QAction* action, QMenu* submenu);
  void triggered();

  Form& form_;
  std::string name_;
  QPointer<QAction> action_;
  QPointer<QMenu> submenu_;
  bool checked_ = false;
  std::vector<std::unique_ptr<Menu>> items_;
};

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
// A fixed single border keeps the window at the size the program gives it:
// the user can neither drag its edges nor maximize it.
enum class BorderStyle { FixedSingle = 1, Sizable = 2 };
enum class ShowMode { Modeless, Modal };

class Form : public Container {
 public:
  explicit Form(std::string name);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  Form& form() override { return *this; }
  QWidget* area() const override;
  QWidget* widget() const;  // the top-level window

  // ---- events
  std::function<void()> onLoad;
  std::function<void()> onUnload;  // never refused
  std::function<void()> onResize;
  std::function<void()> onActivate;
  std::function<void(int keyCode, int shift)> onKeyDown;
  std::function<void(int keyAscii)> onKeyPress;
  std::function<void(int button, int shift, double x, double y)> onMouseMove;  // bare client area

  // ---- life
  // Loads the form without showing it: runs onLoad once per load.
  void load();
  // Loads the form when needed, then shows it - unless its load hid or
  // unloaded it. A modal show returns when the form is hidden or unloaded.
  // Raises 400 when a visible form is shown modal.
  void show(ShowMode mode = ShowMode::Modeless);
  void hide();
  // Runs onUnload, then hides the form and forgets the load. Nothing when the
  // form is not loaded. The controls keep their state.
  void unload();
  bool loaded() const { return loaded_; }
  // The stored visibility: true from show() until hide() or unload(), also
  // while minimized.
  bool visible() const { return visible_; }
  void setVisible(bool visible) { visible ? show() : hide(); }
  // Makes the form the active window.
  void activate();

  // ---- look
  std::string caption() const;
  void setCaption(const std::string& caption);
  bool keyPreview() const { return keyPreview_; }
  void setKeyPreview(bool on) { keyPreview_ = on; }
  Colour backColor() const { return backColor_; }
  void setBackColor(Colour colour);
  Pointer mousePointer() const { return pointer_; }
  void setMousePointer(Pointer pointer);
  void setMouseIcon(const Picture& picture, int hotX, int hotY);
  BorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(BorderStyle style);

  // ---- window state and geometry (twips, outer size)
  WindowState windowState() const;
  void setWindowState(WindowState state);
  double left() const;
  double top() const;
  double width() const;
  double height() const;
  // A size or position set while the form is minimized or maximized raises 384.
  void setLeft(double twips);
  void setTop(double twips);
  void setWidth(double twips);
  void setHeight(double twips);
  void move(double left, double top);
  // The client area below the menu bar.
  double scaleWidth() const;
  double scaleHeight() const;

  // ---- menus
  Menu& addMenu(std::string name, const std::string& caption);

 private:
  friend class detail::FormWindow;
  friend class Animation;
  friend class Menu;
  friend class Timer;
  friend int run(Form& first);
  friend void showNext(Form& next);

  void makeVisible(ShowMode mode);
  void applyState(WindowState state);
  void setOuterSize(int widthPx, int heightPx);
  void setPosition(int leftPx, int topPx);
  void checkNormalState() const;
  void toolkitClose();
  void toolkitResized();
  void toolkitStateChanged();
  void discard();
  void followLoad();  // timers and clips follow the form's load
  void updateMenuBar();
  int outerWidthPixels() const;
  int outerHeightPixels() const;

  std::string name_;
  std::unique_ptr<detail::FormWindow> window_;
  QWidget* client_ = nullptr;
  std::vector<std::unique_ptr<Menu>> menus_;
  std::vector<Timer*> timers_;
  std::vector<Animation*> animations_;
  bool loaded_ = false;
  bool loading_ = false;
  bool unloading_ = false;
  bool visible_ = false;
  bool shownThisLoad_ = false;
  bool keyPreview_ = false;
  bool inProgramChange_ = false;
  int hideCount_ = 0;
  WindowState pendingState_ = WindowState::Normal;
  Colour backColor_ = kButtonFace;
  Pointer pointer_ = Pointer::Default;
  BorderStyle borderStyle_ = BorderStyle::Sizable;
  std::unique_ptr<QCursor> customCursor_;
  detail::Twips left_, top_, width_, height_;
  int reportedWidth_ = -1, reportedHeight_ = -1;
  detail::LocalLoop* modalLoop_ = nullptr;
};

// ---- driver -------------------------------------------------------------------
// Runs the program's windows (see the top of this header); returns the exit
// code of rt::ProgramEnded, or 0 when the last form was unloaded.
int run(Form& first);
// Asks the driver to show `next` once the running load returns.
void showNext(Form& next);

// ---- the program's windows ----------------------------------------------------
// The form that is the active window, or nullptr (another program has the
// foreground, or one of the program's boxes or dialogs is active).
Form* activeForm();
// True while any window of this program is active: a form, a message box, a
// file dialog. False while another program has the foreground.
bool ownWindowIsActive();
// The desktop's foreground as far as the program can tell, for a watch that
// compares it from one tick to the next. `own` while a window of the program
// is active or one of its modal windows, boxes or dialogs is open (a native
// file dialog is no window of the program's, but its box is open); `token`
// then names that window. Otherwise another program has the foreground and
// `token` changes each time the program loses the foreground, as the
// foreground window's handle would: the other programs' windows are not the
// program's to see.
struct Foreground {
  bool own = false;
  std::uintptr_t token = 0;
  bool operator==(const Foreground&) const = default;
};
Foreground foreground();
// The screen's mouse pointer, over every window of the program: the busy
// arrow with the hourglass while one of these lives, then what it was.
class BusyPointer {
 public:
  BusyPointer();
  ~BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
};

// The screen's size in twips.
double screenWidth();
double screenHeight();
// Saves a picture of the form's window (menu bar and client area) as PNG.
bool saveFormPng(const Form& form, const std::string& path);

}  // namespace ui
