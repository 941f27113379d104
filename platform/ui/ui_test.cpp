/*
 * Tests for the window layer, run against a live Qt application: form geometry in twips, events
 * and the order they arrive in, keyboard mapping, menus, controls, the monochrome stretch,
 * foreground tracking and the cut-caption report. Most tests build a Form and its controls on the
 * stack, set properties, show the form, and then read both the stored properties and the
 * underlying Qt widgets. Input is injected with synthetic Qt events sent straight to widgets, so
 * no real keyboard or mouse is needed. Errors are checked through errorNumber, which returns the
 * rt::Error number a call raises.
 */
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <tuple>

#include "platform/runtime/runtime.h"
#include "platform/ui/detail.h"
#include "platform/ui/test_support.h"

namespace {

using uitest::errorNumber;

// A key typed where the keyboard goes: the focus widget of the form's window.
void typeKey(ui::Form& form, int key, Qt::KeyboardModifiers m = Qt::NoModifier,
             const QString& text = {}) {
  // Keys go to the focus widget when there is one, otherwise to the window itself, as a real
  // keyboard would. Press and release are both sent so that controls see a whole keystroke.
  QWidget* target = form.widget()->focusWidget() ? form.widget()->focusWidget() : form.widget();
  QKeyEvent press(QEvent::KeyPress, key, m, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, m, text);
  QApplication::sendEvent(target, &release);
}

// A button-less move at a widget-local point; the global position is derived with mapToGlobal so
// handlers that read either coordinate agree.
void moveMouse(QWidget* w, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

// Processing events after activation lets the activation and any deferred layout settle before the
// test checks focus, the active window or geometry.
void showActive(ui::Form& form) {
  form.show();
  form.activate();
  QApplication::processEvents();
}

}  // namespace

// Round-tripping all 256 byte values shows that every byte survives, including those with no
// assigned character. A character outside the code page becomes '?'.
TEST(UiText, Cp1252RoundTripsEveryByteAndMapsTheHighRange) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(ui::toCp1252(ui::fromCp1252(all)), all);
  QString text = ui::fromCp1252("\x80\x93\x9F\xE9");
  EXPECT_EQ(text, QString::fromUtf8("€“Ÿé"));
  EXPECT_EQ(ui::toCp1252(QString::fromUtf8("Ωx€")), "?x\x80");
}

// Red sits in the lowest byte, so 0xAD6847 splits into red 0x47 = 71, green 0x68 = 104 and blue
// 0xAD = 173.
TEST(UiUnits, ColoursAreRedInTheLowestByte) {
  EXPECT_EQ(ui::rgb(255, 255, 0), 0x00FFFFu);
  EXPECT_EQ(ui::toQColor(0xAD6847), QColor(71, 104, 173));
  EXPECT_EQ(ui::fromQColor(QColor(71, 104, 173)), 0xAD6847u);
}

// 9900 twips is 660 pixels of outer width; the two 4-pixel borders leave a 652-pixel window. The
// position 1500, 750 is 100, 50 pixels, and the client origin lies 4 pixels right and 22 down from
// it.
TEST(UiForm, OuterSizeIncludesFrameAndMenuBar) {
  ui::Form form("Form2");
  form.addMenu("mnuOstrel", "Ostrel");
  form.setWidth(9900);
  form.setHeight(6600);
  form.move(1500, 750);
  showActive(form);
  EXPECT_DOUBLE_EQ(form.width(), 9900);
  EXPECT_DOUBLE_EQ(form.height(), 6600);
  EXPECT_DOUBLE_EQ(form.left(), 1500);
  EXPECT_DOUBLE_EQ(form.top(), 750);
  // 4-pixel borders, a 22-pixel caption, then the menu bar.
  EXPECT_DOUBLE_EQ(form.scaleWidth(), 9900 - 8 * 15);
  // The menu bar's height is read from the widget because it depends on the style and font in use.
  const int bar = form.widget()->findChild<QMenuBar*>()->height();
  EXPECT_DOUBLE_EQ(form.scaleHeight(), 6600 - (26 + bar) * 15);
  EXPECT_EQ(form.widget()->width(), 660 - 8);
  EXPECT_EQ(form.widget()->geometry().topLeft(), QPoint(100 + 4, 50 + 22));
}

