/*
 * Implements the window layer's forms, menus and program driver on top of Qt. Each Form owns a
 * FormWindow, whose overrides feed closes, resizes and state changes back into the Form. The Form
 * tracks loaded and visible itself and runs the program's handlers around those flags. Geometry is
 * in twips, converted through a modelled frame of fixed pixel borders. run() shows one form per
 * turn and waits in a fresh local loop until showNext names another form, an exception is parked
 * or no form is loaded. hide() and unload() wake that wait and quit any modal loop.
 */
#include "platform/ui/form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "platform/dialog/dialog_service.h"
#include "platform/ui/common_controls.h"
#include "platform/ui/controls.h"
#include "platform/ui/cp1252.h"
#include "platform/ui/detail.h"

namespace ui {

// ---- internals ----------------------------------------------------------------
namespace detail {

// w->window() is the top-level widget. A top-level that is not a FormWindow, such as a dialog,
// gives nullptr, as does a null w.
Form* formOf(const QWidget* w) {
  auto* window = w ? dynamic_cast<const FormWindow*>(w->window()) : nullptr;
  return window ? &window->form() : nullptr;
}

int shiftState(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? kShiftMask : 0) | (m & Qt::ControlModifier ? kCtrlMask : 0) |
         (m & Qt::AltModifier ? kAltMask : 0);
}

int mouseButtons(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? kLeftButton : 0) | (b & Qt::RightButton ? kRightButton : 0) |
         (b & Qt::MiddleButton ? kMiddleButton : 0);
}

// Qt's letter and digit codes already equal 65 to 90 and 48 to 57. Keypad digits are offset from
// Numpad0, so keypad 3 gives key::Numpad0 + 3, and F5 gives key::F1 + 4. Plus off the keypad
// shares 187 with Equal. Any unlisted key gives 0, and KeyRouter then fires no key down.
int keyCode(int k, Qt::KeyboardModifiers m) {
  const bool keypad = m & Qt::KeypadModifier;
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // 65 to 90, as the original
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? key::Numpad0 + (k - Qt::Key_0) : k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return key::F1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return key::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return key::Return;
    case Qt::Key_Shift:
      return key::Shift;
    case Qt::Key_Control:
      return key::Control;
    case Qt::Key_Alt:
      return key::Menu;
    case Qt::Key_Pause:
      return key::Pause;
    case Qt::Key_CapsLock:
      return key::Capital;
    case Qt::Key_Escape:
      return key::Escape;
    case Qt::Key_Space:
      return key::Space;
    case Qt::Key_PageUp:
      return key::PageUp;
    case Qt::Key_PageDown:
      return key::PageDown;
    case Qt::Key_End:
      return key::End;
    case Qt::Key_Home:
      return key::Home;
    case Qt::Key_Left:
      return key::Left;
    case Qt::Key_Up:
      return key::Up;
    case Qt::Key_Right:
      return key::Right;
    case Qt::Key_Down:
      return key::Down;
    case Qt::Key_Insert:
      return key::Insert;
    case Qt::Key_Delete:
      return key::Delete;
    case Qt::Key_NumLock:
      return key::NumLock;
    case Qt::Key_ScrollLock:
      return key::Scroll;
    case Qt::Key_Asterisk:
      return key::Multiply;
    case Qt::Key_Plus:
      return keypad ? key::Add : 187;
    case Qt::Key_Minus:
      return keypad ? key::Subtract : 189;
    case Qt::Key_Period:
      return keypad ? key::Decimal : 190;
    case Qt::Key_Slash:
      return keypad ? key::Divide : 191;
    case Qt::Key_Comma:
      return 188;
    case Qt::Key_Semicolon:
      return 186;
    case Qt::Key_Equal:
      return 187;
    case Qt::Key_QuoteLeft:
      return 192;
    case Qt::Key_BracketLeft:
      return 219;
    case Qt::Key_Backslash:
      return 220;
    case Qt::Key_BracketRight:
      return 221;
    case Qt::Key_Apostrophe:
      return 222;
    default:
      return 0;
  }
}

// Tab, Backtab and Delete give -1, so no key press follows them. Other keys use the first
// character of the event text encoded to Windows-1252: "é" gives 233 and a character outside the
// code page gives '?' (63). The unsigned char cast keeps bytes from 0x80 upward positive.
int keyAscii(int k, const QString& text) {
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return -1;
    default:
      break;
  }
  if (text.isEmpty() || text.at(0).unicode() == 0x7F) return -1;
  return static_cast<unsigned char>(toCp1252(text.left(1))[0]);
}

