// The converter windows' set-up by table: controls by model, layouts, brand
// skins, the keyboard, the status bar, the logger settings, the path hints
// and the unload, on windows that are not loaded (their procedures run as
// the load, the resizes and the handlers would run them).
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <filesystem>
#include <limits>

#include "ostrel/link/converter_queries.h"
#include "ostrel/link/link_settings.h"
#include "ostrel/state/model_rules.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/test_folder.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/alphanumeric_window.h"
#include "ostrel/windows/brand_pictures.h"
#include "ostrel/windows/converter_keys.h"
#include "ostrel/windows/graphic_window.h"
#include "ostrel/windows/status_bar.h"
#include "ostrel/windows/window_layout.h"
#include "ostrel/windows/window_test_support.h"
#include "platform/dialog/dialog_service.h"

namespace ostrel {
namespace {

// A program folder with the checked-in resources, English texts.
class ConverterWindow : public ::testing::Test {
 protected:
  // Each test gets a fresh folder with the resources and English texts, with QX 741 for tests that
  // set no model; folder_ is built before this body runs, so its path already exists.
  ConverterWindow() {
    copyResourcesTo(folder_.path());
    s_LoadLanguage(0);
    g_strModel = "QX 741";
  }
  // Model and brand are program-wide, so they are set back here to keep one test's values out of
  // the next.
  ~ConverterWindow() override {
    g_strModel.clear();
    g_strBrand = "KESTRA";
  }

