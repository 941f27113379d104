/*
 * Tests the module requests of both generations against the simulated converter with a module
 * installed. Before each test, ModuleLink writes the data-logger access code, sets the port and
 * speed, allows one retry and sets both frame address bytes to 0xFF. fit then starts the
 * simulator, installs the module and reopens the port, in that order. Each test sets ModuleData,
 * calls a link function and compares its result and the exact frames the simulator logged, using
 * framed to add the checksum. Injected faults then check the communication error text, and
 * expectEnds checks the error box that ends the program.
 */
#include "simulator/module.h"

#include <gtest/gtest.h>

#include <map>

#include "ostrel/link/link_keys.h"
#include "ostrel/link/link_test_support.h"
#include "ostrel/link/module_gen2.h"
#include "ostrel/link/module_gen3.h"
#include "platform/dialog/dialog_service.h"
#include "simulator/sim_fixture.h"
#include "vandrel/client/vandrel_client.h"

using namespace ostrel;
using rt::bytes;

namespace {

// A request frame as the link sends it: the bytes and their checksum.
rt::Bytes framed(const rt::Bytes& b) {
  // The checksum is one byte appended by the same f_Int_CheckSum the link uses, so an expected
  // frame written as header and data matches the sent one.
  return b + rt::Bytes(1, static_cast<char>(f_Int_CheckSum(b)));
}

class ModuleLink : public LinkFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    // The program folder is the test's own; the library is beside the test program.
    vandrel::setLibraryPath(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libvandrel.so").string());
    // Only the data-logger access code is written; the generation-3 configuration frame must carry
    // 6E92 as the bytes 6E 92.
    writeLinkKeys({{kKeyAccessCodeDataLoggerExt, "6E92"}});
    g_lngCommPort = kCom;
    g_lngBaudRate = 38400;
    // One retry: a failing request goes out twice, which gives the try count of 2 checked in
    // Gen3LongerRepliesAreCutShortOnesFail.
    g_intSendRetries = 1;
    // Both address bytes at 0xFF address the module, so expected frames start FF FF unless a test
    // changes them.
    g_intFrameAddr1 = 0xFF;
    g_intFrameAddr2 = 0xFF;
  }
  void TearDown() override {
    // The library path is cleared before the fixture's own teardown, so a path a test pointed
    // elsewhere does not carry over.
    vandrel::setLibraryPath("");
    SimFixture::TearDown();
  }
  sim::Module fit(const sim::ModuleData& m) {
    // The module must be installed before the port is reopened; the returned sim::Module lets a
    // test change the module's data later.
    auto& s = startConverter();
    sim::Module module = sim::installModule(s, m);
    EXPECT_TRUE(f_Bol_ReopenPort(port));
    return module;
  }
  // The frames the simulator received, in order.
  std::vector<rt::Bytes> sent() {
    std::vector<rt::Bytes> out;
    // Only each logged request's frame is kept; clearing the log before a call limits this to that
    // call's frames.
    for (const auto& r : converter().requests()) out.push_back(r.frame);
    return out;
  }
  // Runs f, expecting the standard error box of `place` and the end of the program.
  template <class F>
  void expectEnds(F f, const std::string& place) {
    // The scripted dialogs collect the boxes instead of showing them, and exactly one may appear.
    dlg::ScopedScriptedDialogs d;
    EXPECT_THROW(f(), rt::ProgramEnded);
    ASSERT_EQ(d.messages().size(), 1u);
    // rfind(..., 0) == 0 tests that the box text starts with the place, a blank line and "Error
    // Source: ".
    EXPECT_EQ(d.messages()[0].text.rfind(place + "\r\n\r\nError Source: ", 0), 0u)
        << d.messages()[0].text;
    EXPECT_EQ(d.messages()[0].icon, dlg::Icon::Exclamation);
  }
  SerialControl port;
};

