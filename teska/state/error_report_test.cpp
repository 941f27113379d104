/*
 * Checks the report texts, titles, reporting, log size policy, log failures, handler kinds and
 * computer-name reading against exact expected strings and recorded dialog requests. The TeskaTest
 * fixture supplies the recorded dialogs, the log path, and the PC name and clock that the expected
 * texts rely on. The size, log-failure and handler tables clear the recorded dialogs before each
 * case, so no case sees another's boxes.
 */
#include "teska/state/error_report.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/runtime/files.h"
#include "platform/system/system.h"
#include "teska/state/test_support.h"

namespace teska {
namespace {

using testing::errorOf;
using testing::logEntry;
using testing::readFile;
using testing::writeFile;

class ErrorReport : public testing::TeskaTest {};

// A communication failure used across the tests; the expected report prints its number as
// -2147220504.
const rt::Error kCommFailure(rt::kCommError, "Teska", "f_Str_Send function, comunication error ! ");

TEST_F(ErrorReport, Layouts) {
  const std::string errorLines =
      "Error Source: Teska\r\nError Number: -2147220504\r\n"
      "Error Description: f_Str_Send function, comunication error ! ";
  // The procedure text's trailing blank stays as given; the layout only changes which lines come
  // before it.
  EXPECT_EQ(f_Str_ErrorReport(Layout::Procedure, "Form1", "Function f_Str_Model ", kCommFailure),
            "TESKA\r\nForm1\r\nFunction f_Str_Model \r\n" + errorLines);
  EXPECT_EQ(f_Str_ErrorReport(Layout::Window, "Form2", "Sub Form_Load", kCommFailure),
            "TESKA\r\nForm2\r\n\r\nSub Form_Load\r\n\r\n" + errorLines);
  EXPECT_EQ(f_Str_ErrorReport(Layout::Short, "Form1", "Function f_Str_Model ", kCommFailure),
            "Function f_Str_Model \r\n" + errorLines);
  // A zero error with an empty source and description still yields all three labelled lines, with
  // nothing after the labels.
  EXPECT_EQ(
      f_Str_ErrorReport(Layout::Procedure, "Form1", "Sub s_X", rt::Error(0, "", "")),
      "TESKA\r\nForm1\r\nSub s_X\r\nError Source: \r\nError Number: 0\r\nError Description: ");
}

TEST_F(ErrorReport, TitlesNameThePc) {
  EXPECT_EQ(f_Str_BoxTitle(), "BENCH-PC - TESKA");
  EXPECT_EQ(f_Str_WindowTitle(), "BENCH-PC - TESKA - Ver. 1.0.4");
  // With no PC name, the box title starts with the separator.
  v_Str_PCName.clear();
  EXPECT_EQ(f_Str_BoxTitle(), " - TESKA");
}

TEST_F(ErrorReport, AReportIsBoxedKeptAndLoggedInAMissingLogCreated) {
  ASSERT_FALSE(testing::exists(logPath()));
  // The \xE9 byte checks that Windows-1252 text reaches the box and the log unchanged.
  s_ReportError("Form1", "TESKA\r\nForm1\r\nSub s_X \xE9");
  s_ReportError("Form2", "");
  EXPECT_EQ(log(), logEntry("TESKA\r\nForm1\r\nSub s_X \xE9") + logEntry(""));
  // Only the last report stays in v_Str_LastError, while the log holds both entries in call order.
  EXPECT_EQ(v_Str_LastError, "");
  ASSERT_EQ(dialogs.messages().size(), 2u);
  const dlg::MessageRequest box = dialogs.messages()[0];
  EXPECT_EQ(box.text, "TESKA\r\nForm1\r\nSub s_X \xE9");
  EXPECT_EQ(box.icon, dlg::Icon::Critical);
  EXPECT_EQ(box.buttons, dlg::Buttons::OK);
  EXPECT_EQ(box.title, "BENCH-PC - TESKA");
  // The whole entry, byte for byte, with its empty report line.
  EXPECT_EQ(logEntry(""),
            "---------------------------------------------\r\n\r\n05/03/2024  14:07:09\r\n\r\n"
            "PC Name: BENCH-PC\r\n\r\n\r\nError String:\r\n\r\n\r\n\r\n"
            "---------------------------------------------\r\n\r\n\r\n\r\n");
}

TEST_F(ErrorReport, SizePolicy) {
  const std::string question =
      "NOTE:\r\n\r\n\r\nLog File for the errors of the program TESKA\r\n\r\n" + logPath() +
      "\r\n\r\n\r\nThe file has reached the max lenght: 1000000 characters.\r\n\r\n\r\nReset the "
      "file ?";
  // CyclicKill keeps 1000 bytes and deletes 1001. NoCyclicKill asks only above 1000000 and deletes
  // only on Yes. The mode "Keep" leaves 5000 bytes alone, and a missing log always ends up holding
  // just the new entry.
  struct Case {
    const char* mode;
    std::optional<size_t> size;        // nullopt: no log
    std::optional<dlg::Answer> asked;  // the answer to the question, when it comes
    bool kept;                         // the old contents stay before the entry
  } cases[] = {
      {"CyclicKill", 1000, std::nullopt, true},
      {"CyclicKill", 1001, std::nullopt, false},
      {"CyclicKill", std::nullopt, std::nullopt, false},
      {"NoCyclicKill", 1000000, std::nullopt, true},
      {"NoCyclicKill", 1000001, dlg::Answer::Yes, false},
      {"NoCyclicKill", 1000001, dlg::Answer::No, true},
      {"NoCyclicKill", std::nullopt, std::nullopt, false},
      {"Keep", 5000, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.size.value_or(0)));
    dialogs.clear();
    std::filesystem::remove(logPath());
    const std::string old = c.size ? std::string(*c.size, 'x') : "";
    if (c.size) writeFile(logPath(), old);
    v_Str_LogMode = c.mode;
    // The answer is set before the call, for the one question the case expects.
    if (c.asked) dialogs.answer(*c.asked);
    s_PrintErrorString("Form1", "R");
    EXPECT_EQ(log(), (c.kept ? old : "") + logEntry("R"));
    if (c.asked) {
      ASSERT_EQ(dialogs.messages().size(), 1u);
      const dlg::MessageRequest box = dialogs.messages()[0];
      EXPECT_EQ(box.text, question);
      EXPECT_EQ(box.buttons, dlg::Buttons::YesNo);
      EXPECT_EQ(box.icon, dlg::Icon::Question);
      EXPECT_EQ(box.title, "BENCH-PC - TESKA");
    } else {
      // No question comes at or below the limit, under CyclicKill, or without a log.
      EXPECT_TRUE(dialogs.messages().empty());
    }
  }
}

TEST_F(ErrorReport, ALogThatCannotBeWrittenHasItsOwnBox) {
  // A missing folder makes the open fail with error 76. An empty file name leaves the folder
  // itself as the path, which the length check refuses with error 75.
  struct Case {
    std::string folder, name;
    std::string errorLines;
  } cases[] = {
      {folder() + "/none/", "ErrorLog.txt",
       "Error Source: Teska\r\nError Number: 76\r\nError Description: Path not found"},
      {folder() + "/", "",
       "Error Source: Teska\r\nError Number: 75\r\nError Description: Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + c.name);
    dialogs.clear();
    v_Str_PathFileErrorLog = c.folder;
    v_Str_NameFileErrorLog = c.name;
    // The report box comes first, then the log's own box, and the call ends with the
    // already-reported error.
    EXPECT_EQ(errorOf([] { s_ReportError("Form1", "R"); }), rt::kAlreadyReported);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].text, "R");
    const dlg::MessageRequest box = dialogs.messages()[1];
    EXPECT_EQ(box.text,
              "ATTENTION !  This error does not printed in the file ErrorLog !\r\n\r\nTESKA\r\n"
              "Form1\r\nSub s_PrintErrorString\r\n\r\nName File Log:  " +
                  c.name + "\r\nPath File Log:  " + c.folder + "\r\n\r\n" + c.errorLines);
    EXPECT_EQ(box.icon, dlg::Icon::Critical);
    EXPECT_EQ(box.title, "BENCH-PC - TESKA");
  }
}