 private:
  testing::TestFolder folder_;
};

// An empty model, like QX K6P, QX6PTD and QX 857, gives no Settings menu and no logger buttons.
TEST_F(ConverterWindow, MenusAndLoggerButtonsByModel) {
  // Hidden: no Settings menu; DataGroup: the data-logger items only; AllGroups: also the event and
  // min/max logger items with their separators.
  enum Menu { Hidden, DataGroup, AllGroups };
  const struct {
    const char* model;
    Menu menu;
    bool dataButtons, eventButtons;
  } cases[] = {
      {"QX 731", DataGroup, true, false}, {"ZQ 731", DataGroup, true, false},
      {"QX 732", Hidden, true, false},    {"QX 733", Hidden, true, false},
      {"QX 741", AllGroups, true, true},  {"QX 742", AllGroups, true, true},
      {"QX 743", AllGroups, true, true},  {"QX K6P", Hidden, false, false},
      {"QX6PTD", Hidden, false, false},   {"QX 857", Hidden, false, false},
      {"", Hidden, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    g_strModel = c.model;
    Form2 form(nullptr);
    for (int run = 0; run < 2; ++run) {  // twice gives what once gives
      form.s_SetupControlsByModel();
      // The data-logger items and the CSV separator items show with any visible menu; only the
      // event and min/max groups depend on the model.
      EXPECT_EQ(form.mnuSettings.visible(), c.menu != Hidden);
      if (c.menu != Hidden) {
        EXPECT_TRUE(form.mnuChangeNAMEFileDataLoggerTXT.visible());
        EXPECT_TRUE(form.mnuMakeFileVersionCSV.visible());
        EXPECT_EQ(form.mnuSeparatorSettings1.visible(), c.menu == AllGroups);
        EXPECT_EQ(form.mnuChangeNAMEFileEventLogger.visible(), c.menu == AllGroups);
        EXPECT_EQ(form.mnuSeparatorSettings2.visible(), c.menu == AllGroups);
        EXPECT_EQ(form.mnuRequestChangePATHFileEveryDownloadMinMaxLogger.visible(),
                  c.menu == AllGroups);
        EXPECT_TRUE(form.mnuSeparatorSettings3.visible());
        EXPECT_TRUE(form.mnuSelectFieldSeparatorFileCSV.visible());
      }
      // The data buttons show for the QX 73x and QX 74x models of the table, the event and min/max
      // buttons only for the QX 74x ones.
      EXPECT_EQ(form.cmdDownLoadDataLogger.visible(), c.dataButtons);
      EXPECT_EQ(form.cmdMostraFileDataLogger.visible(), c.dataButtons);
      for (ui::CommandButton* b : {&form.cmdDownLoadEventLogger, &form.cmdMostraFileEventLogger,
                                   &form.cmdDownLoadMinMaxLogger, &form.cmdMostraFileMinMaxLogger})
        EXPECT_EQ(b->visible(), c.eventButtons) << b->name();
      // The progress display is left as it was, except where everything hides.
      EXPECT_EQ(form.ProgressBarNumRec.visible(), c.dataButtons);
      EXPECT_EQ(form.lblNumRecord.visible(), c.dataButtons);
    }
  }
}

// The image is 256 by 128 scaled by the window against the 9900 by 6600 design: 9000 wide gives
// 256 × 9000 / 9900 = 232.7, rounded to 233, and 6000 high gives 116.4, rounded to 116.
TEST(LayoutScale, ImageSizeRoundsHalvesToEvenAndOverflowsExplicitly) {
  // The fourth case gives exactly 2.5 and 3.5 image pixels, which round to the even 2 and 4; a
  // zero window gives a zero image.
  const struct {
    double width, height;
    int imageWidth, imageHeight;
  } cases[] = {{9900, 6600, 256, 128},
               {14850, 9900, 384, 192},
               {9000, 6000, 233, 116},
               {9900 * 2.5 / 256, 6600 * 3.5 / 128, 2, 4},
               {0, 0, 0, 0}};
  for (const auto& c : cases) {
    const LayoutScale s(c.width, c.height, 9900, 6600);
    EXPECT_EQ(s.imageWidth(), c.imageWidth) << c.width;
    EXPECT_EQ(s.imageHeight(), c.imageHeight) << c.height;
  }
  // overflow is true only for a runtime error numbered 6; no error, or another number, gives
  // false. Both sizes are asked for, since either may be the one out of range.
  auto overflow = [](double width, double height) {
    try {
      const LayoutScale s(width, height, 9900, 6600);
      s.imageWidth();
      s.imageHeight();
    } catch (const rt::Error& e) {
      return e.number == 6;
    }
    return false;
  };
  // 32767.4 rounds to 32767, the top of a 16-bit signed value, and fits; 32767.6 rounds to 32768
  // and does not.
  EXPECT_FALSE(overflow(9900.0 * 32767.4 / 256, 6600));
  EXPECT_TRUE(overflow(9900.0 * 32767.6 / 256, 6600));   // would wrap to a negative size
  EXPECT_TRUE(overflow(9900, -6600.0 * 32768.6 / 128));  // below the range
  // A NaN width has no integer image size and counts as out of range.
  EXPECT_TRUE(overflow(std::numeric_limits<double>::quiet_NaN(), 6600));
}

// The display box is the design's box scaled on each axis: 14850 by 9900 is 1.5 times the design,
// so 555, 735, 3870, 1950 become 832.5, 1102.5, 5805, 2925.
TEST_F(ConverterWindow, LayoutsScaleTheDesignAndPlaceTheLogoOnTheDisplay) {
  struct Box {
    double left, top, width, height;
  };
  auto box = [](const ui::Control& c) { return Box{c.left(), c.top(), c.width(), c.height()}; };
  auto expectBox = [](const Box& got, const Box& want) {
    EXPECT_DOUBLE_EQ(got.left, want.left);
    EXPECT_DOUBLE_EQ(got.top, want.top);
    EXPECT_DOUBLE_EQ(got.width, want.width);
    EXPECT_DOUBLE_EQ(got.height, want.height);
  };
  // QX 857 has its own display box, 3600 by 975. In screen-only mode at 10320 by 3780, its width
  // scale is 2 and its height scale 1, so the box becomes 1110, 735, 7200, 975 and the image 512
  // by 128.
  const struct {
    const char* model;
    bool screenOnly;
    double width, height;
    int imageWidth, imageHeight;
    Box screen;
  } cases[] = {
      {"QX 741", false, 9900, 6600, 256, 128, {555, 735, 3870, 1950}},
      {"QX 741", false, 14850, 9900, 384, 192, {832.5, 1102.5, 5805, 2925}},
      {"QX 741",
       false,
       9000,
       6000,
       233,
       116,
       {504.5454545454545, 668.1818181818182, 3518.181818181818, 1772.727272727273}},
      {"QX 857", false, 9900, 6600, 256, 128, {555, 735, 3600, 975}},
      {"QX 741", true, 5160, 3780, 256, 128, {555, 735, 3870, 1950}},
      {"QX 857", true, 10320, 3780, 512, 128, {1110, 735, 7200, 975}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + (c.screenOnly ? " screen only " : " normal ") +
                 std::to_string(c.width));
    g_strModel = c.model;
    Form2 form(nullptr);
    form.s_SetBrandTheme();  // the logo's own size
    form.v_Bol_ScreenOnly = c.screenOnly;
    if (c.screenOnly)
      form.s_LayoutScreenOnlyAt(c.width, c.height);
    else
      form.s_LayoutAllControlsAt(c.width, c.height);
    EXPECT_EQ(form.v_Bol_ScreenOnly, c.screenOnly);
    EXPECT_EQ(form.v_Int_ScreenWidth, c.imageWidth);
    EXPECT_EQ(form.v_Int_ScreenHeight, c.imageHeight);
    expectBox(box(form.PictureScreen), c.screen);
    // In every case the logo's left edge lines up with the display and its bottom sits 50 twips
    // above the display's top.
    EXPECT_DOUBLE_EQ(form.imgLogo.left(), form.PictureScreen.left());
    EXPECT_DOUBLE_EQ(form.imgLogo.top() + form.imgLogo.height() + 50, form.PictureScreen.top());
    // Only the 1.5 times case checks other controls. cmdEsc's design box 3255, 3885, 1170, 855,
    // Line1's x1 4725 and y2 4935, and lblPath's top 5280 are each multiplied by 1.5.
    if (c.width == 14850) {
      expectBox(box(form.cmdEsc), {4882.5, 5827.5, 1755, 1282.5});
      EXPECT_DOUBLE_EQ(form.Line1.x1(), 7087.5);
      EXPECT_DOUBLE_EQ(form.Line1.y2(), 7402.5);
      EXPECT_DOUBLE_EQ(form.lblPath.top(), 7920);
    }
  }
}

// What both windows do alike.
template <class Window>
class BothConverterWindows : public ConverterWindow {};
using BothWindows = ::testing::Types<Form2, Form3>;
// Each typed test below runs once with Form2, the graphic-display window, and once with Form3, the
// alphanumeric one.
TYPED_TEST_SUITE(BothConverterWindows, BothWindows);

// A size whose image does not fit the 16-bit members falls back to the
// normal mode at the normal reference size, without writing the mode.
TYPED_TEST(BothConverterWindows, LayoutOutOfRangeFallsBackToTheNormalMode) {
  // The settings file is read before the layouts, so the last check can show the fallback wrote
  // nothing.
  const std::string settings = testing::readFile(f_Str_SettingsFilePath());
  TypeParam form(nullptr);
  // A normal layout first, so each fallback starts from a laid-out window.
  form.s_LayoutAllControlsAt(9900, 6600);
  for (bool screenOnly : {true, false}) {
    SCOPED_TRACE(screenOnly ? "screen only" : "normal");
    form.v_Bol_ScreenOnly = screenOnly;
    // A width no layout gives, so the later 256 proves the fallback laid the window out again.
    form.v_Int_ScreenWidth = 7;
    // Either size makes 40000 image pixels, past 32767: 5160 × 40000 / 256 wide in screen-only
    // mode, 6600 × 40000 / 128 high in the normal one.
    if (screenOnly)
      form.s_LayoutScreenOnlyAt(5160.0 * 40000 / 256, TypeParam::kScreenOnlyHeight);
    else
      form.s_LayoutAllControlsAt(9900, 6600.0 * 40000 / 128);
    // Both modes end in the normal mode at the design size, with the normal controls shown and
    // cmdEsc at its design left 3255.
    EXPECT_FALSE(form.v_Bol_ScreenOnly);
    EXPECT_DOUBLE_EQ(form.width(), 9900);
    EXPECT_DOUBLE_EQ(form.height(), 6600);
    EXPECT_EQ(form.v_Int_ScreenWidth, 256);
    EXPECT_EQ(form.v_Int_ScreenHeight, 128);
    EXPECT_TRUE(form.cmdUp.visible());
    EXPECT_TRUE(form.cmdExit.visible());
    EXPECT_DOUBLE_EQ(form.cmdEsc.left(), 3255);
  }
  EXPECT_EQ(testing::readFile(f_Str_SettingsFilePath()), settings);
}

// The brands include an empty and a lower-case name; any brand f_BrandSkin does not know keeps the
// design.
TYPED_TEST(BothConverterWindows, BrandSkinColoursAndPicturesByLabel) {
  for (const char* brand :
       {"KESTRA", "MARDELL", "RW", "TOLVAR", "GRANSTEAD", "MORVANTE", "NEXILUS", "", "kestra"}) {
    SCOPED_TRACE(brand);
    g_strBrand = brand;
    TypeParam form(nullptr);
    form.s_SetBrandTheme();
    ui::CommandButton* keypad[] = {&form.cmdUp,   &form.cmdRight, &form.cmdEnter,
                                   &form.cmdDown, &form.cmdLeft,  &form.cmdEsc};
    // The keypad buttons carry no caption, with or without a skin.
    for (ui::CommandButton* b : keypad) EXPECT_EQ(b->caption(), "") << b->name();
    const ostrel::BrandSkin* skin = f_BrandSkin(brand);
    if (!skin) {  // the design stays
      // 0xC0C0C0 is kDesignGrey.
      EXPECT_EQ(form.backColor(), 0xC0C0C0u);
      EXPECT_EQ(form.lblPath.backColor(), 0xC0C0C0u);
      EXPECT_TRUE(form.imgLogo.picture().empty());
      for (ui::CommandButton* b : keypad) EXPECT_TRUE(b->picture().empty()) << b->name();
      continue;
    }
    EXPECT_EQ(form.backColor(), skin->colour);
    EXPECT_EQ(form.lblPath.backColor(), skin->colour);
    EXPECT_EQ(form.lblNumRecord.backColor(), skin->colour);
    // The skin's logo field is an index into ImageList1.
    EXPECT_EQ(form.imgLogo.picture().image(), form.ImageList1.picture(skin->logo).image());
    // Only MARDELL's skin uses the grey 68 by 48 keypad pictures of ImageList3; the others take 74
    // by 53 pictures from ImageList2.
    const bool grey = skin->keypad == KeypadList::Grey68x48;
    EXPECT_EQ(grey, std::string(brand) == "MARDELL");
    const ui::ImageList& list = grey ? form.ImageList3 : form.ImageList2;
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(keypad[i]->backColor(), skin->colour);
      // The image lists count from 1, so keypad button i takes picture i + 1, in the order Up,
      // Right, Enter, Down, Left, Esc.
      EXPECT_EQ(keypad[i]->picture().image(), list.picture(i + 1).image());
      EXPECT_EQ(keypad[i]->picture().image().size(), grey ? QSize(68, 48) : QSize(74, 53));
    }
  }
}

// The mapping alone, without a window: each key code's action, then the two characters that act
// and some that do not.
TEST(ConverterKeys, KeyCodesAndCharactersToActions) {
  using K = KeyAction;
  const struct {
    int keyCode;
    KeyAction action;
  } keyDown[] = {
      {ui::key::End, {K::Close}},
      {ui::key::Left, {K::Keypad, kKeyLeft}},
      {ui::key::Up, {K::Keypad, kKeyUp}},
      {ui::key::Right, {K::Keypad, kKeyRight}},
      {ui::key::Down, {K::Keypad, kKeyDown}},
      {ui::key::Delete, {K::Keypad, kKeyEsc}},
      {ui::key::F1, {K::Help}},
      {ui::key::F2, {K::Function, 2}},
      {ui::key::F8, {K::Function, 8}},
      {ui::key::F12, {K::Function, 12}},
      {ui::key::Return, {}},  // Enter and Esc come as characters
      {ui::key::Escape, {}},
      {ui::key::Home, {}},
      {ui::key::PageUp, {}},
      {ui::key::PageDown, {}},
      {ui::key::Insert, {}},
      {'A', {}},
  };
  for (const auto& c : keyDown) EXPECT_EQ(f_KeyDownAction(c.keyCode), c.action) << c.keyCode;
  EXPECT_EQ(f_KeyPressAction(13), (KeyAction{K::Keypad, kKeyEnter}));
  EXPECT_EQ(f_KeyPressAction(27), (KeyAction{K::Keypad, kKeyEsc}));
  // 8 is backspace and 32 a blank; letters of either case do nothing.
  for (int other : {8, 32, int{'a'}, int{'Q'}})
    EXPECT_EQ(f_KeyPressAction(other), KeyAction{}) << other;
}

// The graphic-display window's keys with any shift state; F2 to F4 need
// their button shown and enabled, F5 to F8 only shown; F9 is no shortcut.
TEST_F(ConverterWindow, GraphicWindowKeysIgnoreShiftAndTheHiddenButtons) {
  // In Form2, F2 to F4 reach the download buttons and F5 to F8 the other buttons, so F9 and F10
  // fall past them all.
  Form2 form(nullptr);
  form.s_SetupControlsByModel();  // QX 741: every logger button shown
  // No shift state, Shift, and Ctrl with Alt all leave the same codes.
  for (int shift : {0, ui::kShiftMask, ui::kCtrlMask | ui::kAltMask}) {
    form.Form_KeyDown(ui::key::Up, shift);
    EXPECT_EQ(form.v_Int_KeyCode, kKeyUp);
    form.Form_KeyDown(ui::key::Delete, shift);
    EXPECT_EQ(form.v_Int_KeyCode, kKeyEsc);  // the last press wins
  }
  // Cleared so that the keys below can be seen to set nothing.
  form.v_Int_KeyCode = 0;
  for (int key : {ui::key::Home, ui::key::PageUp, ui::key::F9, ui::key::F10})
    form.Form_KeyDown(key, 0);
  EXPECT_EQ(form.v_Int_KeyCode, 0);
  EXPECT_FALSE(form.v_Bol_PauseRequest);

  // F1 sets no keypad code; it asks the loop for a pause whose request is the help window's.
  form.Form_KeyDown(ui::key::F1, ui::kShiftMask);
  EXPECT_TRUE(form.v_Bol_PauseRequest);
  EXPECT_EQ(form.v_Str_ShowRequest, "Show Help");

  // A download shortcut needs its button enabled: disabled, F2 sets no request; enabled again, F2
  // with Shift sets it.
  form.cmdDownLoadDataLogger.setEnabled(false);  // no records
  form.Form_KeyDown(ui::key::F2, 0);
  EXPECT_FALSE(form.v_Bol_DownloadDataLogger);
  form.cmdDownLoadDataLogger.setEnabled(true);
  form.Form_KeyDown(ui::key::F2, ui::kShiftMask);
  EXPECT_TRUE(form.v_Bol_DownloadDataLogger);
  // A hidden button blocks its shortcut too; F4 is the min/max download's key.
  form.cmdDownLoadMinMaxLogger.setVisible(false);
  form.Form_KeyDown(ui::key::F4, 0);
  EXPECT_FALSE(form.v_Bol_DownloadMinMaxLogger);

  // F8 works the switch button only while it is shown.
  ScopedLinkSettings link;
  // Starting from 0, so the switch button's click shows as a change.
  g_intFrameAddr1 = 0;
  // F8 reaches cmdCancelDLExt; while it is hidden its click does not run and the frame address
  // stays 0.
  form.cmdCancelDLExt.setVisible(false);
  form.Form_KeyDown(ui::key::F8, 0);
  EXPECT_EQ(g_intFrameAddr1, 0);
  form.cmdCancelDLExt.setVisible(true);
  // Shown but disabled, it is clicked all the same, since the other buttons need only be shown,
  // and its handler changes the frame address.
  form.cmdCancelDLExt.setEnabled(false);
  form.Form_KeyDown(ui::key::F8, 0);
  EXPECT_EQ(g_intFrameAddr1, 0xFF);
}

// A bare status bar on a plain form rather than a converter window, with the two lights loaded as
// the window loads them.
TEST_F(ConverterWindow, StatusBarFourWords) {
  ScopedLinkSettings link;
  // Port 12 shows in panel 2 as "COM 12".
  g_lngCommPort = 12;
  ui::Form form("Form2");
  ui::StatusBar bar(form, "StatusBar1");
  ui::Image green(form, "imgGreen"), red(form, "imgRed");
  green.setPicture(f_Pic_ProgramPicture(kPictureGreenLight));
  red.setPicture(f_Pic_ProgramPicture(kPictureRedLight));
  s_AddStatusPanels(bar);
  // Four panels share the spare width, and the fifth keeps its own size.
  ASSERT_EQ(bar.panelCount(), 5);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(bar.panel(n).autoSize(), ui::StatusBar::AutoSize::Spring);
  EXPECT_EQ(bar.panel(5).autoSize(), ui::StatusBar::AutoSize::None);
  // The controls are held by reference, so s_Statusbar writes this bar and reads the lights built
  // above.
  const StatusBarControls status{bar, green, red};

  // Panel 1's text is a row of the table in the language loaded; the others
  // are shown as given.
  const struct {
    // Only "Connected" fills panels 2 to 5 and lights green. "Wait" takes row 30, and any other
    // text, even "connected" or "Wait " with a trailing blank, takes row 32 with the red light, so
    // the states are matched exactly.
    const char* state;
    const ui::Image* light;
    int row;
    const char* texts[4];
  } cases[] = {
      {"Connected", &green, 31, {"COM 12", "38400", "QX 741", " Ver. 3.06"}},
      {"Wait", &red, 30, {"", "", "", ""}},
      {"Connected", &green, 31, {"COM 12", "38400", "QX 741", " Ver. 3.06"}},
      {"Try connection", &red, 32, {"", "", "", ""}},
      {"connected", &red, 32, {"", "", "", ""}},  // only the tips change
      {"Wait ", &red, 32, {"", "", "", ""}},
  };
  // Both languages run the same cases; the rows come from whichever table s_LoadLanguage loaded.
  for (int16_t language : {0, 1}) {
    s_LoadLanguage(language);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.state) + " " + std::to_string(language));
      s_Statusbar(status, c.state, "38400", "QX 741", " Ver. 3.06");
      EXPECT_EQ(bar.panel(1).picture().image(), c.light->picture().image());
      EXPECT_EQ(bar.panel(1).text(), g_strLabels[c.row]);
      // Tool tips 1 to 5 are label rows 1 to 5, whatever the state.
      for (int n = 1; n <= 5; ++n) EXPECT_EQ(bar.panel(n).toolTip(), g_strLabels[n]) << n;
      for (int n = 2; n <= 5; ++n) EXPECT_EQ(bar.panel(n).text(), c.texts[n - 2]) << n;
    }
  }
  EXPECT_NE(g_strLabels[31], "Connected");  // Italian
  // English again for the tests after this one.
  s_LoadLanguage(0);
}