void invalidValue() {
  throw rt::Error(380, rt::programTitle(), "Invalid property value");
}

// Non-finite values and negative sizes are refused first. The rounded pixel count must then fit a
// signed 16-bit value: 32767 passes and 32768 raises error 380.
int checkedPixels(double t, bool isSize) {
  if (!std::isfinite(t) || (isSize && t < 0)) invalidValue();
  double px = std::round(t / kTwipsPerPixel);
  if (px > 32767 || px < -32768) invalidValue();
  return static_cast<int>(px);
}

QCursor cursorFor(Pointer p, const QCursor* custom) {
  switch (p) {
    case Pointer::Cross:
      return QCursor(Qt::CrossCursor);
    case Pointer::IBeam:
      return QCursor(Qt::IBeamCursor);
    case Pointer::SizeAll:
      return QCursor(Qt::SizeAllCursor);
    case Pointer::Hourglass:
      return QCursor(Qt::WaitCursor);
    case Pointer::Custom:
      if (custom) return *custom;
      return QCursor(Qt::ArrowCursor);
    default:
      return QCursor(Qt::ArrowCursor);
  }
}

// Default drops the widget's own cursor, so it shows its parent's again.
void applyPointer(QWidget* w, Pointer p, const QCursor* custom) {
  if (p == Pointer::Default)
    w->unsetCursor();
  else
    w->setCursor(cursorFor(p, custom));
}

bool FormWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && form_.loaded()) fire(form_.onActivate);
  return QMainWindow::event(e);
}

// Ignoring the close keeps Qt from hiding the window itself; the form hides it through its own
// unload or hide.
void FormWindow::closeEvent(QCloseEvent* e) {
  e->ignore();  // the form decides through its unload
  form_.toolkitClose();
}

// The base class runs first, so the size read by toolkitResized is already the new one.
void FormWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  form_.toolkitResized();
}

void FormWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) form_.toolkitStateChanged();
}

}  // namespace detail

namespace {

// The modelled window frame (pixels): borders and caption.
constexpr int kFrameSide = 4;
// The constructor and the outer size and position accessors add or subtract these constants, so
// Left, Top, Width and Height describe a frame of these sizes around the client window.
constexpr int kFrameCaption = 22;
constexpr int kFrameBottom = 4;

// Every constructed Form registers here and leaves in its destructor; the driver checks it for any
// loaded form and discards all of them at the end.
std::vector<Form*>& forms() {
  static std::vector<Form*> all;
  return all;
}

// driverRunning is true only inside run(), nextForm holds the latest showNext request, and
// driverWait is the loop the driver is waiting in, or null.
bool driverRunning = false;
Form* nextForm = nullptr;
detail::LocalLoop* driverWait = nullptr;

// Quitting the wait makes the driver recheck its loop condition; when the driver is not waiting
// this does nothing.
void wakeDriver() {
  if (driverWait) driverWait->quit();
}

// Hands key events to the forms: key down with the key code and shift state,
// then key press with the character, for keys typed in a form with key
// preview on, or in the form itself. Only the first receiver of an event is
// looked at (Qt offers the same event to each parent in turn).
class KeyRouter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    auto* window = dynamic_cast<detail::FormWindow*>(w->window());
    if (!window) return false;
    QWidget* focus = window->focusWidget();
    // Qt offers an unhandled key to each parent in turn, so only the focus widget's copy is used,
    // or the window's when nothing has focus. A key therefore fires the handlers once.
    if (focus ? w != focus : w != window) return false;
    Form& form = window->form();
    if (!form.loaded()) return false;
    // Without key preview, only keys typed into the window itself or its client area reach the
    // form.
    if (!form.keyPreview() && w != window && w != form.area()) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (int code = detail::keyCode(ke->key(), ke->modifiers()))
      detail::fire(form.onKeyDown, code, detail::shiftState(ke->modifiers()));
    int ascii = detail::keyAscii(ke->key(), ke->text());
    if (ascii >= 0) detail::fire(form.onKeyPress, ascii);
    // Returning true while an exception is parked swallows the key so no widget acts on it.
    return rt::hasParkedException();  // unwinding: the key goes nowhere else
  }
};

