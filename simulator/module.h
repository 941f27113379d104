// The external data-logger module behind the simulated converter. It answers
// at the address bytes 0xFF 0xFF (Scenario::moduleFitted); the converter
// itself answers the presence check (command 9) with the module's presence
// byte, or 0 when none is fitted.
//
// Generation 2: identify (0), configuration, data and closing records
// (command 2 with FF FF, a record address, or FF EE: the closing ends the
// log, whose count is 0 then), display page (4).
// Generation 3: identify, configuration block (memory read 6 with the
// module's access code), channel configuration (17), record counts (15),
// record blocks (16, mode 0x55 restarts a channel, 0xAA goes on) and the unit
// table (18), display page (4).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "simulator/simulator.h"
#include "simulator/state_handle.h"

namespace sim {

struct Gen3Channel {
  std::string deviceModel = "QX 742";
  int swMajor = 1, swMinor = 5;
  int bus = 0, address = 1;
  uint16_t word = 0;               // read mode in bits 0-1, value kind in bits 11-14
  std::vector<rt::Bytes> records;  // 10 bytes each
  int announced = -1;              // count in the counts reply; -1: records.size()
};

struct ModuleData {
  int generation = 2;
  std::string name = "DLX200";  // six characters
  int major = 1, minor = 5;
  int presence = -1;  // command 9 byte; -1: 220 for generation 2, 0xA4 for 3

  // Generation 2.
  uint16_t recordCount = 3;  // as the configuration record announces it
  int channel = 4;
  int address = 7;
  int commChannel = 1;               // 0 RS-232, 1 RS-485, 2 internal bus
  std::map<int, rt::Bytes> records;  // by record address (record - 1); missing ones are empty
  int closings = 0;                  // closing requests seen
  // Fault: record address -> how many of its requests go unanswered.
  std::map<int, int> unansweredRecords;
  // A module that logs during its download: record address -> how many
  // records the count grows by once that record has been read (their texts
  // are those of `records` at the addresses past the old count).
  std::map<int, int> logsAfterRecord;
  // A log that changes under the same count: record address -> the records
  // it holds once that record has been read (a full log that dropped its
  // oldest for a new one, or one closed and refilled). Once.
  std::map<int, std::map<int, rt::Bytes>> recordsAfterRecord;
  // The n-th record read (from 1, whatever its address) -> how many records
  // the count grows by once it is answered. Once.
  std::map<int, int> logsAfterRead;
  int recordReads = 0;

  // Generation 3.
  rt::Bytes accessCode = rt::bytes({0x6E, 0x92});
  rt::Bytes configBlock;  // 34 bytes; empty: a block made from channelCountCode
  int channelCountCode = 1;
  std::array<Gen3Channel, 32> channels;
  std::array<std::string, 60> units;
  int blockRecords = 24;  // the most records a block carries (a block has room for 24)
  int blockCount = -1;    // fault: the count every block announces; -1: what it carries
  // Fault: the reply to the n-th record-block request (from 1; 0: none) is
  // lost, once; the module has moved on past the block all the same.
  int lostBlockReply = 0;
  int blockRequests = 0;  // record-block requests seen
  // A full channel that logs on: the n-th record-block request (from 1) ->
  // the record the channel it asked for logs once it is answered, its
  // oldest dropped (the count stays). Once.
  std::map<int, rt::Bytes> dropsOldestAfterBlock;
  int silentChannel = -1;  // fault: the channel's configuration and blocks get no answer

  // The module's own display while it is addressed.
  int lastKey = 0;
};

// Makes a 64-byte generation-2 record text from display lines (zero-padded).
rt::Bytes gen2Record(const std::string& text);
// A generation-3 record: seconds since 1992-01-01, 4 value bytes, unit, status.
rt::Bytes gen3Record(int32_t seconds, const rt::Bytes& value, int unit, int status);
// The 34-byte configuration block the module holds, as the simulator builds it.
rt::Bytes gen3ConfigBlock(const ModuleData& m);

// The module installed on a simulator; change() and snapshot() hold its lock.
using Module = StateHandle<ModuleData>;

// Fits the module to the simulated converter and installs its handlers.
Module installModule(Simulator& sim, ModuleData data = {});

}  // namespace sim
