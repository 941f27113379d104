/*
 * Runs the event-logger download against a simulated converter that LoggerTest starts with a model
 * and its event records. The tests check the report against golden files or its lines, and the
 * request frames the simulator saw. They cover the seconds-or-minutes choice of the time stamp,
 * empty and full loggers, the clear and its comparison, the language of the texts, and the error
 * paths.
 */
#include "ostrel/loggers/logger_test_support.h"
#include "platform/dialog/dialog_service.h"
#include "vandrel/client/vandrel_client.h"

using namespace ostrel;
using sim::EventRecord;

namespace {

class EventLogger : public LoggerTest {
 protected:
  // Passes no count, so a download made here can't be followed by a clear.
  std::string download() { return f_Str_DownloadEventLoggerInt(port, false); }
};

// Event records are given in seconds, so the minute count is multiplied by 60.
constexpr int64_t kJune2003 = int64_t{6024005} * 60;  // 15/06/2003 08:05:00

}  // namespace

TEST_F(EventLogger, OneRecordWithClosingLines) {
  start(model("QX 741", 1), {.events = {{kJune2003, 0x300FF}}});
  expectGolden("event_one.txt", download());
  // Four identifications and a language read come first, then one request for index 0: a count of
  // 1 lets readRecords stop after it.
  EXPECT_EQ(requestsSeen(),
            (std::vector<std::string>{kIdentify, kIdentify, kIdentify, kIdentify, kLanguageRead,
                                      frame({0x00, 0xAA, 0x0B, 0x01, 0x00})}));
}

TEST_F(EventLogger, AlarmLinesOfSeveralRecords) {
  // No alarm; bits 2 and 0; only bit 23 (no line); the start-up word.
  start(model("QX 741", 4), {.events = {{kJune2003, 0},
                                        {kJune2003 + 60, 5},
                                        {kJune2003 + 120, 1u << 23},
                                        {kJune2003 + 180, 0x3FFFF}}});
  expectGolden("event_four.txt", download());
  // Four record requests, one per event, none of them asked again.
  EXPECT_EQ(converter().count(11), 4);
}

TEST_F(EventLogger, SecondStampsOfTheQx784FamilyFromFirmware350) {
  struct {
    const char* model;
    int minor;
    int64_t seconds;
    const char* time;
  } cases[] = {
      {"QX 784", 50, 3600, "Time: 01/01/1992;01:00:00 \r\n"},
      {"QX 786", 60, 90061, "Time: 02/01/1992;01:01:01 \r\n"},
      {"QX 784", 50, 7, "Time: 01/01/1992;00:00:07 \r\n"},
      {"QX 784", 50, -1, "Time: 31/12/1991;23:59:59 \r\n"},
      {"QX 784", 49, 3600 * 60, "Time: 03/01/1992;12:00 \r\n"},
      {"QX 741", 60, 3600 * 60, "Time: 03/01/1992;12:00 \r\n"},
  };
  auto& sim = start(model("QX 784", 1));
  for (const auto& c : cases) {
    // The same simulator is updated for each case instead of being restarted; one event record
    // each time gives a count of 1.
    sim.update([&](sim::Scenario& s) {
      s.model = c.model;
      s.fwMinor = c.minor;
      s.eventRecords = 1;
    });
    sim.update([&](sim::Scenario&) { logs->events = {{c.seconds, 0}}; });
    EXPECT_NE(download().find(c.time), std::string::npos) << c.model << " " << c.seconds;
  }
}

// A count of 0 at the first event: no record is written and nothing more
// is asked; the logger is empty.
TEST_F(EventLogger, EmptyLoggerGetsNoRecord) {
  auto& sim = start(model("QX 513", 0));
  LoggerRecordCount counted;
  std::string report = f_Str_DownloadEventLoggerInt(port, false, &counted);
  // One request only: the count of 0 in the first reply stops the reading.
  EXPECT_EQ(sim.count(11), 1);
  EXPECT_EQ(report.find("Record "), std::string::npos);
  EXPECT_EQ(report.find("EVENT DOWNLOADED"), std::string::npos);
  EXPECT_TRUE(counted.empty);
  EXPECT_EQ(counted.read, 0);
}

TEST_F(EventLogger, FullLoggerClosesOnItsLastRecord) {
  std::vector<EventRecord> events;
  for (int i = 0; i < 64; ++i) events.push_back({kJune2003 + 60 * i, 0});
  auto& sim = start(model("QX 784", 64), {.events = events});
  std::string report = download();
  // Record 64 matches the count of 64, so readRecords returns true and the closing line follows.
  EXPECT_NE(report.find("Record 64/64 \r\n"), std::string::npos);
  EXPECT_NE(report.find("EVENT DOWNLOADED"), std::string::npos);
  EXPECT_EQ(sim.count(11), 64);
}

