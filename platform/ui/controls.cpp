/*
 * Builds the base Control and the basic controls (buttons, labels, frames, lines, images, picture
 * boxes, text and combo boxes, scroll bars, timers) on Qt widgets, plus cutCaptions, which lists
 * captions that do not fit. Each Control owns one widget, parented to its container's area. An
 * event filter on that widget turns Qt mouse and key events into the control's callbacks, only
 * while its form is loaded. Positions and sizes arrive in twips and are converted with
 * detail::checkedPixels before the widget moves, and texts cross as CP1252. Timers register in
 * their form's timers_ list and run only while the form is loaded, the timer is enabled and its
 * interval is positive.
 */
#include "platform/ui/controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTimer>
#include <optional>

#include "platform/ui/cp1252.h"
#include "platform/ui/detail.h"

namespace ui {

// ---- Control ------------------------------------------------------------------
// Mouse moves, clicks, double clicks and typed characters of a control.
class Control::Filter : public QObject {
 public:
  // Parented to the control's widget, so Qt deletes the filter along with that widget.
  Filter(Control& c, bool mouseClicks) : QObject(c.widget()), c_(c), mouseClicks_(mouseClicks) {}

  bool eventFilter(QObject* o, QEvent* e) override {
    // Events that arrive before the form is loaded are let through without raising anything;
    // returning false everywhere leaves Qt's own handling intact.
    if (o != c_.widget() || !c_.form().loaded()) return false;
    switch (e->type()) {
      case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        // The position is rounded to whole pixels, then converted to twips for the callback.
        detail::fire(c_.onMouseMove, detail::mouseButtons(me->buttons()),
                     detail::shiftState(me->modifiers()), twips(qRound(me->position().x())),
                     twips(qRound(me->position().y())));
        break;
      }
      case QEvent::MouseButtonPress:
        // Remembers whether the last press used the left button; a release only counts as a click
        // after such a press.
        pressed_ = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        break;
      case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        // A click needs clicks enabled for this control, a left press and release, and a release
        // inside the widget, so dragging off the control before letting go cancels it.
        const bool click = mouseClicks_ && pressed_ && me->button() == Qt::LeftButton &&
                           c_.widget()->rect().contains(me->position().toPoint());
        pressed_ = false;
        if (click) detail::fire(c_.onClick);
        break;
      }
      case QEvent::MouseButtonDblClick:
        // Controls built with mouseClicks false get their clicks from their own widget signals, so
        // the filter stays silent here to avoid raising them twice.
        if (mouseClicks_) detail::fire(c_.onDblClick);
        break;
      case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        // keyAscii gives a negative number for keys with no character, which are not passed on;
        // TextBox turns typed characters into onKeyPress.
        int ascii = detail::keyAscii(ke->key(), ke->text());
        if (ascii >= 0) c_.typed(ascii);
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  Control& c_;
  bool mouseClicks_;
  bool pressed_ = false;
};

Control::Control(Container& parent, std::string name, QWidget* widget, bool mouseClicks)
    : form_(parent.form()), name_(std::move(name)), widget_(widget) {
  // Controls are placed on the container's area; cutCaptions and the status bar's docking rely on
  // that parent.
  widget->setParent(parent.area());
  // The object name is the control's name, which cutCaptions uses to name a control in its report.
  widget->setObjectName(QString::fromStdString(name_));
  // Tracking makes MouseMove arrive with no button held, so onMouseMove fires on hover.
  widget->setMouseTracking(true);
  // Mouse events the control does not handle do not reach its container.
  widget->setAttribute(Qt::WA_NoMousePropagation);
  widget->installEventFilter(new Filter(*this, mouseClicks));
  widget->show();
}

Control::~Control() {
  // Deleting the widget also deletes the filter and any child widgets parented to it.
  delete widget_.data();
}
QWidget* Control::widget() const {
  return widget_;
}

double Control::left() const {
  return left_.get(widget_->x());
}
double Control::top() const {
  return top_.get(widget_->y());
}
double Control::width() const {
  return width_.get(widget_->width());
}
double Control::height() const {
  return height_.get(widget_->height());
}

void Control::setLeft(double t) {
  // The conversion runs before anything is stored or moved, so a value that makes it raise leaves
  // the control as it was.
  const int px = detail::checkedPixels(t, false);
  left_.set(t, px);
  widget_->move(px, widget_->y());
}
void Control::setTop(double t) {
  const int px = detail::checkedPixels(t, false);
  top_.set(t, px);
  widget_->move(widget_->x(), px);
}
void Control::setWidth(double t) {
  const int px = detail::checkedPixels(t, true);
  width_.set(t, px);
  widget_->resize(px, widget_->height());
}
void Control::setHeight(double t) {
  const int px = detail::checkedPixels(t, true);
  height_.set(t, px);
  widget_->resize(widget_->width(), px);
}
// All four values are converted before any is stored, so one that makes the conversion raise
// changes nothing.
void Control::move(double l, double t, double w, double h) {
  const int x = detail::checkedPixels(l, false), y = detail::checkedPixels(t, false);
  const int pw = detail::checkedPixels(w, true), ph = detail::checkedPixels(h, true);
  left_.set(l, x);
  top_.set(t, y);
  width_.set(w, pw);
  height_.set(h, ph);
  widget_->setGeometry(x, y, pw, ph);
}
// Resizes without updating the twips records behind width() and height(); Label::fit and Image use
// it to follow their content.
void Control::resizePixels(int w, int h) {
  widget_->resize(w, h);
}

bool Control::visible() const {
  // isHidden reflects only this control's own flag, so a control inside a hidden container still
  // reports visible.
  return !widget_->isHidden();
}
void Control::setVisible(bool visible) {
  widget_->setVisible(visible);
}
bool Control::enabled() const {
  // What the program set; a control in a disabled frame stays enabled.
  return !widget_->testAttribute(Qt::WA_ForceDisabled);
}
void Control::setEnabled(bool enabled) {
  widget_->setEnabled(enabled);
}
std::string Control::toolTip() const {
  return toCp1252(widget_->toolTip());
}
void Control::setToolTip(const std::string& tip) {
  widget_->setToolTip(fromCp1252(tip));
}

Colour Control::backColor() const {
  // Once a colour has been set it is returned as set; before that, the palette colour is read
  // back.
  return back_ ? *back_ : fromQColor(widget_->palette().color(widget_->backgroundRole()));
}
void Control::setBackColor(Colour colour) {
  back_ = colour;
  QPalette p = widget_->palette();
  p.setColor(widget_->backgroundRole(), toQColor(colour));
  widget_->setPalette(p);
  // Without auto-fill, a plain widget does not paint its palette background, and the new colour
  // would not show.
  widget_->setAutoFillBackground(true);
}
Colour Control::foreColor() const {
  return fore_ ? *fore_ : fromQColor(widget_->palette().color(widget_->foregroundRole()));
}
void Control::setForeColor(Colour colour) {
  fore_ = colour;
  QPalette p = widget_->palette();
  p.setColor(widget_->foregroundRole(), toQColor(colour));
  widget_->setPalette(p);
  widget_->update();
}

void Control::setFont(const std::string& family, double points, bool bold) {
  // Replaces the whole font; the size may be fractional, in points.
  QFont f(QString::fromStdString(family));
  f.setPointSizeF(points);
  f.setBold(bold);
  widget_->setFont(f);
}

void Control::setMousePointer(Pointer pointer) {
  pointer_ = pointer;
  // customCursor_ stays null until setMouseIcon supplies a picture.
  detail::applyPointer(widget_, pointer, customCursor_.get());
}
void Control::setMouseIcon(const Picture& picture, int hotX, int hotY) {
  customCursor_ = std::make_unique<QCursor>(QPixmap::fromImage(picture.image()), hotX, hotY);
  // A new icon takes effect at once only if the Custom pointer is in use; otherwise it waits for
  // setMousePointer(Custom).
  if (pointer_ == Pointer::Custom) setMousePointer(pointer_);
}

void Control::setFocus() {
  widget_->setFocus(Qt::OtherFocusReason);
}
bool Control::hasFocus() const {
  return widget_->hasFocus();
}
void Control::refresh() {
  // Paints at once, unlike update, which waits for the event loop.
  widget_->repaint();
}
void Control::zOrder(bool front) {
  front ? widget_->raise() : widget_->lower();
}

// ---- CommandButton ------------------------------------------------------------
namespace {
// The room a push button gives its caption: the style's contents rectangle
// less half the button margin on each side, as the style's size hint keeps
// beside a label.
QRect captionArea(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  // Describes a plain button with no default or menu indicator, so the area does not depend on
  // those features.
  option.features = QStyleOptionButton::None;
  const QRect contents =
      button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  const int margin = button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button) / 2;
  return contents.adjusted(margin, 0, -margin, 0);
}

class ButtonWidget : public QPushButton {
 public:
  ButtonWidget() {
    // Neither flag is set, so Enter in the window does not press this button.
    setAutoDefault(false);
    setDefault(false);
  }

