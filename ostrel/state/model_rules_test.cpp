/*
 * Runs every table row and three texts that are not models through all four table queries,
 * checking the frame address byte, window and both logger flags of each.
 */
#include "ostrel/state/model_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "ostrel/state/program_state.h"

namespace ostrel {
namespace {

TEST(ModelRules, Table) {
  // 0x11 is neither 0xAA nor 0xFF, so a model that leaves frameAddr2 untouched shows up as 0x11.
  constexpr int16_t kUnchanged = 0x11;
  const auto G = ConverterWindow::Graphic;
  const auto A = ConverterWindow::Alphanumeric;
  const auto N = ConverterWindow::None;
  struct Case {
    std::string model;
    int16_t frameAddr2;
    ConverterWindow window;
    bool dataLogger, eventLogger;
  };
  // The last three cases are the wrong letter case, a missing inner blank and the empty text. Each
  // must give None, no loggers and an unchanged address byte.
  const std::vector<Case> cases = {
      {"QX6PTD", 0xAA, G, false, false},      {"QX K6P", 0xAA, G, false, false},
      {"QX 405", 0xAA, A, false, false},      {"QX 406", 0xAA, A, true, true},
      {"QX 512", 0xAA, A, true, true},        {"QX 513", 0xAA, A, true, true},
      {"QX 518", 0xAA, A, true, true},        {"QX 621", 0xFF, A, false, false},
      {"ZQ 621", 0xFF, A, false, false},      {"QX 622", 0xAA, A, false, false},
      {"QX 731", 0xFF, G, true, false},       {"ZQ 731", 0xFF, G, true, false},
      {"QX 732", 0xFF, G, true, false},       {"QX 733", 0xFF, G, true, false},
      {"QX 741", 0xAA, G, true, true},        {"QX 742", 0xAA, G, true, true},
      {"QX 743", 0xAA, G, true, true},        {"QX 784", 0xAA, A, true, true},
      {"QX 785", 0xAA, A, true, true},        {"QX 786", 0xAA, A, true, true},
      {"QX 857", 0xAA, G, false, false},      {"qx 784", kUnchanged, N, false, false},
      {"QX784", kUnchanged, N, false, false}, {"", kUnchanged, N, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.model + "'");
    // s_SetFrameAddrByModel reads g_strModel rather than an argument, so the global is set for
    // each case.
    g_strModel = c.model;
    int16_t frameAddr2 = kUnchanged;
    s_SetFrameAddrByModel(frameAddr2);
    EXPECT_EQ(frameAddr2, c.frameAddr2);
    EXPECT_EQ(f_WindowByModel(c.model), c.window);
    EXPECT_EQ(f_Bol_HasDataLogger(c.model), c.dataLogger);
    EXPECT_EQ(f_Bol_HasEventLogger(c.model), c.eventLogger);
  }
  // Clears the global so that later tests do not start with the last case's model.
  g_strModel.clear();
}

}  // namespace
}  // namespace ostrel