// A generation-3 module named DLX300, version 3.2; the other fields keep ModuleData's defaults.
sim::ModuleData gen3() {
  sim::ModuleData m;
  m.generation = 3;
  m.name = "DLX300";
  m.major = 3;
  m.minor = 2;
  return m;
}

}  // namespace

TEST(ModuleRecordText, Layout) {
  // Date "12 MAR 04", time, then three display lines of 16 (the last cut to 8).
  const std::string full = std::string("12MAR04 14:07:09") + "FLOW    12.34 l/" +
                           "TOTAL  5678.9 m3" + "ALARMS NONE     ";
  // In the second case the zero byte leaves "12MAR0414:07:09", 15 characters. Characters 9-15 give
  // "4:07:09", and every display line starts past the end, so all three are empty.
  struct {
    rt::Bytes raw;
    std::string text;
  } cases[] = {
      {sim::gen2Record(full),
       "Time:  12 MAR 04   14:07:09\r\nFLOW    12.34 l/ \r\nTOTAL  5678.9 m3 \r\nALARMS N"},
      // Zero bytes close up before the text is cut, so the fields shift.
      {sim::gen2Record(std::string("12MAR04\0"
                                   "14:07:09",
                                   16)),
       "Time:  12 MAR 04   4:07:09\r\n \r\n \r\n"},
      {sim::gen2Record("12MAR"), "Time:  12 MAR    \r\n \r\n \r\n"},
      {rt::Bytes(64, '\0'), ""},
  };
  // With "12MAR" only five characters remain, so the year and time start past the end and only the
  // spacing is left.
  for (const auto& c : cases) EXPECT_EQ(moduleRecordText(c.raw), c.text) << rt::hex(c.raw);
}

TEST_F(ModuleLink, Gen2RecordRequestsAndReplies) {
  sim::ModuleData m;
  m.channel = 4;
  // records is indexed by address, so index 0 is record 1 and index 65509 is record 65510, the
  // highest that can be requested.
  m.records[0] = sim::gen2Record("01JAN92 00:00:01FIRST");
  m.records[255] = sim::gen2Record("02FEB93 10:20:30MIDDLE");
  m.records[65509] = sim::gen2Record("31DEC99 23:59:59LAST");
  fit(m);
  // Each case holds the record, the address bytes it must go out as (record - 1, high byte first)
  // and its text. Record 2 was never filled, so its text is empty.
  struct {
    int32_t record;
    int hi, lo;
    std::string text;
  } cases[] = {
      {1, 0x00, 0x00, "Time:  01 JAN 92   00:00:01\r\nFIRST \r\n \r\n"},
      {256, 0x00, 0xFF, "Time:  02 FEB 93   10:20:30\r\nMIDDLE \r\n \r\n"},
      {65510, 0xFF, 0xE5, "Time:  31 DEC 99   23:59:59\r\nLAST \r\n \r\n"},
      {2, 0x00, 0x01, ""},  // an empty record
  };
  for (const auto& c : cases) {
    // Clearing first makes sent() hold this case's frame alone.
    converter().clearLog();
    EXPECT_EQ(f_Str_ReadRecDataLoggerExtDorn2(port, c.record, 4), c.text);
    EXPECT_EQ(sent(),
              std::vector<rt::Bytes>{framed(bytes({0xFF, 0xFF, 0x02, 0x03, c.hi, c.lo, 4}))})
        << c.record;
  }

  // Out of range: the argument error, nothing sent.
  converter().clearLog();
  // 0 and 65511 lie just outside the record range; -1 and 256 lie just outside the channel byte.
  for (auto [record, channel] : {std::pair{0, 4}, {65511, 4}, {1, -1}, {1, 256}}) {
    try {
      f_Str_ReadRecDataLoggerExtDorn2(port, record, static_cast<int16_t>(channel));
      ADD_FAILURE() << record << " " << channel << " accepted";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number, rt::kArgError);
      EXPECT_EQ(e.description,
                "f_Str_ReadRecDataLoggerExtDorn2 method, parameter value not valid ! ");
    }
  }
  // The checks come before any traffic, so the log cleared before the loop stays empty.
  EXPECT_TRUE(sent().empty());

  // A short reply is the operation's communication error.
  converter().addFault({sim::FaultKind::ShortReply, 2, 10, 0, 71});
  EXPECT_EQ(commFailureOf([&] { f_Str_ReadRecDataLoggerExtDorn2(port, 1, 4); }),
            "f_Str_ReadRecDataLoggerExtDorn2 method, comunication error ! ");
}

