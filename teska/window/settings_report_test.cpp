#include "teska/window/settings_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>

#include "platform/report/rtf_document.h"
#include "teska/state/test_support.h"
#include "teska/window/test_support.h"

namespace teska {
namespace {

namespace fs = std::filesystem;
using testing::logEntry;
using testing::readFile;
using testing::writeFile;

// The shipped template beside the program, a recording viewer, the report
// folder, and report lines of several groups.
class ReportTest : public testing::TeskaTest {
 protected:
  ReportTest() : programFolder_(rt::programFolder()) {
    rt::setProgramFolder(folder());
    fs::copy_file(QX_RESOURCES_DIR "/ReportMaster.doc", path("ReportMaster.doc"));
    testing::makeRecordingViewer(path("viewer"));
    fs::create_directories(path("reports"));
    paths.pathProgramWord = folder() + "/";
    paths.nameProgramWord = "viewer";
    paths.pathDirReportDOC = path("reports/");
    paths.nameFileReportDOC = "Report.rtf";

    inputs.convVersion = "QX 741 Ver. 3.05";
    inputs.port = "Port: COM1";
    inputs.speed = "Speed: 38400";
    inputs.connDetails = "Connected";
    inputs.lines[0] = {"1-MEASURE", "A{b}\\c=1\xB0\xF7\xB1     ", "Flow=12.5 l/s     "};
    inputs.lines[10] = {"11-OUTPUTS"};
    for (int i = 1; i <= 60; ++i) inputs.lines[10].push_back(item(i));
    inputs.lines[11] = {"12-HIDDEN", "Never printed     "};
    inputs.lines[14] = {"15-LAST", "Never printed     "};
  }
  ~ReportTest() override { rt::setProgramFolder(programFolder_); }

  static rt::Bytes item(int i) {
    rt::Bytes line = "Item " + std::to_string(i) + "=" + std::to_string(i);
    return line + std::string(18 - line.size(), ' ');
  }
  std::string reportPath() const { return path("reports/Report.rtf"); }

  SettingsPaths paths;
  ReportInputs inputs;