 protected:
  // The keys that press a push button in Qt. They are ignored on both press and release, so a
  // button is never clicked from the keyboard, and the ignored events go on to the parent widget.
  static bool clickKey(const QKeyEvent* e) {
    switch (e->key()) {
      case Qt::Key_Space:
      case Qt::Key_Select:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        return true;
      default:
        return false;
    }
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (clickKey(e))
      e->ignore();
    else
      QPushButton::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (clickKey(e))
      e->ignore();
    else
      QPushButton::keyReleaseEvent(e);
  }
  // A caption wider than the button breaks between its words onto more
  // lines, centred, as the original push buttons showed long captions.
  void paintEvent(QPaintEvent* e) override {
    const QString label = text();
    const QRect area = captionArea(*this);
    // The default painting stays in use when there is no text, when an icon is shown, or when the
    // caption fits on one line.
    if (label.isEmpty() || !icon().isNull() ||
        fontMetrics().horizontalAdvance(label) <= area.width()) {
      QPushButton::paintEvent(e);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the bevel and focus without text, then the caption is drawn wrapped and
    // centred in the same area that captionBox measures.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, label);
  }
};
}  // namespace

CommandButton::CommandButton(Container& parent, std::string name, const std::string& caption)
    : Control(parent, std::move(name), new ButtonWidget, false) {
  auto* b = static_cast<QPushButton*>(widget());
  b->setText(fromCp1252(caption));
  // The clicked signal raises onClick; mouse clicks reach it this way, since the filter was built
  // with clicks off.
  QObject::connect(b, &QPushButton::clicked, b, [this] { detail::fire(onClick); });
}

std::string CommandButton::caption() const {
  return toCp1252(static_cast<QPushButton*>(widget())->text());
}
void CommandButton::setCaption(const std::string& caption) {
  static_cast<QPushButton*>(widget())->setText(fromCp1252(caption));
}
void CommandButton::setPicture(const Picture& picture) {
  picture_ = picture;
  auto* b = static_cast<QPushButton*>(widget());
  if (picture.empty()) {
    b->setIcon(QIcon());
    return;
  }
  b->setIcon(QIcon(QPixmap::fromImage(picture.image())));
  b->setIconSize(picture.image().size());
}
void CommandButton::setBackColor(Colour colour) {
  Control::setBackColor(colour);
  QPalette p = widget()->palette();
  // Buttons paint their face from the Button role, which the base class does not set.
  p.setColor(QPalette::Button, toQColor(colour));
  widget()->setPalette(p);
}
void CommandButton::click() {
  // Calls the handler directly rather than through detail::fire, and does nothing when no handler
  // is set.
  if (onClick) onClick();
}

// ---- Label --------------------------------------------------------------------
namespace {
// Captions always hang from the top; Left and any value not listed align left.
Qt::Alignment qtAlignment(Alignment a) {
  switch (a) {
    case Alignment::Right:
      return Qt::AlignRight | Qt::AlignTop;
    case Alignment::Center:
      return Qt::AlignHCenter | Qt::AlignTop;
    default:
      return Qt::AlignLeft | Qt::AlignTop;
  }
}
}  // namespace

Label::Label(Container& parent, std::string name, const std::string& caption)
    : Control(parent, std::move(name), new QLabel) {
  auto* l = static_cast<QLabel*>(widget());
  l->setTextFormat(Qt::PlainText);  // texts from files and devices are never markup
  l->setAlignment(qtAlignment(Alignment::Left));
  l->setText(fromCp1252(caption));
}

std::string Label::caption() const {
  return toCp1252(static_cast<QLabel*>(widget())->text());
}
void Label::setCaption(const std::string& caption) {
  static_cast<QLabel*>(widget())->setText(fromCp1252(caption));
  fit();
}
void Label::setPathCaption(const std::string& caption) {
  // The caption is decoded as a file-system name rather than CP1252, so path characters outside
  // CP1252 are kept.
  static_cast<QLabel*>(widget())->setText(rt::fromFileSystem(caption));
  fit();
}
void Label::setAutoSize(bool on) {
  autoSize_ = on;
  fit();
}
void Label::setWordWrap(bool on) {
  static_cast<QLabel*>(widget())->setWordWrap(on);
  fit();
}
void Label::setAlignment(Alignment alignment) {
  static_cast<QLabel*>(widget())->setAlignment(qtAlignment(alignment));
}
void Label::setTransparent(bool on) {
  // Without background fill the container shows through the label.
  widget()->setAutoFillBackground(!on);
}
void Label::fit() {
  // Only an auto-sized label follows its text. A wrapping label keeps its width and takes the
  // height its text needs at that width; otherwise the label takes its size hint in both
  // directions.
  if (!autoSize_) return;
  auto* l = static_cast<QLabel*>(widget());
  if (l->wordWrap())
    resizePixels(l->width(), l->heightForWidth(l->width()));
  else
    resizePixels(l->sizeHint().width(), l->sizeHint().height());
}

// ---- Frame --------------------------------------------------------------------
Frame::Frame(Container& parent, std::string name, const std::string& caption)
    : Control(parent, std::move(name), new QGroupBox) {
  static_cast<QGroupBox*>(widget())->setTitle(fromCp1252(caption));
}
std::string Frame::caption() const {
  return toCp1252(static_cast<QGroupBox*>(widget())->title());
}
void Frame::setCaption(const std::string& caption) {
  static_cast<QGroupBox*>(widget())->setTitle(fromCp1252(caption));
}

// ---- Line ---------------------------------------------------------------------
namespace {
class LineWidget : public QWidget {
 public:
  // The end points are in the widget's own coordinates, which place() sets relative to the
  // bounding box.
  QPoint from, to;
  QColor colour = Qt::black;
  int thickness = 1;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(colour, thickness));
    p.drawLine(from, to);
  }
};
}  // namespace