TEST_F(ModuleLink, Gen2ConfigurationCountClampAndFields) {
  auto module = fit(sim::ModuleData{});
  const rt::Bytes config = framed(bytes({0xFF, 0xFF, 0x02, 0x03, 0xFF, 0xFF, 0x00}));
  // Counts up to 65510 come back as announced; every larger one, up to 65535, comes back as 65510.
  for (auto [announced, returned] : {std::pair{0, 0},
                                     {3, 3},
                                     {65510, 65510},
                                     {65511, 65510},
                                     {65517, 65510},
                                     {65518, 65510},
                                     {65535, 65510}}) {
    // The count changes in the running simulator, so each pass reads a fresh configuration record.
    module.change([&](sim::ModuleData& d) { d.recordCount = static_cast<uint16_t>(announced); });
    EXPECT_EQ(f_Lng_NumRecDataLoggerExtDorn2(port), returned) << announced;
  }
  // Every count the link returns can be read to its last record.
  EXPECT_NO_THROW(f_Str_ReadRecDataLoggerExtDorn2(port, f_Lng_NumRecDataLoggerExtDorn2(port), 0));

  module.change([](sim::ModuleData& d) {
    d.channel = 200;
    d.address = 255;
  });
  converter().clearLog();
  EXPECT_EQ(f_Int_NumChannelDataLoggerExtDorn2(port), 200);
  EXPECT_EQ(f_Int_AddressDataLoggerExtDorn2(port), 255);
  // Each field query sends its own configuration request: two calls give two identical frames.
  EXPECT_EQ(sent(), (std::vector<rt::Bytes>{config, config}));
  for (auto [code, text] :
       {std::pair{0, " RS-232 "}, {1, " RS-485 "}, {2, " BUS INTERNO "}, {3, ""}}) {
    module.change([&](sim::ModuleData& d) { d.commChannel = code; });
    EXPECT_EQ(f_Str_ChannelCommDataLoggerExtDorn2(port), text);
  }

  // With no reply, the error text carries the address query's own name.
  converter().addFault({sim::FaultKind::NoReply, -1, 10});
  EXPECT_EQ(commFailureOf([&] { f_Int_AddressDataLoggerExtDorn2(port); }),
            "f_Int_AddressDataLoggerExtDorn2 method, comunication error ! ");
  converter().clearFaults();
  // Any other error (here the conversion library missing) shows its box and ends.
  vandrel::setLibraryPath("/nonexistent/libvandrel.so");
  expectEnds([&] { f_Lng_NumRecDataLoggerExtDorn2(port); },
             "Function f_Lng_NumRecDataLoggerExtDorn2 ");
}

