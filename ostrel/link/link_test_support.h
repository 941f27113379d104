// Test support for the converter link: the shipped keys as the settings
// store would give them, and the expected communication error.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "ostrel/link/frame_exchange.h"
#include "ostrel/link/link_keys.h"

namespace ostrel {

inline void useDefaultLinkKeys() {
  static const std::map<std::string, std::string> keys = {
      {"[Key] Access Code QX 621 Early", "1C37"},
      {"[Key] Access Code ZQ", "2B59"},
      {"[Key] Access Code Main", "4D61"},
      {"[Key] Access Code Data Logger Ext", "6E92"},
      {"[Key] VRT Key Char", "4B"}};
  setKeyReader([](const std::string& key) {
    auto it = keys.find(key);
    return it == keys.end() ? std::string() : it->second;
  });
}

// Runs f, expects the communication error and returns its description.
inline std::string commFailureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number, rt::kCommError);
    return e.description;
  }
  return "no error";
}

// The link as a test against the simulated converter on COM<com> wants it:
// the shipped keys, 38400 bit/s, frames addressed 0, 0xAA, 3 retries.
inline void useSimulatedConverter(long com) {
  useDefaultLinkKeys();
  g_lngCommPort = com;
  g_lngBaudRate = 38400;
  g_intSendRetries = 3;
  g_intFrameAddr1 = 0;
  g_intFrameAddr2 = 0xAA;
}

}  // namespace ostrel