Line::Line(Container& parent, std::string name) : Control(parent, std::move(name), new LineWidget) {
  // The widget covers a whole rectangle around the line, so it lets clicks through to the controls
  // beneath it.
  widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
  place();
}
void Line::setX1(double t) {
  setPoints(t, y1_, x2_, y2_);
}
void Line::setY1(double t) {
  setPoints(x1_, t, x2_, y2_);
}
void Line::setX2(double t) {
  setPoints(x1_, y1_, t, y2_);
}
void Line::setY2(double t) {
  setPoints(x1_, y1_, x2_, t);
}
void Line::setPoints(double x1, double y1, double x2, double y2) {
  // All four values go through the conversion before any is stored; the pixels are recomputed in
  // place.
  for (double v : {x1, y1, x2, y2}) detail::checkedPixels(v, false);
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  place();
}
void Line::setBorderColor(Colour colour) {
  colour_ = colour;
  static_cast<LineWidget*>(widget())->colour = toQColor(colour);
  widget()->update();
}
void Line::setBorderWidth(int pixels) {
  // Widths below 1, zero included, become 1.
  thickness_ = std::max(1, pixels);
  place();
}
void Line::place() {
  // The widget spans the line's bounding box, widened by the pen.
  auto* w = static_cast<LineWidget*>(widget());
  const QPoint a(pixels(x1_), pixels(y1_)), b(pixels(x2_), pixels(y2_));
  const int pad = thickness_;
  // Normalising handles lines drawn right to left or upwards. From (0, 0) to (100, 0) pixels with
  // thickness 2, the box runs from (-2, -2) to (102, 2), so it is 105 x 5, and the widget draws
  // from (2, 2) to (102, 2).
  const QRect box = QRect(a, b).normalized().adjusted(-pad, -pad, pad, pad);
  w->from = a - box.topLeft();
  w->to = b - box.topLeft();
  w->colour = toQColor(colour_);
  w->thickness = thickness_;
  w->setGeometry(box);
  w->update();
}

