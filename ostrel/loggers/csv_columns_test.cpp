// The record lines of the CSV tables read back as a spreadsheet reads them
// (RFC 4180), column by column, whatever the field separator and the PC's
// decimal separator: the internal data logger's, the QX 784 loggers' and the
// external module's.
#include <QProcess>
#include <cstdlib>

#include "ostrel/loggers/logger_test_support.h"
#include "ostrel/loggers/module_report.h"
#include "ostrel/loggers/qx784_report.h"
#include "ostrel/loggers/qx784_test_records.h"

using namespace ostrel;

namespace {

// The rows whose first field is `first`.
Rows rowsStartingWith(const Rows& rows, const std::string& first) {
  Rows out;
  for (const auto& r : rows)
    if (!r.empty() && r[0] == first) out.push_back(r);
  return out;
}

// A module channel of a QX 742 on RS232, and one of its records with its
// value and unit: a measure error's status.
Gen3Channel gen3Channel() {
  Gen3Channel c;
  c.ch = 1;
  c.readModeName = "RS232";
  c.deviceModel = "QX 742";
  c.software = "1.05";
  c.bus = "0";
  c.address = "1";
  return c;
}
Gen3Line gen3Line(const std::string& value, const std::string& unit) {
  Gen3Line l;
  l.record = 1;
  l.count = 3;
  l.dateTime = f_Str_SecondsToDateTime(3600);
  l.status = "Measure Error - Line Interrupted";
  l.value = value;
  l.unit = unit;
  l.sample = "OK";
  return l;
}

class CsvColumns : public LoggerTest {
 protected:
  // One record of each table, with the PC's decimal separator as it is set,
  // written with `sep` and read back: each gives the columns it should.
  void expectColumns(const std::string& sep) {
    SCOPED_TRACE("separator " + sep + ", decimal separator " + decimalSeparator());
    g_strCsvSeparator = sep;
    const std::string d = decimalSeparator();

    std::string csv;
    f_Str_DownDataLoggerInt(port, false, false, csv);
    EXPECT_EQ(rowsStartingWith(readCsv(csv, sep[0]), "1"),
              (Rows{{"1", "15/06/2003", "08:05", "+", "m3", "1234" + d + "567", "-", "m3",
                     "-0" + d + "005", "m3/h", "2" + d + "50", "I1 mA", "4" + d + "25", "I2 bar",
                     "-0" + d + "75"}}));

    const auto qx784 =
        f_Qx784RecordTexts(qx784test::replyOfRecord(qx784test::threeRecords()[0], 3), false);
    EXPECT_EQ(readCsv(f_Str_Qx784CsvLine(qx784, 0, false), sep[0]),
              (Rows{{"1", "02/01/1992", "01:01:01", "+", "m3", "2" + d + "55", "-", "m3",
                     "-12" + d + "34", "m3/h", "1" + d + "50"}}));

    const Gen3Line l =
        gen3Line(f_Str_DecodeUvals("QX 742", 2, rt::bytes({0xFF, 0xFF, 0xFF, 0x85}), 2), "T+m3");
    EXPECT_EQ(readCsv(gen3CsvRecord(gen3Channel(), l), sep[0]),
              (Rows{{"1", "RS232", "QX 742", "1.05", "0", "1", "Measure Error - Line Interrupted",
                     "1", "01/01/1992", "01:00:00", "-1" + d + "23", "T+m3", "OK"}}));
  }

