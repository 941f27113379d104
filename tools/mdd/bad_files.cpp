/*
 * Builds the MDD reader's test files: one valid file and variants of it that the reader must
 * either refuse or load with a known image length. The anonymous helpers produce each section's
 * bytes and `good` gathers them. `with` and `endingWith` derive a variant by swapping, dropping or
 * cutting one section, and `assemble` turns the list into file bytes. `badFiles` pairs each
 * variant with the error, and where needed the procedure line, its report should name.
 * `outsideFiles` pairs each with the image length expected.
 */
#include "tools/mdd/bad_files.h"

#include "platform/runtime/files.h"
#include "teska/mdd/constant_tables.h"
#include "teska/mdd/mdd_model.h"
#include "tools/mdd/mdd_builder.h"

namespace mdd {

namespace {

using namespace teska;

// -8 sets bits 3 to 31, the hardware-option bits, and leaves the three low bits free for an access
// level, as `kAllOptions | 2` does in `menu`.
constexpr int32_t kAllOptions = -8;

rt::Bytes keyLevels() {
  rt::Bytes data;
  for (int code : {1, 2, 3, 4, 15450, 6}) data += le16(code);
  return data;
}

rt::Bytes variables() {
  return cfgEntry("disp_mode", 0x09, 0) + cfgEntry("diameter", 0x09, 2) +
         cfgEntry("spec_weight", 0x0B, 4);
}

rt::Bytes menu() {
  return menuRecord("input", kAllOptions | 2, false, 1, 0, 2, 0x0100, 0);
}

// The good file's sections, which the cases change.
Sections good() {
  return {{kSecKeyLevels, keyLevels()},
          {kSecCfgStruct, variables()},
          {kSecFList, menu()},
          {kSecFirstMsg, zText("Menu") + zText("Diameter")},
          {kSecValuMsg, zText("EUR") + zText("USD")}};
}

// The good sections with one replaced, or left out when data is empty.
Sections with(int slot, const rt::Bytes& data) {
  // If the slot is not one of the good sections, nothing is replaced and the data is ignored, so
  // the result is the good list unchanged.
  Sections out;
  for (const auto& s : good()) {
    if (s.first != slot)
      out.push_back(s);
    else if (!data.empty())
      out.emplace_back(slot, data);
  }
  return out;
}

// The good sections up to the one given, which ends the file without "<>".
rt::Bytes endingWith(int slot, const rt::Bytes& data) {
  Sections out;
  // Sections are chosen by slot number, not by position. The cut or unterminated data is then the
  // file's last bytes, so the reader meets the end of input rather than a following section.
  for (const auto& s : good())
    if (s.first < slot) out.push_back(s);
  out.emplace_back(slot, data);
  return assemble(out, false);
}

rt::Bytes randomBytes(size_t n) {
  rt::Bytes out;
  // A fixed seed and a linear congruential step give the same bytes on every run, so the seed file
  // never changes; each byte is the top eight bits of the state.
  uint32_t x = 0x2545F491u;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    out.push_back(static_cast<char>(x >> 24));
  }
  return out;
}

}  // namespace

rt::Bytes goodFile() {
  return assemble(good());
}