// ---- Image --------------------------------------------------------------------
Image::Image(Container& parent, std::string name) : Control(parent, std::move(name), new QLabel) {
  static_cast<QLabel*>(widget())->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}
void Image::setPicture(const Picture& picture) {
  picture_ = picture;
  showPicture();
}
void Image::setStretch(bool on) {
  stretch_ = on;
  showPicture();
}
void Image::showPicture() {
  auto* l = static_cast<QLabel*>(widget());
  // Stretching scales the pixmap to the label. Without it, the control is resized to the picture's
  // pixel size, bypassing the twips records.
  l->setScaledContents(stretch_);
  if (picture_.empty()) {
    l->clear();
    return;
  }
  l->setPixmap(QPixmap::fromImage(picture_.image()));
  // Only the unstretched case resizes the control, to show the whole picture at its own size.
  if (!stretch_) resizePixels(picture_.widthPixels(), picture_.heightPixels());
}

// ---- PictureBox ---------------------------------------------------------------
namespace {
class PictureWidget : public QFrame {
 public:
  // The persistent drawing surface that paintEvent shows in the contents area: back colour, then
  // picture, then whatever stretchMonochrome drew.
  QImage canvas;
  QColor back = toQColor(kButtonFace);
  QImage picture;

  PictureWidget() {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
  }
  // What the last stretch drew, while the canvas still shows it: the bits,
  // the target size and the two colours.
  struct Drawn {
    QByteArray bits;
    int sourceWidth = 0, sourceHeight = 0, width = 0, height = 0;
    QRgb set = 0, clear = 0;
    // Equality covers every field, bits included, so any change to the display data, the size or a
    // colour draws again.
    bool operator==(const Drawn&) const = default;
  };
  std::optional<Drawn> drawn;