// The clear call asks the first and last records read again and sends the
// clear request right after them, only when the replies are byte for byte
// the ones read: an event logged at a full logger (its oldest dropped, the
// count kept) keeps the logger.
TEST_F(EventLogger, ClearFollowsTheRecordsAskedAgainOnlyWhenTheyAreTheOnesRead) {
  for (bool logged : {false, true}) {
    SCOPED_TRACE(logged);
    auto& sim = start(model("QX 784", 2), {.events = {{kJune2003, 1}, {kJune2003 + 60, 2}}});
    LoggerRecordCount counted;
    f_Str_DownloadEventLoggerInt(port, false, &counted);
    if (logged)
      sim.update([&](sim::Scenario&) {
        // Dropping the oldest event and appending one changes the first record's reply while the
        // count stays 2, so the look ends after its first request.
        logs->events.erase(logs->events.begin());
        logs->events.push_back({kJune2003 + 120, 4});
      });
    // Emptied here so requestsSeen holds only the clear call's requests.
    sim.clearLog();
    EXPECT_EQ(f_Str_DownloadEventLoggerInt(port, true, &counted), "");
    std::vector<std::string> expected = {frame({0x00, 0xAA, 0x0B, 0x01, 0x00})};
    if (!logged)
      expected.insert(expected.end(), {frame({0x00, 0xAA, 0x0B, 0x01, 0x01}),
                                       frame({0x00, 0xAA, 0x0B, 0x01, 0xAA})});
    EXPECT_EQ(requestsSeen(), expected);
    EXPECT_EQ(counted.look.clear, logged ? EraseOutcome::None : EraseOutcome::Confirmed);
    EXPECT_EQ(sim.scenario().eventRecords, logged ? 2 : 0);
  }
  // The clear reply is not examined.
  auto& sim = start(model("QX 784", 1));
  LoggerRecordCount counted;
  f_Str_DownloadEventLoggerInt(port, false, &counted);
  const sim::Handler records = sim.handler(11);
  // The original handler still answers the record requests; only the clear request, data byte
  // 0xAA, gets an empty reply.
  sim.setHandler(11, [records](const sim::Request& r, sim::Scenario& s) {
    return r.data == "\xAA" ? std::optional<sim::Reply>(sim::Reply{""}) : records(r, s);
  });
  EXPECT_EQ(f_Str_DownloadEventLoggerInt(port, true, &counted), "");
  EXPECT_EQ(counted.look.clear, EraseOutcome::Confirmed);
}

TEST_F(EventLogger, LanguageOfTheHeaderAndClosingLine) {
  sim::Scenario s = model("QX 741", 1);
  // Language 1 is set both in the converter's reply and in the loaded texts, so the header, the
  // closing line and the time stamp are all checked.
  s.setLanguage(1);
  start(s);
  s_LoadLanguage(1);
  std::string report = download();
  EXPECT_EQ(report.substr(0, 46), "**** DATA SCARICO: 05/03/2004 10:22:33 **** \r\n");
  EXPECT_NE(report.find("\r\n**** DATA LOGGER EVENTI SCARICATO **** \r\n \r\n"), std::string::npos);
  EXPECT_NE(report.find("Time: 15/06/2003;08:05 \r\n"), std::string::npos);
}

TEST_F(EventLogger, BadRepliesAreCommunicationErrors) {
  const std::string comm = "f_Str_DownloadEventLoggerInt method, comunication error ! ";
  auto& sim = start(model("QX 741", 3));
  auto reply = [&](int command, int length) {
    // Every record reply comes back with the given command byte and length.
    sim.setHandler(11, replyOf(command, length, sim::eventRecordData({}, 0, 3, sim.scenario())));
  };
  // 14 bytes is one below the minimum of 15.
  reply(0x8B, 14);
  EXPECT_EQ(failure(rt::kCommError, [&] { download(); }), comm);
  // 0x82 is not the 0x8B that command 11 expects.
  reply(0x82, 15);
  EXPECT_EQ(failure(rt::kCommError, [&] { download(); }), comm);
  // An alarm bit count beyond the mask table reads no further than the table.
  reply(0x8B, 15);
  g_intAlarmBitCount = 100;
  // Record 1 of 3 is still written: the clamp keeps the alarm loop within the mask table.
  EXPECT_NE(download().find("Record 1/3"), std::string::npos);
}

TEST_F(EventLogger, OtherRunTimeErrorsShowTheErrorBoxAndEndTheProgram) {
  start(model("QX 741", 1));
  dlg::ScopedScriptedDialogs dialogs;
  // A library path that can't load gives an error other than the communication one, which
  // guardDownload turns into the message box and the end of the program.
  vandrel::setLibraryPath("/nonexistent/libvandrel.so");
  EXPECT_THROW(download(), rt::ProgramEnded);
  // Restored before the assertions, so a failing check here still leaves the path reset.
  vandrel::setLibraryPath("");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text.substr(0, 56),
            "Function f_Str_DownloadEventLoggerInt \r\n\r\nError Source: ");
  EXPECT_EQ(dialogs.messages()[0].icon, dlg::Icon::Exclamation);
}