// Mouse moves over the bare client area.
class ClientFilter : public QObject {
 public:
  ClientFilter(Form& form, QWidget* client) : QObject(client), form_(form), client_(client) {}
  // The position is converted from client pixels to twips. Returning false lets the move still
  // reach the client widget.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == client_ && e->type() == QEvent::MouseMove && form_.loaded()) {
      auto* me = static_cast<QMouseEvent*>(e);
      detail::fire(form_.onMouseMove, detail::mouseButtons(me->buttons()),
                   detail::shiftState(me->modifiers()), twips(qRound(me->position().x())),
                   twips(qRound(me->position().y())));
    }
    return false;
  }

 private:
  Form& form_;
  QWidget* client_;
};

// This installs once per process. It needs an application object, so a Form built before one
// exists leaves the installation to a later Form.
void installKeyRouter() {
  static bool installed = false;
  if (installed || !QCoreApplication::instance()) return;
  QCoreApplication::instance()->installEventFilter(new KeyRouter(QCoreApplication::instance()));
  installed = true;
}

// How many times the program has lost the foreground: the focus went to no
// window, or to a window that holds none of the program's widgets.
std::uintptr_t foregroundLosses = 0;

// The counter serves foreground() as an identifier when no window of the program is active, so
// each loss yields a new value.
void trackForeground() {
  static bool installed = false;
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (installed || !app) return;
  QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow* w) {
    if (!w || !w->inherits("QWidgetWindow")) ++foregroundLosses;
  });
  installed = true;
}

}  // namespace

// ---- menus ----------------------------------------------------------------------
Menu::Menu(Form& form, std::string name, QAction* action, QMenu* submenu)
    : form_(form), name_(std::move(name)), action_(action), submenu_(submenu) {
  // The connection uses the action as its context, so it ends when the action is destroyed.
  if (!action->isSeparator())
    QObject::connect(action, &QAction::triggered, action, [this] { triggered(); });
}

Menu::~Menu() = default;
QAction* Menu::action() const {
  return action_;
}

std::string Menu::caption() const {
  return action_ ? toCp1252(action_->text()) : std::string();
}
void Menu::setCaption(const std::string& caption) {
  if (action_) action_->setText(fromCp1252(caption));
}

// The item is checkable only while ticked. checked_ is what triggered() restores after Qt flips
// the tick.
void Menu::setChecked(bool checked) {
  checked_ = checked;
  if (!action_) return;
  action_->setCheckable(checked);
  action_->setChecked(checked);
}

bool Menu::enabled() const {
  return action_ && action_->isEnabled();
}
void Menu::setEnabled(bool enabled) {
  if (action_) action_->setEnabled(enabled);
}
bool Menu::visible() const {
  return action_ && action_->isVisible();
}
void Menu::setVisible(bool visible) {
  // Top-level menus decide whether the menu bar shows, so the bar is recomputed after each change.
  if (action_) action_->setVisible(visible);
  form_.updateMenuBar();
}

// The submenu is made on the first item, parented to the form's window. Items are held by
// unique_ptr, so the returned reference stays valid as more items are added.
Menu& Menu::addItem(std::string name, const std::string& caption) {
  if (!submenu_) {
    submenu_ = new QMenu(form_.widget());
    action_->setMenu(submenu_);
  }
  QAction* action = submenu_->addAction(fromCp1252(caption));
  items_.push_back(std::unique_ptr<Menu>(new Menu(form_, std::move(name), action, nullptr)));
  return *items_.back();
}

// A separator is a line only: a text on it would be drawn beside the line by
// styles that label their separators.
Menu& Menu::addSeparator(std::string name) {
  Menu& item = addItem(std::move(name), "");
  item.action_->setSeparator(true);
  return item;
}

// A disabled or actionless item ignores the click, as Qt ignores its trigger.
void Menu::click() {
  if (action_ && action_->isEnabled()) action_->trigger();
}

void Menu::triggered() {
  // Qt has just flipped a ticked item; the tick stays the program's.
  if (action_ && action_->isChecked() != checked_) action_->setChecked(checked_);
  detail::fire(onClick);
}