// ---- the alphanumeric-display window ------------------------------------------------

// The Settings items and logger buttons by model, firmware and fitted
// internal logger; the RAM download's enabled state is either set or left
// as it was (both starting states tried).
TEST_F(ConverterWindow, AlphanumericWindowMenusAndLoggerButtonsByModel) {
  // Kept means the setup left the RAM download's enabled state alone; On and Off mean it set it.
  enum Enabled { Off, On, Kept };
  const struct {
    const char* model;
    // The QX 784 rows differ by firmware alone. 3.19 hides the EEPROM group and buttons and
    // enables the RAM download. 3.20 shows both and disables it. 3.10 shows the EEPROM group
    // without its buttons and leaves the RAM download as it was.
    int major, minor;
    // A QX 513 with its internal logger fitted shows the Settings menu, the data group and the
    // event buttons; without it, nothing.
    bool fitted;
    bool settings, dataGroup, ramGroup, eepromGroup, separator4;
    bool ramButtons, eepromButtons, eventButtons;
    Enabled ramDownload;
  } cases[] = {
      {"QX 784", 3, 19, false, true, false, true, false, true, true, false, true, On},
      {"QX 784", 3, 20, false, true, false, true, true, true, true, true, true, Off},
      {"QX 784", 3, 10, false, true, false, true, true, true, true, false, true, Kept},
      {"QX 518", 3, 6, false, true, false, true, true, true, true, true, true, Off},
      {"QX 518", 3, 19, false, true, false, true, false, true, true, true, true, Off},
      {"QX 406", 2, 50, false, true, false, true, true, true, true, true, true, Off},
      {"QX 513", 3, 6, false, false, false, false, false, false, false, false, false, Kept},
      {"QX 513", 3, 6, true, true, true, false, false, false, true, false, true, Kept},
      {"QX 512", 3, 6, false, false, false, false, false, false, false, false, false, Kept},
      {"QX 621", 3, 61, false, false, false, false, false, false, false, false, false, Kept},
      {"ZQ 621", 2, 0, false, false, false, false, false, false, false, false, false, Kept},
  };
  for (const auto& c : cases) {
    // Both starting states, so that Kept can be told from a setup that happens to set the same
    // value.
    for (bool enabledBefore : {false, true}) {
      SCOPED_TRACE(std::string(c.model) + " " + versionText(c.major, c.minor) +
                   (c.fitted ? " fitted" : "") + (enabledBefore ? " enabled" : " disabled"));
      g_strModel = c.model;
      g_sngVersion = versionNumber(c.major, c.minor);
      Form3 form(nullptr);
      form.v_Bol_DataLoggerIntFitted = c.fitted;
      form.cmdDownLoadDataLoggerRAM.setEnabled(enabledBefore);
      // Enabled first, so the last check shows the setup disabling the EEPROM download for the QX
      // 784 family and leaving it enabled for the rest.
      form.cmdDownloadDataLoggerEEPROM.setEnabled(true);
      form.s_SetupControlsByModel();
      EXPECT_EQ(form.mnuSettings.visible(), c.settings);
      if (c.settings) {
        for (ui::Menu* m : {&form.mnuChangeNAMEFileDataLoggerTXT, &form.mnuMakeFileVersionCSV,
                            &form.mnuSeparatorSettings1})
          EXPECT_EQ(m->visible(), c.dataGroup) << m->name();
        for (ui::Menu* m : {&form.mnuChangeNAMEFileDataLoggerQX784RamTXT,
                            &form.mnuMakeFileVersionQX784RamCSV, &form.mnuSeparatorSettings2})
          EXPECT_EQ(m->visible(), c.ramGroup) << m->name();
        for (ui::Menu* m : {&form.mnuChangeNAMEFileDataLoggerQX784EepromTXT,
                            &form.mnuRequestChangePATHFileEveryDownloadDataLoggerQX784EepromTXTCSV,
                            &form.mnuSeparatorSettings3})
          EXPECT_EQ(m->visible(), c.eepromGroup) << m->name();
        // The event and min/max items show whenever the Settings menu does.
        for (ui::Menu* m : {&form.mnuChangeNAMEFileEventLogger,
                            &form.mnuRequestChangePATHFileEveryDownloadEventLogger,
                            &form.mnuChangeNAMEFileMinMaxLogger,
                            &form.mnuRequestChangePATHFileEveryDownloadMinMaxLogger})
          EXPECT_TRUE(m->visible()) << m->name();
        EXPECT_EQ(form.mnuSeparatorSettings4.visible(), c.separator4);
        EXPECT_TRUE(form.mnuSelectFieldSeparatorFileCSV.visible());
      }
      EXPECT_EQ(form.cmdDownLoadDataLoggerRAM.visible(), c.ramButtons);
      EXPECT_EQ(form.cmdMostraFileRAM.visible(), c.ramButtons);
      EXPECT_EQ(form.cmdDownloadDataLoggerEEPROM.visible(), c.eepromButtons);
      EXPECT_EQ(form.cmdMostraFileEEPROM.visible(), c.eepromButtons);
      for (ui::CommandButton* b : {&form.cmdDownLoadEvent, &form.cmdMostraFileEvent,
                                   &form.cmdDownLoadMinMax, &form.cmdMostraFileMinMax})
        EXPECT_EQ(b->visible(), c.eventButtons) << b->name();
      // The cancel button and the record progress stay hidden for every model.
      for (ui::Control* hidden : std::initializer_list<ui::Control*>{
               &form.cmdCancel, &form.ProgressBarNumRec, &form.lblNumRecord})
        EXPECT_FALSE(hidden->visible()) << hidden->name();
      EXPECT_EQ(form.cmdDownLoadDataLoggerRAM.enabled(),
                c.ramDownload == Kept ? enabledBefore : c.ramDownload == On);
      // The QX 784 family's EEPROM download waits for the record check.
      EXPECT_EQ(form.cmdDownloadDataLoggerEEPROM.enabled(), !isQx784Family(c.model));
    }
  }
}