TEST_F(ErrorReport, HandlerKinds) {
  const rt::Error reported(rt::kAlreadyReported, "Teska", "");
  const rt::Error other(rt::kErrFileNotFound, "Teska", "File not found");
  enum Kind { PassOn, TopLevel, Identification, Communication };
  // A marker for the program having ended, apart from the error numbers the cases expect.
  const int32_t kEnded = 1;  // the program ended
  // Already-reported failures produce no box under pass-on, top level and identification, but
  // communication still reports them in the short layout.
  struct Case {
    Kind kind;
    const rt::Error& failure;
    std::optional<Layout> report;  // nullopt: no box, no log entry
    int32_t result;                // what goes on
  } cases[] = {
      {PassOn, reported, std::nullopt, rt::kAlreadyReported},
      {PassOn, kCommFailure, Layout::Procedure, rt::kAlreadyReported},
      {PassOn, other, Layout::Procedure, rt::kAlreadyReported},
      {TopLevel, reported, std::nullopt, kEnded},
      {TopLevel, kCommFailure, Layout::Window, kEnded},
      {TopLevel, other, Layout::Window, kEnded},
      {Identification, reported, std::nullopt, kEnded},
      {Identification, kCommFailure, Layout::Window, rt::kAlreadyReported},
      {Identification, other, Layout::Window, rt::kAlreadyReported},
      {Communication, reported, Layout::Short, rt::kAlreadyReported},
      {Communication, kCommFailure, Layout::Short, rt::kCommError},
      {Communication, other, Layout::Short, rt::kAlreadyReported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.failure.number));
    dialogs.clear();
    std::filesystem::remove(logPath());
    const std::string procedure = "Sub s_X";
    int32_t result = 0;
    try {
      // No case needs a break, since every handler is declared never to return.
      switch (c.kind) {
        case PassOn:
          passOn("Form1", c.failure,
                 f_Str_ErrorReport(Layout::Procedure, "Form1", procedure, c.failure));
        case TopLevel:
          endAtTopLevel("Form1", procedure, c.failure);
        case Identification:
          identificationFailed("Form1", procedure, c.failure);
        case Communication:
          communicationFailed("Form1", procedure, c.failure);
      }
    } catch (const rt::Error& e) {
      result = e.number;
      // The communication error must keep the original description as well as its number.
      if (e.number == rt::kCommError) {
        EXPECT_EQ(e.description, c.failure.description);
      }
    } catch (const rt::ProgramEnded&) {
      result = kEnded;
    }
    EXPECT_EQ(result, c.result);
    // A report is expected exactly once, with the same text in the box and in the log entry.
    if (c.report) {
      const std::string text = f_Str_ErrorReport(*c.report, "Form1", procedure, c.failure);
      ASSERT_EQ(dialogs.messages().size(), 1u);
      EXPECT_EQ(dialogs.messages()[0].text, text);
      EXPECT_EQ(log(), logEntry(text));
    } else {
      EXPECT_TRUE(dialogs.messages().empty());
      // Without a report, the log file is not even created.
      EXPECT_FALSE(testing::exists(logPath()));
    }
  }
}