// ---- forms ----------------------------------------------------------------------
Form::Form(std::string name)
    : name_(std::move(name)), window_(std::make_unique<detail::FormWindow>(*this)) {
  // The client widget takes no focus, so typed keys land on the window or a control. Mouse
  // tracking lets moves without a button pressed reach ClientFilter.
  installKeyRouter();
  trackForeground();
  client_ = new QWidget;
  window_->setCentralWidget(client_);
  client_->setAutoFillBackground(true);
  client_->setMouseTracking(true);
  client_->setFocusPolicy(Qt::NoFocus);
  client_->installEventFilter(new ClientFilter(*this, client_));
  window_->setWindowTitle(fromCp1252(name_));
  QFont font = QApplication::font();  // the layouts are made for an 8.25-point font
  font.setPointSizeF(8.25);
  window_->setFont(font);
  setBackColor(kButtonFace);
  // The window is sized so that its outer size with the modelled frame comes to 4800 by 3600
  // twips.
  window_->resize(4800 / kTwipsPerPixel - 2 * kFrameSide,
                  3600 / kTwipsPerPixel - kFrameCaption - kFrameBottom);
  forms().push_back(this);
}

// Clearing nextForm keeps the driver from showing a destroyed form, and the timers lose their link
// to this form.
Form::~Form() {
  std::erase(forms(), this);
  if (nextForm == this) nextForm = nullptr;
  for (Timer* t : timers_) t->form_ = nullptr;
}

QWidget* Form::area() const {
  return client_;
}
QWidget* Form::widget() const {
  return window_.get();
}

// loaded_ is set before onLoad, so the handler may show, hide or unload the form. The Done guard
// clears loading_ even when onLoad throws. followLoad lets the timers follow the new state.
void Form::load() {
  if (loaded_) return;
  loaded_ = true;
  loading_ = true;
  shownThisLoad_ = false;
  followLoad();
  struct Done {
    Form& f;
    ~Done() { f.loading_ = false; }
  } done{*this};
  if (onLoad) onLoad();
}

// hideCount_ counts every hide(), even of a hidden form. If the load hid or unloaded the form, the
// count or loaded_ differs and the show stops there.
void Form::show(ShowMode mode) {
  if (mode == ShowMode::Modal && visible_)
    throw rt::Error(400, rt::programTitle(), "Form already displayed; can't show modally");
  const int hides = hideCount_;
  if (!loaded_) load();
  if (!loaded_ || hideCount_ != hides) return;  // its load unloaded or hid it
  if (mode == ShowMode::Modeless) {
    makeVisible(mode);
    return;
  }
  window_->setWindowModality(Qt::ApplicationModal);
  makeVisible(mode);
  // The loop is re-entered until the form is hidden, unloaded or an exception is parked.
  // Afterwards rethrowParked hands a handler's exception to the caller of this show.
  detail::LocalLoop loop;
  modalLoop_ = &loop;
  while (visible_ && loaded_ && !rt::hasParkedException()) loop.exec();
  modalLoop_ = nullptr;
  window_->setWindowModality(Qt::NonModal);
  rt::rethrowParked();
}

// Only the first showing in a load fires onResize. applyState shows the window in the state saved
// by the last hide or setWindowState.
void Form::makeVisible(ShowMode) {
  if (visible_) {
    window_->raise();
    return;
  }
  visible_ = true;
  const bool first = !shownThisLoad_;
  shownThisLoad_ = true;
  applyState(pendingState_);
  if (first && onResize) onResize();  // a form's first showing counts as a resize
}

// The count rises even when the form is already hidden, which show() relies on. The state is saved
// so the next showing restores it. inProgramChange_ keeps the hide from being reported as a
// resize.
void Form::hide() {
  ++hideCount_;
  if (!visible_) return;
  pendingState_ = windowState();
  visible_ = false;
  inProgramChange_ = true;
  window_->hide();
  inProgramChange_ = false;
  if (modalLoop_) modalLoop_->quit();
  wakeDriver();
}

// A second unload from inside onUnload is ignored. The Done guard runs after onUnload even when it
// throws, and onUnload is called directly, so its exceptions reach the caller. The hide comes
// after the handler, so onUnload still sees visible() true; the tests end the program on that.
void Form::unload() {
  if (!loaded_ || unloading_) return;
  unloading_ = true;
  struct Done {
    Form& f;
    ~Done() {
      f.unloading_ = false;
      f.hide();
      f.loaded_ = false;
      f.shownThisLoad_ = false;
      f.followLoad();
      if (f.modalLoop_) f.modalLoop_->quit();
      wakeDriver();
    }
  } done{*this};
  if (onUnload) onUnload();
}