std::vector<BadFile> badFiles() {
  const int32_t pastEnd = rt::kErrInputPastEnd;
  std::vector<BadFile> files;
  // The returned pointer lets a case set `procedure` or `fileName` after adding it. A later
  // push_back may reallocate `files`, so each pointer is used before the next `add`.
  auto add = [&files](std::string id, std::string what, rt::Bytes decoded, int32_t error) {
    BadFile f;
    f.id = std::move(id);
    f.what = std::move(what);
    f.decoded = std::move(decoded);
    f.error = error;
    files.push_back(std::move(f));
    return &files.back();
  };

  rt::Bytes many;
  // The loop runs kMaxCfgVars + 1 times, one variable past the limit.
  for (int i = 0; i <= kMaxCfgVars; ++i) many += cfgEntry("v" + std::to_string(i), 0x08, i);
  add("variables_129", "129 variables", assemble(with(kSecCfgStruct, many)), kErrSubscript);

  rt::Bytes records;
  for (int i = 0; i <= kMaxMenuRecords; ++i) records += menuRecord("NULL", kAllOptions, false);
  add("records_257", "257 menu records", assemble(with(kSecFList, records)), kErrSubscript);

  add("groups_33", "33 menu groups", assemble(with(kSecFList, menu() + rt::Bytes(32, '\0'))),
      kErrSubscript);

  rt::Bytes currencies;
  for (int i = 0; i < 8; ++i) currencies += zText("C" + std::to_string(i));
  add("currencies_8", "8 currencies", assemble(with(kSecValuMsg, currencies)), kErrSubscript);

  // The last message lacks its zero byte, so reading it runs off the file's end; the report names
  // the text reader's procedure instead of the default.
  add("message_without_zero", "a message without its zero byte at the end of the file",
      endingWith(kSecFirstMsg, zText("Menu") + "Diameter"), pastEnd)
      ->procedure = "Sub s_GetTextMsg";
  add("currency_without_zero", "a currency without its zero byte at the end of the file",
      endingWith(kSecValuMsg, "EUR"), pastEnd);
  // This file is built directly rather than from `good`, so that the unit symbol section ends the
  // file.
  add("symbol_without_zero", "a unit symbol without its zero byte at the end of the file",
      assemble({{kSecKeyLevels, keyLevels()},
                {kSecCfgStruct, variables()},
                {kSecFirstUnits, leFloat(1.0f)},
                {kSecFirstSymbols, "m3/h"}},
               false),
      pastEnd)
      ->procedure = "Sub s_GetUnitSymb";
  add("record_cut", "a menu record cut by the end of the file",
      endingWith(kSecFList, menu().substr(0, 12)), pastEnd);
  add("key_levels_cut", "key levels cut by the end of the file",
      assemble({{kSecKeyLevels, keyLevels().substr(0, 5)}}, false), pastEnd);
  // One float is followed by only a two-byte value, so the pair's second limit is incomplete.
  add("limits_cut", "a limit pair cut by the end of the file",
      assemble({{kSecKeyLevels, keyLevels()},
                {kSecCfgStruct, variables()},
                {kSecMinMax, leFloat(100.0f) + le16(0)}},
               false),
      pastEnd);

  // The contents are the good file, so the failure comes only from the seven-character name, which
  // is also the descrambling key.
  BadFile* shortName =
      add("name_short", "a file name of 7 characters", goodFile(), kErrInvalidCall);
  shortName->fileName = "QX1.MDD";

  add("random_bytes", "random bytes", randomBytes(3000), kErrSubscript);
  add("no_variables", "no variable", assemble(with(kSecCfgStruct, {})), kErrSubscript);
  add("image_too_long", "an image of 32768 bytes",
      assemble(with(kSecCfgStruct, variables() + cfgEntry("end", 0x12, 32760))), kErrOverflow);
  add("image_negative", "an image that ends before address 0",
      assemble(with(kSecCfgStruct, cfgEntry("end", 0x08, -4))), kErrInvalidCall);
  add("keyword_wrong_case", "a menu keyword in another letter case",
      assemble(with(kSecFList, menu() + menuRecord("Input", kAllOptions, false))),
      rt::kNotSupported);
  rt::Bytes big = goodFile();
  big.resize(kMaxFileBytes + 1, ' ');
  add("file_32768", "a file of 32768 bytes", big, kErrOverflow);
  return files;
}

// Variants with an expected length of 8 leave the last variable, spec_weight at 4, as the one that
// gives the image. The last variant keeps only two variables, and its 116 comes from the last one,
// at 100, even though the first one sits at 200.
std::vector<OutsideFile> outsideFiles() {
  // The good file's image is 8 bytes: spec_weight, the last variable, at 4.
  return {
      {"variable_outside", "a variable beyond the last one's end",
       assemble(with(kSecCfgStruct, cfgEntry("far", 0x09, 10) + variables())), 8},
      {"variable_before", "a variable at a negative address",
       assemble(with(kSecCfgStruct, cfgEntry("diameter", 0x09, -4) + variables())), 8},
      {"editor_outside", "a value editor's float at the image's last two bytes",
       assemble(with(kSecFList, menu() + menuRecord("input", kAllOptions, false, 1, 0, 6, 0, 0))),
       8},
      {"modes_before_image", "display modes at address 0, their bit in the byte before",
       assemble(with(kSecFList,
                     menu() + menuRecord("setflag", kAllOptions, false, 1, 0, 0, 0x0706, 0xFF03))),
       8},
      {"editor_before_image", "a flow-rate item at address -2, before the image's start",
       assemble(with(kSecFList, menu() + menuRecord("set_flowrate", kAllOptions, false, 1, 0, -2))),
       8},
      {"last_not_highest", "the last variable (4 floats at 100) below an earlier one at 200",
       assemble(with(kSecCfgStruct, cfgEntry("far", 0x0A, 200) + cfgEntry("", 0x22, 100))), 116},
  };
}

}  // namespace mdd
