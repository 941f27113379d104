// Test support for the converter link: the link's keys in the program
// folder's settings file, and the expected communication error.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "ostrel/link/frame_exchange.h"
#include "ostrel/link/link_keys.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "simulator/sim_fixture.h"

namespace ostrel {

// Writes a settings file that holds just these keys and values into the
// program folder (a test's own).
inline void writeLinkKeys(const std::map<std::string, std::string>& keys) {
  std::ofstream out(f_Str_SettingsFilePath(), std::ios::binary | std::ios::trunc);
  for (const auto& [key, value] : keys) out << key << "\r\n" << value << "\r\n";
}

// The link's keys with the values of the shipped settings.
inline void useDefaultLinkKeys() {
  writeLinkKeys({{kKeyAccessCodeQx621Early, "1C37"},
                 {kKeyAccessCodeZq, "2B59"},
                 {kKeyAccessCodeMain, "4D61"},
                 {kKeyAccessCodeDataLoggerExt, "6E92"},
                 {kKeyVrtKeyChar, "4B"}});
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
  s_SetLinkDefaults();
  g_lngCommPort = com;
  g_lngBaudRate = 38400;
}

// A test against the simulated converter that changes the link settings as it
// needs; they are put back when the test ends.
class LinkFixture : public sim::SimFixture {
 private:
  ScopedLinkSettings linkSettings_;
};

}  // namespace ostrel