TEST_F(ModuleLink, IdentifyTextsAndNumbers) {
  auto module = fit(sim::ModuleData{});
  // Minor 123 keeps its last two digits (1.23). Minor 40 gives "12.40" as text but 12.4 as a
  // number.
  struct {
    int major, minor;
    std::string text;
    float number;
  } cases[] = {
      {1, 5, "DLX200 Ver. 1.05", 1.05f},    {1, 123, "DLX200 Ver. 1.23", 1.23f},
      {3, 0, "DLX200 Ver. 3.00", 3.0f},     {2, 99, "DLX200 Ver. 2.99", 2.99f},
      {12, 40, "DLX200 Ver. 12.40", 12.4f},
  };
  for (const auto& c : cases) {
    module.change([&](sim::ModuleData& d) {
      d.major = c.major;
      d.minor = c.minor;
    });
    EXPECT_EQ(f_Str_VersionDataLoggerExt(port), c.text);
    EXPECT_EQ(f_Sng_VersionDataLoggerExt(port), c.number) << c.text;
  }
  // The identify request is the header alone, 00 00, under the module's FF FF address.
  EXPECT_EQ(sent().back(), framed(bytes({0xFF, 0xFF, 0x00, 0x00})));
  // Nothing there: empty text and 0, no error.
  g_intSendRetries = 0;
  // The absent module leaves identify unanswered; both version functions catch that and return
  // their empty values.
  converter().update([](sim::Scenario& s) { s.moduleFitted = false; });
  EXPECT_EQ(f_Str_VersionDataLoggerExt(port), "");
  EXPECT_EQ(f_Sng_VersionDataLoggerExt(port), 0.0f);
}

TEST_F(ModuleLink, PresenceChecks) {
  auto module = fit(gen3());
  // Each generation-3 range is bounded by outside neighbours such as 171 and 193; only 220 passes
  // both checks.
  struct {
    int value;
    bool gen2, gen3;
  } cases[] = {{220, true, true},   {64, false, true},  {164, false, true}, {170, false, true},
               {171, false, false}, {174, false, true}, {176, false, true}, {193, false, false},
               {194, false, true},  {196, false, true}, {0, false, false}};
  // The check goes to the device addressed: here the converter, as the window asks.
  g_intFrameAddr1 = 0;
  g_intFrameAddr2 = 0xAA;
  for (const auto& c : cases) {
    module.change([&](sim::ModuleData& d) { d.presence = c.value; });
    EXPECT_EQ(f_Bol_CheckDataLoggerExtDorn2(port), c.gen2) << c.value;
    EXPECT_EQ(f_Bol_CheckDataLoggerExtDorn3(port), c.gen3) << c.value;
  }
  // The frame carries the address bytes as the globals hold them, here the converter's 00 AA.
  EXPECT_EQ(sent().back(), framed(bytes({0x00, 0xAA, 0x09, 0x00})));
  // Replies to command 9 are cut to 5 bytes, one short of the 6 the presence check needs.
  converter().addFault({sim::FaultKind::ShortReply, 9, 10, 0, 5});
  EXPECT_EQ(commFailureOf([&] { f_Bol_CheckDataLoggerExtDorn3(port); }),
            "f_Bol_CheckDataLoggerExtDorn3 method, comunication error ! ");
}

// The closing request reports its failures to the download, which decides
// what to do about them; it goes out once, whatever the retry limit, since a
// module whose reply was lost may have closed its log.
TEST_F(ModuleLink, ClosingRequestRaisesItsFailures) {
  auto module = fit(sim::ModuleData{});
  EXPECT_TRUE(f_Bol_ReadRecFFEEDataLoggerExtDorn2(port, 4));
  EXPECT_EQ(sent(), std::vector<rt::Bytes>{framed(bytes({0xFF, 0xFF, 0x02, 0x03, 0xFF, 0xEE, 4}))});
  // A good reply returns true, and the simulator counts exactly one closing.
  EXPECT_EQ(module.snapshot().closings, 1);
  converter().clearLog();
  for (int16_t channel : {-1, 256}) {  // no byte for it: the argument error, nothing sent
    try {
      f_Bol_ReadRecFFEEDataLoggerExtDorn2(port, channel);
      ADD_FAILURE() << channel << " accepted";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number, rt::kArgError);
      EXPECT_EQ(e.description,
                "f_Bol_ReadRecFFEEDataLoggerExtDorn2 method, parameter value not valid ! ");
    }
  }
  EXPECT_TRUE(sent().empty());
  // No reply, and a reply of 66 bytes (one short of 67), both end in the named communication
  // error.
  for (sim::Fault fault : {sim::Fault{sim::FaultKind::NoReply, 2, 10},
                           sim::Fault{sim::FaultKind::ShortReply, 2, 10, 0, 66}}) {
    converter().clearFaults();
    converter().clearLog();
    converter().addFault(fault);
    EXPECT_EQ(commFailureOf([&] { f_Bol_ReadRecFFEEDataLoggerExtDorn2(port, 4); }),
              "f_Bol_ReadRecFFEEDataLoggerExtDorn2 method, comunication error ! ");
    // One frame only, although g_intSendRetries is 1: the closing request is not repeated.
    EXPECT_EQ(sent().size(), 1u);
  }
}

