/*
 * Builds the data bytes of the simulated converter's logger replies and installs the handlers for
 * commands 2, 22, 11, 12 and 1 that serve them. installLoggers moves the contents into a
 * shared_ptr that every handler lambda captures, so the returned pointer and the handlers see the
 * same records. A record read takes the stored record at the requested index, or one made up from
 * the index and the scenario's model. It then encodes that record big-endian along with the
 * scenario's record count. A clear code sets the scenario count to zero and empties the stored
 * vector.
 */
#include "simulator/loggers.h"

#include <algorithm>
#include <bit>

namespace sim {

namespace {

// The clear code: one byte of it for commands 2, 11 and 12, two bytes (0xAA 0xAA) for the RAM
// logger and, on the QX 784 family, for command 22.
constexpr int kClear = 0xAA;
constexpr int32_t kJune2003 = 6024005;  // 15/06/2003 08:05, in minutes

// Most significant byte first: 0x12345678 goes out as 12 34 56 78.
rt::Bytes be32(uint32_t v) {
  return rt::bytes({static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xFF),
                    static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)});
}
// Reinterprets the bits, so -1 goes out as FF FF FF FF.
rt::Bytes be32(int32_t v) {
  return be32(static_cast<uint32_t>(v));
}
// Sends the float's IEEE bit pattern, not a converted integer: 1.0f goes out as 3F 80 00 00.
rt::Bytes be32(float v) {
  return be32(std::bit_cast<uint32_t>(v));
}
// Keeps only the low eight bits, so 300 becomes 0x2C.
rt::Bytes byte(int v) {
  return rt::Bytes(1, static_cast<char>(v & 0xFF));
}
// Two bytes, high first; anything above 0xFFFF loses its upper bits.
rt::Bytes word(int v) {
  return byte(v >> 8) + byte(v);
}
// A text in a field of `width` bytes, padded with NULs.
rt::Bytes field(const rt::Bytes& text, size_t width) {
  // Longer texts are cut, so "m3/h" in a 3-byte field becomes "m3/".
  rt::Bytes f = text.substr(0, width);
  f.resize(width, '\0');
  return f;
}

// These models get the two-byte AA AA EEPROM clear code, the four-value min/max set and, from
// firmware 3.50, event stamps in seconds.
bool qx784Family(const std::string& model) {
  return model == "QX 518" || model == "QX 406" || model == "QX 784" || model == "QX 785" ||
         model == "QX 786";
}

// ---- records made up when the contents hold none -----------------------------

InternalRecord madeUpInternal(int i, const Scenario& s) {
  // The layout stays Flow unless the model matches. Records are an hour apart: record 2 stamps
  // kJune2003 + 120 minutes.
  InternalRecord r;
  if (s.model == "QX 731" || s.model == "ZQ 731") r.layout = InternalLayout::Volume;
  if (s.model == "QX 742") r.layout = InternalLayout::Energy;
  r.minutes = kJune2003 + 60 * i;
  r.positive = 1234567 + 1000 * i;
  r.negative = 2500 * i;
  r.flow = 12.5f + static_cast<float>(i);
  r.energyPositive = 45678 + 10 * i;
  r.power = 12.3f;
  r.deltaT = 5.5f;
  r.t1 = 60.25f;
  r.t2 = 54.75f;
  return r;
}

// Stamps are in seconds, an hour apart. Record 0 carries 0x300FF, and each later record carries a
// single bit cycling through the low eight: record 1 and record 9 both have bit 0.
EventRecord madeUpEvent(int i) {
  return {int64_t{kJune2003} * 60 + 3600 * i, i == 0 ? 0x300FFu : 1u << ((i - 1) % 8)};
}

// Records are one minute apart, and value3 grows by 1.5 per record.
Qx784Record madeUpQx784(int i) {
  Qx784Record r;
  r.seconds = kJune2003 * 60 + 60 * i;
  r.value1 = 123456 + 100 * i;
  r.value3 = 1.5f * static_cast<float>(i);
  r.value4 = 2.25f;
  return r;
}

