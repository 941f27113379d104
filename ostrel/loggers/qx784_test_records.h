// Test records of the QX 784 family's RAM and EEPROM loggers, shared by the
// record texts' tests and the window's download tests.
#pragma once

#include <vector>

#include "simulator/loggers.h"

namespace ostrel::qx784test {

inline rt::Bytes replyOfRecord(const sim::Qx784Record& r, int count) {
  return sim::makeFrame(0x00, 0xAA, 0x82, sim::qx784RecordData(r, count));
}

// Three records that show the layout's corners: a total with decimals and
// a negative one; no decimals, a unit of NULs and a stamp before 1992; a
// value wider than its report line.
inline std::vector<sim::Qx784Record> threeRecords() {
  sim::Qx784Record a;
  a.seconds = 86400 + 3600 + 60 + 1;
  a.value1 = 255;
  a.value2 = -1234;
  a.decimals1 = 2;
  a.value3 = 1.5f;
  a.value4 = 2.25f;
  sim::Qx784Record b;
  b.seconds = -1;
  b.value1 = 255;
  b.decimals1 = 0;
  b.unit1 = "";
  b.value3 = -0.125f;
  b.decimals3 = 1;
  b.unit4 = "";
  sim::Qx784Record c;
  c.seconds = 6024005 * 60 + 33;
  c.value1 = 2147483647;
  c.decimals1 = 30;
  c.unit3 = "Nm3/h";
  c.value3 = 123456.789f;
  c.decimals3 = 3;
  return {a, b, c};
}

}  // namespace ostrel::qx784test