TEST_F(ErrorReport, ComputerName) {
  // A 31-character name fits; 32 characters or no name give "".
  struct Case {
    std::function<std::optional<std::string>()> system;
    std::string name;
  } cases[] = {
      {[] { return std::string("BENCH-PC"); }, "BENCH-PC"},
      {[] { return std::string(31, 'n'); }, std::string(31, 'n')},
      {[] { return std::string(32, 'n'); }, ""},
      {[] { return std::nullopt; }, ""},
  };
  for (const Case& c : cases) {
    sys::ScopedComputerName name(c.system);
    EXPECT_EQ(f_Str_ReadComputerName("Form1"), c.name);
  }
  // None of these cases shows a box, including the one where the system gives no name.
  EXPECT_TRUE(dialogs.messages().empty());

  // A failure is boxed and kept, never logged nor raised.
  sys::ScopedComputerName failing(
      []() -> std::optional<std::string> { throw rt::Error(7, "Teska", "Out of memory"); });
  EXPECT_EQ(f_Str_ReadComputerName("Form1"), "");
  const std::string report =
      "TESKA\r\nForm1\r\nFunction f_Str_ReadComputerName\r\nError Source: Teska\r\n"
      "Error Number: 7\r\nError Description: Out of memory";
  EXPECT_EQ(v_Str_LastError, report);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, report);
  EXPECT_EQ(dialogs.messages()[0].icon, dlg::Icon::Critical);
  EXPECT_FALSE(testing::exists(logPath()));
}

// Runs against the real system without the fixture, so the expected value follows whatever name
// the machine has.
TEST(ComputerName, TheSystemsNameWhenItFits) {
  const std::optional<std::string> system = sys::computerName();
  ASSERT_TRUE(system.has_value());
  EXPECT_EQ(f_Str_ReadComputerName("Form1"), system->size() < 32 ? *system : "");
}

}  // namespace
}  // namespace teska