  // Texts that hold the separators a user may pick - a unit with "/" and
  // "m", a model name with a blank, a status with "E", a time with ":" - read
  // back whole from each table: the internal data logger's (its volume,
  // flow and input units), the QX 784 loggers' (with the batch value) and
  // the external module's (model name, status, unit).
  void expectTextsWhole(const std::string& sep) {
    SCOPED_TRACE("separator '" + sep + "'");
    g_strCsvSeparator = sep;

    std::string csv;
    f_Str_DownDataLoggerInt(port, false, false, csv);
    EXPECT_EQ(rowsStartingWith(readCsv(csv, sep[0]), "1"),
              (Rows{{"1", "15/06/2003", "08:05", "+", kCubicMetres, "1234.567", "-", kCubicMetres,
                     "-0.005", kFlowUnit, "2.50", "I1 mA", "4.25", "I2 m3", "-0.75"}}));

    sim::Qx784Record r = qx784test::threeRecords()[0];
    r.unit1 = kCubicMetres;
    r.unit3 = kFlowUnit;
    r.unit4 = "m3";
    const auto qx784 = f_Qx784RecordTexts(qx784test::replyOfRecord(r, 3), false);
    EXPECT_EQ(readCsv(f_Str_Qx784CsvLine(qx784, 0, true), sep[0]),
              (Rows{{"1", "02/01/1992", "01:01:01", "+", kCubicMetres, "2.55", "-", kCubicMetres,
                     "-12.34", kFlowUnit, "1.50", "m3", "2.25"}}));

    EXPECT_EQ(readCsv(gen3CsvRecord(gen3Channel(), gen3Line("12.5", kFlowUnit)), sep[0]),
              (Rows{{"1", "RS232", "QX 742", "1.05", "0", "1", "Measure Error - Line Interrupted",
                     "1", "01/01/1992", "01:00:00", "12.5", kFlowUnit, "OK"}}));
  }

  // m\xB3 and m\xB3/h: "m³" and "m³/h" in the converter's code page.
  static constexpr const char* kCubicMetres = "m\xB3";
  static constexpr const char* kFlowUnit = "m\xB3/h";

  void startConverter() {
    sim::InternalRecord r;
    r.layout = sim::InternalLayout::Input;
    r.minutes = 6024005;  // 15/06/2003 08:05
    r.positive = 1234567;
    r.negative = -5;
    r.flow = 2.5f;
    r.i1 = 4.25f;
    r.i2 = -0.75f;
    start(model("QX 513", 1), {{r}});
  }
};

// The separators a user picks (";" and ","), and those a settings file may
// still hold although the dialog refuses them now: the decimal separator
// itself, a sign, a digit.
TEST_F(CsvColumns, RecordLinesReadBackColumnByColumn) {
  startConverter();
  for (const char* mark : {".", ","}) {
    setDecimalSeparator(mark);
    for (const char* sep : {";", ",", ".", "-", "0"}) expectColumns(sep);
  }
}

// Every separator the dialog takes, among them characters that the
// converter's texts hold: the texts come back whole, only quoted.
TEST_F(CsvColumns, TextsReadBackWholeUnderEverySeparatorTheDialogTakes) {
  sim::InternalRecord r;
  r.layout = sim::InternalLayout::Input;
  r.minutes = 6024005;  // 15/06/2003 08:05
  r.positive = 1234567;
  r.negative = -5;
  r.volumeUnit = kCubicMetres;
  r.flowUnit = kFlowUnit;
  r.flow = 2.5f;
  r.i1 = 4.25f;
  r.i2 = -0.75f;
  r.i2Unit = "m3";
  start(model("QX 513", 1), {{r}});
  for (const char* sep : {"/", " ", "\t", "m", "E", ":", ";"}) expectTextsWhole(sep);
}

// The same under the PC's own locale, English (a decimal point) and Italian
// (a decimal comma): the case runs itself again in a process of its own
// under each, since the program takes the locale from its environment once.
TEST_F(CsvColumns, UnderThePcLocale) {
  if (const char* mark = std::getenv("QX_TEST_DECIMAL_SEPARATOR")) {
    setDecimalSeparator(std::nullopt);
    ASSERT_EQ(decimalSeparator(), mark);
    startConverter();
    for (const char* sep : {";", ","}) expectColumns(sep);
    return;
  }
  const std::pair<const char*, const char*> locales[] = {{"C.UTF-8", "."}, {"it_IT.UTF-8", ","}};
  for (const auto& [locale, mark] : locales) {
    SCOPED_TRACE(locale);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    env.insert("QX_TEST_DECIMAL_SEPARATOR", mark);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("/proc/self/exe", {"--gtest_filter=CsvColumns.UnderThePcLocale"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  }
}

}  // namespace