// Stored twips are kept exactly: 4882.5 / 15 = 325.5 puts the widget at x 326, and 1282.5 / 15 =
// 85.5 gives a height of 86.
TEST(UiForm, ControlsKeepTheTwipsTheyWereGiven) {
  ui::Form form("Form2");
  ui::CommandButton esc(form, "cmdEsc");
  esc.move(4882.5, 5827.5, 1755, 1282.5);
  EXPECT_DOUBLE_EQ(esc.left(), 4882.5);
  EXPECT_DOUBLE_EQ(esc.height(), 1282.5);
  EXPECT_EQ(esc.widget()->geometry(), QRect(326, 389, 117, 86));  // rounded to pixels
  // Once the widget no longer matches the stored twips, left() follows the widget: 10 pixels read
  // back as 150 twips.
  esc.widget()->move(10, 20);                                     // moved behind our back
  EXPECT_DOUBLE_EQ(esc.left(), 150);
  // Negative sizes and positions too large for the widget raise 380.
  EXPECT_EQ(errorNumber([&] { esc.setWidth(-15); }), 380);
  EXPECT_EQ(errorNumber([&] { form.setHeight(-1); }), 380);
  EXPECT_EQ(errorNumber([&] { esc.setLeft(1e9); }), 380);

  // A vertical line: 4725 / 15 = 315, 525 / 15 = 35 and 4935 / 15 = 329, so the widget must cover
  // both end points in pixels.
  ui::Line line(form, "Line1");
  line.setPoints(4725, 525, 4725, 4935);
  EXPECT_DOUBLE_EQ(line.y2(), 4935);
  EXPECT_TRUE(line.widget()->geometry().contains(QPoint(315, 35)));
  EXPECT_TRUE(line.widget()->geometry().contains(QPoint(315, 329)));
}

// The load calls show() itself; the count of 1 after the outer show shows that this nested show
// raises no second resize.
TEST(UiForm, ResizeRunsInsideTheSizeChangeOnce) {
  ui::Form form("Form3");
  int resizes = 0;
  double seenHeight = 0;
  form.onResize = [&] {
    ++resizes;
    seenHeight = form.height();
  };
  form.onLoad = [&] { form.show(); };
  form.show();
  EXPECT_EQ(resizes, 1);  // the first showing
  // Each size set by the program raises onResize synchronously, and the handler already reads the
  // new height.
  form.setHeight(2495);
  EXPECT_EQ(resizes, 2);
  EXPECT_DOUBLE_EQ(seenHeight, 2495);
  form.setWidth(5160);
  EXPECT_EQ(resizes, 3);
  // Queued toolkit events are drained first, so the unchanged count after the repeated width
  // really shows that an equal size raises nothing.
  QApplication::processEvents();
  form.setWidth(5160);  // no change, no event
  EXPECT_EQ(resizes, 3);

  // While maximized, a size set by the program raises 384; back in Normal state the same call
  // succeeds.
  form.setWindowState(ui::WindowState::Maximized);
  EXPECT_EQ(errorNumber([&] { form.setWidth(9900); }), 384);
  form.setWindowState(ui::WindowState::Normal);
  form.setWidth(9900);
  EXPECT_DOUBLE_EQ(form.width(), 9900);
}

// A fixed border pins the minimum and maximum sizes to the current size and drops the maximize
// button.
TEST(UiForm, FixedBorderKeepsTheSizeTheProgramGives) {
  ui::Form form("Form4");
  form.setWidth(9000);
  form.setHeight(7500);
  form.setBorderStyle(ui::BorderStyle::FixedSingle);
  form.show();
  QWidget* w = form.widget();
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  EXPECT_EQ(w->minimumSize(), w->size());
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form.visible() && w->isVisible());
  // A direct resize stands in for the user dragging an edge; the form's stored width stays at
  // 9000, while a width set by the program moves the pin along with it.
  w->resize(200, 100);  // as a drag of its edge would
  EXPECT_DOUBLE_EQ(form.width(), 9000);
  form.setWidth(6000);  // the program still sizes it
  EXPECT_DOUBLE_EQ(form.width(), 6000);
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  EXPECT_EQ(w->maximumSize(), w->size());
  form.setBorderStyle(ui::BorderStyle::Sizable);
  EXPECT_NE(w->minimumSize(), w->maximumSize());
}