  void clear() {
    // Resetting drawn makes the next stretchMonochrome draw even if its data matches the last
    // call.
    drawn.reset();
    // The canvas is at least 1 x 1, so a box with no inner area still has a non-null image.
    canvas = QImage(contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    canvas.fill(back);
    if (!picture.isNull()) QPainter(&canvas).drawImage(0, 0, picture);
    update();
  }
  // The canvas follows the inner area; a larger one keeps what was drawn.
  QImage& fitted() {
    // Any change of size, growing or shrinking, rebuilds the canvas through clear and copies the
    // old one to the top-left; a shrink crops it. Because clear resets drawn, the next stretch
    // after a resize draws again.
    if (canvas.size() != contentsRect().size().expandedTo(QSize(1, 1))) {
      QImage old = canvas;
      clear();
      if (!old.isNull()) QPainter(&canvas).drawImage(0, 0, old);
    }
    return canvas;
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    // The frame is drawn first, then the canvas inside it, fitted to the present inner size.
    QPainter(this).drawImage(contentsRect().topLeft(), fitted());
  }
};
}  // namespace

PictureBox::PictureBox(Container& parent, std::string name)
    : Control(parent, std::move(name), new PictureWidget) {
  // Creates the first canvas at the widget's present size.
  static_cast<PictureWidget*>(widget())->clear();
}
void PictureBox::setPicture(const Picture& picture) {
  picture_ = picture;
  auto* w = static_cast<PictureWidget*>(widget());
  w->picture = picture.image();
  // A new picture starts a fresh canvas, dropping earlier drawing.
  w->clear();
}
void PictureBox::setBackColor(Colour colour) {
  Control::setBackColor(colour);
  auto* w = static_cast<PictureWidget*>(widget());
  w->back = toQColor(colour);
  // The canvas is refilled with the new colour, so anything drawn before is lost.
  w->clear();
}
void PictureBox::setBorder(bool on) {
  auto* w = static_cast<PictureWidget*>(widget());
  w->setFrameStyle(on ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
  // Turning the border on or off changes the contents rectangle, so the canvas is rebuilt.
  w->clear();
}
void PictureBox::cls() {
  static_cast<PictureWidget*>(widget())->clear();
}
void PictureBox::stretchMonochrome(const MonochromeBits& bits, int destWidth, int destHeight) {
  auto* w = static_cast<PictureWidget*>(widget());
  // The box may have grown since its last paint: draw on a canvas of its
  // present size, or the new area would stay back colour.
  QImage& canvas = w->fitted();
  // The picture the canvas shows already (a display that did not change) is
  // not drawn again.
  PictureWidget::Drawn request{QByteArray(reinterpret_cast<const char*>(bits.bytes.data()),
                                          static_cast<qsizetype>(bits.bytes.size())),
                               bits.width,
                               bits.height,
                               destWidth,
                               destHeight,
                               toQColor(backColor()).rgb(),
                               toQColor(foreColor()).rgb()};
  if (w->drawn == request) return;
  // The monochrome image takes the back colour and the fore colour, the same two values that were
  // recorded in the request.
  QImage image = ui::stretchMonochrome(bits, destWidth, destHeight, backColor(), foreColor());
  // The stretched image is painted at the canvas origin, over what was there; parts outside its
  // size keep their old pixels.
  QPainter(&canvas).drawImage(0, 0, image);
  w->drawn = std::move(request);
  w->update();
}
QImage PictureBox::snapshot() const {
  // The canvas may be rebuilt here to match the present size, so a snapshot taken after a resize
  // shows the back colour and picture, not earlier drawing.
  return static_cast<PictureWidget*>(widget())->fitted();
}

// ---- TextBox ------------------------------------------------------------------
namespace {
QLineEdit* edit(const Control* c) {
  return static_cast<QLineEdit*>(c->widget());
}
}  // namespace

TextBox::TextBox(Container& parent, std::string name)
    : Control(parent, std::move(name), new QLineEdit) {
  // textChanged fires for setText as well as for typing, so onChange follows changes made by the
  // program too.
  QObject::connect(edit(this), &QLineEdit::textChanged, widget(),
                   [this] { detail::fire(onChange); });
}
std::string TextBox::text() const {
  return toCp1252(edit(this)->text());
}
void TextBox::setText(const std::string& text) {
  edit(this)->setText(fromCp1252(text));
}
int TextBox::maxLength() const {
  const int n = edit(this)->maxLength();
  // 32767 is Qt's default limit and is reported as 0, meaning no limit. setMaxLength(0) stores
  // 32767, and setMaxLength(40000) stores 40000, which also reads back as 0.
  return n >= 32767 ? 0 : n;
}
void TextBox::setMaxLength(int length) {
  if (length < 0) detail::invalidValue();
  edit(this)->setMaxLength(length == 0 ? 32767 : length);
}
bool TextBox::locked() const {
  return edit(this)->isReadOnly();
}
void TextBox::setLocked(bool on) {
  edit(this)->setReadOnly(on);
}
bool TextBox::masked() const {
  return edit(this)->echoMode() != QLineEdit::Normal;
}
void TextBox::setMasked(bool on) {
  edit(this)->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}
void TextBox::setAlignment(Alignment alignment) {
  // Only the horizontal part of the alignment is kept; text always sits centred vertically.
  edit(this)->setAlignment((qtAlignment(alignment) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}
int TextBox::selStart() const {
  QLineEdit* e = edit(this);
  // With nothing selected, the cursor position is the selection start.
  return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}
int TextBox::selLength() const {
  // Counts QString units of the selected text, not CP1252 bytes.
  return static_cast<int>(edit(this)->selectedText().size());
}
void TextBox::typed(int ascii) {
  detail::fire(onKeyPress, ascii);
}
void TextBox::select(int start, int length) {
  if (start < 0 || length < 0) detail::invalidValue();
  edit(this)->setSelection(start, length);
}

// ---- ComboBox -----------------------------------------------------------------
namespace {
QComboBox* combo(const Control* c) {
  return static_cast<QComboBox*>(c->widget());
}
}  // namespace

ComboBox::ComboBox(Container& parent, std::string name, Style style)
    : Control(parent, std::move(name), new QComboBox, false), style_(style) {
  QComboBox* box = combo(this);
  // Only the DropDownCombo style has an editable text; the other styles can only choose from the
  // list.
  box->setEditable(style == Style::DropDownCombo);
  // Text typed in an editable box is never added to the list.
  box->setInsertPolicy(QComboBox::NoInsert);
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [this](int index) {
    // quiet_ silences the signals while the program changes the list; index -1, meaning no choice,
    // raises nothing either.
    if (!quiet_ && index >= 0) detail::fire(onClick);
  });
  QObject::connect(box, &QComboBox::editTextChanged, box, [this] {
    if (!quiet_) detail::fire(onChange);
  });
}
void ComboBox::clear() {
  quiet_ = true;
  combo(this)->clear();
  quiet_ = false;
}
void ComboBox::addItem(const std::string& text) {
  QComboBox* box = combo(this);
  // Qt makes the first item current when one is added to an empty box. The index and edit text
  // from before are restored, so an empty box stays at -1 after its first addItem.
  const int before = box->currentIndex();
  const QString edited = box->currentText();
  quiet_ = true;
  box->addItem(fromCp1252(text));
  box->setCurrentIndex(before);  // adding never chooses an item
  if (box->isEditable()) box->setEditText(edited);
  quiet_ = false;
}
int ComboBox::listCount() const {
  return combo(this)->count();
}
std::string ComboBox::list(int index) const {
  // The list is indexed from 0, unlike status bar panels and tree nodes; a bad index raises 381.
  if (index < 0 || index >= listCount())
    throw rt::Error(381, rt::programTitle(), "Invalid property array index");
  return toCp1252(combo(this)->itemText(index));
}
int ComboBox::listIndex() const {
  return combo(this)->currentIndex();
}
void ComboBox::setListIndex(int index) {
  // -1 is allowed and clears the choice; a valid new index raises onClick through the signal
  // above.
  if (index < -1 || index >= listCount()) detail::invalidValue();
  combo(this)->setCurrentIndex(index);
}
std::string ComboBox::text() const {
  return toCp1252(combo(this)->currentText());
}
void ComboBox::setText(const std::string& text) {
  QComboBox* box = combo(this);
  const QString t = fromCp1252(text);
  // An editable box accepts any text, and onChange fires. Otherwise the text must match an item
  // exactly, which becomes the choice, or 383 is raised.
  if (box->isEditable()) {
    box->setEditText(t);
    return;
  }
  const int index = box->findText(t, Qt::MatchExactly);
  if (index < 0) throw rt::Error(383, rt::programTitle(), "'Text' property is read-only");
  box->setCurrentIndex(index);
}

// ---- ScrollBar ----------------------------------------------------------------
namespace {
QScrollBar* bar(const Control* c) {
  return static_cast<QScrollBar*>(c->widget());
}
}  // namespace

ScrollBar::ScrollBar(Container& parent, std::string name, Orientation orientation)
    : Control(
          parent, std::move(name),
          new QScrollBar(orientation == Orientation::Horizontal ? Qt::Horizontal : Qt::Vertical),
          false) {
  QScrollBar* b = bar(this);
  // The bar starts at 0 to 32767 with steps of 1.
  b->setRange(0, 32767);
  b->setSingleStep(1);
  b->setPageStep(1);
  // Without tracking, valueChanged, and so onChange, fires only when a drag ends, not while the
  // thumb moves.
  b->setTracking(false);
  QObject::connect(b, &QScrollBar::valueChanged, b, [this] { detail::fire(onChange); });
}
int ScrollBar::min() const {
  return bar(this)->minimum();
}
int ScrollBar::max() const {
  return bar(this)->maximum();
}
int ScrollBar::value() const {
  return bar(this)->value();
}
int ScrollBar::smallChange() const {
  return bar(this)->singleStep();
}
int ScrollBar::largeChange() const {
  return bar(this)->pageStep();
}
void ScrollBar::setMin(int v) {
  // Qt moves the other bound and the value to keep the range consistent, which can itself raise
  // onChange.
  bar(this)->setMinimum(v);
}
void ScrollBar::setMax(int v) {
  bar(this)->setMaximum(v);
}
void ScrollBar::setValue(int v) {
  // Out-of-range values are refused here rather than clamped as Qt would.
  if (v < min() || v > max()) detail::invalidValue();
  bar(this)->setValue(v);
}
void ScrollBar::setSmallChange(int v) {
  if (v < 1) detail::invalidValue();
  bar(this)->setSingleStep(v);
}
void ScrollBar::setLargeChange(int v) {
  if (v < 1) detail::invalidValue();
  bar(this)->setPageStep(v);
}

// ---- Timer --------------------------------------------------------------------
Timer::Timer(Form& form, std::string name)
    : form_(&form), name_(std::move(name)), timer_(std::make_unique<QTimer>()) {
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
    // A tick that arrives after the form has unloaded does not raise onTimer.
    if (form_ && form_->loaded()) detail::fire(onTimer);
  });
  form.timers_.push_back(this);
}
Timer::~Timer() {
  // Leaves the form's list so the form no longer refers to a destroyed timer; a timer with no form
  // has nothing to leave.
  if (form_) std::erase(form_->timers_, this);
}
void Timer::setInterval(int milliseconds) {
  // Intervals run from 0 to 65535 ms; 0 keeps the timer stopped.
  if (milliseconds < 0 || milliseconds > 65535) detail::invalidValue();
  interval_ = milliseconds;
  update();
}
void Timer::setEnabled(bool on) {
  enabled_ = on;
  update();
}
void Timer::update() {
  const bool run = form_ && form_->loaded() && enabled_ && interval_ > 0;
  if (!run) {
    timer_->stop();
    return;
  }
  // A timer that is already running with the same interval is left alone, so calling
  // setEnabled(true) again does not restart its count.
  if (!timer_->isActive() || timer_->interval() != interval_) timer_->start(interval_);
}

// ---- Captions -----------------------------------------------------------------
namespace {
// Whether the rectangle (in the widget's coordinates) is drawn whole: inside
// every parent up to the window's area, and covered by no shown control
// stacked above the widget or above one of its parents.
bool drawnWhole(const QWidget* widget, QRect rect) {
  // Walks up from the widget, moving the rectangle into each parent's coordinates; it stops below
  // the window, so the window's own area is the last parent checked.
  for (const QWidget* w = widget; w->parentWidget() && !w->parentWidget()->isWindow();
       w = w->parentWidget()) {
    const QWidget* parent = w->parentWidget();
    rect.translate(w->pos());
    if (!parent->rect().contains(rect)) return false;
    const QObjectList& siblings = parent->children();
    // Children later in the list are stacked above the earlier ones, so only the siblings after w
    // can cover it.
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
      const auto* above = qobject_cast<const QWidget*>(siblings[i]);
      if (above && !above->isHidden() && !above->isWindow() && above->geometry().intersects(rect))
        return false;
    }
  }
  return true;
}

// Where the caption of a shown widget is drawn, and the room it has there;
// nothing for a widget without a caption.
struct CaptionBox {
  QString text;
  QRect drawn, room;
};
std::optional<CaptionBox> captionBox(const QWidget* w) {
  const QFontMetrics metrics = w->fontMetrics();
  // A button with an icon is painted by the style alone, so it is not measured; text buttons are
  // measured with the same area and wrapping flags as ButtonWidget paints.
  if (const auto* button = qobject_cast<const QPushButton*>(w)) {
    if (button->text().isEmpty() || !button->icon().isNull()) return std::nullopt;
    const QRect room = captionArea(*button);
    return CaptionBox{
        button->text(),
        metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, button->text()), room};
  }
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty()) return std::nullopt;
    const int margin = label->margin();
    // The room is the label's contents less its margin, and the text is measured with the label's
    // own alignment and wrapping.
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const int flags = static_cast<int>(label->alignment()) |
                      (label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
    return CaptionBox{label->text(), metrics.boundingRect(room, flags, label->text()), room};
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
    if (box->title().isEmpty()) return std::nullopt;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect title =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // A group box title is measured where the style puts it, and its room is the whole box.
    return CaptionBox{box->title(), title, box->rect()};
  }
  return std::nullopt;
}