// The alphanumeric display box is 3870 by 540 at 555, 945 in the 9900 by 6600 design. 19800 by
// 13200 doubles it and 4950 by 3300 halves it, with images of 512 by 256 and 128 by 64.
TEST_F(ConverterWindow, AlphanumericWindowLayoutsScaleTheDesign) {
  struct Box {
    double left, top, width, height;
  };
  auto expectBox = [](const ui::Control& c, const Box& want) {
    SCOPED_TRACE(c.name());
    EXPECT_DOUBLE_EQ(c.left(), want.left);
    EXPECT_DOUBLE_EQ(c.top(), want.top);
    EXPECT_DOUBLE_EQ(c.width(), want.width);
    EXPECT_DOUBLE_EQ(c.height(), want.height);
  };
  // In screen-only mode the display sits at 555, 735 in a 5160 by 2495 window, and doubling that
  // size doubles the box.
  const struct {
    bool screenOnly;
    double width, height;
    int imageWidth, imageHeight;
    Box screen;
  } cases[] = {
      {false, 9900, 6600, 256, 128, {555, 945, 3870, 540}},
      {false, 19800, 13200, 512, 256, {1110, 1890, 7740, 1080}},
      {false, 4950, 3300, 128, 64, {277.5, 472.5, 1935, 270}},
      {true, 5160, 2495, 256, 128, {555, 735, 3870, 540}},
      {true, 10320, 4990, 512, 256, {1110, 1470, 7740, 1080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.screenOnly ? "screen only " : "normal ") + std::to_string(c.width));
    Form3 form(nullptr);
    form.s_SetBrandTheme();  // the logo's own size
    // Sizes taken before the layout, so the checks below show the layout moving the progress bar,
    // the counter, the path hint and the logo without resizing them.
    const Box progress{0, 0, form.ProgressBarNumRec.width(), form.ProgressBarNumRec.height()};
    const double lblPathWidth = form.lblPath.width(), logoWidth = form.imgLogo.width();
    const double counterWidth = form.lblNumRecord.width();
    form.v_Bol_ScreenOnly = c.screenOnly;
    if (c.screenOnly)
      form.s_LayoutScreenOnlyAt(c.width, c.height);
    else
      form.s_LayoutAllControlsAt(c.width, c.height);
    EXPECT_EQ(form.v_Bol_ScreenOnly, c.screenOnly);
    EXPECT_EQ(form.v_Int_ScreenWidth, c.imageWidth);
    EXPECT_EQ(form.v_Int_ScreenHeight, c.imageHeight);
    expectBox(form.PictureScreen, c.screen);
    EXPECT_DOUBLE_EQ(form.imgLogo.left(), form.PictureScreen.left());
    EXPECT_DOUBLE_EQ(form.imgLogo.top() + form.imgLogo.height() + 50, form.PictureScreen.top());
    EXPECT_DOUBLE_EQ(form.imgLogo.width(), logoWidth);
    if (c.screenOnly) continue;
    // k is the scale against the design width: at 19800, k = 2 and cmdEsc's box becomes 6510,
    // 6090, 2340, 1710.
    const double k = c.width / 9900;
    expectBox(form.cmdEsc, {3255 * k, 3045 * k, 1170 * k, 855 * k});
    expectBox(form.cmdMostraFileEEPROM, {7245 * k, 960 * k, 2220 * k, 540 * k});
    expectBox(form.cmdCancel, {5040 * k, 1560 * k, 4425 * k, 345 * k});
    expectBox(form.AnimationExit, {8820 * k, 4560 * k, 540 * k, 540 * k});
    expectBox(form.ProgressBarNumRec, {5040 * k, 1920 * k, progress.width, progress.height});
    EXPECT_DOUBLE_EQ(form.lblNumRecord.top(), 2025 * k);
    EXPECT_DOUBLE_EQ(form.lblNumRecord.width(), counterWidth);
    EXPECT_DOUBLE_EQ(form.lblPath.left(), 120 * k);
    EXPECT_DOUBLE_EQ(form.lblPath.top(), 5280 * k);
    EXPECT_DOUBLE_EQ(form.lblPath.width(), lblPathWidth);
    EXPECT_DOUBLE_EQ(form.Line1.x1(), 4725 * k);
    EXPECT_DOUBLE_EQ(form.Line1.y1(), 240 * k);
    EXPECT_DOUBLE_EQ(form.Line1.y2(), 4305 * k);
  }
}

