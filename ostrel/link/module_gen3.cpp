#include "ostrel/link/module_gen3.h"

#include "ostrel/link/converter_queries.h"
#include "ostrel/link/link_keys.h"
#include "ostrel/link/module_gen2.h"

namespace ostrel {

namespace {

// One request whose reply part is bytes 5 .. 4 + `part`; every error takes the
// converter queries' path under the operation's name.
rt::Bytes replyPart(SerialControl& control, const char* name, int command, const rt::Bytes& data,
                    size_t part, float timeout) {
  return guardQuery(name, [&] {
    return moduleRequest(control, command, data, part + 5, timeout).substr(4, part);
  });
}

}  // namespace

bool f_Bol_CheckDataLoggerExtDorn3(SerialControl& control) {
  return guardQuery("f_Bol_CheckDataLoggerExtDorn3", [&] {
    rt::Bytes r = moduleRequest(control, 0x09, {}, 6, kRequestTimeout);
    unsigned b = rt::byteAt(r, 5);
    return b == 64 || (b >= 164 && b <= 170) || (b >= 174 && b <= 176) || (b >= 194 && b <= 196) ||
           b == 220;
  });
}

rt::Bytes f_Str_ReadConfigDataLogExtDorn3(SerialControl& control) {
  return guardQuery("f_Str_ReadConfigDataLogExtDorn3", [&] {
    rt::Bytes data = accessCode(AccessFamily::DataLoggerExt) + rt::bytes({0x00, 0x22});
    // A fixed reply of 39 bytes: header 4, data 34, checksum 1.
    return moduleRequest(control, 0x06, data, 39, kRequestTimeout, 39).substr(4, 34);
  });
}

rt::Bytes f_Str_ReadConfigChannelDataLogExtDorn3(SerialControl& control, uint8_t channel) {
  return replyPart(control, "f_Str_ReadConfigChannelDataLogExtDorn3", 0x11, rt::bytes({channel}),
                   74, kModuleFastTimeout);
}

rt::Bytes f_Str_ReadNumRecChannelDataLogExtDorn3(SerialControl& control) {
  return replyPart(control, "f_Str_ReadNumRecChannelDataLogExtDorn3", 0x0F, {}, 64,
                   kModuleFastTimeout);
}

rt::Bytes f_Str_ReadRecDataLogExtDorn3(SerialControl& control, int16_t channel, int16_t mode) {
  const char* name = "f_Str_ReadRecDataLogExtDorn3";
  if (channel < 0 || channel > 255 || mode < 0 || mode > 255)
    queryFailed(rt::Error(6, rt::programTitle(), "Overflow"), name);
  // The module moves on with every request but a channel's first: one sent
  // again after a lost reply would skip the block lost. It goes out once.
  const int16_t retries = g_intSendRetries;
  if (mode != kFirstBlock) g_intSendRetries = 0;
  try {
    rt::Bytes block =
        replyPart(control, name, 0x10, rt::bytes({channel, 0x18, mode}), 242, kModuleFastTimeout);
    g_intSendRetries = retries;
    return block;
  } catch (...) {
    g_intSendRetries = retries;
    throw;
  }
}

rt::Bytes f_Str_ReadTabUnitDataLogExtDorn3(SerialControl& control) {
  return replyPart(control, "f_Str_ReadTabUnitDataLogExtDorn3", 0x12, {}, 240, kModuleFastTimeout);
}

}  // namespace ostrel