// The name of the control a widget belongs to: its own, or that of the
// nearest parent that has one (a status bar's panels).
QString controlName(const QWidget* w) {
  for (; w; w = w->parentWidget())
    if (!w->objectName().isEmpty()) return w->objectName();
  // "?" names a widget when neither it nor any parent has a name.
  return QStringLiteral("?");
}
}  // namespace

std::vector<std::string> cutCaptions(const Form& form) {
  const QWidget* window = form.widget();
  const QList<QWidget*> widgets = window->findChildren<QWidget*>();
  // The layouts that would wait for the event loop are done now, the
  // innermost first: a text that changed the size a status bar panel needs
  // lays out the panel, then the bar.
  for (auto w = widgets.crbegin(); w != widgets.crend(); ++w)
    if (QLayout* layout = (*w)->layout()) layout->activate();
  std::vector<std::string> cut;
  for (const QWidget* w : widgets) {
    // Windows and widgets hidden within the form are skipped.
    if (w->isWindow() || !w->isVisibleTo(window)) continue;
    const std::optional<CaptionBox> caption = captionBox(w);
    // A caption is reported when its text needs more than its room, or when the place where it is
    // drawn is clipped by a parent or covered by a control above it.
    if (!caption || (caption->room.contains(caption->drawn) && drawnWhole(w, caption->drawn)))
      continue;
    // Each entry reads, for example, Label1: "Hello" needs 40 x 13 pixels at (0, 0), has 30 x 13.
    cut.push_back(QStringLiteral("%1: \"%2\" needs %3 x %4 pixels at (%5, %6), has %7 x %8")
                      .arg(controlName(w), caption->text)
                      .arg(caption->drawn.width())
                      .arg(caption->drawn.height())
                      .arg(caption->drawn.x())
                      .arg(caption->drawn.y())
                      .arg(caption->room.width())
                      .arg(caption->room.height())
                      .toStdString());
  }
  return cut;
}

}  // namespace ui