// Resets the form without running any handler; the driver uses this when the run is over or after
// an unhandled failure.
void Form::discard() {
  visible_ = false;
  loaded_ = false;
  shownThisLoad_ = false;
  inProgramChange_ = true;
  window_->hide();
  inProgramChange_ = false;
  followLoad();
}

void Form::activate() {
  if (!visible_) return;
  window_->raise();
  window_->activateWindow();
}

// fire parks what the unload throws. A form that is not loaded is only hidden.
void Form::toolkitClose() {
  detail::fire(std::function<void()>([this] {
    if (loaded_)
      unload();
    else
      hide();
  }));
}

// Changes made by the program, or made while hidden or unloaded, are not reported. A size equal to
// the last one reported fires nothing, so repeated resize events for one size give one onResize.
void Form::toolkitResized() {
  if (inProgramChange_ || !loaded_ || !visible_) return;
  const int w = outerWidthPixels(), h = outerHeightPixels();
  if (w == reportedWidth_ && h == reportedHeight_) return;
  reportedWidth_ = w;
  reportedHeight_ = h;
  detail::fire(onResize);
}

// A state change always fires onResize, even when the outer size is unchanged.
void Form::toolkitStateChanged() {
  if (inProgramChange_ || !loaded_ || !visible_) return;
  reportedWidth_ = outerWidthPixels();
  reportedHeight_ = outerHeightPixels();
  detail::fire(onResize);
}

// Timers follow both load and unload; animations are stopped only on unload.
void Form::followLoad() {
  for (Timer* t : timers_) t->update();
  if (!loaded_)
    for (Animation* a : animations_) a->stop();
}

// With no menus, or none visible, the menu bar is hidden.
void Form::updateMenuBar() {
  bool any = false;
  for (auto& m : menus_) any = any || m->visible();
  window_->menuBar()->setVisible(any);
}

std::string Form::caption() const {
  return toCp1252(window_->windowTitle());
}
void Form::setCaption(const std::string& caption) {
  window_->setWindowTitle(fromCp1252(caption));
}

// The colour goes on the client widget's palette, which paints because the constructor turned on
// its auto fill.
void Form::setBackColor(Colour colour) {
  backColor_ = colour;
  QPalette p = client_->palette();
  p.setColor(QPalette::Window, toQColor(colour));
  client_->setPalette(p);
}

void Form::setMousePointer(Pointer pointer) {
  pointer_ = pointer;
  detail::applyPointer(window_.get(), pointer, customCursor_.get());
}

// The new picture replaces any earlier one; it is applied at once only when Custom is the current
// pointer.
void Form::setMouseIcon(const Picture& picture, int hotX, int hotY) {
  customCursor_ = std::make_unique<QCursor>(QPixmap::fromImage(picture.image()), hotX, hotY);
  if (pointer_ == Pointer::Custom) setMousePointer(pointer_);
}

// FixedSingle gives a frame without a maximize button and fixes the current size; any other style
// lifts the limits again. inProgramChange_ keeps the events of the flag change from being reported
// as resizes.
void Form::setBorderStyle(BorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  const bool shown = window_->isVisible();
  inProgramChange_ = true;
  if (style == BorderStyle::FixedSingle) {
    window_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint);
    window_->setFixedSize(window_->size());
  } else {
    window_->setWindowFlags(Qt::Window);
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  if (shown) window_->show();  // new window flags hide the window
  inProgramChange_ = false;
}

// ---- window state and geometry
WindowState Form::windowState() const {
  if (!visible_) return pendingState_;
  Qt::WindowStates s = window_->windowState();
  if (s & Qt::WindowMinimized) return WindowState::Minimized;
  if (s & Qt::WindowMaximized) return WindowState::Maximized;
  return WindowState::Normal;
}

// The state is always saved. A hidden form or an unchanged state goes no further. The onResize
// call is direct, so its exceptions reach the caller.
void Form::setWindowState(WindowState state) {
  pendingState_ = state;
  if (!visible_ || windowState() == state) return;
  applyState(state);
  if (loaded_ && onResize) onResize();
}

