/*
 * Simulates an external data-logger module. installModule marks the scenario as fitted, shares one
 * ModuleData among converter command 9 and the module handlers, and returns a handle to it.
 * Generation-2 record reads go through gen2Records, which also applies the scripted log growth,
 * log replacement and unanswered requests, keyed by record address or read number. The
 * generation-3 handlers serve the configuration block, channel configuration, counts, units and
 * record blocks, with the block handler keeping a per-channel cursor so that successive requests
 * page through a channel. Command 2 answers only generation 2, and commands 6, 15, 16, 17 and 18
 * only generation 3 and above.
 */
#include "simulator/module.h"

#include <algorithm>
#include <cstdio>

namespace sim {

namespace {

// A full block is 2 head bytes plus 24 records of 10 bytes, which is 242 bytes, the padded reply
// size.
constexpr int kBlockRecords = 24;

rt::Bytes byte1(int v) {
  return rt::Bytes(1, static_cast<char>(v & 0xFF));
}
rt::Bytes word(int v) {
  return rt::bytes({(v >> 8) & 0xFF, v & 0xFF});
}
rt::Bytes padded(rt::Bytes b, size_t size) {
  b.resize(size, '\0');
  return b;
}

int presenceByte(const ModuleData& m) {
  if (m.presence >= 0) return m.presence;
  return m.generation >= 3 ? 0xA4 : 220;
}

// A set announced count overrides the real one, so the counts reply can differ from what the
// blocks carry.
int channelRecords(const Gen3Channel& c) {
  return c.announced >= 0 ? c.announced : static_cast<int>(c.records.size());
}

// The module's own page, 16 x 8 cells.
rt::Bytes page(const ModuleData& m) {
  // Each line holds 16 characters plus snprintf's NUL; lines that are never written stay empty and
  // later become spaces.
  char lines[8][17] = {};
  std::snprintf(lines[0], 17, "%-16s", "DATA LOGGER EXT");
  // The name is cut to six characters and the minor version shown in two digits: minor 5 and minor
  // 105 both give V1.05.
  std::snprintf(lines[1], 17, "%-6.6s V%d.%02d", m.name.c_str(), m.major, m.minor % 100);
  if (m.generation >= 3)
    std::snprintf(lines[2], 17, "CHANNELS %d", 4 << (m.channelCountCode & 3));
  else
    std::snprintf(lines[2], 17, "RECORDS %u", m.recordCount);
  std::snprintf(lines[7], 17, "KEY %d", m.lastKey);
  rt::Bytes out;
  for (auto& l : lines) out += padded(rt::Bytes(l), 16);
  for (char& c : out)
    if (c == '\0') c = ' ';
  return out;
}

std::optional<Reply> gen2Records(const Request& r, ModuleData& m) {
  if (r.data.size() != 3) return std::nullopt;
  const int address = rt::byteAt(r.data, 1) << 8 | rt::byteAt(r.data, 2);
  const int channel = rt::byteAt(r.data, 3);
  // Checked before anything else, so an unanswered request neither counts as a read nor triggers
  // growth.
  if (auto silent = m.unansweredRecords.find(address);
      silent != m.unansweredRecords.end() && silent->second > 0) {
    --silent->second;
    return std::nullopt;
  }
  if (address == 0xFFFF) {
    // Count, channel, six spare bytes, address, communication channel.
    rt::Bytes d = word(m.recordCount) + byte1(m.channel) + rt::Bytes(6, '\0') + byte1(m.address) +
                  byte1(m.commChannel);
    // The configuration record is padded to 67 bytes, the same length as a data record reply.
    return Reply{padded(d, 67)};
  }
  if (address == 0xFFEE) {
    // The closing ends the log: the module logs anew from record 1.
    ++m.closings;
    m.recordCount = 0;
    m.records.clear();
    // The closing reply echoes the request's data, padded to 62 bytes.
    return Reply{padded(r.data, 62)};
  }
  auto it = m.records.find(address);
  // An absent record is sent as 64 zero bytes.
  rt::Bytes text = it != m.records.end() ? it->second : "";
  // This entry is never erased, so each repeated read of that record grows the count again.
  if (auto logged = m.logsAfterRecord.find(address); logged != m.logsAfterRecord.end())
    m.recordCount = static_cast<uint16_t>(m.recordCount + logged->second);
  // recordReads counts every answered data-record read, including repeats, but not configuration
  // or closing requests.
  if (auto logged = m.logsAfterRead.find(++m.recordReads); logged != m.logsAfterRead.end()) {
    m.recordCount = static_cast<uint16_t>(m.recordCount + logged->second);
    m.logsAfterRead.erase(logged);
  }
  // The text was taken before the replacement, so this reply still carries the old record.
  if (auto changed = m.recordsAfterRecord.find(address); changed != m.recordsAfterRecord.end()) {
    m.records = std::move(changed->second);
    m.recordsAfterRecord.erase(changed);
  }
  return Reply{word(address) + byte1(channel) + padded(text, 64)};
}

}  // namespace

rt::Bytes gen2Record(const std::string& text) {
  return padded(text, 64);
}

// Big-endian seconds, then the value cut or padded to 4 bytes, making a 10-byte record.
rt::Bytes gen3Record(int32_t seconds, const rt::Bytes& value, int unit, int status) {
  const uint32_t s = static_cast<uint32_t>(seconds);
  return rt::bytes({static_cast<int>(s >> 24), static_cast<int>(s >> 16 & 0xFF),
                    static_cast<int>(s >> 8 & 0xFF), static_cast<int>(s & 0xFF)}) +
         padded(value, 4) + byte1(unit) + byte1(status);
}

rt::Bytes gen3ConfigBlock(const ModuleData& m) {
  // A stored block is cut or padded to 34 bytes.
  if (!m.configBlock.empty()) return padded(m.configBlock, 34);
  rt::Bytes b;
  // The default bytes run 0x11 to 0x32, so offsets can be told apart; index 20 is then overwritten
  // with the channel count code.
  for (int i = 1; i <= 34; ++i) b.push_back(static_cast<char>(0x10 + i));
  b[20] = static_cast<char>(m.channelCountCode);  // byte 21
  return b;
}

Module installModule(Simulator& sim, ModuleData initial) {
  auto m = std::make_shared<ModuleData>(std::move(initial));
  // One read position per channel, shared only with command 16; all start at 0 and persist across
  // requests.
  std::shared_ptr<std::array<int, 32>> cursor = std::make_shared<std::array<int, 32>>();
  // Goes through update so that the change is made under the simulator's lock.
  sim.update([](Scenario& s) { s.moduleFitted = true; });

  // The converter tells whether a module is fitted; the module answers the same.
  sim.setHandler(9, [m](const Request&, Scenario& s) {
    // Answers 0 when the module is not fitted, although the module's own handlers stay installed.
    return Reply{byte1(s.moduleFitted ? presenceByte(*m) : 0)};
  });
  sim.setModuleHandler(9,
                       [m](const Request&, Scenario&) { return Reply{byte1(presenceByte(*m))}; });
  sim.setModuleHandler(0, [m](const Request&, Scenario&) {
    return Reply{padded(m->name, 6) + byte1(m->major) + byte1(m->minor) + word(0)};
  });
  sim.setModuleHandler(4, [m](const Request& r, Scenario&) -> std::optional<Reply> {
    if (r.data.size() != 2) return std::nullopt;
    // A key byte of 0 leaves the last key shown.
    if (rt::byteAt(r.data, 1)) m->lastKey = rt::byteAt(r.data, 1);
    rt::Bytes p = page(*m);
    switch (rt::byteAt(r.data, 2)) {
      case 0:
        return Reply{p.substr(0, 64)};
      case 1:
        return Reply{p.substr(64)};
      default:
        return Reply{p};
    }
  });
  sim.setModuleHandler(2, [m](const Request& r, Scenario&) -> std::optional<Reply> {
    if (m->generation >= 3) return std::nullopt;
    return gen2Records(r, *m);
  });

  // Generation 3.
  sim.setModuleHandler(6, [m](const Request& r, Scenario&) -> std::optional<Reply> {
    // The first two data bytes must equal the access code; the next two are position and count.
    if (m->generation < 3 || r.data.size() != 4 || r.data.substr(0, 2) != m->accessCode)
      return std::nullopt;  // a wrong code gets no answer
    rt::Bytes block = gen3ConfigBlock(*m);
    size_t pos = rt::byteAt(r.data, 3), count = rt::byteAt(r.data, 4);
    // Bytes past the block's end are zeros: position 30 with count 8 gives four block bytes and
    // four zeros.
    return Reply{padded(pos < block.size() ? block.substr(pos, count) : "", count)};
  });
  sim.setModuleHandler(17, [m](const Request& r, Scenario&) -> std::optional<Reply> {
    if (m->generation < 3 || r.data.size() != 1 || rt::byteAt(r.data, 1) >= 32 ||
        static_cast<int>(rt::byteAt(r.data, 1)) == m->silentChannel)
      return std::nullopt;
    const Gen3Channel& c = m->channels[rt::byteAt(r.data, 1)];
    rt::Bytes d = padded(c.deviceModel, 6) + byte1(c.swMajor) + byte1(c.swMinor) + byte1(c.bus) +
                  byte1(c.address) + word(c.word);
    return Reply{padded(d, 74)};
  });
  sim.setModuleHandler(15, [m](const Request&, Scenario&) -> std::optional<Reply> {
    if (m->generation < 3) return std::nullopt;
    rt::Bytes d;
    // One word per channel, 32 words and 64 bytes in all.
    for (const auto& c : m->channels) d += word(channelRecords(c));
    return Reply{d};
  });
  sim.setModuleHandler(16, [m, cursor](const Request& r, Scenario&) -> std::optional<Reply> {
    if (m->generation < 3 || r.data.size() != 3 || rt::byteAt(r.data, 1) >= 32) return std::nullopt;
    const int ch = rt::byteAt(r.data, 1);
    if (ch == m->silentChannel) return std::nullopt;
    int& at = (*cursor)[ch];
    // Mode 0x55 rewinds the channel; any other mode continues from the cursor.
    if (rt::byteAt(r.data, 3) == 0x55) at = 0;
    auto& recs = m->channels[ch].records;
    // blockRecords is clamped to 1..24: 30 gives 24 and 0 gives 1.
    const int most = std::clamp(m->blockRecords, 1, kBlockRecords);
    // With 30 records and the cursor at 24, k is 6; past the end, k is 0.
    const int k = std::clamp(static_cast<int>(recs.size()) - at, 0, most);
    rt::Bytes d = byte1(0) + byte1(m->blockCount >= 0 ? m->blockCount : k);
    for (int i = 0; i < k; ++i) d += padded(recs[at + i], 10);
    // The cursor advances before the lost-reply check, so a lost block's records are skipped on
    // the next request.
    at += k;
    ++m->blockRequests;
    if (auto logged = m->dropsOldestAfterBlock.find(m->blockRequests);
        logged != m->dropsOldestAfterBlock.end()) {
      // Dropping the oldest shifts every later record down one index while the cursor stays where
      // it is.
      if (!recs.empty()) recs.erase(recs.begin());
      recs.push_back(logged->second);
      m->dropsOldestAfterBlock.erase(logged);
    }
    // A lostBlockReply of 0 never matches, because blockRequests is at least 1 here.
    if (m->blockRequests == m->lostBlockReply) return std::nullopt;
    return Reply{padded(d, 242)};
  });
  sim.setModuleHandler(18, [m](const Request&, Scenario&) -> std::optional<Reply> {
    if (m->generation < 3) return std::nullopt;
    rt::Bytes d;
    // 60 units of 4 bytes each, 240 bytes in all.
    for (const auto& u : m->units) d += padded(u, 4);
    return Reply{d};
  });
  return Module(sim, m);
}

}  // namespace sim