// Enabled and visible report what was set, not what the screen shows: a disabled frame greys its
// child's widget, but the child still reports enabled until it is disabled itself.
TEST(UiForm, VisibilityAndEnabledAreTheStoredProperties) {
  ui::Form form("Form2");
  ui::Label label(form, "lblPath");
  ui::ProgressBar progress(form, "ProgressBarNumRec");
  ui::Frame frame(form, "Frame1");
  ui::CommandButton inside(frame, "cmdDownLoad", "Download");
  frame.setEnabled(false);
  EXPECT_FALSE(frame.enabled());
  EXPECT_TRUE(inside.enabled());  // greyed by its frame, but enabled as set
  EXPECT_FALSE(inside.widget()->isEnabled());
  inside.setEnabled(false);
  frame.setEnabled(true);
  EXPECT_FALSE(inside.enabled());
  EXPECT_FALSE(form.visible());
  EXPECT_TRUE(label.visible());  // not on screen, but visible as set
  progress.setVisible(false);
  form.show();
  EXPECT_TRUE(form.visible());
  EXPECT_TRUE(label.visible());
  EXPECT_FALSE(progress.visible());
  // A minimized form counts as visible, and hiding it leaves its window state at Minimized.
  form.setWindowState(ui::WindowState::Minimized);
  EXPECT_TRUE(form.visible());  // a minimized form is still visible
  form.hide();
  EXPECT_FALSE(form.visible());
  EXPECT_TRUE(label.visible());
  EXPECT_EQ(form.windowState(), ui::WindowState::Minimized);
  form.unload();
  EXPECT_FALSE(form.loaded());
}