TEST_F(ModuleLink, Gen3ConfigurationBlock) {
  auto module = fit(gen3());
  for (int code : {0, 1, 2, 3}) {  // 4, 8, 16, 32 channels
    module.change([&](sim::ModuleData& d) { d.channelCountCode = code; });
    converter().clearLog();
    // The block must equal the simulator's own configuration block, whose byte 21 carries the code
    // in its low two bits.
    rt::Bytes block = f_Str_ReadConfigDataLogExtDorn3(port);
    EXPECT_EQ(block, sim::gen3ConfigBlock(module.snapshot()));
    ASSERT_EQ(block.size(), 34u);
    EXPECT_EQ(rt::byteAt(block, 21) & 3, code);
    // The settings code 6E92 goes out as the bytes 6E 92, followed by 00 22.
    EXPECT_EQ(sent(), std::vector<rt::Bytes>{
                          framed(bytes({0xFF, 0xFF, 0x06, 0x04, 0x6E, 0x92, 0x00, 0x22}))});
  }
  // The code comes from the settings: a module that expects another stays silent.
  writeLinkKeys({{kKeyAccessCodeDataLoggerExt, "1234"}});
  EXPECT_EQ(commFailureOf([&] { f_Str_ReadConfigDataLogExtDorn3(port); }),
            "f_Str_ReadConfigDataLogExtDorn3 method, comunication error ! ");
  // A reply of 38 bytes is too short for the fixed length of 39.
  writeLinkKeys({{kKeyAccessCodeDataLoggerExt, "6E92"}});
  converter().addFault({sim::FaultKind::ShortReply, 6, 10, 0, 38});
  EXPECT_EQ(commFailureOf([&] { f_Str_ReadConfigDataLogExtDorn3(port); }),
            "f_Str_ReadConfigDataLogExtDorn3 method, comunication error ! ");
  converter().clearFaults();
  writeLinkKeys({{kKeyAccessCodeDataLoggerExt, "Null"}});  // not a code
  // An access code that is not a code fails outside communication, so the box appears under the
  // operation's name and the program ends.
  expectEnds([&] { f_Str_ReadConfigDataLogExtDorn3(port); },
             "Function f_Str_ReadConfigDataLogExtDorn3 ");
}

