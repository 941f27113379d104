// The converter link against replies the fuzz input makes up: one request or
// query of the frame exchange, the converter queries or the external
// data-logger module (generations 2 and 3), answered by the fake converter.
//
// A reply may only ever end in the link's own error paths: the communication
// error, or the error box and the end of the program that the queries show
// for replies they cannot take apart.
#include <functional>
#include <vector>

#include "fuzz/fake_converter.h"
#include "fuzz/fuzz_support.h"
#include "ostrel/link/converter_queries.h"
#include "ostrel/link/frame_exchange.h"
#include "ostrel/link/module_gen2.h"
#include "ostrel/link/module_gen3.h"
#include "platform/dialog/dialog_service.h"

using namespace ostrel;

namespace {

using Operation = std::function<void(SerialControl&, FuzzedDataProvider&)>;

const std::vector<Operation>& operations() {
  static const std::vector<Operation> all = {
      // The frame exchange itself: a request of any command and data (up to
      // the longest the link sends and beyond), a fixed or variable reply
      // length. What it returns has the length asked for and a right checksum.
      [](SerialControl& c, FuzzedDataProvider& in) {
        const auto command = in.ConsumeIntegral<uint8_t>();
        rt::Bytes data = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, 255));
        rt::Bytes request =
            rt::bytes({g_intFrameAddr1, g_intFrameAddr2, command, static_cast<int>(data.size())}) +
            data;
        const int16_t count = in.ConsumeIntegralInRange<int16_t>(0, 300);
        rt::Bytes reply = f_Str_Send(c, request, count, kRequestTimeout);
        if (reply.empty() || (count > 0 && reply.size() != static_cast<size_t>(count)) ||
            rt::byteAt(reply, reply.size()) !=
                static_cast<unsigned>(f_Int_CheckSum(reply.substr(0, reply.size() - 1))))
          __builtin_trap();
      },
      [](SerialControl& c, FuzzedDataProvider&) { f_Str_Model(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Sng_Version(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Str_Version(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Bol_BatchActive(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Int_GetLanguage(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Int_GetSeriaNumber(c); },
      [](SerialControl& c, FuzzedDataProvider& in) {
        const int16_t key = in.ConsumeIntegralInRange<int16_t>(0, 6);
        f_Str_StringDisplay(c, key, in.ConsumeBool() ? 3.06f : 1.5f);
      },
      [](SerialControl& c, FuzzedDataProvider&) { f_Bol_CheckDataOnDataLoggerInt(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Bol_CheckDataOnDataLoggerQX784Ram(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Bol_CheckDataOnDataLoggerQX784Eeprom(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Bol_CheckEventOnDataLogger(c); },
      // The external module, generation 2.
      [](SerialControl& c, FuzzedDataProvider&) { f_Bol_CheckDataLoggerExtDorn2(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Str_VersionDataLoggerExt(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Sng_VersionDataLoggerExt(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Lng_NumRecDataLoggerExtDorn2(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Int_NumChannelDataLoggerExtDorn2(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Int_AddressDataLoggerExtDorn2(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Str_ChannelCommDataLoggerExtDorn2(c); },
      [](SerialControl& c, FuzzedDataProvider& in) {
        const int32_t record = in.ConsumeIntegralInRange<int32_t>(1, kMaxModuleRecord);
        f_Str_ReadRecDataLoggerExtDorn2(c, record, in.ConsumeIntegral<uint8_t>());
      },
      [](SerialControl& c, FuzzedDataProvider& in) {
        f_Bol_ReadRecFFEEDataLoggerExtDorn2(c, in.ConsumeIntegral<uint8_t>());
      },
      // The external module, generation 3.
      [](SerialControl& c, FuzzedDataProvider&) { f_Bol_CheckDataLoggerExtDorn3(c); },
      [](SerialControl& c, FuzzedDataProvider&) { f_Str_ReadConfigDataLogExtDorn3(c); },
      [](SerialControl& c, FuzzedDataProvider& in) {
        f_Str_ReadConfigChannelDataLogExtDorn3(c, in.ConsumeIntegral<uint8_t>());
      },
      [](SerialControl& c, FuzzedDataProvider&) { f_Str_ReadNumRecChannelDataLogExtDorn3(c); },
      [](SerialControl& c, FuzzedDataProvider& in) {
        const int16_t channel = in.ConsumeIntegral<uint8_t>();
        f_Str_ReadRecDataLogExtDorn3(c, channel, in.ConsumeBool() ? kFirstBlock : kNextBlock);
      },
      [](SerialControl& c, FuzzedDataProvider&) { f_Str_ReadTabUnitDataLogExtDorn3(c); },
  };
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ConverterLine::instance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const Operation& operation =
      operations()[in.ConsumeIntegralInRange<size_t>(0, operations().size() - 1)];

  fuzz::ConverterLine& line = fuzz::ConverterLine::instance();
  SerialControl& port = line.begin(in);
  g_intSendRetries = in.ConsumeIntegralInRange<int16_t>(0, 3);
  if (in.ConsumeBool()) g_intFrameAddr1 = g_intFrameAddr2 = 0xFF;  // the module addressed

  dlg::ScopedScriptedDialogs dialogs;
  try {
    operation(port, in);
  } catch (const rt::Error&) {
  } catch (const rt::ProgramEnded&) {
  }
  line.end();
  return 0;
}
