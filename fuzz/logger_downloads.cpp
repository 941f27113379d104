// The logger downloads against replies the fuzz input makes up: one download
// (internal data, event or min/max logger) or record read (QX 784 RAM and
// EEPROM loggers) of a converter model the input picks, answered by the fake
// converter. The download may fail with the link's errors or end the program
// after its box; it may not do anything worse. The texts it hands back for
// the files hold no NUL bytes, whatever the replies held.
#include "ostrel/loggers/logger_downloads.h"

#include <array>
#include <cstdio>
#include <string>

#include "fuzz/fake_converter.h"
#include "fuzz/fuzz_support.h"
#include "ostrel/loggers/report_text.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/text_tables.h"
#include "platform/dialog/dialog_service.h"

using namespace ostrel;

namespace {

// The models whose loggers differ, and one without loggers.
constexpr std::array<const char*, 10> kModels = {"QX 731", "ZQ 731", "QX 513", "QX 741", "QX 742",
                                                 "QX 784", "QX 785", "QX 786", "QX 518", "QX 621"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ConverterLine::instance();
  setPcClock([] { return PcDateTime{2004, 3, 5, 10, 22, 33}; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int operation = in.ConsumeIntegralInRange(0, 4);
  const bool clear = in.ConsumeIntegralInRange(0, 7) == 0;

  // The converter as the window took its identity.
  g_strModel = in.PickValueInArray(kModels);
  g_sngVersion = in.ConsumeBool() ? 3.61f : 2.05f;
  const int16_t language = in.ConsumeIntegralInRange<int16_t>(0, 3);
  s_LoadLanguage(language);
  s_LoadAlarmTexts(g_strModel, language);
  s_LoadFlowLabels(language);
  setDecimalSeparator(in.ConsumeBool() ? "," : ".");
  g_strCsvSeparator = in.ConsumeBool() ? ";" : ",";
  // The clear calls compare with what a download read before them.
  LoggerRecordCount counted;
  counted.look.read = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, 64));

  fuzz::ConverterLine& line = fuzz::ConverterLine::instance();
  SerialControl& port = line.begin(in);
  g_intSendRetries = in.ConsumeIntegralInRange<int16_t>(0, 3);
  dlg::ScopedScriptedDialogs dialogs;
  std::string report, csv;
  try {
    switch (operation) {
      case 0:
        report = f_Str_DownDataLoggerInt(port, in.ConsumeBool(), clear, csv, &counted);
        break;
      case 1:
        report = f_Str_DownloadEventLoggerInt(port, clear, &counted);
        break;
      case 2:
        report = f_Str_DownloadMinMaxLogger(port, clear, &counted.look);
        break;
      case 3:
        f_Str_ReadRecDataLoggerQX784Ram(port, in.ConsumeIntegralInRange<int16_t>(-1, 512), clear);
        break;
      default:
        f_Str_ReadRecDataLoggerQX784Eeprom(port, in.ConsumeIntegralInRange<int32_t>(-1, 65535),
                                           clear);
        break;
    }
  } catch (const rt::Error&) {
  } catch (const rt::ProgramEnded&) {
  }
  if (report.find('\0') != std::string::npos || csv.find('\0') != std::string::npos) {
    std::fprintf(stderr, "a NUL byte in the texts of the files\n");
    __builtin_trap();
  }
  if (clear && counted.look.clear == EraseOutcome::Confirmed &&
      counted.look.now != counted.look.read) {
    std::fprintf(stderr, "a clear after a look that found other bytes than the ones read\n");
    __builtin_trap();
  }
  // A clear goes out once per look: never two in a row, whatever their
  // replies, and no more often than a request is sent at all.
  int clears = 0;
  bool afterClear = false;
  for (const rt::Bytes& r : line.converter().requests()) {
    const unsigned command = rt::byteAt(r, 3), length = rt::byteAt(r, 4);
    const bool isClear =
        (length == 1 && rt::byteAt(r, 5) == 0xAA &&
         (command == 2 || command == 11 || command == 12)) ||
        (length == 2 && (command == 2 || command == 22) && rt::byteAt(r, 5) == rt::byteAt(r, 6) &&
         (rt::byteAt(r, 5) == 0xAA || rt::byteAt(r, 5) == 0xFF));
    if (isClear && (afterClear || ++clears > g_intSendRetries + 1)) {
      std::fprintf(stderr, "a clear request sent again with no look before it\n");
      __builtin_trap();
    }
    afterClear = isClear;
  }
  line.end();
  return 0;
}
