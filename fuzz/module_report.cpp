// The external module's generation-3 data as the download decodes it, from
// bytes the fuzz input makes up: the configuration block, the record counts,
// a channel's configuration, a record block with whatever count it announces
// and a unit table, each of any length. Decoding and writing the lines may not
// read past a reply or a table; the lines hold no NUL bytes from the module's
// texts once they are written as the download writes them.
#include "ostrel/loggers/module_report.h"

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_support.h"
#include "ostrel/state/program_state.h"

using namespace ostrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpProgram();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const rt::Bytes config = in.ConsumeRandomLengthString(40);
  const rt::Bytes counts = in.ConsumeRandomLengthString(70);
  const rt::Bytes channel = in.ConsumeRandomLengthString(80);
  const rt::Bytes units = in.ConsumeRandomLengthString(250);
  const rt::Bytes block = in.ConsumeRemainingBytesAsString();

  const ExtDorn3Config c = decodeExtDorn3Config(config);
  if (gen3ChannelCount(c.ChannelCountCode) > 32) __builtin_trap();
  const auto n = decodeGen3RecordCounts(counts);
  const Gen3Channel ch = decodeGen3Channel(static_cast<int>(n[0] & 31), channel);
  const Gen3UnitTable table = decodeGen3UnitTable(units);
  for (int k = 1; k <= gen3BlockCount(block) && k <= kGen3BlockRecords; ++k) {
    const Gen3Record r = decodeGen3Record(gen3BlockRecord(block, k));
    Gen3Line l;
    l.dateTime = f_Str_SecondsToDateTime(r.stamp);
    l.value = f_Str_DecodeUvals(ch.deviceModel, ch.kind, r.value, r.decimals);
    if (auto unit = gen3UnitName(table, r.unit)) l.unit = gen3UnitText(ch, *unit, r.timeLetter);
    const std::string lines = gen3TxtRecord(ch, l) + gen3CsvRecord(ch, l) + gen3ChannelLines(ch);
    if (lines.find('\0') != std::string::npos) __builtin_trap();
  }
  return 0;
}