// Ten values for QX 742, four for the QX 784 family and two otherwise, as max and min pairs.
std::vector<float> madeUpMinMax(const Scenario& s) {
  if (s.model == "QX 742")
    return {40.2f, 1.5f, 120.5f, 2.0f, 10.25f, 0.5f, 80.0f, 20.5f, 70.25f, 15.0f};
  if (qx784Family(s.model)) return {30.0f, 0.5f, 6.5f, 1.25f};
  return {12.5f, 0.25f};
}

template <class R, class F>
R recordOf(const std::vector<R>& records, int i, F madeUp) {
  // A negative or past-the-end index falls back to madeUp, so every index answers, up to 65535 for
  // the two-byte loggers.
  return i >= 0 && static_cast<size_t>(i) < records.size() ? records[i] : madeUp(i);
}

}  // namespace

rt::Bytes internalRecordData(const InternalRecord& r, int position, int count) {
  // The common head is 14 bytes. Volume adds 4 (18 in all), Flow adds 14 (28), Input adds 16 on
  // top of Flow (44), and Energy adds 32 on top of Flow (60).
  rt::Bytes d =
      byte(position) + byte(count) + be32(r.minutes) + be32(r.positive) + be32(r.negative);
  if (r.layout == InternalLayout::Volume) {
    d += field(r.volumeUnit, 3) + byte(r.volumeDecimals);
  } else {
    d += be32(r.flow) + field(r.volumeUnit, 3) + byte(r.volumeDecimals) + field(r.flowUnit, 5) +
         byte(r.flowDecimals);
    if (r.layout == InternalLayout::Input)
      d += be32(r.i1) + be32(r.i2) + field(r.i1Unit, 3) + byte(r.i1Decimals) + field(r.i2Unit, 3) +
           byte(r.i2Decimals);
    if (r.layout == InternalLayout::Energy)
      d += be32(r.energyPositive) + be32(r.energyNegative) + be32(r.power) + be32(r.deltaT) +
           be32(r.t1) + be32(r.t2) + field(r.energyUnit, 3) + byte(r.energyDecimals) +
           field(r.powerUnit, 2) + byte(r.powerDecimals) + field(r.temperatureUnit, 1);
  }
  // A dataLength of 0 sends no data bytes; larger values cut or zero-pad the record.
  if (r.dataLength >= 0) d.resize(static_cast<size_t>(r.dataLength), '\0');
  return d;
}

rt::Bytes eventRecordData(const EventRecord& r, int position, int count, const Scenario& s) {
  // Compares major*100 + minor%100, so 3.50 gives 350 and sends seconds, while 3.49 gives 349 and
  // sends minutes.
  bool seconds = qx784Family(s.model) && s.fwMajor * 100 + s.fwMinor % 100 >= 350;
  // Floors to whole minutes even for negative stamps: -30 s gives (-30 - 30) / 60 = -1.
  int64_t stamp = seconds ? r.seconds : (r.seconds - ((r.seconds % 60 + 60) % 60)) / 60;
  return byte(position) + byte(count) + be32(static_cast<int32_t>(stamp)) + be32(r.alarms);
}

rt::Bytes qx784RecordData(const Qx784Record& r, int count) {
  // No position byte here: two zero bytes, then the count as a word, 38 bytes in all. A count
  // above 65535 wraps.
  return word(0) + word(count) + be32(r.seconds) + be32(r.value1) + be32(r.value2) +
         be32(r.value3) + be32(r.value4) + field(r.unit1, 3) + byte(r.decimals1) +
         field(r.unit3, 5) + byte(r.decimals3) + field(r.unit4, 3) + byte(r.decimals4);
}

