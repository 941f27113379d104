// The controls of the forms: buttons, labels, frames, lines, pictures, text
// and combo boxes, scroll bars and timers. Geometry is in twips relative to
// the container's inner area, colours are 0x00BBGGRR numbers, texts are
// Windows-1252 bytes. A control belongs to a form (or a frame of a form) for
// its whole life and must be destroyed before its form.
#pragma once

#include <QCursor>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/picture.h"
#include "platform/ui/units.h"

class QTimer;

namespace ui {

enum class Alignment { Left = 0, Right = 1, Center = 2 };

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& name() const { return name_; }
  Form& form() const { return form_; }
  QWidget* widget() const;

  double left() const;
  double top() const;
  double width() const;
  double height() const;
  // Sizes must not be negative; a value out of range raises 380.
  void setLeft(double twips);
  void setTop(double twips);
  void setWidth(double twips);
  void setHeight(double twips);
  void move(double left, double top, double width, double height);

  // The stored visibility: what the program set, also while the form is hidden.
  bool visible() const;
  void setVisible(bool visible);
  // The stored state, as for visible(): true inside a disabled frame.
  bool enabled() const;
  void setEnabled(bool enabled);
  std::string toolTip() const;
  void setToolTip(const std::string& tip);
  Colour backColor() const;
  virtual void setBackColor(Colour colour);
  Colour foreColor() const;
  virtual void setForeColor(Colour colour);
  void setFont(const std::string& family, double points, bool bold = false);
  Pointer mousePointer() const { return pointer_; }
  void setMousePointer(Pointer pointer);
  void setMouseIcon(const Picture& picture, int hotX, int hotY);
  void setFocus();
  bool hasFocus() const;
  void refresh();
  // Puts the control in front of its siblings (or behind them all).
  void zOrder(bool front = true);

  std::function<void()> onClick;
  std::function<void()> onDblClick;
  std::function<void(int button, int shift, double x, double y)> onMouseMove;

 protected:
  // `mouseClicks`: a left press and release over the control is its click
  // (controls whose widget reports clicks itself pass false).
  Control(Container& parent, std::string name, QWidget* widget, bool mouseClicks = true);
  // Sets the widget's pixel size behind the program's back (auto-sizing).
  void resizePixels(int width, int height);
  // A character typed while the control has the focus.
  virtual void typed(int /*keyAscii*/) {}

 private:
  class Filter;
  Form& form_;
  std::string name_;
  QPointer<QWidget> widget_;
  detail::Twips left_, top_, width_, height_;
  std::optional<Colour> back_, fore_;
  Pointer pointer_ = Pointer::Default;
  std::unique_ptr<QCursor> customCursor_;
};

// A push button. Enter and Space never click it: the forms' keys belong to
// the converter keypad, and there is no default button.
class CommandButton : public Control {
 public:
  CommandButton(Container& parent, std::string name, const std::string& caption = {});
  std::string caption() const;
  void setCaption(const std::string& caption);
  const Picture& picture() const { return picture_; }
  // Shows the picture at its own size in the middle of the button.
  void setPicture(const Picture& picture);
  void setBackColor(Colour colour) override;
  // Runs the click handler as the program's own call.
  void click();

 private:
  Picture picture_;
};

class Label : public Control {
 public:
  Label(Container& parent, std::string name, const std::string& caption = {});
  std::string caption() const;
  void setCaption(const std::string& caption);
  // A caption that shows a path: its bytes as the file system names files
  // (rt::fromFileSystem), not a Windows-1252 text.
  void setPathCaption(const std::string& caption);
  bool autoSize() const { return autoSize_; }
  // Sizes the label to its caption (with word wrap: its height only).
  void setAutoSize(bool on);
  void setWordWrap(bool on);
  void setAlignment(Alignment alignment);
  // A transparent label shows what lies behind it instead of its back colour.
  void setTransparent(bool on);

 private:
  void fit();
  bool autoSize_ = false;
};

// A frame: a captioned box that holds controls; their positions are relative
// to its top-left corner.
class Frame : public Control, public Container {
 public:
  Frame(Container& parent, std::string name, const std::string& caption = {});
  std::string caption() const;
  void setCaption(const std::string& caption);
  Form& form() override { return Control::form(); }
  QWidget* area() const override { return widget(); }
};

// A straight line from (x1, y1) to (x2, y2); it takes no mouse events.
class Line : public Control {
 public:
  Line(Container& parent, std::string name);
  double x1() const { return x1_; }
  double y1() const { return y1_; }
  double x2() const { return x2_; }
  double y2() const { return y2_; }
  void setX1(double t);
  void setY1(double t);
  void setX2(double t);
  void setY2(double t);
  void setPoints(double x1, double y1, double x2, double y2);
  Colour borderColor() const { return colour_; }
  void setBorderColor(Colour colour);
  void setBorderWidth(int pixels);

