// The converter windows' set-up by table: controls by model, layouts, brand
// skins, the keyboard and the status bar, on a graphic-display window that is
// not loaded (its procedures run as the load and the resizes would run them).
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <filesystem>
#include <limits>

#include "ostrel/link/link_settings.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/test_folder.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/brand_pictures.h"
#include "ostrel/windows/converter_keys.h"
#include "ostrel/windows/graphic_window.h"
#include "ostrel/windows/status_bar.h"
#include "ostrel/windows/window_layout.h"
#include "ostrel/windows/window_test_support.h"

namespace ostrel {
namespace {

// A program folder with the checked-in resources, English texts.
class ConverterWindow : public ::testing::Test {
 protected:
  ConverterWindow() {
    copyResourcesTo(folder_.path());
    s_LoadLanguage(0);
    g_strModel = "QX 741";
  }
  ~ConverterWindow() override {
    g_strModel.clear();
    g_strBrand = "KESTRA";
  }

 private:
  testing::TestFolder folder_;
};

TEST_F(ConverterWindow, MenusAndLoggerButtonsByModel) {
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

TEST(LayoutScale, ImageSizeRoundsHalvesToEvenAndOverflowsExplicitly) {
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
  EXPECT_FALSE(overflow(9900.0 * 32767.4 / 256, 6600));
  EXPECT_TRUE(overflow(9900.0 * 32767.6 / 256, 6600));   // would wrap to a negative size
  EXPECT_TRUE(overflow(9900, -6600.0 * 32768.6 / 128));  // below the range
  EXPECT_TRUE(overflow(std::numeric_limits<double>::quiet_NaN(), 6600));
}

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
    EXPECT_DOUBLE_EQ(form.imgLogo.left(), form.PictureScreen.left());
    EXPECT_DOUBLE_EQ(form.imgLogo.top() + form.imgLogo.height() + 50, form.PictureScreen.top());
    if (c.width == 14850) {
      expectBox(box(form.cmdEsc), {4882.5, 5827.5, 1755, 1282.5});
      EXPECT_DOUBLE_EQ(form.Line1.x1(), 7087.5);
      EXPECT_DOUBLE_EQ(form.Line1.y2(), 7402.5);
      EXPECT_DOUBLE_EQ(form.lblPath.top(), 7920);
    }
  }
}

// A size whose image does not fit the 16-bit members falls back to the
// normal mode at the normal reference size, without writing the mode.
TEST_F(ConverterWindow, LayoutOutOfRangeFallsBackToTheNormalMode) {
  Form2 form(nullptr);
  form.s_LayoutAllControlsAt(9900, 6600);
  for (bool screenOnly : {true, false}) {
    SCOPED_TRACE(screenOnly);
    form.v_Bol_ScreenOnly = screenOnly;
    form.v_Int_ScreenWidth = 7;
    if (screenOnly)
      form.s_LayoutScreenOnlyAt(5160.0 * 40000 / 256, 3780);
    else
      form.s_LayoutAllControlsAt(9900, 6600.0 * 40000 / 128);
    EXPECT_FALSE(form.v_Bol_ScreenOnly);
    EXPECT_DOUBLE_EQ(form.width(), 9900);
    EXPECT_DOUBLE_EQ(form.height(), 6600);
    EXPECT_EQ(form.v_Int_ScreenWidth, 256);
    EXPECT_EQ(form.v_Int_ScreenHeight, 128);
    EXPECT_TRUE(form.cmdUp.visible());
    EXPECT_TRUE(form.cmdExit.visible());
    EXPECT_DOUBLE_EQ(form.cmdEsc.left(), 3255);
  }
}

TEST_F(ConverterWindow, BrandSkinColoursAndPictures) {
  for (const char* brand :
       {"KESTRA", "MARDELL", "RW", "TOLVAR", "GRANSTEAD", "MORVANTE", "NEXILUS", "", "kestra"}) {
    SCOPED_TRACE(brand);
    g_strBrand = brand;
    Form2 form(nullptr);
    form.s_SetBrandTheme();
    ui::CommandButton* keypad[] = {&form.cmdUp,   &form.cmdRight, &form.cmdEnter,
                                   &form.cmdDown, &form.cmdLeft,  &form.cmdEsc};
    for (ui::CommandButton* b : keypad) EXPECT_EQ(b->caption(), "") << b->name();
    const BrandSkin* skin = f_BrandSkin(brand);
    if (!skin) {  // the design stays
      EXPECT_EQ(form.backColor(), 0xC0C0C0u);
      EXPECT_TRUE(form.imgLogo.picture().empty());
      for (ui::CommandButton* b : keypad) EXPECT_TRUE(b->picture().empty()) << b->name();
      continue;
    }
    EXPECT_EQ(form.backColor(), skin->colour);
    EXPECT_EQ(form.lblPath.backColor(), skin->colour);
    EXPECT_EQ(form.lblNumRecord.backColor(), skin->colour);
    EXPECT_EQ(form.imgLogo.picture().image(), form.ImageList1.picture(skin->logo).image());
    const bool grey = skin->keypad == KeypadList::Grey68x48;
    EXPECT_EQ(grey, std::string(brand) == "MARDELL");
    const ui::ImageList& list = grey ? form.ImageList3 : form.ImageList2;
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(keypad[i]->backColor(), skin->colour);
      EXPECT_EQ(keypad[i]->picture().image(), list.picture(i + 1).image());
      EXPECT_EQ(keypad[i]->picture().image().size(), grey ? QSize(68, 48) : QSize(74, 53));
    }
  }
}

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
  for (int other : {8, 32, int{'a'}, int{'Q'}})
    EXPECT_EQ(f_KeyPressAction(other), KeyAction{}) << other;
}