std::shared_ptr<LoggerContents> installLoggers(Simulator& sim, LoggerContents contents) {
  auto c = std::make_shared<LoggerContents>(std::move(contents));

  // Command 2: the internal data logger (one data byte) or the RAM logger (two).
  sim.setHandler(2, [c](const Request& r, Scenario& s) -> std::optional<Reply> {
    if (r.data.size() == 1) {
      int i = static_cast<unsigned char>(r.data[0]);
      if (i == kClear) {
        s.internalRecords = 0;
        c->internal.clear();
        return Reply{byte(0)};
      }
      InternalRecord rec = recordOf(c->internal, i, [&](int k) { return madeUpInternal(k, s); });
      // The count is capped at 255 because it travels in one byte; without the cap, 300 records
      // would be sent as 44.
      return Reply{internalRecordData(rec, i, std::min(s.internalRecords, 255))};
    }
    // Any other data length gets no reply.
    if (r.data.size() != 2) return std::nullopt;
    // Big-endian index: data 01 02 reads record 258.
    int i = static_cast<unsigned char>(r.data[0]) * 256 + static_cast<unsigned char>(r.data[1]);
    if (i == kClear * 256 + kClear) {
      s.ramRecords = 0;
      c->ram.clear();
      return Reply{byte(0)};
    }
    return Reply{qx784RecordData(recordOf(c->ram, i, madeUpQx784), s.ramRecords)};
  });

  sim.setHandler(22, [c](const Request& r, Scenario& s) -> std::optional<Reply> {
    if (r.data.size() != 2) return std::nullopt;
    int i = static_cast<unsigned char>(r.data[0]) * 256 + static_cast<unsigned char>(r.data[1]);
    // On other models FF FF clears, so an AA AA request there simply reads record 43690.
    int code = qx784Family(s.model) ? kClear : 0xFF;
    if (i == code * 256 + code) {
      s.eepromRecords = 0;
      c->eeprom.clear();
      return Reply{byte(0)};
    }
    return Reply{qx784RecordData(recordOf(c->eeprom, i, madeUpQx784), s.eepromRecords)};
  });

  sim.setHandler(11, [c](const Request& r, Scenario& s) -> std::optional<Reply> {
    if (r.data.size() != 1) return std::nullopt;
    int i = static_cast<unsigned char>(r.data[0]);
    if (i == kClear) {
      s.eventRecords = 0;
      c->events.clear();
      return Reply{byte(0)};
    }
    EventRecord rec = recordOf(c->events, i, madeUpEvent);
    return Reply{eventRecordData(rec, i, std::min(s.eventRecords, 255), s)};
  });

  sim.setHandler(12, [c](const Request& r, Scenario& s) -> std::optional<Reply> {
    if (r.data.size() != 1) return std::nullopt;
    std::vector<float>& values = c->minMax.values;
    // Made up only while the values are empty, from the model at that moment; a later model change
    // does not refill them.
    if (values.empty()) values = madeUpMinMax(s);
    if (static_cast<unsigned char>(r.data[0]) == kClear) {
      // Clearing zeroes the values but keeps their number, so later reads return zeros rather than
      // made-up values, and no scenario count changes.
      std::fill(values.begin(), values.end(), 0.0f);
      return Reply{byte(0)};
    }
    rt::Bytes d;
    for (float v : values) d += be32(v);
    return Reply{d};
  });

  // Command 1: the variable blocks that hold the min/max logger's units.
  sim.setHandler(1, [c](const Request& r, Scenario&) -> std::optional<Reply> {
    // Only a zero first byte and variable 0x16 or 0x52 are answered, with blocks of 22 and 78
    // bytes respectively.
    if (r.data.size() != 2 || r.data[0] != 0) return std::nullopt;
    const MinMaxContents& m = c->minMax;
    int variable = static_cast<unsigned char>(r.data[1]);
    if (variable != 0x16 && variable != 0x52) return std::nullopt;
    // All bytes are zero except the unit fields: flow unit at 12-16 and its decimals at 21, plus,
    // in the 0x52 block, power unit at 58-59, decimals at 64 and temperature unit at 65.
    rt::Bytes d(variable == 0x16 ? 22 : 78, '\0');
    d.replace(12, 5, field(m.flowUnit, 5));
    d[21] = static_cast<char>(m.flowDecimals);
    if (variable == 0x52) {
      d.replace(58, 2, field(m.powerUnit, 2));
      d[64] = static_cast<char>(m.powerDecimals);
      d[65] = field(m.temperatureUnit, 1)[0];
    }
    return Reply{d};
  });
  return c;
}

}  // namespace sim
