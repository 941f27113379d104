// The converter's VRT side: it takes scrambled commands in frames "[" (0x5B,
// more follow) and "Z" (0x5A, last), echoes them like every byte, and answers
// each command with one or more replies, each a run of frames whose last has
// type 0xDA (the others 0xDB), with plain-text payloads ending in CR LF.
//
// Commands: "MODSV?" model, "DTIME?" date and time, "DLERD?" event count,
// "DLERD=n" event n, "DLERE=1" erase events, "CFLST?" one reply per listing
// line, then "0:OK". Refusals answer "5:ACCESS ERR"; anything else "1:CMD ERR".
// Faults come from the simulator's table with command 0x5A (the last frame):
// NoEcho, BadChecksum (the last reply frame's checksum), Delay.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "simulator/simulator.h"
#include "simulator/state_handle.h"

namespace sim {

struct VrtConverter {
  char keyChar = 0x4B;  // as the programs' settings file ships it
  std::string model = "QX 742 Ver. 3.61";
  std::string dateTime = "05/03/2004 14:07:09";
  std::vector<std::string> events;
  std::vector<std::string> configLines;
  bool refuseAll = false;  // event records and the listing get "5:ACCESS ERR"
  std::set<int> refusedEvents;
  // Event records whose reply never ends: its frames come without the last one.
  std::set<int> unfinishedEvents;
  // Answers the event count in place of the number of events, when set.
  std::optional<std::string> countReply;
  // A converter that logs during an event download: once event record n has
  // been read, the event logged (added after the others), once.
  std::map<int, std::string> logsAfterEvent;
  size_t replyPayload = 250;          // payload bytes per reply frame
  std::vector<std::string> commands;  // received, unscrambled, CR and LF removed
};

// The frames of one reply text (CR LF appended), the last of type 0xDA.
rt::Bytes vrtReply(int h1, int h2, const std::string& text, size_t payload = 250);

using Vrt = StateHandle<VrtConverter>;

// Installs the VRT handlers on the simulated converter.
Vrt installVrt(Simulator& sim, VrtConverter data = {});

}  // namespace sim