// The mode switches: screen only shows the display alone with the status
// bar and the two menus; back to normal gives the reference size whatever
// the size before. Each stores the mode.
TEST_F(ConverterWindow, AlphanumericWindowModeSwitches) {
  g_strModel = "QX 784";
  g_sngVersion = 3.2f;
  Form3 form(nullptr);
  // An empty load handler lets the window be shown without starting the converter link.
  form.onLoad = [] {};
  form.show();
  // A width away from the design shows that screen-only mode sets its own size, whatever the size
  // before.
  form.setWidth(12000);
  form.mnuShowOnlyScreen.click();
  EXPECT_DOUBLE_EQ(form.width(), 5160);
  EXPECT_DOUBLE_EQ(form.height(), 2495);
  // The switch marks the size changed, so an unload would save it.
  EXPECT_TRUE(form.v_Bol_SizeChanged);
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &form.cmdUp, &form.cmdEsc, &form.cmdDownLoadDataLoggerRAM, &form.cmdMostraFileMinMax,
           &form.cmdExit, &form.AnimationExit, &form.Line1, &form.lblPath})
    EXPECT_FALSE(c->visible()) << c->name();
  EXPECT_FALSE(form.mnuSettings.visible());
  EXPECT_TRUE(form.mnuOstrel.visible());
  EXPECT_TRUE(form.mnuHelp.visible());
  EXPECT_TRUE(form.StatusBar1.visible());
  const std::string settings = f_Str_SettingsFilePath();
  // A setting is stored as its key line, then its value line, each ended by CRLF.
  EXPECT_NE(testing::readFile(settings).find("[Key] Form3 Screen Only Status\r\nTrue\r\n"),
            std::string::npos);

  // Back to the design size, although the width before the switch was 12000.
  form.mnuShowSizeNormal.click();
  EXPECT_DOUBLE_EQ(form.width(), 9900);
  EXPECT_DOUBLE_EQ(form.height(), 6600);
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &form.cmdUp, &form.cmdDownLoadDataLoggerRAM, &form.cmdMostraFileEEPROM, &form.cmdExit,
           &form.Line1, &form.lblPath})
    EXPECT_TRUE(c->visible()) << c->name();
  EXPECT_TRUE(form.mnuSettings.visible());
  EXPECT_NE(testing::readFile(settings).find("[Key] Form3 Screen Only Status\r\nFalse\r\n"),
            std::string::npos);
  // Hidden and with no size change, the unload neither ends the program nor writes the size.
  form.hide();
  form.v_Bol_SizeChanged = false;
  form.unload();
}

