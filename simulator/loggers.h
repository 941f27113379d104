// The simulated converter's loggers: the internal data logger (command 2,
// one byte), the event logger (11), the min/max logger (12, with the variable
// read 1 for its units) and the QX 784 family's RAM (2, two bytes) and EEPROM
// (22) loggers.
//
// How many records a logger holds is the scenario's count (internalRecords,
// eventRecords, ramRecords, eepromRecords): each reply carries it. Record i
// is contents.<logger>[i] when the contents hold it, else one made up from i
// and the model. A clear request empties its logger: count 0, contents gone.
// The converter answers the EEPROM request with the clear code (AA AA for the
// QX 784 family, FF FF for other models) as the clear request, whichever
// record the program meant.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "simulator/simulator.h"

namespace sim {

enum class InternalLayout { Volume, Flow, Input, Energy };

// One record of the internal data logger; the layout picks the fields sent.
// Units are padded with NULs to their fields.
struct InternalRecord {
  InternalLayout layout = InternalLayout::Flow;
  int32_t minutes = 0;                 // since 1992-01-01 00:00
  int32_t positive = 0, negative = 0;  // volume totals, in units of 10^-volumeDecimals
  rt::Bytes volumeUnit = "m3";
  int volumeDecimals = 3;
  float flow = 0;
  rt::Bytes flowUnit = "m3/h";
  int flowDecimals = 2;
  float i1 = 0, i2 = 0;  // input layout
  rt::Bytes i1Unit = "mA", i2Unit = "bar";
  int i1Decimals = 2, i2Decimals = 2;
  int32_t energyPositive = 0, energyNegative = 0;  // energy layout
  rt::Bytes energyUnit = "kWh";
  int energyDecimals = 1;
  float power = 0;
  rt::Bytes powerUnit = "kW";
  int powerDecimals = 1;
  float deltaT = 0, t1 = 0, t2 = 0;
  rt::Bytes temperatureUnit = "C";
  // Data bytes sent: -1 for the layout's own 18, 28, 44 or 60; otherwise the
  // record is cut or padded with zeros to this many.
  int dataLength = -1;
};

struct EventRecord {
  // Since 1992-01-01 00:00:00. Sent in seconds by the QX 784 family at
  // firmware 3.50 and above, in whole minutes otherwise.
  int64_t seconds = 0;
  uint32_t alarms = 0;
};

// One record of the RAM or EEPROM logger (38 data bytes).
struct Qx784Record {
  int32_t seconds = 0;  // since 1992-01-01 00:00:00
  int32_t value1 = 0, value2 = 0;
  rt::Bytes unit1 = "m3";
  int decimals1 = 3;
  float value3 = 0;
  rt::Bytes unit3 = "m3/h";
  int decimals3 = 2;
  float value4 = 0;
  rt::Bytes unit4 = "bar";
  int decimals4 = 2;
};

// The min/max logger. The values come in the order of the min/max read: max
// and min of each quantity (flow; heat: flow, power, three temperatures;
// QX 784 family: flow and the auxiliary value). Empty: made up for the model.
// The auxiliary unit and decimals of the QX 784 family are memory bytes 0xB4
// to 0xB7 of the scenario.
struct MinMaxContents {
  std::vector<float> values;
  rt::Bytes flowUnit = "m3/h";
  int flowDecimals = 2;
  rt::Bytes powerUnit = "kW";
  int powerDecimals = 1;
  rt::Bytes temperatureUnit = "C";
};

struct LoggerContents {
  std::vector<InternalRecord> internal = {};
  std::vector<EventRecord> events = {};
  std::vector<Qx784Record> ram = {}, eeprom = {};
  MinMaxContents minMax = {};
};

// The data bytes of the replies.
rt::Bytes internalRecordData(const InternalRecord& r, int position, int count);
rt::Bytes eventRecordData(const EventRecord& r, int position, int count, const Scenario& s);
rt::Bytes qx784RecordData(const Qx784Record& r, int count);

// Installs the logger handlers over the contents (the simulator's own start
// installs them with none). Returns the contents the handlers use: read or
// change them only inside Simulator::update, which holds the simulator's lock.
std::shared_ptr<LoggerContents> installLoggers(Simulator& sim, LoggerContents contents = {});

}  // namespace sim