TEST_F(ModuleLink, Gen3ChannelsCountsBlocksAndUnits) {
  sim::ModuleData m = gen3();
  // Channel 2 gets 30 records, which fill one block of 24, then one of 6, then an empty block.
  m.channels[0].records.clear();
  for (int i = 0; i < 30; ++i)
    m.channels[2].records.push_back(sim::gen3Record(1000 + i, bytes({0x41, 0x20, 0, 0}), 3, 0x12));
  m.channels[2].deviceModel = "QX 741";
  m.channels[2].swMajor = 2;
  m.channels[2].swMinor = 7;
  m.channels[2].bus = 1;
  m.channels[2].address = 33;
  m.channels[2].word = 0x5802;
  // Channel 31 announces 65535, so the last two count bytes are FF FF.
  m.channels[31].announced = 65535;
  m.units[0] = "m3/h";
  m.units[1] = "l";
  m.units[59] = "\"C";
  fit(m);

  rt::Bytes counts = f_Str_ReadNumRecChannelDataLogExtDorn3(port);
  rt::Bytes expectCounts(64, '\0');
  expectCounts[5] = 30;                                           // channel 2: 00 1E
  expectCounts[62] = expectCounts[63] = static_cast<char>(0xFF);  // channel 31: FF FF
  EXPECT_EQ(counts, expectCounts);

  rt::Bytes channel = f_Str_ReadConfigChannelDataLogExtDorn3(port, 2);
  // The 74 bytes are the 6-character model, software major and minor, bus, address, the word high
  // byte first (58 02), then 62 zero bytes.
  EXPECT_EQ(channel, "QX 741" + bytes({2, 7, 1, 33, 0x58, 0x02}) + rt::Bytes(62, '\0'));

  // Blocks of 24 up to the empty block.
  std::vector<rt::Bytes> blocks;
  converter().clearLog();
  blocks.push_back(f_Str_ReadRecDataLogExtDorn3(port, 2, kFirstBlock));
  // Next blocks are requested until one reports 0 records in its byte 2.
  do blocks.push_back(f_Str_ReadRecDataLogExtDorn3(port, 2, kNextBlock));
  while (rt::byteAt(blocks.back(), 2) != 0);
  ASSERT_EQ(blocks.size(), 3u);
  for (size_t b = 0; b < blocks.size(); ++b) {
    ASSERT_EQ(blocks[b].size(), 242u);
    // Block 0 holds records 1-24, block 1 holds records 25-30, and block 2 holds none.
    int n = b == 0 ? 24 : b == 1 ? 6 : 0;
    EXPECT_EQ(rt::byteAt(blocks[b], 2), n);
    // The expected block is spare byte 0, the count, the records back to back, all padded with
    // zeros to 242 bytes.
    rt::Bytes expect = bytes({0, n});
    for (int i = 0; i < n; ++i) expect += m.channels[2].records[b * 24 + i];
    expect.resize(242, '\0');
    EXPECT_EQ(blocks[b], expect) << b;
  }
  // One first-block frame with mode 0x55 goes out, then two next-block frames with 0xAA.
  EXPECT_EQ(sent(),
            (std::vector<rt::Bytes>{framed(bytes({0xFF, 0xFF, 0x10, 0x03, 2, 0x18, 0x55})),
                                    framed(bytes({0xFF, 0xFF, 0x10, 0x03, 2, 0x18, 0xAA})),
                                    framed(bytes({0xFF, 0xFF, 0x10, 0x03, 2, 0x18, 0xAA}))}));
  // 0x55 starts the channel over.
  EXPECT_EQ(f_Str_ReadRecDataLogExtDorn3(port, 2, kFirstBlock), blocks[0]);

  // Unit names take 4 bytes each, zero-padded: "m3/h", then "l" with three zeros. Entry 59 starts
  // at offset 236.
  rt::Bytes units = f_Str_ReadTabUnitDataLogExtDorn3(port);
  ASSERT_EQ(units.size(), 240u);
  EXPECT_EQ(units.substr(0, 8), "m3/hl" + rt::Bytes(3, '\0'));
  EXPECT_EQ(units.substr(236), "\"C" + rt::Bytes(2, '\0'));
  EXPECT_EQ(sent().back(), framed(bytes({0xFF, 0xFF, 0x12, 0x00})));
}

