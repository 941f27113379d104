#include "ostrel/loggers/qx784_report.h"

#include "ostrel/loggers/logger_test_support.h"

using namespace ostrel;

namespace {

rt::Bytes replyOfRecord(const sim::Qx784Record& r, int count) {
  return sim::makeFrame(0x00, 0xAA, 0x82, sim::qx784RecordData(r, count));
}

// Three records that show the layout's corners: a total with decimals and
// a negative one; no decimals, a unit of NULs and a stamp before 1992; a
// value wider than its report line.
std::vector<rt::Bytes> threeRecords() {
  sim::Qx784Record a;
  a.seconds = 86400 + 3600 + 60 + 1;
  a.value1 = 255;
  a.value2 = -1234;
  a.decimals1 = 2;
  a.value3 = 1.5f;
  a.value4 = 2.25f;
  sim::Qx784Record b;
  b.seconds = -1;
  b.value1 = 255;
  b.decimals1 = 0;
  b.unit1 = "";
  b.value3 = -0.125f;
  b.decimals3 = 1;
  b.unit4 = "";
  sim::Qx784Record c;
  c.seconds = 6024005 * 60 + 33;
  c.value1 = 2147483647;
  c.decimals1 = 30;
  c.unit3 = "Nm3/h";
  c.value3 = 123456.789f;
  c.decimals3 = 3;
  return {replyOfRecord(a, 3), replyOfRecord(b, 3), replyOfRecord(c, 3)};
}

}  // namespace

// The report and the table of three records as the download writes them,
// for each language's header, with and without the batch function's value,
// with the PC's decimal comma and in the TIDEMAP form.
TEST(Qx784Report, GoldenReportAndTable) {
  g_strModel = "QX 784";
  g_strVersion = " Ver. 3.20";
  g_strSerialNumber = "12345";
  g_strCsvSeparator = ";";
  setDecimalSeparator(",");
  const PcDateTime now{2004, 3, 5, 10, 22, 33};
  for (int language : {0, 1})
    for (bool batch : {false, true})
      for (bool point : {false, true}) {
        const std::string name = "qx784_lang" + std::to_string(language) +
                                 (batch ? "_batch" : "") + (point ? "_point" : "_comma");
        SCOPED_TRACE(name);
        s_LoadLanguage(static_cast<int16_t>(language));
        std::string txt = reportHeader(now, static_cast<int16_t>(language), 4) + kCrLf + kCrLf;
        std::string csv;
        const auto replies = threeRecords();
        for (int32_t i = 0; i < 3; ++i) {
          const Qx784RecordTexts r = f_Qx784RecordTexts(replies[i], point);
          txt += f_Str_Qx784ReportBlock(r, i, 3, batch);
          csv += f_Str_Qx784CsvLine(r, i, batch);
        }
        txt += g_strLabels[124] + " " + kCrLf + " " + kCrLf + kCrLf;
        expectGolden(name + ".txt", txt);
        expectGolden(name + ".csv", csv);
      }
  s_LoadLanguage(0);
  setDecimalSeparator(std::nullopt);
}

TEST(Qx784Report, RecordCountByLogger) {
  const struct {
    int high, low;
    int32_t ram, eeprom;
  } cases[] = {{0x00, 0x00, 0, 0},
               {0x02, 0x58, 600, 600},
               {0x7F, 0xFF, 32767, 32767},
               {0x80, 0x00, -32768, 32768},
               {0xFF, 0xFF, -1, 65535}};
  for (const auto& c : cases) {
    rt::Bytes reply(43, '\0');
    reply[6] = static_cast<char>(c.high);
    reply[7] = static_cast<char>(c.low);
    EXPECT_EQ(f_Lng_Qx784RecordCount(reply, false), c.ram);
    EXPECT_EQ(f_Lng_Qx784RecordCount(reply, true), c.eeprom);
  }
}