 private:
  std::string programFolder_;
};

TEST_F(ReportTest, TheFilledTemplateReadsBack) {
  ASSERT_TRUE(s_CreaReportDOC("Form1", inputs, paths));
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(testing::recordedArguments(path("viewer")), "[" + reportPath() + "]");

  const std::string rtf = readFile(reportPath());
  const report::RtfDocument doc(rtf);
  EXPECT_EQ(doc.textAt("Model"), "Converter Model:   QX 741 Ver. 3.05");
  EXPECT_EQ(doc.textAt("ConnDetails"), "Port: COM1\r\nSpeed: 38400\r\nConnected");
  EXPECT_EQ(doc.textAt("Menu0"),
            "1-MEASURE\r\nA{b}\\c=1\xB0\xF7\xB1     \r\nFlow=12.5 l/s     \r\n");
  // The escapes as the file holds them: braces and backslash escaped,
  // Windows-1252 degree, division and plus-minus signs as \'hh.
  EXPECT_NE(rtf.find("A\\{b\\}\\\\c=1\\'b0\\'f7\\'b1"), std::string::npos);

  // Group 10 at Menu13: its title and the first 49 of its 60 items.
  rt::Bytes group10 = "11-OUTPUTS\r\n";
  for (int i = 1; i <= 49; ++i) group10 += item(i) + "\r\n";
  EXPECT_EQ(doc.textAt("Menu13"), group10);
  // Groups without lines, and the places of the last column, hold a blank.
  for (const char* blank : {"Menu1", "Menu9", "Menu10", "Menu11", "Menu12", "Menu14"})
    EXPECT_EQ(doc.textAt(blank), " ") << blank;
  // Groups 11 to 14 are not printed.
  EXPECT_EQ(report::plainText(rtf).find("Never printed"), std::string::npos);
  EXPECT_EQ(doc.textAt("Date"), "Date:   05/03/2024 - 14:07:09");
}

// A group's lines stay together in one column: each group is one paragraph
// (its lines end in line breaks, not paragraph ends) and that paragraph is
// kept intact (\keep), so a column or page break can only come between groups.
TEST_F(ReportTest, EachGroupIsOneParagraphKeptIntact) {
  ASSERT_TRUE(s_CreaReportDOC("Form1", inputs, paths));
  const std::string rtf = readFile(reportPath());
  for (int g = 0; g <= 14; ++g) {
    const std::string name = "Menu" + std::to_string(g);
    SCOPED_TRACE(name);
    const size_t start = rtf.find("{\\*\\bkmkstart " + name + "}");
    const size_t end = rtf.find("{\\*\\bkmkend " + name + "}");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(rtf.substr(start, end - start).find("\\par"), std::string::npos);
    // The paragraph's properties: from its \pard to the bookmark.
    const size_t pard = rtf.rfind("\\pard", start);
    ASSERT_NE(pard, std::string::npos);
    const std::string properties = rtf.substr(pard, start - pard);
    const size_t keep = properties.find("\\keep");
    ASSERT_NE(keep, std::string::npos) << properties;
    EXPECT_FALSE(keep + 5 < properties.size() &&
                 std::isalpha(static_cast<unsigned char>(properties[keep + 5])))
        << properties;  // \keep itself, not \keepn
  }
}

TEST_F(ReportTest, AFailureIsReportedOnceWithoutFileOrViewer) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string fault;  // in the report's text
  };
  const Case cases[] = {
      {"bookmark missing",
       [&] {
         std::string t = readFile(path("ReportMaster.doc"));
         const size_t at = t.find("{\\*\\bkmkstart Menu7}");
         t.erase(at, std::string("{\\*\\bkmkstart Menu7}").size());
         writeFile(path("ReportMaster.doc"), t);
       },
       "Error Number: 5941"},
      {"template missing", [&] { fs::remove(path("ReportMaster.doc")); }, "Error Number: 53"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::copy_file(QX_RESOURCES_DIR "/ReportMaster.doc", path("ReportMaster.doc"),
                  fs::copy_options::overwrite_existing);
    fs::remove(logPath());
    dialogs.clear();
    c.arrange();
    EXPECT_FALSE(s_CreaReportDOC("Form1", inputs, paths));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const dlg::MessageRequest& box = dialogs.shown()[0].message;
    EXPECT_EQ(box.title, "BENCH-PC - TESKA - Ver. 1.0.4");
    EXPECT_EQ(box.icon, dlg::Icon::Critical);
    EXPECT_NE(box.text.find("TESKA\r\nForm1\r\n\r\nSub s_CreaReportDOC\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(box.text.find(c.fault), std::string::npos) << box.text;
    EXPECT_EQ(log(), logEntry(box.text));
    EXPECT_FALSE(fs::exists(reportPath()));
    EXPECT_EQ(testing::recordedArguments(path("viewer"), 0.3), "");
  }
}

TEST_F(ReportTest, AViewerThatCannotStartIsReportedAfterTheSave) {
  ::chmod(path("viewer").c_str(), 0644);
  EXPECT_FALSE(s_CreaReportDOC("Form1", inputs, paths));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_NE(dialogs.shown()[0].message.text.find("Error Number: 53"), std::string::npos);
  EXPECT_TRUE(fs::exists(reportPath()));
}

TEST_F(ReportTest, NoViewerOrNoReportFolderMakesNothingSilently) {
  for (auto* missing : {&paths.nameProgramWord, &paths.pathDirReportDOC}) {
    const std::string kept = *missing;
    *missing += "-gone/";
    EXPECT_FALSE(s_CreaReportDOC("Form1", inputs, paths));
    *missing = kept;
  }
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_FALSE(fs::exists(reportPath()));
  EXPECT_FALSE(fs::exists(logPath()));
}

TEST_F(ReportTest, TheButtonMakesTheReportBehindTheWaitBox) {
  // The settings the button reads, with the report folder given.
  const auto settings = [&](const std::string& reportFolder) {
    writeFile(path("TeskaSettings.txt"),
              "[Key] NameProgramWord\r\nviewer\r\n[Key] PathProgramWord\r\n" + folder() +
                  "/\r\n[Key] NameFileReportDOC\r\nReport.rtf\r\n[Key] PathDirReportDOC\r\n" +
                  reportFolder + "\r\n");
  };
  // A missing report folder is asked for; cancelling the question makes nothing.
  settings(path("gone/"));
  v_Str_WaitMessage.clear();
  dialogs.answer(dlg::Answer::Cancel);
  SettingsPaths cancelled;
  cmdReport_Click(cancelled, inputs);
  EXPECT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(v_Str_WaitMessage, "");
  EXPECT_FALSE(fs::exists(path("gone/Report.rtf")));

  settings(path("reports/"));
  dialogs.clear();
  SettingsPaths settled;
  cmdReport_Click(settled, inputs);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(v_Str_WaitMessage, "wait, the process is running...");
  EXPECT_EQ(testing::recordedArguments(path("viewer")), "[" + reportPath() + "]");
  EXPECT_TRUE(fs::exists(reportPath()));

  WaitBox box;
  box.form().show();
  EXPECT_EQ(box.form().caption(), "BENCH-PC - TESKA - Ver. 1.0.4");
  EXPECT_EQ(box.title().caption(), "Teska");
  EXPECT_EQ(box.message().caption(), "wait, the process is running...");
  EXPECT_EQ(box.form().height(), 1500 + box.message().height());
}

}  // namespace
}  // namespace teska
