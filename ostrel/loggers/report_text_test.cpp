/*
 * Tests the report's text builders by setting program-wide state first and then comparing whole
 * texts. That state is the decimal separator override, the CSV field separator, the model, version
 * and serial number, and the loaded language texts. The value cases run each under the separator
 * it names. The CSV case runs under two field separators, and the header is checked in both
 * year-first and day-first date order.
 */
#include "ostrel/loggers/report_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "ostrel/state/program_state.h"
#include "ostrel/state/text_tables.h"

using namespace ostrel;

namespace {

// Sets the decimal separator override for its own lifetime. Its destructor passes nullopt, which
// gives decimalSeparator() back to the PC's locale, so no case's separator leaks into the next
// case or test.
struct Separator {
  explicit Separator(const char* sep) { setDecimalSeparator(sep); }
  ~Separator() { setDecimalSeparator(std::nullopt); }
};

}  // namespace

TEST(ValueTexts, DecimalsSeparatorsSignsAndTemperatures) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  // Each case is a separator, a captureless lambda (so it converts to a plain function pointer)
  // and the expected text. For example, totalText(-5, 3) keeps the sign and pads zeros ahead of
  // the digits ("-0,005"). INT32_MIN cannot be negated in int32_t, yet comes out whole.
  // roundedText(0.125f, 2) drops to the even 2 while 0.375f rises to 8. A value that rounds to
  // zero loses its minus sign.
  struct {
    const char* sep;
    std::string (*make)();
    const char* text;
  } cases[] = {
      {".", [] { return totalText(1234, 0); }, "1234"},
      {".", [] { return totalText(1234, 3); }, "1.234"},
      {",", [] { return totalText(1234, 3); }, "1,234"},
      {",", [] { return totalText(-5, 3); }, "-0,005"},
      {".", [] { return totalText(-1234567, 2); }, "-12345.67"},
      {".", [] { return totalText(0, 3); }, "0.000"},
      {".", [] { return totalText(INT32_MIN, 0); }, "-2147483648"},
      {".", [] { return roundedText(12.3456f, 2); }, "12.35"},
      {",", [] { return roundedText(12.3456f, 2); }, "12,35"},
      {".", [] { return roundedText(0.125f, 2); }, "0.12"},  // ties to even
      {".", [] { return roundedText(0.375f, 2); }, "0.38"},
      {".", [] { return roundedText(2.5f, 0); }, "2"},
      {".", [] { return roundedText(-7.5f, 0); }, "-8"},
      {".", [] { return roundedText(-0.001f, 2); }, "0.00"},
      {".", [] { return roundedText(0.5f, 3); }, "0.500"},
      {".", [] { return roundedText(nan, 2); }, "NaN"},
      {".", [] { return roundedText(-inf, 2); }, "-Inf"},
      {".", [] { return temperatureText(20.004f); }, "20"},
      {".", [] { return temperatureText(21.456f); }, "21.46"},
      {",", [] { return temperatureText(21.5f); }, "21,5"},
      {".", [] { return temperatureText(-5.125f); }, "-5.12"},
      {".", [] { return temperatureText(-0.001f); }, "0"},
      {".", [] { return temperatureText(inf); }, "Inf"},
  };
  for (const auto& c : cases) {
    // Constructed inside the loop, so the separator is set before make() runs and removed before
    // the next case.
    Separator s(c.sep);
    // Streaming the expected text names the failing case, since the cases carry no other label.
    EXPECT_EQ(c.make(), c.text) << c.text;
  }
}

TEST(ValueTexts, PaddedLinesFieldsAndCsvFields) {
  // "+m3" is 3 characters and "1234.567" is 8, so 19 blanks fill the line to 30.
  EXPECT_EQ(paddedLine("+m3", "1234.567"), "+m3                   1234.567");
  // 3 + 27 is exactly 30, so no blank is inserted.
  EXPECT_EQ(paddedLine("+m3", std::string(27, '9')), "+m3" + std::string(27, '9'));
  // Together 43 characters, more than 30: the two stand joined and nothing is cut.
  EXPECT_EQ(paddedLine("+m3", std::string(40, '9')), "+m3" + std::string(40, '9'));
  // "12.35" has 5 characters, so 10 blanks lead it to fill 15.
  EXPECT_EQ(rightAligned("12.35"), "          12.35");
  EXPECT_EQ(rightAligned(std::string(20, '1')), std::string(20, '1'));
  // Whole but for its NULs, whatever the separator (csvJoin quotes it).
  const std::string unit("m3,\r\n/h;\0\"", 10);
  // The unit is built with an explicit length of 10 because its literal holds a NUL. Under either
  // field separator, only that NUL goes: the comma, CR LF, semicolon and quote all stay.
  for (const char* sep : {",", ";"}) {
    g_strCsvSeparator = sep;
    EXPECT_EQ(csvField(unit), "m3,\r\n/h;\"");
  }
}

TEST(ReportHeader, LinesAndDateOrderByLanguage) {
  // reportHeader takes the model, version and serial number from these globals rather than from
  // arguments.
  g_strModel = "QX 784";
  g_strVersion = " Ver. 3.19";
  g_strSerialNumber = "65535";
  // Language 0's texts are loaded, so both headers below read "DOWNLOAD TIME:". The language
  // argument of reportHeader changes only the date order.
  s_LoadLanguage(0);
  // Fields are year, month, day, hour, minute, second; the single-digit values check the two-digit
  // padding.
  PcDateTime now{2004, 3, 5, 9, 2, 7};
  EXPECT_EQ(reportHeader(now, 0, 4),
            "**** DOWNLOAD TIME: 2004/03/05 09:02:07 **** \r\n\r\n\r\n\r\n\r\n"
            "--------------------\r\nQX 784  Ver. 3.19\r\nSerial Number: 65535\r\n"
            "--------------------\r\n\r\n\r\n\r\n");
  std::string dayFirst = reportHeader(now, 2, 5);
  // The first line is 45 characters ("**** " 5, label 15, date 10, blank 1, time 8, " **** " 6),
  // so 49 characters also take in its CR LF and the first empty line.
  EXPECT_EQ(dayFirst.substr(0, 49), "**** DOWNLOAD TIME: 05/03/2004 09:02:07 **** \r\n\r\n");
  // From offset 47, twelve characters are five CR LF pairs and then "--": exactly five empty lines
  // stand before the first rule.
  EXPECT_EQ(dayFirst.substr(47, 12), "\r\n\r\n\r\n\r\n\r\n--");
}