 private:
  void place();
  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  Colour colour_ = kBlack;
  int thickness_ = 1;
};

// A picture without a box. Without stretch it takes its picture's size;
// with stretch it fills its own box with the picture.
class Image : public Control {
 public:
  Image(Container& parent, std::string name);
  const Picture& picture() const { return picture_; }
  void setPicture(const Picture& picture);
  bool stretch() const { return stretch_; }
  void setStretch(bool on);

 private:
  void showPicture();
  Picture picture_;
  bool stretch_ = false;
};

// A picture box: a drawing surface that keeps what is drawn in it, with a
// picture on its background colour. Drawing starts at the top-left corner of
// its inner area and is clipped to it.
class PictureBox : public Control {
 public:
  PictureBox(Container& parent, std::string name);
  const Picture& picture() const { return picture_; }
  void setPicture(const Picture& picture);
  void setBackColor(Colour colour) override;
  void setBorder(bool on);
  // Clears the drawing: back colour, then the picture.
  void cls();
  // Stretches a one-bit picture to destWidth x destHeight pixels at the
  // top-left corner. Set bits take the box's back colour and clear bits its
  // fore colour, as a one-bit bitmap copied into a colour surface does. The
  // picture that the box shows already, drawn last at that size and in
  // those colours and not cleared since, is not drawn again.
  void stretchMonochrome(const MonochromeBits& bits, int destWidth, int destHeight);
  // What the box shows now (its inner area), for tests and screenshots.
  QImage snapshot() const;

 private:
  Picture picture_;
};

class TextBox : public Control {
 public:
  TextBox(Container& parent, std::string name);
  std::string text() const;
  void setText(const std::string& text);
  int maxLength() const;
  void setMaxLength(int length);  // 0: no limit
  bool locked() const;
  void setLocked(bool on);
  // A masked box shows a mark for each character typed, never the text.
  bool masked() const;
  void setMasked(bool on);
  void setAlignment(Alignment alignment);
  int selStart() const;
  int selLength() const;
  void select(int start, int length);

  std::function<void()> onChange;                // the text changed (also by the program)
  std::function<void(int keyAscii)> onKeyPress;  // a character typed, before the box takes it

 private:
  void typed(int keyAscii) override;
};

class ComboBox : public Control {
 public:
  enum class Style { DropDownCombo = 0, DropDownList = 2 };
  ComboBox(Container& parent, std::string name, Style style = Style::DropDownCombo);
  void clear();
  void addItem(const std::string& text);
  int listCount() const;
  std::string list(int index) const;  // 0-based; 381 outside
  int listIndex() const;              // -1: nothing chosen
  void setListIndex(int index);       // -1 to listCount() - 1, else 380
  std::string text() const;
  // A drop-down list takes only the text of one of its items (else 383).
  void setText(const std::string& text);

  // onClick: an item was chosen, by the user or by setListIndex.
  std::function<void()> onChange;  // the user edited the text (drop-down combo)

 private:
  Style style_;
  bool quiet_ = false;
};

class ScrollBar : public Control {
 public:
  enum class Orientation { Horizontal, Vertical };
  ScrollBar(Container& parent, std::string name, Orientation orientation);
  int min() const;
  int max() const;
  int value() const;
  int smallChange() const;
  int largeChange() const;
  void setMin(int v);
  void setMax(int v);
  void setValue(int v);  // outside min to max raises 380
  void setSmallChange(int v);
  void setLargeChange(int v);
  // The value changed: by the program, an arrow, the trough, or the released
  // thumb (not while the thumb is dragged).
  std::function<void()> onChange;
};

// Ticks every interval while enabled, its interval is above 0 and its form is
// loaded.
class Timer {
 public:
  Timer(Form& form, std::string name);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  const std::string& name() const { return name_; }
  int interval() const { return interval_; }
  void setInterval(int milliseconds);  // 0 to 65535, else 380
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  std::function<void()> onTimer;

 private:
  friend class Form;
  void update();
  Form* form_;
  std::string name_;
  std::unique_ptr<QTimer> timer_;
  int interval_ = 0;
  bool enabled_ = true;
};

// The captions that a form shows cut, one line each naming the control, the
// text and the room: every shown button, label, status bar panel and frame
// title is measured with the font it is drawn in (once the pending layouts
// are done) against the room the control gives its text, and must also lie
// inside the control's parents and under no shown control stacked above it.
// Menus size themselves and are not measured.
std::vector<std::string> cutCaptions(const Form& form);

}  // namespace ui
