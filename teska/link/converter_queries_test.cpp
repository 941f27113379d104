/*
 * Exercises the converter queries against a simulator whose working memory holds a known pattern.
 * It covers identify decoding, command 10, memory reads and writes in one and two frames, refusals
 * before sending, checksum faults, silent converters and verified writes. It also checks every box
 * and log entry for the access code.
 */
#include "teska/link/converter_queries.h"

#include <gtest/gtest.h>

#include "platform/frames/converter_frame.h"
#include "teska/link/link_test_support.h"
#include "teska/link/work_memory.h"

namespace teska {
namespace {

using rt::bytes;
using testing::errorOf;
using Strings = std::vector<std::string>;

// An access code no other number of a report or log is likely to spell.
constexpr uint16_t kCode = 0x7E31;
// The code as the signed 16-bit argument the procedures take; 0x7E31 is below 0x8000, so the value
// stays positive and unchanged.
const int16_t kCodeArg = static_cast<int16_t>(kCode);
// Most significant byte first, as the memory frames carry the code.
const rt::Bytes kCodeBytes = bytes({kCode >> 8, kCode & 0xFF});

class Queries : public testing::LinkTest {
 protected:
  sim::Simulator& start(sim::Scenario s = {}) {
    s.workMemoryCode = kCode;
    // Memory byte i holds (i*7+3) mod 256, so any misplaced read or write shows; for example, byte
    // 2 holds 17.
    for (size_t i = 0; i < s.memory.size(); ++i) s.memory[i] = static_cast<char>(i * 7 + 3);
    return startOpen(s);
  }
  // The access code is in no box and no log entry, in any spelling.
  void expectNoAccessCode() {
    std::string shown = log();
    for (const std::string& text : boxTexts()) shown += text;
    // The code as raw bytes, through rt::hex, as upper- and lower-case hex digits, and in decimal;
    // no spelling may appear in any shown or logged text.
    for (const std::string& spelling : {kCodeBytes, rt::hex(kCodeBytes), std::string("7E31"),
                                        std::string("7e31"), std::to_string(kCode)})
      EXPECT_EQ(shown.find(spelling), std::string::npos) << spelling;
  }
  std::string shortReport(const std::string& procedure, const std::string& lines) {
    return "Function " + procedure + " \r\n" + lines;
  }
  static std::string failure(int number, const std::string& source, const std::string& text) {
    return "Error Source: " + source + "\r\nError Number: " + std::to_string(number) +
           "\r\nError Description: " + text;
  }
};

const std::string kInvalidCall =
    "Error Source: Teska\r\nError Number: 5\r\n"
    "Error Description: Invalid procedure call or argument";
// A read reply with a bad checksum is reported with number 0 and an empty source and description.
const std::string kBadChecksum = "Error Source: \r\nError Number: 0\r\nError Description: ";

TEST_F(Queries, IdentifyTable) {
  auto& sim = start();
  struct Case {
    const char* model;
    int major, minor;
    uint16_t hardwareSets;
    const char* version;
    int16_t hdwSets;
  } cases[] = {{"QX 741", 3, 5, 0x8001, "QX 741 Ver. 3.05", -32767},
               {"QX 741", 3, 50, 0x0000, "QX 741 Ver. 3.50", 0},
               {"QX 741", 3, 123, 0x7FFF, "QX 741 Ver. 3.23", 32767},  // the last two digits
               {"QX 741", 10, 5, 0x0001, "QX 741 Ver. 10.05", 1},
               {"QX6PTD", 2, 0, 0xFFFF, "QX6PTD Ver. 2.00", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    playModel(sim, c.model, c.major, c.minor, c.hardwareSets);
    sim.clearLog();
    EXPECT_EQ(f_Str_Model("Form1", port), c.model);
    EXPECT_EQ(f_Str_Version("Form1", port), c.version);
    EXPECT_EQ(f_Int_HdwSets("Form1", port), c.hdwSets);
    // Model, version and hardware sets each send their own identify request; nothing is reused
    // between them.
    ASSERT_EQ(sim.requests().size(), 3u);
    for (const auto& r : sim.requests()) EXPECT_EQ(r.frame, bytes({0x00, 0xAA, 0x00, 0x00, 0xAA}));
  }
  EXPECT_TRUE(boxes.messages().empty());
}

TEST_F(Queries, HardwareSets3) {
  auto& sim = start();
  // 0xFFFFFFFE comes back as -2, which shows the 32-bit value is read signed.
  for (uint32_t sets : {0xFFFFFFFEu, 0x00012345u}) {
    sim.update([&](sim::Scenario& s) { s.hardwareSets3 = sets; });
    EXPECT_EQ(f_Lng_HdwSets3("Form1", port), static_cast<int32_t>(sets));
  }
  EXPECT_EQ(sim.requests().back().frame, sim::makeFrame(0x00, 0xAA, 0x0A, ""));
}

TEST_F(Queries, MemoryReadsOfNoneAndOfAWholeFrame) {
  auto& sim = start();
  // A zero-length read still sends a frame, with address 0 and count 0 after the code, and returns
  // an empty result.
  EXPECT_EQ(f_Str_ReadWorkMem("Form1", port, 0, kCodeArg), "");
  EXPECT_EQ(sim.requests().back().frame,
            sim::makeFrame(0x00, frames::kMemoryCommandByte, 0x06, kCodeBytes + bytes({0, 0})));
  EXPECT_EQ(f_Str_ReadWorkMem("Form1", port, 255, kCodeArg), sim.scenario().memory.substr(0, 255));
  EXPECT_EQ(sim.requests().back().frame,
            sim::makeFrame(0x00, frames::kMemoryCommandByte, 0x06, kCodeBytes + bytes({0, 255})));
  EXPECT_TRUE(boxes.messages().empty());
}

TEST_F(Queries, ReadsBeyondOneFrameAreRefusedBeforeSending) {
  auto& sim = start();
  // 256 and 32767 exceed one frame, and -1 is negative. Each is refused with error 5 and reported,
  // the caller sees rt::kAlreadyReported, and nothing is sent.
  for (int16_t length : {256, -1, 32767}) {
    SCOPED_TRACE(length);
    boxes.clear();
    EXPECT_EQ(errorOf([&] { f_Str_ReadWorkMem("Form1", port, length, kCodeArg); }),
              rt::kAlreadyReported);
    EXPECT_EQ(boxTexts(), Strings{shortReport("f_Str_ReadWorkMem", kInvalidCall)});
  }
  EXPECT_TRUE(sim.requests().empty());
  expectNoAccessCode();
}

TEST_F(Queries, AReadWithABadChecksumIsNotAskedForAgain) {
  auto& sim = start();
  // The simulator corrupts the checksum of its command-6 replies; a count of one request shows the
  // read is not repeated.
  sim.addFault({sim::FaultKind::BadChecksum, 6, 10});
  EXPECT_EQ(errorOf([&] { f_Str_ReadWorkMem("Form1", port, 200, kCodeArg); }),
            rt::kAlreadyReported);
  EXPECT_EQ(sim.count(6), 1);
  EXPECT_EQ(boxTexts(), Strings{shortReport("f_Str_ReadWorkMem", kBadChecksum)});
  EXPECT_EQ(v_Str_LastError, shortReport("f_Str_ReadWorkMem", kBadChecksum));
  EXPECT_EQ(log(), testing::logEntry(v_Str_LastError));
  expectNoAccessCode();
}

TEST_F(Queries, WriteFrames) {
  auto& sim = start();
  struct Case {
    size_t size;
    std::vector<std::pair<int, int>> frames;  // start address and byte count of each
  } cases[] = {{10, {{0, 10}}},
               {199, {{0, 199}}},
               {200, {{0, 120}, {120, 80}}},
               {255, {{0, 120}, {120, 135}}},
               {371, {{0, 120}, {120, 251}}}};
  // 200 is the first size split in two: 120 bytes at address 0 and 80 at address 120. 371 gives
  // 120 plus 251, the largest second frame, whose length byte 251 + 4 = 255 still fits one byte.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    rt::Bytes data;
    // The data (255 - i) mod 256 differs from the simulator's pattern, so the memory check shows
    // the write actually landed.
    for (size_t i = 0; i < c.size; ++i) data.push_back(static_cast<char>(255 - i % 256));
    sim.clearLog();
    EXPECT_EQ(f_Str_WriteWorkMem("Form1", port, static_cast<int16_t>(c.size), kCodeArg, data),
              data);
    EXPECT_EQ(sim.scenario().memory.substr(0, c.size), data);
    const auto sent = sim.requests();
    ASSERT_EQ(sent.size(), c.frames.size());
    for (size_t k = 0; k < sent.size(); ++k) {
      const auto [address, count] = c.frames[k];
      // [00][memory-command byte][05][count + 4][code][address][count][data][CK]
      EXPECT_EQ(rt::byteAt(sent[k].frame, 4), count + 4u);
      EXPECT_EQ(sent[k].frame,
                sim::makeFrame(0x00, frames::kMemoryCommandByte, 0x05,
                               kCodeBytes + bytes({address, count}) + data.substr(address, count)));
    }
  }
  EXPECT_TRUE(boxes.messages().empty());
}

TEST_F(Queries, WritesThatFitNoFrameSendNothing) {
  auto& sim = start();
  const struct {
    size_t size;
    int16_t length;
  } cases[] = {{372, 372}, {10, 11}, {10, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    boxes.clear();
    EXPECT_EQ(errorOf([&] {
                f_Str_WriteWorkMem("Form1", port, c.length, kCodeArg, rt::Bytes(c.size, 1));
              }),
              rt::kAlreadyReported);
    EXPECT_EQ(boxTexts(), Strings{shortReport("f_Str_WriteWorkMem", kInvalidCall)});
  }
  EXPECT_TRUE(sim.requests().empty());
}

TEST_F(Queries, ABadFirstWriteReplySendsNoSecondFrameAndIsACommunicationFailure) {
  auto& sim = start();
  // The first command-5 reply has a bad checksum, so the write stops after one frame and raises
  // the communication error itself, not the already-reported number.
  sim.addFault({sim::FaultKind::BadChecksum, 5, 1});
  EXPECT_EQ(errorOf([&] { f_Str_WriteWorkMem("Form1", port, 255, kCodeArg, rt::Bytes(255, 9)); }),
            rt::kCommError);
  EXPECT_EQ(sim.count(5), 1);
  EXPECT_EQ(boxTexts(), Strings{shortReport("f_Str_WriteWorkMem",
                                            failure(rt::kCommError, "Teska", kBadWriteReply))});
  expectNoAccessCode();
}

TEST_F(Queries, AWriteInTwoFramesCountsOnlyWhenItsMemoryReadsBackAsEchoed) {
  auto& sim = start();
  // A converter that answers a second frame without storing it.
  const sim::Handler losesSecondFrame = [](const sim::Request& r, sim::Scenario& s) {
    const size_t pos = static_cast<unsigned char>(r.data.at(2));
    if (pos == 0) s.memory.replace(0, r.data.size() - 4, r.data.substr(4));
    return std::optional<sim::Reply>(sim::Reply{r.data.substr(4)});
  };
  const struct {
    size_t size;
    bool losesSecond;
    int reads;
    int32_t error;
  } cases[] = {{199, false, 0, 0}, {255, false, 1, 0}, {255, true, 1, rt::kCommError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + (c.losesSecond ? " losing the second frame" : ""));
    if (c.losesSecond) sim.setHandler(5, losesSecondFrame);
    sim.clearLog();
    boxes.clear();
    // The fill byte is the size plus the flag, so each case writes bytes unlike the last one and
    // stale memory cannot pass.
    const rt::Bytes data(c.size, static_cast<char>(c.size + c.losesSecond));  // new bytes each time
    EXPECT_EQ(errorOf([&] {
                EXPECT_EQ(f_Str_WriteWorkMemVerified("Form1", port, static_cast<int16_t>(c.size),
                                                     kCodeArg, data),
                          data);
              }),
              c.error);
    EXPECT_EQ(sim.count(6), c.reads);
    EXPECT_EQ(boxTexts(),
              c.error ? Strings{shortReport("f_Str_WriteWorkMemVerified",
                                            failure(rt::kCommError, "Teska", kWriteNotVerified))}
                      : Strings{});
  }
  expectNoAccessCode();
}

TEST_F(Queries, ASilentWriteSendsSixFramesThenTheCommunicationError) {
  auto& sim = start();
  // Command 5 gets no reply, so the exchange sends the frame six times, the first and last at
  // least 9.8 s apart (five 2-second gaps less 0.2), then fails.
  sim.addFault({sim::FaultKind::NoReply, 5, 100});
  EXPECT_EQ(errorOf([&] { f_Str_WriteWorkMem("Form1", port, 10, kCodeArg, rt::Bytes(10, 9)); }),
            rt::kCommError);
  const auto sent = sim.requests();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_GE(sent.back().time - sent.front().time, 5 * 2.0 - 0.2);  // 2.0 s apart
  EXPECT_EQ(boxTexts(),
            Strings{shortReport("f_Str_WriteWorkMem",
                                failure(rt::kCommError, "Teska",
                                        "f_Str_SendWithoutCRC function, comunication error ! "))});
  expectNoAccessCode();
}

TEST_F(Queries, WorkMemoryLoad) {
  auto& sim = start();
  rt::Bytes image(255, '\0');
  // The loader copies the 255 bytes read into the caller's image.
  s_ReadWorkMem("Form1", port, image, 255, kCodeArg);
  EXPECT_EQ(image, sim.scenario().memory.substr(0, 255));

  rt::Bytes empty;
  s_ReadWorkMem("Form1", port, empty, 0, kCodeArg);
  EXPECT_EQ(empty, "");
  EXPECT_TRUE(boxes.messages().empty());

  // Too long for one frame: the read's own report, passed on without another.
  rt::Bytes tooLong(256, '\0');
  sim.clearLog();
  EXPECT_EQ(errorOf([&] { s_ReadWorkMem("Form1", port, tooLong, 256, kCodeArg); }),
            rt::kAlreadyReported);
  // A refused read leaves the image unchanged and sends nothing.
  EXPECT_EQ(tooLong, rt::Bytes(256, '\0'));
  EXPECT_TRUE(sim.requests().empty());
  EXPECT_EQ(boxTexts(), Strings{shortReport("f_Str_ReadWorkMem", kInvalidCall)});

  // A converter that stopped answering: the read's report and this one.
  boxes.clear();
  sim.addFault({sim::FaultKind::NoReply, 6, 100});
  EXPECT_EQ(errorOf([&] { s_ReadWorkMem("Form1", port, image, 255, kCodeArg); }),
            rt::kAlreadyReported);
  // A failed read leaves the image as the previous load left it.
  EXPECT_EQ(image, sim.scenario().memory.substr(0, 255));  // as it was
  const std::string commError =
      failure(rt::kCommError, "Teska", "f_Str_SendWithoutCRC function, comunication error ! ");
  EXPECT_EQ(boxTexts(), (Strings{shortReport("f_Str_ReadWorkMem", commError),
                                 "TESKA\r\nForm1\r\nSub s_ReadWorkMem\r\n" + commError}));
  // Six command-6 requests: the silent converter is asked as many times as for a write.
  EXPECT_EQ(sim.count(6), 6);
  expectNoAccessCode();
}

}  // namespace
}  // namespace teska