// The alphanumeric-display window's keys: F2 to F5 need their download
// button shown and enabled, F6 to F10 their button shown only; the shift
// state is not looked at.
TEST_F(ConverterWindow, AlphanumericWindowKeys) {
  // Each change spoils one button before the key, to show which conditions that key's shortcut
  // checks.
  enum Change { Nothing, RamDisabled, EventHidden, CancelShown, ShowFileDisabled };
  struct Effect {
    // The defaults describe a key that does nothing: no code, no help, no request, no click, and
    // the window still loaded.
    int16_t keyCode = 0;
    bool help = false;
    const char* download = "";  // the request set
    const char* clicked = "";   // the show-file or cancel button run
    bool closes = false;
  };
  // Form3 has four download buttons and five others: the show-file buttons and cmdCancel. F2 to F5
  // are downloads, F6 gives n = 4 and others[0], F10 gives n = 8 and others[4], cmdCancel, and F11
  // and F12 fall past them.
  const struct {
    const char* what;
    int key;
    bool press;  // a typed character rather than a key down
    int shift;
    Change change;
    Effect effect;
  } rows[] = {
      {"Left", ui::key::Left, false, 0, Nothing, {kKeyLeft}},
      {"Up", ui::key::Up, false, 0, Nothing, {kKeyUp}},
      {"Shift+Right", ui::key::Right, false, ui::kShiftMask, Nothing, {kKeyRight}},
      {"Down", ui::key::Down, false, 0, Nothing, {kKeyDown}},
      {"Delete", ui::key::Delete, false, 0, Nothing, {kKeyEsc}},
      {"Enter", 13, true, 0, Nothing, {kKeyEnter}},
      {"Escape", 27, true, 0, Nothing, {kKeyEsc}},
      {"F1", ui::key::F1, false, 0, Nothing, {0, true}},
      {"F2", ui::key::F2, false, 0, Nothing, {0, false, "RAM"}},
      {"F2, download disabled", ui::key::F2, false, 0, RamDisabled, {}},
      {"Ctrl+F3", ui::key::F3, false, ui::kCtrlMask, Nothing, {0, false, "EEPROM"}},
      {"F4", ui::key::F4, false, 0, Nothing, {0, false, "Event"}},
      {"F4, button hidden", ui::key::F4, false, 0, EventHidden, {}},
      {"F5", ui::key::F5, false, 0, Nothing, {0, false, "MinMax"}},
      {"F6, button disabled",
       ui::key::F6,
       false,
       0,
       ShowFileDisabled,
       {0, false, "", "cmdMostraFileRAM"}},
      {"F7", ui::key::F7, false, 0, Nothing, {0, false, "", "cmdMostraFileEEPROM"}},
      {"F8", ui::key::F8, false, 0, Nothing, {0, false, "", "cmdMostraFileEvent"}},
      {"F9", ui::key::F9, false, 0, Nothing, {0, false, "", "cmdMostraFileMinMax"}},
      {"F10, no download running", ui::key::F10, false, 0, Nothing, {}},
      {"F10, cancel shown", ui::key::F10, false, 0, CancelShown, {0, false, "", "cmdCancel"}},
      {"Home, Page Up, Insert, F11, F12, A", 0, false, 0, Nothing, {}},
      {"End", ui::key::End, false, 0, Nothing, {0, false, "", "", true}},
      {"Shift+End", ui::key::End, false, ui::kShiftMask, Nothing, {0, false, "", "", true}},
  };
  // A QX 518 at firmware 3.2, for which the setup shows every logger button.
  g_strModel = "QX 518";
  g_sngVersion = 3.2f;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Form3 form(nullptr);
    form.onLoad = [] {};
    form.show();
    form.s_SetupControlsByModel();  // every logger button shown, the downloads disabled
    // All downloads enabled, so only the row's change decides whether a download shortcut is
    // refused.
    for (ui::CommandButton* b : {&form.cmdDownLoadDataLoggerRAM, &form.cmdDownloadDataLoggerEEPROM,
                                 &form.cmdDownLoadEvent, &form.cmdDownLoadMinMax})
      b->setEnabled(true);
    std::string clicked;
    // The show-file handlers are replaced so they record the button's name instead of opening a
    // file.
    for (ui::CommandButton* b : {&form.cmdMostraFileRAM, &form.cmdMostraFileEEPROM,
                                 &form.cmdMostraFileEvent, &form.cmdMostraFileMinMax})
      b->onClick = [&clicked, b] { clicked = b->name(); };
    // The cancel button's own handler is kept and called after recording, so v_Bol_CancelDownload
    // still shows its effect.
    const auto cancel = form.cmdCancel.onClick;
    form.cmdCancel.onClick = [&clicked, cancel] {
      clicked = "cmdCancel";
      cancel();
    };
    switch (row.change) {
      case RamDisabled:
        form.cmdDownLoadDataLoggerRAM.setEnabled(false);
        break;
      case EventHidden:
        form.cmdDownLoadEvent.setVisible(false);
        break;
      case CancelShown:
        form.cmdCancel.setVisible(true);
        break;
      // A disabled show-file button is still clicked by F6, since those shortcuts need only the
      // button shown.
      case ShowFileDisabled:
        form.cmdMostraFileRAM.setEnabled(false);
        break;
      case Nothing:
        break;
    }
    bool closed = false;
    // End unloads the shown window, whose unload throws rt::ProgramEnded; the catch turns that
    // into closed.
    try {
      if (row.press)
        form.Form_KeyPress(row.key);
      else if (row.key)
        form.Form_KeyDown(row.key, row.shift);
      else
        for (int key : {ui::key::Home, ui::key::PageUp, ui::key::Insert, ui::key::F11, ui::key::F12,
                        int{'A'}})
          form.Form_KeyDown(key, 0);
    } catch (const rt::ProgramEnded&) {
      closed = true;
    }
    const Effect& e = row.effect;
    EXPECT_EQ(closed, e.closes);
    // A closed window is no longer loaded; every other row leaves it loaded.
    EXPECT_EQ(form.loaded(), !e.closes);
    EXPECT_EQ(form.v_Int_KeyCode, e.keyCode);
    EXPECT_EQ(form.v_Bol_PauseRequest, e.help);
    EXPECT_EQ(form.v_Str_ShowRequest, e.help ? "Show Help" : "");
    const std::string download = e.download;
    EXPECT_EQ(form.v_Bol_DownloadQX784Ram, download == "RAM");
    EXPECT_EQ(form.v_Bol_DownloadQX784Eeprom, download == "EEPROM");
    EXPECT_EQ(form.v_Bol_DownloadEventLogger, download == "Event");
    EXPECT_EQ(form.v_Bol_DownloadMinMaxLogger, download == "MinMax");
    // No key of this window reaches the internal data logger's download.
    EXPECT_FALSE(form.v_Bol_DownloadDataLoggerInt);
    EXPECT_EQ(clicked, e.clicked);
    EXPECT_EQ(form.v_Bol_CancelDownload, clicked == "cmdCancel");
    // A window still loaded is hidden first, so its unload does not end the program.
    if (form.loaded()) {
      form.hide();
      form.unload();
    }
  }
}

