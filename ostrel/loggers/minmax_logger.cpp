// The min/max logger: the highest and lowest values of some measured
// quantities (command 12), with the units and decimals that belong to them
// (a variable read, command 1, and for the QX 784 family two memory reads).
#include "ostrel/loggers/download_support.h"
#include "ostrel/loggers/logger_downloads.h"
#include "ostrel/loggers/report_text.h"
#include "ostrel/state/path_dialogs.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/text_tables.h"
#include "platform/runtime/text.h"

namespace ostrel {

using namespace logger_detail;

namespace {

// The name guardDownload gets; the tests show a communication error described as this name
// followed by " method, comunication error ! ".
constexpr const char* kName = "f_Str_DownloadMinMaxLogger";
// Command 12 reads the values with data byte 0 and clears them with data byte kClearCode; command
// 1 reads a variable block, 0x16 the flow block and 0x52 the heat block.
constexpr int kMinMax = 12;
constexpr int kVariable = 1;
constexpr int kFlowBlock = 0x16;
constexpr int kHeatBlock = 0x52;
constexpr int kClearCode = 0xAA;
// Memory positions of the auxiliary unit byte and of its three-byte own unit text, read only for
// the FlowAndAux family.
constexpr int kUnitBytePosition = 0xB4;
constexpr int kOwnUnitPosition = 0xB5;

enum class Family { None, SingleFlow, Heat, FlowAndAux };

// The tests show QX 785 taking the FlowAndAux path through isQx784Family and QX 743 getting no
// family.
Family familyOf(const std::string& model) {
  if (model == "QX 513" || model == "QX 741") return Family::SingleFlow;
  if (model == "QX 742") return Family::Heat;
  if (isQx784Family(model)) return Family::FlowAndAux;
  return Family::None;
}

std::string line(const std::string& text) {
  return text + kCrLf;
}

// A quantity name in capitals. The table holds names only for the QX 741 (row
// 1) and the QX 742 (rows 1 to 5); another model gets no name, whatever an
// earlier converter left in the table.
std::string quantityName(int row) {
  bool own = g_strModel == "QX 742" || (g_strModel == "QX 741" && row == 1);
  return own ? rt::upperCase(g_strFlowLabel[row]) : std::string();
}

// The prefix is empty, "FLOW " or "AUX "; the tests show rightAligned padding to 15 characters
// without cutting longer texts.
std::string maxMin(const std::string& name, const std::string& max, const std::string& min) {
  return line(name + "MAX=" + rightAligned(max)) + line(name + "MIN=" + rightAligned(min));
}

// The shortest reply of the family's values.
size_t valuesLength(Family family) {
  // A reply has four header bytes and a trailing checksum around its floats, so 13 = 4 + 2×4 + 1,
  // 45 = 4 + 10×4 + 1 and 21 = 4 + 4×4 + 1.
  switch (family) {
    case Family::SingleFlow:
      return 13;
    case Family::Heat:
      return 45;
    default:
      return 21;
  }
}

// The values' read, which the download writes and the clear asks again.
rt::Bytes minMaxRead(SerialControl& comm, Family family) {
  rt::Bytes reply = sendFrame(comm, request(kMinMax, {0}));
  requireReply(reply, valuesLength(family), kMinMax);
  return reply;
}

rt::Bytes variableRead(SerialControl& comm, int variable, size_t minimum) {
  rt::Bytes reply = sendFrame(comm, request(kVariable, {0, variable}));
  requireReply(reply, minimum, kVariable);
  return reply;
}

std::string singleFlowBody(SerialControl& comm, rt::Bytes& values) {
  // 27 bytes reach the decimals byte at 26 plus the checksum; the unit is the five bytes from 17.
  rt::Bytes block = variableRead(comm, kFlowBlock, 27);
  std::string unit = textAt(block, 17, 5);
  int d = rt::byteAt(block, 26);
  // The reply is stored in the caller's `values` for a later clear; `v` only refers to it. The
  // variable read goes out first, as the tests expect.
  const rt::Bytes& v = values = minMaxRead(comm, Family::SingleFlow);
  return line("(" + unit + ")") +
         maxMin("", roundedText(floatAt(v, 5), d), roundedText(floatAt(v, 9), d)) + line(" ");
}

std::string heatBody(SerialControl& comm, rt::Bytes& values) {
  rt::Bytes block = variableRead(comm, kHeatBlock, 83);
  std::string flowUnit = textAt(block, 17, 5), powerUnit = textAt(block, 63, 2);
  int d1 = rt::byteAt(block, 26), d2 = rt::byteAt(block, 69);
  std::string temperatureUnit = std::string(1, kDegreeSign) + textAt(block, 70, 1);
  const rt::Bytes& v = values = minMaxRead(comm, Family::Heat);
  std::string body = line("(" + flowUnit + ")") +
                     maxMin("", roundedText(floatAt(v, 5), d1), roundedText(floatAt(v, 9), d1)) +
                     line(" ");
  body += line(quantityName(2)) + line("(" + powerUnit + ")") +
          maxMin("", roundedText(floatAt(v, 13), d2), roundedText(floatAt(v, 17), d2)) + line(" ");
  for (int q = 3; q <= 5; ++q) {
    // Quantity 3 reads bytes 21 and 25, 4 reads 29 and 33, 5 reads 37 and 41, so the last float
    // ends at 44, before the checksum.
    size_t at = 21 + 8 * (q - 3);
    body += line(quantityName(q)) + line("(" + temperatureUnit + ")") +
            maxMin("", temperatureText(floatAt(v, at)), temperatureText(floatAt(v, at + 4))) +
            line(" ");
  }
  return body;
}

std::string auxiliaryUnit(int index, const rt::Bytes& ownUnit) {
  static const char* const kUnits[] = {"bar",
                                       "psi",
                                       "kPa",
                                       "atm",
                                       "mca",
                                       "\xB0"
                                       "C",
                                       "\xB0"
                                       "F"};
  // Indexes 0 to 6 pick a fixed name; 7 takes the own unit with NULs removed, e.g. 'a', 0, 'b'
  // gives "ab".
  return index < 7 ? kUnits[index] : f_Str_RemoveNull(ownUnit);
}

std::string flowAndAuxBody(SerialControl& comm, rt::Bytes& values) {
  // The flow block must hold its decimals byte and the min/max read its four
  // values, as the other families' replies must.
  rt::Bytes block = variableRead(comm, kFlowBlock, 27);
  std::string flowUnit = textAt(block, 17, 5);
  int d = rt::byteAt(block, 26);
  // Bits 2-4 select the auxiliary unit and bits 0-1 its decimals: 0x16 gives unit 5 and 2
  // decimals.
  int u = static_cast<unsigned char>(readMemory(comm, AccessFamily::Main, kUnitBytePosition, 1)[0]);
  rt::Bytes ownUnit = readMemory(comm, AccessFamily::Main, kOwnUnitPosition, 3);
  std::string auxUnit = auxiliaryUnit((u >> 2) & 7, ownUnit);
  int da = u & 3;
  const rt::Bytes& v = values = minMaxRead(comm, Family::FlowAndAux);
  return line("(" + flowUnit + ")") +
         maxMin("FLOW ", roundedText(floatAt(v, 5), d), roundedText(floatAt(v, 9), d)) +
         line("(" + auxUnit + ")") +
         maxMin("AUX ", roundedText(floatAt(v, 13), da), roundedText(floatAt(v, 17), da)) +
         line(" ");
}

}  // namespace

std::string f_Str_DownloadMinMaxLogger(SerialControl& comm, bool clear, LastLook* look) {
  return guardDownload(kName, [&]() -> std::string {
    PcDateTime now = pcNow();
    int16_t language = f_Int_GetLanguage(comm);
    Family family = familyOf(g_strModel);
    if (family == Family::None) return {};
    if (clear) {
      // A clear compares a fresh read with an earlier download's reply, so without `look` it fails
      // after only the language read.
      if (!look) rt::raise(rt::kArgError, "no download to compare before the clear");
      // Per the tests the clear goes out only when the re-read equals look->read byte for byte,
      // and the outcome lands in look->clear.
      clearIfUnchanged(
          comm, *look, [&](const rt::Bytes&) { return minMaxRead(comm, family); },
          request(kMinMax, {kClearCode}));
      return {};
    }
    rt::Bytes values;
    std::string report = reportHeader(now, language, 5);
    report += line(quantityName(1)) + line("");
    switch (family) {
      case Family::SingleFlow:
        report += singleFlowBody(comm, values);
        break;
      case Family::Heat:
        report += heatBody(comm, values);
        break;
      default:
        report += flowAndAuxBody(comm, values);
        break;
    }
    if (look) {
      *look = LastLook();
      look->read = values;
    }
    return report + line(g_strLabels[27] + " ") + line(" ");
  });
}

}  // namespace ostrel