// The graphic-display window's keys with any shift state; F2 to F4 need
// their button shown and enabled, F5 to F8 only shown; F9 is no shortcut.
TEST_F(ConverterWindow, GraphicWindowKeysIgnoreShiftAndTheHiddenButtons) {
  Form2 form(nullptr);
  form.s_SetupControlsByModel();  // QX 741: every logger button shown
  for (int shift : {0, ui::kShiftMask, ui::kCtrlMask | ui::kAltMask}) {
    form.Form_KeyDown(ui::key::Up, shift);
    EXPECT_EQ(form.v_Int_KeyCode, kKeyUp);
    form.Form_KeyDown(ui::key::Delete, shift);
    EXPECT_EQ(form.v_Int_KeyCode, kKeyEsc);  // the last press wins
  }
  form.v_Int_KeyCode = 0;
  for (int key : {ui::key::Home, ui::key::PageUp, ui::key::F9, ui::key::F10})
    form.Form_KeyDown(key, 0);
  EXPECT_EQ(form.v_Int_KeyCode, 0);
  EXPECT_FALSE(form.v_Bol_PauseRequest);

  form.Form_KeyDown(ui::key::F1, ui::kShiftMask);
  EXPECT_TRUE(form.v_Bol_PauseRequest);
  EXPECT_EQ(form.v_Str_ShowRequest, "Show Help");

  form.cmdDownLoadDataLogger.setEnabled(false);  // no records
  form.Form_KeyDown(ui::key::F2, 0);
  EXPECT_FALSE(form.v_Bol_DownloadDataLogger);
  form.cmdDownLoadDataLogger.setEnabled(true);
  form.Form_KeyDown(ui::key::F2, ui::kShiftMask);
  EXPECT_TRUE(form.v_Bol_DownloadDataLogger);
  form.cmdDownLoadMinMaxLogger.setVisible(false);
  form.Form_KeyDown(ui::key::F4, 0);
  EXPECT_FALSE(form.v_Bol_DownloadMinMaxLogger);

  // F8 works the switch button only while it is shown.
  ScopedLinkSettings link;
  g_intFrameAddr1 = 0;
  form.cmdCancelDLExt.setVisible(false);
  form.Form_KeyDown(ui::key::F8, 0);
  EXPECT_EQ(g_intFrameAddr1, 0);
  form.cmdCancelDLExt.setVisible(true);
  form.cmdCancelDLExt.setEnabled(false);
  form.Form_KeyDown(ui::key::F8, 0);
  EXPECT_EQ(g_intFrameAddr1, 0xFF);
}

TEST_F(ConverterWindow, StatusBarFourWords) {
  ScopedLinkSettings link;
  g_lngCommPort = 12;
  ui::Form form("Form2");
  ui::StatusBar bar(form, "StatusBar1");
  ui::Image green(form, "imgGreen"), red(form, "imgRed");
  green.setPicture(f_Pic_ProgramPicture(kPictureGreenLight));
  red.setPicture(f_Pic_ProgramPicture(kPictureRedLight));
  s_AddStatusPanels(bar);
  ASSERT_EQ(bar.panelCount(), 5);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(bar.panel(n).autoSize(), ui::StatusBar::AutoSize::Spring);
  EXPECT_EQ(bar.panel(5).autoSize(), ui::StatusBar::AutoSize::None);
  const StatusBarControls status{bar, green, red};

  // Panel 1's text is a row of the table in the language loaded; the others
  // are shown as given.
  const struct {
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
  for (int16_t language : {0, 1}) {
    s_LoadLanguage(language);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.state) + " " + std::to_string(language));
      s_Statusbar(status, c.state, "38400", "QX 741", " Ver. 3.06");
      EXPECT_EQ(bar.panel(1).picture().image(), c.light->picture().image());
      EXPECT_EQ(bar.panel(1).text(), g_strLabels[c.row]);
      for (int n = 1; n <= 5; ++n) EXPECT_EQ(bar.panel(n).toolTip(), g_strLabels[n]) << n;
      for (int n = 2; n <= 5; ++n) EXPECT_EQ(bar.panel(n).text(), c.texts[n - 2]) << n;
    }
  }
  EXPECT_NE(g_strLabels[31], "Connected");  // Italian
  s_LoadLanguage(0);
}

}  // namespace
}  // namespace ostrel
