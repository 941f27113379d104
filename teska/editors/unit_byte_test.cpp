#include "teska/editors/unit_byte.h"

#include <gtest/gtest.h>

#include <limits>

#include "teska/editors/editor_test_support.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/link/big_endian.h"

namespace teska {
namespace {

using testing::errorOf;

// A converter with "diameter" at 0 and, unless the test drops it,
// "spec_weight" at 2; two volume units and three mass units.
class UnitByte : public testing::EditorTest {
 protected:
  UnitByte() {
    model->cfgVars = {{"diameter", 0x09, 0}, {"spec_weight", 0x0A, 2}};
    model->units[kVolume].count = 2;
    model->units[kVolume].factors = {1.0f, 1000.0f};
    model->units[kVolume].symbols = {"m3", "l"};
    model->units[kMass].count = 3;
    model->units[kMass].factors = {1.0f, 3.0f, 5.0f};
    model->units[kMass].symbols = {"t", "kg", "lb"};
    model->units[kNormalVolume].count = 1;
    model->units[kNormalVolume].symbols = {"Nm3"};
    set(50, 2.0f);
  }
  void set(int16_t diameter, float weight) {
    image.replace(0, 2, f_Str_ShortToStrBigEndian(diameter));
    image.replace(2, 4, f_Str_FloatToStrBigEndian(weight));
  }
};

TEST_F(UnitByte, DecodesTimeIndexAndTable) {
  // 0x47: time "s", index 1 of the mass table, divided by the weight 2.
  s_GetUvals(ctx, "Form1", 0x47);
  EXPECT_EQ(ctx.uvals.symbol, "kg");
  EXPECT_FLOAT_EQ(ctx.uvals.factor, 1.5f);
  EXPECT_EQ(ctx.uvals.timeLetter, "s");
  EXPECT_EQ(ctx.uvals.maxIndex, 2);
  EXPECT_FLOAT_EQ(ctx.uvals.areaConst, 20.0f);
  EXPECT_EQ(ctx.uvals.tableMask, 0xC3);
  // 0x05: litres per hour of the volume table; the weight does not divide.
  s_GetUvals(ctx, "Form1", 0x05);
  EXPECT_EQ(ctx.uvals.symbol, "l");
  EXPECT_FLOAT_EQ(ctx.uvals.factor, 1000.0f / 3600.0f);
  EXPECT_EQ(ctx.uvals.timeLetter, "h");
  EXPECT_EQ(ctx.uvals.maxIndex, 1);
}

TEST_F(UnitByte, VelocityModeWithoutDiameter) {
  set(0, 2.0f);
  const std::pair<int, const char*> cases[] = {{0x84, "ft"}, {0x00, "m"}, {0x3C, "m"}};
  for (const auto& [byte, symbol] : cases) {
    s_GetUvals(ctx, "Form1", byte);
    EXPECT_EQ(ctx.uvals.symbol, symbol) << byte;
    EXPECT_EQ(ctx.uvals.timeLetter, "s");
    EXPECT_FLOAT_EQ(ctx.uvals.factor, 1.0f);
    EXPECT_EQ(ctx.uvals.maxIndex, 0);
  }
  EXPECT_FLOAT_EQ(ctx.uvals.areaConst, 10.18592f);
}

TEST_F(UnitByte, WithoutSpecificWeightTheMassTablesAreOutOfReach) {
  model->cfgVars.pop_back();
  s_GetUvals(ctx, "Form1", 0x47);
  EXPECT_EQ(ctx.uvals.tableMask, 0x83);
  EXPECT_FLOAT_EQ(ctx.uvals.specWeight, 1.0f);
  EXPECT_FLOAT_EQ(ctx.uvals.factor, 3.0f);
}

TEST_F(UnitByte, AnIndexPastTheTablesUnitsHasNoFactorAndNoSymbol) {
  // A table has room for ten units; past the ones the file gives, a unit has
  // the factor 0 and no symbol, and the table's highest index stays its own.
  struct Case {
    int byte;
    int maxIndex;
  };
  // volume 2 and 9, mass 3, and index 0 of the normal-mass table, which
  // holds no units
  const Case cases[] = {{0x0B, 1}, {0x27, 1}, {0x4C, 2}, {0xC0, 0}};
  for (const Case& c : cases) {
    ctx.uvals.symbol = "kept";
    s_GetUvals(ctx, "Form1", c.byte);
    EXPECT_EQ(ctx.uvals.symbol, "") << c.byte;
    EXPECT_EQ(ctx.uvals.factor, 0.0f) << c.byte;
    EXPECT_EQ(ctx.uvals.maxIndex, c.maxIndex) << c.byte;
  }
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(UnitByte, AMassUnitWithoutAUsableSpecificWeightHasNoFactor) {
  // The weight is the converter's: 0 or bytes that are no number leave the
  // mass unit without a factor, and the next unit read with a weight is whole.
  for (const float weight :
       {0.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
    set(50, weight);
    s_GetUvals(ctx, "Form1", 0x47);
    EXPECT_EQ(ctx.uvals.symbol, "kg") << weight;
    EXPECT_EQ(ctx.uvals.factor, 0.0f) << weight;
  }
  EXPECT_TRUE(dialogs.shown().empty());
  set(50, 2.0f);
  s_GetUvals(ctx, "Form1", 0x47);
  EXPECT_FLOAT_EQ(ctx.uvals.factor, 1.5f);
}

TEST_F(UnitByte, AnIndexPastEveryTableIsLeftToTheDispatcherAndAMissingDiameterIsReported) {
  // Index 10: no report of its own, the dispatcher shows the item.
  ctx.uvals.symbol = "kept";
  EXPECT_THROW(s_GetUvals(ctx, "Form1", 0x28), UnitOutsideTables);
  EXPECT_EQ(ctx.uvals.symbol, "kept");
  EXPECT_TRUE(v_Str_LastError.empty());
  model->cfgVars.clear();  // no "diameter" to read
  EXPECT_EQ(errorOf([&] { s_GetUvals(ctx, "Form1", 0); }), rt::kAlreadyReported);
  EXPECT_NE(v_Str_LastError.find("Sub s_GetUvals"), std::string::npos);
}

}  // namespace
}  // namespace teska