// Shows the window in a state; the resize that follows is the caller's to report.
void Form::applyState(WindowState state) {
  inProgramChange_ = true;
  switch (state) {
    case WindowState::Minimized:
      window_->showMinimized();
      break;
    case WindowState::Maximized:
      window_->showMaximized();
      break;
    default:
      window_->showNormal();
      break;
  }
  inProgramChange_ = false;
  reportedWidth_ = outerWidthPixels();
  reportedHeight_ = outerHeightPixels();
}

// For example, a 312-pixel-wide window gives 320 with 4-pixel sides.
int Form::outerWidthPixels() const {
  return window_->width() + 2 * kFrameSide;
}
int Form::outerHeightPixels() const {
  return window_->height() + kFrameCaption + kFrameBottom;
}

// The window's geometry is the client window's, so the frame's side and caption are subtracted to
// give the modelled outer corner.
double Form::left() const {
  return left_.get(window_->geometry().x() - kFrameSide);
}
double Form::top() const {
  return top_.get(window_->geometry().y() - kFrameCaption);
}
double Form::width() const {
  return width_.get(outerWidthPixels());
}
double Form::height() const {
  return height_.get(outerHeightPixels());
}

double Form::scaleWidth() const {
  return twips(window_->width());
}
// menuWidget() is checked first because menuBar() would create an empty bar when none exists.
double Form::scaleHeight() const {
  // The central widget is laid out lazily while the window is hidden.
  const QMenuBar* bar = window_->menuWidget() ? window_->menuBar() : nullptr;
  const int barHeight = bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
  return twips(window_->height() - barHeight);
}

// A hidden form is checked against its saved state.
void Form::checkNormalState() const {
  if (windowState() != WindowState::Normal)
    throw rt::Error(384, rt::programTitle(),
                    "A form can't be moved or sized while minimized or maximized");
}

// The value is checked and stored before the window moves; the current top is kept by undoing the
// caption offset that setPosition adds back.
void Form::setLeft(double t) {
  checkNormalState();
  const int px = detail::checkedPixels(t, false);
  left_.set(t, px);
  setPosition(px, window_->geometry().y() - kFrameCaption);
}
void Form::setTop(double t) {
  checkNormalState();
  const int px = detail::checkedPixels(t, false);
  top_.set(t, px);
  setPosition(window_->geometry().x() - kFrameSide, px);
}
void Form::move(double l, double t) {
  checkNormalState();
  const int x = detail::checkedPixels(l, false), y = detail::checkedPixels(t, false);
  left_.set(l, x);
  top_.set(t, y);
  setPosition(x, y);
}
void Form::setWidth(double t) {
  checkNormalState();
  const int px = detail::checkedPixels(t, true);
  width_.set(t, px);
  setOuterSize(px, outerHeightPixels());
}
void Form::setHeight(double t) {
  checkNormalState();
  const int px = detail::checkedPixels(t, true);
  height_.set(t, px);
  setOuterSize(outerWidthPixels(), px);
}

void Form::setPosition(int leftPx, int topPx) {
  // The client area goes where the modelled frame puts it (move() would place
  // the window manager's frame instead).
  window_->setGeometry(QRect(QPoint(leftPx + kFrameSide, topPx + kFrameCaption), window_->size()));
}

// The frame is taken off and each side kept at least 1 pixel: an outer width of 5 gives max(1, 5 -
// 8) = 1. An unchanged size returns without onResize. A FixedSingle window must be given a new
// fixed size, since resize cannot exceed its limits.
void Form::setOuterSize(int widthPx, int heightPx) {
  const int w = std::max(1, widthPx - 2 * kFrameSide);
  const int h = std::max(1, heightPx - kFrameCaption - kFrameBottom);
  if (window_->width() == w && window_->height() == h) return;
  inProgramChange_ = true;
  if (borderStyle_ == BorderStyle::FixedSingle)
    window_->setFixedSize(w, h);
  else
    window_->resize(w, h);
  inProgramChange_ = false;
  reportedWidth_ = outerWidthPixels();
  reportedHeight_ = outerHeightPixels();
  if (loaded_ && onResize) onResize();
}

Menu& Form::addMenu(std::string name, const std::string& caption) {
  QMenu* menu = window_->menuBar()->addMenu(fromCp1252(caption));
  menus_.push_back(
      std::unique_ptr<Menu>(new Menu(*this, std::move(name), menu->menuAction(), menu)));
  updateMenuBar();
  return *menus_.back();
}