// The hint under the pointer: the folder and the TXT file of the show-file
// button's logger, the QX 784 family's own loggers for its first pair.
TEST_F(ConverterWindow, AlphanumericWindowPathHints) {
  // Each case moves the pointer over one show-file button and reads the hint: the folder and the
  // TXT name of that button's logger.
  const struct {
    const char* model;
    const char* button;
    const char* caption;  // the hint's text afterwards
  } cases[] = {
      {"QX 784", "cmdMostraFileRAM", "/ram/Ram.txt"},
      {"QX 513", "cmdMostraFileRAM", "/data/Data.txt"},
      {"QX 406", "cmdMostraFileEEPROM", "/eeprom/Eeprom.txt"},
      {"QX 513", "cmdMostraFileEEPROM", "before"},  // no EEPROM logger: the text stays
      {"QX 518", "cmdMostraFileEvent", ""},         // its folder not chosen
      {"QX 621", "cmdMostraFileMinMax", "/minmax/MinMax.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.button);
    g_strModel = c.model;
    Form3 form(nullptr);
    // Every logger gets a folder and file of its own, so the hint shows which one the button
    // chose; the event logger's folder is "Null Path".
    form.v_Str_PathFileDataLogger = "/data/";
    form.v_Str_NameFileDataLoggerTXT = "Data.txt";
    form.v_Str_PathFileQX784Ram = "/ram/";
    form.v_Str_NameFileQX784RamTXT = "Ram.txt";
    form.v_Str_PathFileQX784Eeprom = "/eeprom/";
    form.v_Str_NameFileQX784EepromTXT = "Eeprom.txt";
    form.v_Str_PathFileEventLogger = "Null Path";
    form.v_Str_NameFileEventLogger = "Event.txt";
    form.v_Str_PathFileMinMaxLogger = "/minmax/";
    form.v_Str_NameFileMinMaxLogger = "MinMax.txt";
    // A caption and a hidden state to start from, so a button that sets no text leaves "before"
    // while still showing the hint.
    form.lblPath.setCaption("before");
    form.lblPath.setVisible(false);
    const std::string button = c.button;
    ui::CommandButton& b = button == "cmdMostraFileRAM"      ? form.cmdMostraFileRAM
                           : button == "cmdMostraFileEEPROM" ? form.cmdMostraFileEEPROM
                           : button == "cmdMostraFileEvent"  ? form.cmdMostraFileEvent
                                                             : form.cmdMostraFileMinMax;
    // A move over the button is enough to set the hint and the pointer.
    b.onMouseMove(1, 0, 10, 10);
    EXPECT_EQ(form.lblPath.caption(), c.caption);
    EXPECT_TRUE(form.lblPath.visible());
    EXPECT_EQ(form.mousePointer(), ui::Pointer::Custom);
    // The bare window hides it again.
    form.onMouseMove(0, 0, 10, 10);
    EXPECT_FALSE(form.lblPath.visible());
    // The bare window's pointer is the sizing arrow.
    EXPECT_EQ(form.mousePointer(), ui::Pointer::SizeAll);
  }
}

// The logger settings at the start: members, check marks and captions from
// the settings file, Booleans in any of the file's forms.
TEST_F(ConverterWindow, AlphanumericWindowReadsTheLoggerSettings) {
  // Every logger key of the alphanumeric window is written with a value of its own, then each
  // member, check mark and caption is checked.
  const std::string settings = f_Str_SettingsFilePath();
  // "True", "true" and "-1" read as true; "False", "FALSE" and "0" read as false.
  const std::pair<const char*, const char*> values[] = {
      {"[Key] Name File Data Logger TXT", "DL.txt"},
      {"[Key] Name File Data Logger CSV", "DL.csv"},
      {"[Key] Path File Data Logger TXTCSV", "/dl/"},
      {"[Key] Request Change Name File Data Logger TXTCSV", "true"},
      {"[Key] Request Change Path File Data Logger TXTCSV", "False"},
      {"[Key] Request File Data Logger Version TXT", "0"},
      {"[Key] Request File Data Logger Version CSV", "-1"},
      {"[Key] Name File Data Logger QX 784 Ram TXT", "Ram.txt"},
      {"[Key] Name File Data Logger QX 784 Ram CSV", "Ram.csv"},
      {"[Key] Path File Data Logger QX 784 Ram TXTCSV", "Null Path"},
      {"[Key] Request Change Name File Data Logger QX 784 Ram TXTCSV", "FALSE"},
      {"[Key] Request Change Path File Data Logger QX 784 Ram TXTCSV", "True"},
      {"[Key] Request File Data Logger QX 784 Ram Version TXT", "True"},
      {"[Key] Request File Data Logger QX 784 Ram Version CSV", "False"},
      {"[Key] Name File Data Logger QX 784 Eeprom TXT", "Ee.txt"},
      {"[Key] Name File Data Logger QX 784 Eeprom CSV", "Ee.csv"},
      {"[Key] Path File Data Logger QX 784 Eeprom TXTCSV", "/ee/"},
      {"[Key] Request Change Name File Data Logger QX 784 Eeprom TXTCSV", "False"},
      {"[Key] Request Change Path File Data Logger QX 784 Eeprom TXTCSV", "False"},
      {"[Key] Request File Data Logger QX 784 Eeprom Version TXT", "False"},
      {"[Key] Request File Data Logger QX 784 Eeprom Version CSV", "True"},
      {"[Key] Name File Event Logger", "Ev.txt"},
      {"[Key] Request Change Name File Event Logger", "True"},
      {"[Key] Path File Event Logger", "/ev/"},
      {"[Key] Request Change Path File Event Logger", "False"},
      {"[Key] Name File MinMax Logger", ""},  // an empty name is kept
      {"[Key] Request Change Name File MinMax Logger", "False"},
      {"[Key] Path File MinMax Logger", "/mm/"},
      {"[Key] Request Change Path File MinMax Logger", "True"},
      {"[Key] TIDEMAPInteraceFormat Setting", "True"},
  };
  for (const auto& [key, value] : values) s_ModifyDataOnFile("Update", settings, key, value);
  // The scripted dialogs record any message box, so an empty record shows that no key raised one.
  dlg::ScopedScriptedDialogs boxes;
  Form3 form(nullptr);
  form.s_ReadLoggerSettings();
  EXPECT_TRUE(boxes.messages().empty());

  EXPECT_EQ(form.v_Str_NameFileDataLoggerTXT, "DL.txt");
  EXPECT_EQ(form.v_Str_NameFileDataLoggerCSV, "DL.csv");
  EXPECT_EQ(form.v_Str_PathFileDataLogger, "/dl/");
  EXPECT_EQ(form.v_Str_NameFileQX784RamTXT, "Ram.txt");
  EXPECT_EQ(form.v_Str_NameFileQX784RamCSV, "Ram.csv");
  EXPECT_EQ(form.v_Str_PathFileQX784Ram, "Null Path");
  EXPECT_EQ(form.v_Str_NameFileQX784EepromTXT, "Ee.txt");
  EXPECT_EQ(form.v_Str_NameFileQX784EepromCSV, "Ee.csv");
  EXPECT_EQ(form.v_Str_PathFileQX784Eeprom, "/ee/");
  EXPECT_EQ(form.v_Str_NameFileEventLogger, "Ev.txt");
  EXPECT_EQ(form.v_Str_PathFileEventLogger, "/ev/");
  EXPECT_EQ(form.v_Str_NameFileMinMaxLogger, "");
  EXPECT_EQ(form.v_Str_PathFileMinMaxLogger, "/mm/");
  // Each Boolean must reach both its member and its item's check mark.
  const struct {
    bool member;
    const ui::Menu& item;
    bool ticked;
  } ticks[] = {
      {form.v_Bol_ReqChangeNameDataLogger,
       form.mnuRequestChangeNAMEFileEveryDownloadDataLoggerTXTCSV, true},
      {form.v_Bol_ReqChangePathDataLogger,
       form.mnuRequestChangePATHFileEveryDownloadDataLoggerTXTCSV, false},
      {form.v_Bol_MakeFileDataLoggerTXT, form.mnuMakeFileVersionTXT, false},
      {form.v_Bol_MakeFileDataLoggerCSV, form.mnuMakeFileVersionCSV, true},
      {form.v_Bol_ReqChangeNameQX784Ram,
       form.mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784RamTXTCSV, false},
      {form.v_Bol_ReqChangePathQX784Ram,
       form.mnuRequestChangePATHFileEveryDownloadDataLoggerQX784RamTXTCSV, true},
      {form.v_Bol_MakeFileQX784RamTXT, form.mnuMakeFileVersionQX784RamTXT, true},
      {form.v_Bol_MakeFileQX784RamCSV, form.mnuMakeFileVersionQX784RamCSV, false},
      {form.v_Bol_ReqChangeNameQX784Eeprom,
       form.mnuRequestChangeNAMEFileEveryDownloadDataLoggerQX784EepromTXTCSV, false},
      {form.v_Bol_ReqChangePathQX784Eeprom,
       form.mnuRequestChangePATHFileEveryDownloadDataLoggerQX784EepromTXTCSV, false},
      {form.v_Bol_MakeFileQX784EepromTXT, form.mnuMakeFileVersionQX784EepromTXT, false},
      {form.v_Bol_MakeFileQX784EepromCSV, form.mnuMakeFileVersionQX784EepromCSV, true},
      {form.v_Bol_ReqChangeNameEventLogger, form.mnuRequestChangeNAMEFileEveryDownloadEventLogger,
       true},
      {form.v_Bol_ReqChangePathEventLogger, form.mnuRequestChangePATHFileEveryDownloadEventLogger,
       false},
      {form.v_Bol_ReqChangeNameMinMaxLogger, form.mnuRequestChangeNAMEFileEveryDownloadMinMaxLogger,
       false},
      {form.v_Bol_ReqChangePathMinMaxLogger, form.mnuRequestChangePATHFileEveryDownloadMinMaxLogger,
       true},
  };
  for (const auto& t : ticks) {
    EXPECT_EQ(t.member, t.ticked) << t.item.name();
    EXPECT_EQ(t.item.checked(), t.ticked) << t.item.name();
  }
  // The CSV format item takes its check from the TIDEMAP key, written as True.
  EXPECT_TRUE(form.mnuTIDEMAPInteraceFormatFileCSV.checked());
  // The NAME items name their own file and the PATH items the TXT file, two
  // blanks after the colon.
  const std::pair<const ui::Menu&, const char*> captions[] = {
      {form.mnuChangeNAMEFileDataLoggerTXT, "Change NAME file Data Logger:  DL.txt"},
      {form.mnuChangeNAMEFileDataLoggerCSV, "Change NAME file Data Logger:  DL.csv"},
      {form.mnuChangePATHFileDataLoggerTXTCSV, "Change PATH files Data Logger:  DL.txt"},
      {form.mnuChangeNAMEFileDataLoggerQX784RamTXT, "Change NAME file Data Logger Ram:  Ram.txt"},
      {form.mnuChangeNAMEFileDataLoggerQX784RamCSV, "Change NAME file Data Logger Ram:  Ram.csv"},
      {form.mnuChangePATHFileDataLoggerQX784RamTXTCSV,
       "Change PATH files Data Logger Ram:  Ram.txt"},
      {form.mnuChangeNAMEFileDataLoggerQX784EepromTXT,
       "Change NAME file Data Logger Eeprom:  Ee.txt"},
      {form.mnuChangeNAMEFileDataLoggerQX784EepromCSV,
       "Change NAME file Data Logger Eeprom:  Ee.csv"},
      {form.mnuChangePATHFileDataLoggerQX784EepromTXTCSV,
       "Change PATH files Data Logger Eeprom:  Ee.txt"},
      {form.mnuChangeNAMEFileEventLogger, "Change NAME file Event Logger:  Ev.txt"},
      {form.mnuChangePATHFileEventLogger, "Change PATH file Event Logger:  Ev.txt"},
      {form.mnuChangeNAMEFileMinMaxLogger, "Change NAME file MinMax Logger:  "},
      {form.mnuChangePATHFileMinMaxLogger, "Change PATH file MinMax Logger:  "},
  };
  // The empty MinMax name leaves both of its captions ending in the two blanks.
  for (const auto& [item, caption] : captions) EXPECT_EQ(item.caption(), caption) << item.name();
}

// The unload: the port closed always; the size written only when it
// changed; the program ends only when the window is on screen.
TEST_F(ConverterWindow, AlphanumericWindowUnload) {
  // Each pair of visibility and size change unloads a window resized to 10500 by 7005, then reads
  // the file for the size.
  const std::string settings = f_Str_SettingsFilePath();
  for (bool visible : {true, false}) {
    for (bool sizeChanged : {true, false}) {
      SCOPED_TRACE(std::string(visible ? "visible" : "hidden") +
                   (sizeChanged ? ", resized" : ", same size"));
      // The keys are set to the design size before each unload, so a written size can be told from
      // what was there.
      s_ModifyDataOnFile("Update", settings, kKeyForm3Height, "6600");
      s_ModifyDataOnFile("Update", settings, kKeyForm3Width, "9900");
      Form3 form(nullptr);
      form.onLoad = [] {};
      form.show();
      form.setWidth(10500);
      form.setHeight(7005);
      form.v_Bol_SizeChanged = sizeChanged;
      if (!visible) form.hide();
      bool ended = false;
      try {
        // The unload of a shown window throws rt::ProgramEnded.
        form.unload();
      } catch (const rt::ProgramEnded&) {
        ended = true;
      }
      EXPECT_EQ(ended, visible);
      EXPECT_FALSE(form.loaded());
      // The size-changed flag ends cleared, whether the size was written or not.
      EXPECT_FALSE(form.v_Bol_SizeChanged);
      const std::string file = testing::readFile(settings);
      // The size is written as whole numbers, height before width, each key followed by its value
      // on the next line.
      const std::string saved = "[Key] Form3 Height\r\n7005\r\n[Key] Form3 Width\r\n10500\r\n";
      EXPECT_EQ(file.find(saved) != std::string::npos, sizeChanged);
    }
  }
}

}  // namespace
}  // namespace ostrel
