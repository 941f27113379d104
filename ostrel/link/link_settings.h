// LinkSettings: the one set of link settings of the whole program. The start-up
// window, the connection search and the converter windows write them; every
// request reads them. Each default stands here once.
#pragma once

#include <array>
#include <cstdint>

namespace ostrel {

// ---- Defaults ----------------------------------------------------------------
inline constexpr int32_t kDefaultCommPort = 1;
inline constexpr int32_t kDefaultBaudRate = 38400;
inline constexpr int32_t kDefaultProbeAttempts = 1;
inline constexpr int16_t kDefaultFrameAddr1 = 0;     // the converter
inline constexpr int16_t kDefaultFrameAddr2 = 0xAA;  // until the model says 0xFF
inline constexpr int16_t kDefaultSendRetries = 3;
// Speeds of the full search in their order of trial.
inline constexpr std::array<int32_t, 4> kSearchSpeeds = {38400, 19200, 9600, 2400};

// ---- The settings --------------------------------------------------------------
inline int32_t g_lngCommPort = kDefaultCommPort;            // n of COMn in use
inline int32_t g_lngBaudRate = kDefaultBaudRate;            // line speed in use
inline int32_t g_lngProbeAttempts = kDefaultProbeAttempts;  // attempts per port of the probes
inline bool g_bolSearchPorts1 = false;  // both true: full search over ports and speeds
inline bool g_bolSearchPorts2 = false;  // both false: saved port and speed only
inline int16_t g_intFrameAddr1 = kDefaultFrameAddr1;    // 0 converter, 0xFF external module
inline int16_t g_intFrameAddr2 = kDefaultFrameAddr2;    // 0xAA, or 0xFF by model and for the module
inline int16_t g_intSendRetries = kDefaultSendRetries;  // 10 below firmware 3.0
inline std::array<int32_t, 4> g_lngBaudTable = kSearchSpeeds;  // the full search's speeds

// Puts the frame addresses, the probe attempts and the send retries back to
// their defaults: where every connection attempt starts from.
inline void s_SetLinkDefaults() {
  g_intFrameAddr1 = kDefaultFrameAddr1;
  g_intFrameAddr2 = kDefaultFrameAddr2;
  g_lngProbeAttempts = kDefaultProbeAttempts;
  g_intSendRetries = kDefaultSendRetries;
}

// Keeps every link setting as it was at construction and puts them all back
// when it goes: a test changes what it needs and leaves nothing behind.
class ScopedLinkSettings {
 public:
  ScopedLinkSettings()
      : port_(g_lngCommPort),
        speed_(g_lngBaudRate),
        probes_(g_lngProbeAttempts),
        search1_(g_bolSearchPorts1),
        search2_(g_bolSearchPorts2),
        addr1_(g_intFrameAddr1),
        addr2_(g_intFrameAddr2),
        retries_(g_intSendRetries),
        speeds_(g_lngBaudTable) {}
  ~ScopedLinkSettings() {
    g_lngCommPort = port_;
    g_lngBaudRate = speed_;
    g_lngProbeAttempts = probes_;
    g_bolSearchPorts1 = search1_;
    g_bolSearchPorts2 = search2_;
    g_intFrameAddr1 = addr1_;
    g_intFrameAddr2 = addr2_;
    g_intSendRetries = retries_;
    g_lngBaudTable = speeds_;
  }
  ScopedLinkSettings(const ScopedLinkSettings&) = delete;
  ScopedLinkSettings& operator=(const ScopedLinkSettings&) = delete;

 private:
  int32_t port_, speed_, probes_;
  bool search1_, search2_;
  int16_t addr1_, addr2_, retries_;
  std::array<int32_t, 4> speeds_;
};

}  // namespace ostrel