// Keypad Enter maps to 13 just like Return, while keypad 7, carrying KeypadModifier, gives 103
// where the main-row 7 gives 55.
TEST(UiKeys, QtKeysMapToTheOriginalKeyCodes) {
  struct Case {
    int qt;
    Qt::KeyboardModifiers mods;
    int code;
  } cases[] = {
      {Qt::Key_End, {}, 35},
      {Qt::Key_Left, {}, 37},
      {Qt::Key_Up, {}, 38},
      {Qt::Key_Right, {}, 39},
      {Qt::Key_Down, {}, 40},
      {Qt::Key_Delete, {}, 46},
      {Qt::Key_F1, {}, 112},
      {Qt::Key_F8, {}, 119},
      {Qt::Key_F10, {}, 121},
      {Qt::Key_Return, {}, 13},
      {Qt::Key_Enter, Qt::KeypadModifier, 13},
      {Qt::Key_Escape, {}, 27},
      {Qt::Key_Home, {}, 36},
      {Qt::Key_PageUp, {}, 33},
      {Qt::Key_Insert, {}, 45},
      {Qt::Key_A, {}, 65},
      {Qt::Key_7, {}, 55},
      {Qt::Key_7, Qt::KeypadModifier, 103},
      {Qt::Key_Shift, {}, 16},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::detail::keyCode(c.qt, c.mods), c.code) << c.qt;
  // Shift alone gives 1, so Alt contributes 4 to the combined 5.
  EXPECT_EQ(ui::detail::shiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
}

// With key preview on, the form sees keys typed into a focused control. Keys that carry text add a
// key press after the key down, while arrows and Delete raise key down only.
TEST(UiKeys, KeyPreviewSeesKeyDownThenKeyPress) {
  ui::Form form("Form2");
  ui::PictureBox screen(form, "PictureScreen");
  ui::CommandButton enter(form, "cmdEnter");
  std::vector<std::string> seen;
  form.onKeyDown = [&](int code, int shift) {
    seen.push_back("down " + std::to_string(code) + "," + std::to_string(shift));
  };
  form.onKeyPress = [&](int ascii) { seen.push_back("press " + std::to_string(ascii)); };
  int clicks = 0;
  enter.onClick = [&] { ++clicks; };
  form.setKeyPreview(true);
  showActive(form);
  screen.setFocus();
  // Focus is asserted on the picture box so the keys really pass through a control on their way to
  // the form.
  ASSERT_EQ(form.widget()->focusWidget(), screen.widget());

  typeKey(form, Qt::Key_Up);
  typeKey(form, Qt::Key_Up, Qt::ShiftModifier);
  typeKey(form, Qt::Key_Return, Qt::NoModifier, "\r");
  typeKey(form, Qt::Key_Escape, Qt::NoModifier, "\x1b");
  typeKey(form, Qt::Key_Delete);
  EXPECT_EQ(seen, (std::vector<std::string>{"down 38,0", "down 38,1", "down 13,0", "press 13",
                                            "down 27,0", "press 27", "down 46,0"}));

  // A focused button: the keys still reach the form, and never click it.
  enter.setFocus();
  // Return and Space give two key downs and two key presses, four entries, while the focused
  // button's click count stays 0.
  seen.clear();
  typeKey(form, Qt::Key_Return, Qt::NoModifier, "\r");
  typeKey(form, Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(seen.size(), 4u);

  form.setKeyPreview(false);  // keys typed in a control are the control's
  seen.clear();
  typeKey(form, Qt::Key_Up);
  EXPECT_TRUE(seen.empty());
}

// A click changes the check mark only through its handler, and the QAction's check state mirrors
// the stored one. The item without a handler keeps its tick after being clicked.
TEST(UiMenu, CheckedItemTogglesOnceAndVisibilityIsStored) {
  ui::Form form("Form2");
  ui::Menu& settings = form.addMenu("mnuSettings", "Settings");
  ui::Menu& version = settings.addItem("mnuMakeFileVersionTXT", "Make TXT Version of the file");
  ui::Menu& separator = settings.addSeparator("mnuSeparatorSettings1");
  ui::Menu& other = settings.addItem("mnuOther", "Other");
  version.setChecked(true);
  version.onClick = [&] { version.setChecked(!version.checked()); };
  version.click();
  EXPECT_FALSE(version.checked());
  EXPECT_FALSE(version.action()->isChecked());
  version.click();
  EXPECT_TRUE(version.checked());
  EXPECT_TRUE(version.action()->isChecked());

  other.setChecked(true);  // an item whose handler leaves the tick alone
  other.click();
  EXPECT_TRUE(other.checked());
  EXPECT_TRUE(other.action()->isChecked());

  // Hiding a menu does not change the stored visibility of its items.
  separator.setVisible(false);
  settings.setVisible(false);
  EXPECT_FALSE(separator.visible());
  EXPECT_FALSE(settings.visible());
  EXPECT_TRUE(version.visible());
  EXPECT_EQ(settings.caption(), "Settings");
}

// A separator is drawn as the toolkit draws its own: a line, no text.
TEST(UiMenu, ASeparatorIsALineOnly) {
  // The menu is compared pixel for pixel with a plain QMenu in the same font holding the same
  // items, so the separator must render exactly as Qt's own.
  ui::Form form("Form3");
  ui::Menu& settings = form.addMenu("mnuSettings", "Settings");
  settings.addItem("mnuMakeFileVersionTXT", "Make TXT Version of the file");
  settings.addSeparator("mnuSeparatorSettings1");
  settings.addItem("mnuVRTsaveFileConfig", "Save VRT configuration File");
  QMenu* ours = settings.action()->menu();
  ASSERT_NE(ours, nullptr);
  QMenu plain;
  plain.setFont(ours->font());
  plain.addAction("Make TXT Version of the file");
  plain.addSeparator();
  plain.addAction("Save VRT configuration File");
  ours->adjustSize();
  plain.adjustSize();
  EXPECT_EQ(ours->grab().toImage(), plain.grab().toImage());
}

// Values are clamped into range: 41 becomes the maximum of 40 and -3 becomes 0. Lowering the
// maximum below the value pulls the value down to 20, and a maximum of 0 raises 380.
TEST(UiControls, ProgressBarClampsToItsRange) {
  ui::Form form("Form2");
  ui::ProgressBar bar(form, "ProgressBarNumRec");
  bar.setMax(40);
  bar.setValue(41);
  EXPECT_DOUBLE_EQ(bar.value(), 40);
  bar.setValue(-3);
  EXPECT_DOUBLE_EQ(bar.value(), 0);
  bar.setValue(30);
  bar.setMax(20);
  EXPECT_DOUBLE_EQ(bar.value(), 20);
  EXPECT_EQ(errorNumber([&] { bar.setMax(0); }), 380);
}

TEST(UiPicture, MonochromeStretchMapsEveryTargetPixelToItsSourcePixel) {
  // Known picture: a frame around the edge, a diagonal and one byte 0xA5.
  std::vector<std::uint8_t> bits(1024, 0);
  auto set = [&](int x, int y) { bits[static_cast<size_t>(y * 16 + x / 8)] |= 0x80 >> (x % 8); };
  for (int x = 0; x < 128; ++x) set(x, 0), set(x, 63);
  for (int y = 0; y < 64; ++y) set(0, y), set(127, y), set(y, y);
  bits[30 * 16 + 10] = 0xA5;  // pixels 80, 82, 85, 87 of row 30
  const ui::MonochromeBits picture{bits, 128, 64};
  // ink reads bits back independently of stretchMonochrome, so the expected pixels do not rely on
  // the code under test.
  auto ink = [&](int x, int y) {
    return (bits[static_cast<size_t>(y * 16 + x / 8)] >> (7 - x % 8)) & 1;
  };

  // The sizes cover the same size, an exact doubling, a non-integer ratio and a reduction.
  for (QSize size : {QSize(128, 64), QSize(256, 128), QSize(233, 116), QSize(100, 50)}) {
    QImage image =
        ui::stretchMonochrome(picture, size.width(), size.height(), ui::kBlack, 0x00FF00);
    ASSERT_EQ(image.size(), size);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        // The expected source pixel is the floor of x * 128 / width, the nearest-neighbour rule.
        const int sx = x * 128 / size.width(), sy = y * 64 / size.height();
        const QRgb want = ink(sx, sy) ? qRgb(0, 0, 0) : qRgb(0, 255, 0);
        ASSERT_EQ(image.pixel(x, y), want) << size.width() << " " << x << "," << y;
      }
  }
  // Twice the size: each pixel becomes a 2 x 2 block.
  QImage twice = ui::stretchMonochrome(picture, 256, 128, ui::kBlack, 0x00FF00);
  EXPECT_EQ(twice.pixel(161, 61), qRgb(0, 0, 0));    // pixel 80 of row 30
  EXPECT_EQ(twice.pixel(162, 60), qRgb(0, 255, 0));  // pixel 81
  EXPECT_EQ(errorNumber([&] {
              // 1000 bytes are fewer than the 1024 that 128 x 64 needs, so the call raises 5.
              ui::stretchMonochrome({std::span(bits).first(1000), 128, 64}, 10, 10, 0, 0);
            }),
            5);

  // In a picture box set bits take its back colour and clear bits its fore colour;
  // what lies beyond the stretched picture keeps the back colour.
  ui::Form form("Form2");
  // The box is 300 x 150 pixels and the blit only 256 x 128, which leaves a strip beyond the
  // picture to check.
  ui::PictureBox screen(form, "PictureScreen");
  screen.setBorder(false);
  screen.move(0, 0, 300 * 15, 150 * 15);
  screen.setBackColor(0x000000);
  screen.setForeColor(0x00FF00);
  screen.stretchMonochrome(picture, 256, 128);
  QImage shown = screen.snapshot();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
  // Target pixel (10, 10) reads source (10 * 128 / 256, 10 * 64 / 128) = (5, 5), which lies on the
  // diagonal; (10, 20) reads (5, 10), which is clear.
  EXPECT_EQ(shown.pixel(10, 10), qRgb(0, 0, 0));    // the diagonal
  EXPECT_EQ(shown.pixel(10, 20), qRgb(0, 255, 0));  // clear
  EXPECT_EQ(shown.pixel(280, 140), qRgb(0, 0, 0));  // outside the picture: back colour
  // cls paints the whole box in the back colour, so the clear pixel turns black.
  screen.cls();
  EXPECT_EQ(screen.snapshot().pixel(10, 20), qRgb(0, 0, 0));
  // The picture shown already is not drawn again; after a clear, or in
  // other colours, it is.
  screen.stretchMonochrome(picture, 256, 128);
  EXPECT_EQ(screen.snapshot().pixel(10, 20), qRgb(0, 255, 0));
  screen.setForeColor(0x0000FF);
  screen.stretchMonochrome(picture, 256, 128);
  // Fore colour 0x0000FF shows as red in the image, because red is the lowest byte.
  EXPECT_EQ(screen.snapshot().pixel(10, 20), qRgb(255, 0, 0));
  screen.setForeColor(0x00FF00);

  // A box enlarged since its last paint takes the whole blit at once.
  screen.move(0, 0, 400 * 15, 200 * 15);
  screen.stretchMonochrome(picture, 380, 190);
  QImage grown = screen.snapshot();
  ASSERT_EQ(grown.size(), QSize(400, 200));
  EXPECT_EQ(grown.pixel(350, 20), qRgb(0, 255, 0));  // source pixel 117,6: clear
  // 379 * 128 / 380 = 127 and 189 * 64 / 190 = 63, so this pixel reads the frame's bottom-right
  // corner.
  EXPECT_EQ(grown.pixel(379, 189), qRgb(0, 0, 0));   // the frame's corner
  EXPECT_EQ(grown.pixel(390, 195), qRgb(0, 0, 0));   // beyond the picture
}

// The bar starts with one panel, so four additions make five. The first four are springs; the
// fifth keeps 1440 twips.
TEST(UiControls, StatusBarPanelsDockAndSpring) {
  ui::Form form("Form2");
  form.setWidth(9900);
  form.setHeight(6600);
  ui::StatusBar bar(form, "StatusBar1");
  for (int i = 1; i <= 4; ++i) {
    bar.addPanel();
    bar.panel(i).setAutoSize(ui::StatusBar::AutoSize::Spring);
  }
  ASSERT_EQ(bar.panelCount(), 5);
  bar.panel(2).setText("COM 12");
  bar.panel(1).setToolTip("Connection status");
  EXPECT_EQ(bar.panel(2).text(), "COM 12");
  // Asking for panel 6 of 5 raises 35600.
  EXPECT_EQ(errorNumber([&] { bar.panel(6); }), 35600);
  showActive(form);
  QWidget* area = form.area();
  EXPECT_EQ(bar.widget()->geometry().bottom(), area->height() - 1);
  EXPECT_EQ(bar.widget()->width(), area->width());
  EXPECT_DOUBLE_EQ(bar.panel(5).width(), 1440);
  EXPECT_GT(bar.panel(1).width(), 1440);  // the springs share the rest
  // The springs share the remaining width to within one pixel, 15 twips.
  EXPECT_NEAR(bar.panel(1).width(), bar.panel(4).width(), 15);
}

// A timer with an interval ticks only while its form is loaded: not before load(), and not after
// unload().
TEST(UiControls, TimerTicksOnlyWhileItsFormIsLoaded) {
  ui::Form form("Form2");
  ui::Timer timer(form, "Timer1");
  int ticks = 0;
  timer.onTimer = [&] { ++ticks; };
  timer.setInterval(10);
  rt::waitForEvents(0.05);
  EXPECT_EQ(ticks, 0);
  form.load();
  rt::waitForEvents(0.1);
  EXPECT_GT(ticks, 0);
  form.unload();
  const int before = ticks;
  rt::waitForEvents(0.05);
  EXPECT_EQ(ticks, before);
  // An interval of 70000 is out of range and raises 380.
  EXPECT_EQ(errorNumber([&] { timer.setInterval(70000); }), 380);
}

TEST(UiControls, ListsTreesAndTexts) {
  ui::Form form("Form1");
  // Adding items selects nothing, while setting the list index from the program raises onClick
  // once.
  ui::ComboBox combo(form, "Combo", ui::ComboBox::Style::DropDownList);
  int clicks = 0;
  combo.onClick = [&] { ++clicks; };
  combo.addItem("00001");
  combo.addItem("0001.0");
  EXPECT_EQ(combo.listIndex(), -1);  // adding chooses nothing
  combo.setListIndex(1);
  EXPECT_EQ(combo.text(), "0001.0");
  EXPECT_EQ(clicks, 1);
  // A drop-down list accepts only texts in its list, raising 383 otherwise; index 2 of two items
  // raises 380.
  EXPECT_EQ(errorNumber([&] { combo.setText("nope"); }), 383);
  EXPECT_EQ(errorNumber([&] { combo.setListIndex(2); }), 380);

  ui::TreeView tree(form, "TreeView");
  std::string clicked;
  tree.onNodeClick = [&](const std::string& key) { clicked = key; };
  tree.addNode("", "Root1", "1-DISPLAY");
  tree.addNode("Root1", "Id_Child: 37", "Language=English");
  tree.addNode("Root1", "Id_Child: 38", "Contrast=3");
  // A duplicate key raises 35602 and an unknown parent raises 35601. nodeKey counts from 1, and a
  // selection made by the program raises no node click.
  EXPECT_EQ(errorNumber([&] { tree.addNode("Root1", "Id_Child: 37", "again"); }), 35602);
  EXPECT_EQ(errorNumber([&] { tree.addNode("Root9", "x", "x"); }), 35601);
  EXPECT_EQ(tree.nodeCount(), 3);
  EXPECT_EQ(tree.nodeKey(3), "Id_Child: 38");
  tree.selectNode("Id_Child: 38");
  EXPECT_EQ(tree.selectedKey(), "Id_Child: 38");
  EXPECT_EQ(clicked, "");  // selecting from the program is no click

  ui::TextBox text(form, "Text");
  std::string typed;
  text.onKeyPress = [&](int ascii) { typed.push_back(static_cast<char>(ascii)); };
  // A byte above 127 survives setText and text() unchanged. A typed key reaches onKeyPress and is
  // appended after the existing text.
  text.setText("12\xB0");
  EXPECT_EQ(text.text(), "12\xB0");
  showActive(form);
  text.setFocus();
  typeKey(form, Qt::Key_5, Qt::NoModifier, "5");
  EXPECT_EQ(typed, "5");
  EXPECT_EQ(text.text(),
            "12\xB0"
            "5");
}

TEST(UiControls, MouseMovesGoToTheControlUnderThePointer) {
  ui::Form form("Form2");
  ui::Label label(form, "lblPath");
  // 150 twips is 10 pixels. A move at (3, 2) inside the label reports x = 3 * 15 = 45 twips
  // relative to the label, and the form's handler is not called.
  label.move(150, 150, 1500, 300);
  int overForm = 0, overLabel = 0;
  form.onMouseMove = [&](int, int, double, double) { ++overForm; };
  double x = -1;
  label.onMouseMove = [&](int, int, double mx, double) {
    ++overLabel;
    x = mx;
  };
  showActive(form);
  moveMouse(label.widget(), QPoint(3, 2));
  EXPECT_EQ(overLabel, 1);
  EXPECT_DOUBLE_EQ(x, 45);  // twips
  EXPECT_EQ(overForm, 0);
  moveMouse(form.area(), QPoint(200, 100));
  EXPECT_EQ(overForm, 1);

  form.setMousePointer(ui::Pointer::SizeAll);
  EXPECT_EQ(form.widget()->cursor().shape(), Qt::SizeAllCursor);
  QImage hand(32, 32, QImage::Format_ARGB32);
  hand.fill(Qt::black);
  // A custom pointer uses the icon set before it, with the given hot spot.
  form.setMouseIcon(ui::Picture(hand), 12, 1);
  form.setMousePointer(ui::Pointer::Custom);
  EXPECT_EQ(form.widget()->cursor().hotSpot(), QPoint(12, 1));
}

// While the program's own message box is active, no form is active, but the program still counts
// as the foreground.
TEST(UiForm, OwnBoxesCountAsTheProgramsWindows) {
  ui::Form form("Form2");
  showActive(form);
  EXPECT_EQ(ui::activeForm(), &form);
  EXPECT_TRUE(ui::ownWindowIsActive());
  QMessageBox box(QMessageBox::Information, "Ostrel", "text");
  box.show();
  box.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(ui::activeForm(), nullptr);
  EXPECT_TRUE(ui::ownWindowIsActive());
  EXPECT_TRUE(ui::foreground().own);
}

// Another program's window (a window without widgets plays it) takes the
// foreground: the token changes each time the program loses it, not while
// the other program keeps it.
TEST(UiForm, ForegroundTokenChangesEachTimeAnotherProgramComesToTheFront) {
  // The token stays the same while the other window keeps the foreground, returns to its earlier
  // value when the form is active again, and differs after the second loss.
  ui::Form form("Form2");
  showActive(form);
  const ui::Foreground mine = ui::foreground();
  EXPECT_TRUE(mine.own);
  QWindow other;
  auto bringToFront = [](QWindow& w) {
    w.show();
    w.requestActivate();
    QApplication::processEvents();
  };
  bringToFront(other);
  const ui::Foreground first = ui::foreground();
  EXPECT_FALSE(first.own);
  EXPECT_FALSE(ui::ownWindowIsActive());
  QApplication::processEvents();
  EXPECT_EQ(ui::foreground(), first);
  showActive(form);
  EXPECT_EQ(ui::foreground(), mine);
  bringToFront(other);
  EXPECT_FALSE(ui::foreground().own);
  EXPECT_NE(ui::foreground(), first);
}

// The saved PNG has the top-level window's size.
TEST(UiForm, SavesAPictureOfTheForm) {
  ui::Form form("Form4");
  form.setWidth(4800);
  form.setHeight(3600);
  ui::Label label(form, "Label1", "HELP");
  form.show();
  QTemporaryDir dir;
  const std::string path = dir.filePath("form4.png").toStdString();
  ASSERT_TRUE(ui::saveFormPng(form, path));
  QImage png(QString::fromStdString(path));
  EXPECT_EQ(png.size(), form.widget()->size());
}

// A caption wider than its button breaks between words onto a second line
// instead of running past the button's edges; a short one keeps one line.
TEST(UiControls, LongButtonCaptionsBreakOntoMoreLines) {
  ui::Form form("Form3");
  ui::CommandButton shortOne(form, "cmdExit", "Exit");
  ui::CommandButton longOne(form, "cmdMostraFileRAM", "View File Data_Logger_QX784_Ram.txt");
  for (ui::CommandButton* b : {&shortOne, &longOne}) {
    b->move(0, 0, 2220, 540);
    b->setFont("DejaVu Sans Condensed", 8.25, true);
  }
  form.show();
  // The rows and the columns that hold the caption's dark pixels.
  auto ink = [](ui::CommandButton& b) {
    const QImage image = b.widget()->grab().toImage();
    int rows = 0, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
      bool inked = false;
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 60) {
          inked = true;
          left = std::min(left, x);
          right = std::max(right, x);
        }
      rows += inked;
    }
    return std::tuple{rows, left, right, image.width()};
  };
  const auto [shortRows, shortLeft, shortRight, width] = ink(shortOne);
  const auto [longRows, longLeft, longRight, longWidth] = ink(longOne);
  ASSERT_GT(shortRows, 0);
  // Two lines show as more than half again the rows of one line; the long caption also stays more
  // than 2 pixels inside both edges, and the short one stays within the middle third.
  EXPECT_GT(longRows, shortRows * 3 / 2);  // two lines
  EXPECT_GT(longLeft, 2);
  EXPECT_LT(longRight, longWidth - 3);
  EXPECT_GT(shortLeft, width / 3);  // one centred word
  EXPECT_LT(shortRight, width * 2 / 3);
}

