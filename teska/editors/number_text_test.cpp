#include "teska/editors/number_text.h"

#include <gtest/gtest.h>

#include <clocale>

#include "teska/editors/editor_test_support.h"

namespace teska {
namespace {

using testing::errorOf;

class NumberText : public testing::TeskaTest {
 protected:
  // The boxes shown so far, as "title|text".
  std::vector<std::string> boxes() const {
    std::vector<std::string> out;
    for (const dlg::MessageRequest& m : dialogs.messages()) {
      EXPECT_EQ(m.icon, dlg::Icon::Exclamation);
      out.push_back(m.title + "|" + m.text);
    }
    return out;
  }
};

TEST_F(NumberText, FormatString) {
  struct Case {
    double v;
    int16_t w, d, s;
    const char* text;
  };
  const Case cases[] = {
      {2.9999999, 1, 0, 0, "3"},  // the nudge before truncation
      {2.6, 1, 0, 0, "2"},        // truncation, not rounding
      {-0.25, 5, 2, 1, "-0.25"},
      {0.25, 5, 2, 1, "+0.25"},
      {0, 3, 0, 1, "+00"},
      {-12, 3, 0, 0, "012"},       // magnitude only without the sign flag
      {123456, 5, 0, 0, "23456"},  // digits that do not fit drop off on the left
      {30, 5, 1, 0, "030.0"},
      {1.996, 4, 2, 0, "2.00"},  // the rounded fraction carries
      {1.99996, 6, 4, 0, "2.0000"},
      {-9.9999, 6, 2, 1, "-10.00"},
      {0.125, 4, 2, 0, "0.12"},  // ties to even
      {0.375, 4, 2, 0, "0.38"},
      {12345.5, 5, -1, 0, "12345"},  // no decimals shown when d is negative
      // A whole number shows as itself: the nudge, a whole unit and more
      // from ten million on, would show the next.
      {10000000, 8, 0, 0, "10000000"},
      {12345678, 8, 0, 0, "12345678"},
      {99999999, 8, 0, 0, "99999999"},
      {1234567800, 8, -2, 0, "34567800"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f_Str_FormatString("Form1", c.v, c.w, c.d, c.s, "0"), c.text)
        << c.v << " w=" << c.w << " d=" << c.d << " s=" << c.s;
}

TEST_F(NumberText, FormatStringFailsOnImpossibleFields) {
  // No room for the integer part; decimals beyond the powers of ten.
  EXPECT_EQ(errorOf([] { f_Str_FormatString("Form1", 1, 2, 2, 0, "0"); }), rt::kAlreadyReported);
  EXPECT_NE(v_Str_LastError.find("Function f_Str_FormatString"), std::string::npos);
  EXPECT_EQ(errorOf([] { f_Str_FormatString("Form1", 1, 9, 6, 0, "0"); }), rt::kAlreadyReported);
}

TEST_F(NumberText, ClearChars) {
  const std::pair<const char*, const char*> cases[] = {
      {".5", "0.5"}, {"12a3", "123"},  {"-.5", "0.5"}, {"1 .5", "10.5"},
      {"1.2.3", ""}, {"3,14", "3.14"}, {"", ""},       {"1,2.3", ""},  // a comma is a point
      {",5", "0.5"}, {"x1y", "1"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(f_Str_ClearChars("Form1", in), out) << in;
}

TEST_F(NumberText, CheckTxtValue) {
  struct Case {
    const char* typed;
    int16_t s, w, d;
    double upper, lower;
    int16_t pointCheck;
    const char* text;
  };
  const Case cases[] = {
      {"5", 0, 6, 2, 9999, 0, 0, "005.00"},
      {"12.345", 0, 6, 2, 9999, 0, 0, "012.34"},  // cut, not rounded
      {"12,5", 0, 6, 2, 9999, 0, 0, "012.50"},
      {"", 0, 6, 2, 9999, 0, 0, "000.00"},
      {"", 0, 6, 2, 9999, 1.5, 0, "1.5"},              // below the lower limit: plain text
      {"2000000", 0, 7, 0, 1000000, 0, 0, "1000000"},  // above the upper limit
      {"0.5", 0, 6, 2, 10, 0.75, 0, ".75"},
      {"-5", 1, 5, 0, 3, 0, 0, "-3"},  // the limit keeps the sign
      {"+7", 1, 5, 0, 9999, 0, 0, "+0007"},
      {"12.7", 0, 4, 0, 9999, 0, 0, "0012"},  // no decimals: truncated
      {"-0", 1, 4, 0, 9999, 2, 0, "2"},       // zero becomes the lower limit
      {"1.2.3", 0, 6, 2, 9999, 0, 0, ""},     // two points: refused
      {"1.2.3", 0, 5, 0, 9999, 0, 0, ""},
      {"12.34", 0, 5, 2, 9999, 0, -1, "12.34"},  // point where the full field has it
      {"+01.25", 1, 6, 2, 9999, 0, -1, "+01.25"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        f_Str_CheckTxtValue("Form1", c.typed, c.s, c.w, c.d, c.upper, c.lower, c.pointCheck, -1),
        c.text)
        << '"' << c.typed << '"';
  EXPECT_TRUE(boxes().empty());
}

TEST_F(NumberText, CheckTxtValueWithoutLimitsPadsEveryValue) {
  EXPECT_EQ(f_Str_CheckTxtValue("Form1", "+123.456", 1, 8, 3, 1, 0, -1, 0), "+123.456");
  EXPECT_EQ(f_Str_CheckTxtValue("Form1", "0", 0, 5, 0, 0, 1, 0, 0), "00000");
}

TEST_F(NumberText, CheckTxtValueRefusalBoxes) {
  EXPECT_EQ(f_Str_CheckTxtValue("Form1", "7", 1, 5, 0, 9999, 0, 0, -1), "");
  EXPECT_EQ(f_Str_CheckTxtValue("Form1", "1.234", 0, 5, 2, 9999, 0, -1, -1), "");
  EXPECT_EQ(f_Str_CheckTxtValue("Form1", "5", 0, 5, 2, 9999, 0, -1, -1), "");  // no point at all
  // A field without a sign takes no negative value: the cleaning would drop
  // the "-" and write the magnitude.
  EXPECT_EQ(f_Str_CheckTxtValue("Form1", "-5", 0, 5, 0, 9999, 0, 0, -1), "");
  EXPECT_EQ(f_Str_CheckTxtValue("Form1", "-.5", 0, 5, 2, 9999, 0, 0, -1), "");
  const std::string title = "BENCH-PC - TESKA|";
  const std::string negative = title + "Negative value not allowed !\r\n\r\nValue not inserted.";
  EXPECT_EQ(boxes(), (std::vector<std::string>{
                         title + "Sign of the value missing !\r\n\r\nValue not inserted.",
                         title + "Error position of the decimal point !\r\n\r\nValue not inserted.",
                         title + "Error position of the decimal point !\r\n\r\nValue not inserted.",
                         negative, negative}));
}

TEST_F(NumberText, AutoDecimalsAndPlainNumbers) {
  const std::pair<double, int> decimals[] = {{9.89, 4},    {9.9, 3},    {99.98, 3}, {99.99, 2},
                                             {999.998, 2}, {9999.9, 1}, {10000, 0}, {-5, 4}};
  for (const auto& [v, d] : decimals) EXPECT_EQ(f_Int_AutoDecimals("Form1", v), d) << v;

  const std::pair<double, const char*> plain[] = {
      {0.5, ".5"},         {-0.5, "-.5"}, {1000000, "1000000"},
      {0.00001, ".00001"}, {-0.0, "0"},   {1.0 / 3, ".333333333333333"},
      {12.5, "12.5"}};
  for (const auto& [v, text] : plain) EXPECT_EQ(f_Str_PlainNumber(v), text) << v;
}

// The program runs in the user's locale: one that writes decimals with a
// comma must not reach the plain texts, which are read back with ".".
TEST(PlainNumber, WritesAPointWhateverTheLocale) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "it_IT.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma on this machine";
  const std::string texts[] = {
      f_Str_PlainNumber(999.9), f_Str_PlainNumber(-0.5), f_Str_PlainNumber(1e-7),
      f_Str_CheckTxtValue("Form1", "2000", 0, 5, 1, 999.9, 0, 0, -1)};  // limited
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(texts[0], "999.9");
  EXPECT_EQ(texts[1], "-.5");
  EXPECT_EQ(texts[2], ".0000001");
  EXPECT_EQ(texts[3], "999.9");
}

TEST(TextValue, ReadsTheLeadingNumberWithAPointWhateverTheLocale) {
  const std::pair<const char*, double> cases[] = {
      {"12.5", 12.5}, {" -3.25x", -3.25}, {"+7", 7},   {"", 0},
      {"abc", 0},     {"1.2.3", 1.2},     {".5", 0.5}, {"12,5", 12}};
  for (const auto& [text, v] : cases) EXPECT_DOUBLE_EQ(f_Dbl_TextValue(text), v) << text;
}

}  // namespace
}  // namespace teska