TEST_F(ModuleLink, Gen3LongerRepliesAreCutShortOnesFail) {
  auto& s = startConverter();
  sim::installModule(s, gen3());
  // Command 16 is answered with 250 bytes, more than the 247 needed; only the 242-byte block is
  // returned.
  s.setModuleHandler(16, [](const sim::Request&, sim::Scenario&) {
    rt::Bytes d(250, 'x');
    d[1] = 3;
    return sim::Reply{d};
  });
  ASSERT_TRUE(f_Bol_ReopenPort(port));
  rt::Bytes block = f_Str_ReadRecDataLogExtDorn3(port, 0, kFirstBlock);
  EXPECT_EQ(block.size(), 242u);

  // A next block goes out once: the module moves on with it, so a second
  // try would skip the block whose reply was short.
  struct {
    int command;
    size_t keep;
    std::function<void()> call;
    const char* name;
    int tries;
  } cases[] = {
      {17, 78, [&] { f_Str_ReadConfigChannelDataLogExtDorn3(port, 0); },
       "f_Str_ReadConfigChannelDataLogExtDorn3", 2},
      {15, 68, [&] { f_Str_ReadNumRecChannelDataLogExtDorn3(port); },
       "f_Str_ReadNumRecChannelDataLogExtDorn3", 2},
      {16, 246, [&] { f_Str_ReadRecDataLogExtDorn3(port, 0, kFirstBlock); },
       "f_Str_ReadRecDataLogExtDorn3", 2},
      {16, 246, [&] { f_Str_ReadRecDataLogExtDorn3(port, 0, kNextBlock); },
       "f_Str_ReadRecDataLogExtDorn3", 1},
      {18, 244, [&] { f_Str_ReadTabUnitDataLogExtDorn3(port); }, "f_Str_ReadTabUnitDataLogExtDorn3",
       2},
  };
  // Each case cuts its command's reply to one byte below the shortest accepted: 78, 68, 246 and
  // 244.
  for (const auto& c : cases) {
    s.clearFaults();
    s.clearLog();
    s.addFault({sim::FaultKind::ShortReply, c.command, 10, 0, c.keep});
    double start = rt::now();
    EXPECT_EQ(commFailureOf(c.call), std::string(c.name) + " method, comunication error ! ");
    // The tries (one retry allowed), each waiting its 0.4 s for the missing bytes.
    EXPECT_EQ(s.count(c.command), c.tries) << c.name;
    // The retry limit is back at 1 after every failure, including the next-block read that lowered
    // it to 0.
    EXPECT_EQ(g_intSendRetries, 1);
    EXPECT_LT(rt::now() - start, 2.0) << c.name;
  }
  s.clearFaults();
  s.clearLog();
  // A channel or mode that is no byte is a run-time error: box and end, nothing sent.
  expectEnds([&] { f_Str_ReadRecDataLogExtDorn3(port, 256, kFirstBlock); },
             "Function f_Str_ReadRecDataLogExtDorn3 ");
  // Channel 256 is rejected before sending, so command 16 never appears in the log.
  EXPECT_EQ(s.count(16), 0);
}

TEST_F(ModuleLink, ModuleDisplayWhileAddressed) {
  sim::ModuleData m;
  m.recordCount = 1234;
  fit(m);
  // A display request, command 4 with data 3 2, sent straight through f_Str_Send while the module
  // is addressed.
  rt::Bytes r = f_Str_Send(port, requestHeader(4, 2) + bytes({3, 2}), 0, kDisplayTimeout);
  // The 128-byte page starts after 4 header bytes. Its 16-character lines show the name and
  // version, RECORDS 1234 and KEY 3.
  ASSERT_EQ(r.size(), 133u);
  rt::Bytes page = r.substr(4, 128);
  EXPECT_EQ(page.substr(0, 32), "DATA LOGGER EXT DLX200 V1.05    ");
  EXPECT_EQ(page.substr(32, 16), "RECORDS 1234    ");
  EXPECT_EQ(page.substr(112, 16), "KEY 3           ");
  // The converter's own addresses do not reach the module.
  g_intFrameAddr1 = 0;
  g_intFrameAddr2 = 0xAA;
  converter().clearLog();
  // With the converter addressed, the converter answers identify, and its name starts with "QX
  // 784".
  EXPECT_EQ(f_Str_VersionDataLoggerExt(port).substr(0, 6), "QX 784");
}