// ---- driver -------------------------------------------------------------------
namespace {
// An event handler failed and no code trapped its error: the standard error
// box says what failed, then the program ends as rt::endProgram ends it (ports
// closed, files flushed), with exit code 1. The forms are closed already, so
// that no handler runs while the box is up.
int endAfterFailure(const rt::HandlerFailure& failure) {
  // A runtime error gets the standard box text. Any other exception gives "Event procedure", a
  // blank line and its description, as in "Event procedure\r\n\r\nstoi". endProgram ends by
  // throwing ProgramEnded, whose code replaces 1; if it returns, 1 stays.
  const std::string place = "Event procedure";
  const std::string text = failure.error() ? rt::errorBoxText(place, *failure.error())
                                           : place + "\r\n\r\n" + failure.description();
  dlg::msgBox(text, dlg::Buttons::OK, dlg::Icon::Exclamation);
  int code = 1;
  try {
    rt::endProgram(code);
  } catch (const rt::ProgramEnded& e) {
    code = e.code;
  }
  return code;
}
}  // namespace

// The Running guard also covers exits by exception. At the end it discards every form and drops
// whatever was parked meanwhile. Each turn shows one form from here, not from inside the previous
// form's load, so windows that hand over never nest their loops. A null nextForm ends the run with
// code 0.
int run(Form& first) {
  struct Running {
    Running() {
      driverRunning = true;
      nextForm = nullptr;
    }
    ~Running() {
      driverRunning = false;
      nextForm = nullptr;
      for (Form* f : forms()) f->discard();
      // The run is over: what a handler parked on the way out (e.g. a receive
      // event while the error box was up) has no code left to go to.
      try {
        rt::rethrowParked();
      } catch (...) {
      }
    }
  } running;
  int code = 0;
  try {
    Form* form = &first;
    while (form) {
      nextForm = nullptr;
      if (form->loaded()) {
        // Still loaded from an earlier turn: unload it hidden (so that its
        // unload does not end the program), then show it, so that its load
        // runs as for any window that takes over.
        form->hide();
        // The form is hidden first, so its onUnload sees it hidden and does not end the program.
        form->unload();
      }
      form->show();
      // Each wait is a fresh loop that wakeDriver quits. The loop ends when showNext names a form,
      // an exception is parked or the last form unloads.
      while (!nextForm && !rt::hasParkedException() &&
             std::any_of(forms().begin(), forms().end(), [](Form* f) { return f->loaded(); })) {
        detail::LocalLoop wait;
        driverWait = &wait;
        wait.exec();
        driverWait = nullptr;
      }
      // A parked end or failure becomes the exception caught below.
      rt::rethrowParked();
      form = nextForm;
    }
  } catch (const rt::ProgramEnded& e) {
    code = e.code;
  } catch (const rt::HandlerFailure& failure) {
    for (Form* f : forms()) f->discard();
    code = endAfterFailure(failure);
  }
  driverWait = nullptr;
  return code;
}

// Outside run() the form is shown at once. Inside it, only the last request before the driver
// wakes takes effect.
void showNext(Form& next) {
  if (!driverRunning) {
    next.show();
    return;
  }
  nextForm = &next;
  wakeDriver();
}

// ---- the program's windows ------------------------------------------------------
Form* activeForm() {
  return detail::formOf(QApplication::activeWindow());
}
bool ownWindowIsActive() {
  return QApplication::activeWindow() != nullptr;
}
// The modal widget is preferred over the active window. Their addresses serve only as identifiers
// of which window is in front.
Foreground foreground() {
  if (QWidget* w = QApplication::activeModalWidget())
    return {true, reinterpret_cast<std::uintptr_t>(w)};
  if (QWidget* w = QApplication::activeWindow()) return {true, reinterpret_cast<std::uintptr_t>(w)};
  return {false, foregroundLosses};
}

// Qt stacks override cursors, so nested BusyPointers restore in order.
BusyPointer::BusyPointer() {
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}
BusyPointer::~BusyPointer() {
  QGuiApplication::restoreOverrideCursor();
}

// Without a primary screen the size is 0.
double screenWidth() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? twips(s->geometry().width()) : 0;
}
double screenHeight() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? twips(s->geometry().height()) : 0;
}

// The path is read as UTF-8, and the result is whether the PNG was written.
bool saveFormPng(const Form& form, const std::string& path) {
  return form.widget()->grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace ui