// The captions a form shows cut, measured with each control's font: too
// wide or too tall for the control, outside the form, under a control
// stacked above, a frame's title past its frame, squeezed in a status bar
// panel. Hidden controls and
// captions that fit are not named.
TEST(UiControls, CutCaptionsNameTheControlsThatCutThem) {
  // Each layout below has one cause: narrow is too thin for its text, oneLine at 195 twips is too
  // short for two lines, covered lies under the later button above, outside runs past the
  // 5160-twip width, and squeezed has a title longer than its frame. The wrapped button, the roomy
  // label, the titled frame and the hidden label are not reported.
  ui::Form form("Form3");
  form.setWidth(5160);
  form.setHeight(3780);
  const std::string counter = "Samples downloaded:\r\n65510 / 65510";
  ui::CommandButton fits(form, "cmdExit", "Exit"), wraps(form, "cmdEvent", "Download Event");
  ui::CommandButton narrow(form, "cmdNarrow", "Data_Logger_Eeprom.txt");
  ui::Label roomy(form, "lblRoomy", counter), oneLine(form, "lblOneLine", counter);
  ui::Label covered(form, "lblCovered", "Cancel"), outside(form, "lblOutside", "Cancel");
  ui::Label hidden(form, "lblHidden", counter);
  ui::CommandButton above(form, "cmdAbove", "");
  ui::Frame titled(form, "fraTitled", "Port"), squeezed(form, "fraSqueezed", "Transmission speed");
  fits.move(0, 0, 2220, 540);
  wraps.move(2220, 0, 1005, 540);
  narrow.move(0, 600, 1005, 540);
  roomy.move(0, 1200, 2220, 405);
  oneLine.move(2400, 1200, 2220, 195);
  covered.move(0, 1700, 1005, 195);
  above.move(300, 1650, 600, 300);
  outside.move(4700, 1700, 1005, 195);
  hidden.move(2400, 1700, 300, 195);
  hidden.setVisible(false);
  titled.move(0, 2000, 1005, 450);
  squeezed.move(1200, 2000, 1005, 450);
  ui::StatusBar bar(form, "StatusBar1");
  for (int i = 1; i <= 4; ++i) {
    bar.addPanel();
    bar.panel(i).setAutoSize(ui::StatusBar::AutoSize::Spring);
  }
  form.show();
  auto names = [&form] {
    std::vector<std::string> named;
    for (const std::string& cut : ui::cutCaptions(form))
      named.push_back(cut.substr(0, cut.find(':')));
    return named;
  };
  // The panels take the room their texts need while the bar has it.
  bar.panel(1).setText("Trying connection...");
  EXPECT_EQ(names(), (std::vector<std::string>{"cmdNarrow", "lblOneLine", "lblCovered",
                                               "lblOutside", "fraSqueezed"}));
  // With every panel holding text, no panel gets the room it needs, and the status bar is named
  // once for each of its five panels.
  for (int i = 1; i <= 5; ++i) bar.panel(i).setText("Trying connection...");
  EXPECT_EQ(names(), (std::vector<std::string>{
                         "cmdNarrow", "lblOneLine", "lblCovered", "lblOutside", "fraSqueezed",
                         "StatusBar1", "StatusBar1", "StatusBar1", "StatusBar1", "StatusBar1"}));
}
