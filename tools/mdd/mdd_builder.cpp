/*
 * Turns a model definition into decoded and scrambled MDD bytes, lists a stored file, and compares
 * what Teska's reader makes of a file with the definition it came from. sectionsOf packs each
 * present part of the definition into a (slot, data) pair and checks its count against the table
 * limits. buildDecoded assembles those pairs, refuses any tag inside a section's data, then parses
 * the bytes through readBack and refuses whatever differences reports. buildFile only scrambles
 * that result with the file name, and dump applies the same XOR again before it scans sections and
 * prints the reader's model. Every refusal is a DefinitionError raised through refuse, so the
 * first problem found stops the build.
 */
#include "tools/mdd/mdd_builder.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <sstream>

#include "platform/dialog/dialog_service.h"
#include "platform/runtime/text.h"
#include "teska/mdd/constant_tables.h"
#include "teska/mdd/mdd_reader.h"
#include "teska/mdd/mdd_texts.h"
#include "teska/state/error_report.h"

namespace mdd {

namespace {

// The number of MSG sections. sectionsOf, differences and dump all loop over this many language
// columns.
constexpr int kLanguageColumns = teska::kLanguages;

// Every builder refusal goes through here, so the caller sees one exception type whose text is the
// whole message.
[[noreturn]] void refuse(const std::string& what) {
  throw DefinitionError(what);
}

// Refuses when count exceeds limit and names both numbers. With 129 variables and a limit of 128,
// the text is "variables: 129, at most 128", which the refusal tests search for.
void atMost(size_t count, int limit, const std::string& what) {
  if (count > static_cast<size_t>(limit))
    refuse(what + ": " + std::to_string(count) + ", at most " + std::to_string(limit));
}

// Joins the texts, each followed by its zero byte. Because that zero byte ends an entry, a zero
// inside a text is refused and named by its index, as in "currencies[0]: a zero byte inside the
// text".
rt::Bytes textList(const std::vector<rt::Bytes>& texts, const std::string& what) {
  rt::Bytes data;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].find('\0') != rt::Bytes::npos)
      refuse(what + "[" + std::to_string(i) + "]: a zero byte inside the text");
    data += zText(texts[i]);
  }
  return data;
}

// Flags take 4 bytes only when a format version is present and nonzero. A missing version or a
// version of 0 keeps 2-byte flags.
bool wideFlags(const Definition& def) {
  return def.formatVersion && *def.formatVersion != 0;
}

// The firmware-3.50 layout decides the common-text limit in sectionsOf and how common texts are
// compared in differences.
bool layout350(const Definition& def) {
  return teska::f_Bol_Layout350(def.model, def.firmwareText());
}

// Builds the reader's record type from an item, so the editor-span check and the comparison in
// differences use the reader's own form. The function name is cut to 32 characters and written
// over the start of FuncName.
teska::MenuRecord recordOf(const Item& item) {
  teska::MenuRecord r;
  r.FuncName.replace(0, std::min<size_t>(item.function.size(), 32), item.function.substr(0, 32));
  r.Flags = item.flags;
  r.MsgNum = item.msgNum;
  r.MsgFlags = item.msgFlags;
  r.Par1 = item.par1;
  r.Par2 = item.par2;
  r.Par3 = item.par3;
  return r;
}

// Packs each variable as a cfgEntry after checking the count, the image length and the span of
// every variable. def.imageLength() is the length the other checks and differences compare
// against.
rt::Bytes variablesSection(const Definition& def) {
  if (def.variables.empty()) refuse("variables: at least one (the last sets the image length)");
  atMost(def.variables.size(), teska::kMaxCfgVars, "variables");
  const int length = def.imageLength();
  // Refuses an image the size of a single memory read cannot hold. For example, a u16 array of 2
  // at address 252 ends at byte 256, so it is refused.
  if (length > kMaxImage)
    refuse("the image of " + std::to_string(length) + " bytes is above " +
           std::to_string(kMaxImage) + " (one memory read)");
  rt::Bytes data;
  for (const Variable& v : def.variables) {
    const std::string where = "variable " + rt::cp1252ToUtf8(v.name);
    if (v.name.find('\0') != rt::Bytes::npos) refuse(where + ": a zero byte inside the name");
    // Refuses both a negative address and an end past the image. The message gives the inclusive
    // last byte: a u16 at 10 reports bytes 10 to 11.
    if (v.address < 0 || v.address + v.byteCount() > length)
      refuse(where + ": bytes " + std::to_string(v.address) + " to " +
             std::to_string(v.address + v.byteCount() - 1) + " outside the image of " +
             std::to_string(length) + " bytes (the last variable must end highest)");
    data += cfgEntry(v.name, v.typeByte(), v.address);
  }
  return data;
}

// Packs the groups in order with one zero byte between consecutive groups and none at either end.
// The group count and the total record count are checked before any packing. The record number r
// runs across all groups, which matches the single index that differences uses into the reader's
// menu.
rt::Bytes menuSection(const Definition& def, const std::vector<std::vector<Item>>& groups) {
  if (groups.empty()) refuse("menu: at least one group");
  atMost(groups.size(), teska::kMaxGroups, "menu groups");
  size_t records = 0;
  for (const auto& g : groups) records += g.size();
  atMost(records, teska::kMaxMenuRecords, "menu records");
  const bool wide = wideFlags(def);
  const int length = def.imageLength();
  rt::Bytes data;
  int r = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (g > 0) data.push_back('\0');
    for (const Item& item : groups[g]) {
      const std::string where = "menu record " + std::to_string(r++) + " (" + item.function + ")";
      // The keyword must match the reader's function table exactly; the tests refuse "Input"
      // because of its case.
      if (teska::f_Int_FunctionIndex(item.function) < 0)
        refuse(where + ": not a menu function keyword");
      // A 2-byte flags field holds only the int16 range. For example, 0x00010000 is refused unless
      // wideFlags holds.
      if (!wide && (item.flags < -32768 || item.flags > 32767))
        refuse(where + ": flags need 4 bytes, which only a file with a format version has");
      // A negative Par1 goes into the file as given, so that the round trip
      // and fixtures can hold one (Teska shows its item as asterisks).
      const std::optional<teska::ImageSpan> span = teska::f_EditorImageSpan(recordOf(item));
      // Only items whose function has an editor span and whose Par1 is 0 or more are checked. The
      // editor touches Par1+from through Par1+from+count-1, and all of those bytes must lie in [0,
      // length). With a one-byte image, set_coefs at par1 0 is refused.
      if (span && item.par1 >= 0 &&
          (item.par1 + span->from < 0 || item.par1 + span->from + span->count > length))
        refuse(where + ": its editor's bytes at " + std::to_string(item.par1) +
               " lie outside the image of " + std::to_string(length) + " bytes");
      // le16 keeps the low 16 bits, so a negative Par1 or a parameter above 32767 is written as
      // its two's-complement bytes.
      data += menuRecord(item.function, item.flags, wide, item.msgNum, item.msgFlags, item.par1,
                         item.par2, item.par3);
    }
  }
  return data;
}

// Where each tag occurs in the decoded file must be its own section's start.
void refuseTagsInData(const Sections& sections, const rt::Bytes& decoded) {
  // The offsets where each tag properly starts, recomputed from the tag and data sizes in assembly
  // order, followed by the end marker after the last section.
  std::vector<std::pair<int, size_t>> starts;  // slot, tag offset
  size_t at = 0;
  for (const auto& [slot, data] : sections) {
    starts.emplace_back(slot, at);
    at += teska::sectionTag(slot).size() + data.size();
  }
  starts.emplace_back(teska::kSecEnd, at);
  // Searches the whole decoded file for every tag from slot 0 to kSecEnd. Any hit that is not a
  // listed start lies inside some section's data. Example: key levels 1,2,3,15932,5,6 pack the
  // fourth word 0x3E3C as bytes 0x3C 0x3E, which spells "<>" inside the KEYLEVELS data.
  for (int k = 0; k <= teska::kSecEnd; ++k) {
    const std::string tag = teska::sectionTag(k);
    // Restarting the search at p + 1 also finds occurrences that overlap an earlier one.
    for (size_t p = decoded.find(tag); p != rt::Bytes::npos; p = decoded.find(tag, p + 1)) {
      if (std::find(starts.begin(), starts.end(), std::make_pair(k, p)) != starts.end()) continue;
      // The starts are in ascending order, so the last start at or before p names the section
      // holding the hit. The front entry is only the starting value.
      int inside = starts.front().first;
      for (const auto& [slot, start] : starts)
        if (start <= p) inside = slot;
      refuse("the data of section <" + std::string(teska::v_Str_Sections[inside]) +
             "> holds the tag " + tag + " at offset " + std::to_string(p));
    }
  }
}

// Compares bit patterns rather than using ==, so a NaN factor equals itself and -0.0 differs from
// 0.0. That makes the round-trip check exact.
bool sameFloat(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Quotes a text for listings. Bytes below 0x20 and 0x7F become \xNN escapes, and the rest is
// converted from Windows-1252 to UTF-8, so byte 0x80 prints as the euro sign.
std::string shown(const rt::Bytes& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return "\"" + rt::cp1252ToUtf8(out) + "\"";
}

}  // namespace

// ---- Packing ---------------------------------------------------------------------

rt::Bytes le16(int value) {
  // The cast keeps the low 16 bits. For example, -12 and 65524 both give F4 FF, and negative
  // values written "as given" rely on this.
  const auto v = static_cast<uint16_t>(value);
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// The low 32 bits, least significant byte first. leFloat and 4-byte flags both go through here.
rt::Bytes le32(int64_t value) {
  const auto v = static_cast<uint32_t>(value);
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
          static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// The float's bit pattern is written unchanged, so the value read back can be compared bit for bit
// with sameFloat.
rt::Bytes leFloat(float value) {
  return le32(std::bit_cast<uint32_t>(value));
}

rt::Bytes zText(const rt::Bytes& text) {
  return text + '\0';
}

rt::Bytes cfgEntry(const rt::Bytes& name, uint8_t type, int address) {
  return zText(name) + static_cast<char>(type) + le16(address);
}

rt::Bytes menuRecord(const std::string& keyword, int32_t flags, bool wide, int msgNum, int msgFlags,
                     int par1, int par2, int par3) {
  return zText(keyword) + (wide ? le32(flags) : le16(flags)) + le16(msgNum) + le16(msgFlags) +
         le16(par1) + le16(par2) + le16(par3);
}

// Sections carry no length, and a section's data runs up to the next tag. That is why
// refuseTagsInData refuses any tag inside the data.
rt::Bytes assemble(const Sections& sections, bool endMarker) {
  rt::Bytes out;
  for (const auto& [slot, data] : sections) out += teska::sectionTag(slot) + data;
  if (endMarker) out += teska::sectionTag(teska::kSecEnd);
  return out;
}

// The routine is an XOR with a key taken from the name, so the same call both scrambles and
// descrambles. Upper-casing the name makes the key independent of the case in which the name is
// given.
rt::Bytes scramble(const rt::Bytes& decoded, const std::string& fileName) {
  return teska::f_Str_Descramble(decoded, rt::upperCase(fileName));
}

// ---- Building ---------------------------------------------------------------------

Sections sectionsOf(const Definition& def) {
  Sections s;
  // Refuses file names shorter than 8 characters before anything is packed.
  if (def.fileName().size() < 8) refuse("the file name " + def.fileName() + " is too short");
  // The order of these emplace_back calls is the order of sections in the file: optional version,
  // key levels, variables, optional tables, units, symbols, menu, texts, bases.
  if (def.formatVersion) s.emplace_back(teska::kSecVersion, le16(*def.formatVersion));
  rt::Bytes levels;
  // Key levels are always written, one 16-bit word each, even when the list is empty.
  for (int16_t code : def.keyLevels) levels += le16(code);
  s.emplace_back(teska::kSecKeyLevels, levels);
  s.emplace_back(teska::kSecCfgStruct, variablesSection(def));
  if (def.cfgConst) {
    rt::Bytes words;
    for (int16_t w : *def.cfgConst) words += le16(w);
    s.emplace_back(teska::kSecCfgConst, words);
  }
  if (def.maxBufferLen) s.emplace_back(teska::kSecMaxBufferLen, le16(*def.maxBufferLen));
  // All unit-factor sections come before all symbol sections. A family that is present gets both
  // sections, and an absent family gets neither.
  for (int f = 0; f < kFamilies; ++f) {
    if (!def.units[static_cast<size_t>(f)]) continue;
    const std::vector<Unit>& units = *def.units[static_cast<size_t>(f)];
    const std::string name(teska::v_Str_Sections[static_cast<size_t>(teska::kSecFirstUnits + f)]);
    atMost(units.size(), teska::kMaxUnits, "units " + name);
    rt::Bytes factors;
    for (const Unit& u : units) factors += leFloat(u.factor);
    s.emplace_back(teska::kSecFirstUnits + f, factors);
  }
  for (int f = 0; f < kFamilies; ++f) {
    if (!def.units[static_cast<size_t>(f)]) continue;
    std::vector<rt::Bytes> symbols;
    for (const Unit& u : *def.units[static_cast<size_t>(f)]) symbols.push_back(u.symbol);
    const int slot = teska::kSecFirstSymbols + f;
    s.emplace_back(slot, textList(symbols, std::string(teska::v_Str_Sections[slot])));
  }
  // DEFMATRN data is copied as given, with no packing or limit.
  if (def.defMatrn) s.emplace_back(teska::kSecDefMatrn, *def.defMatrn);
  if (def.menu) s.emplace_back(teska::kSecFList, menuSection(def, *def.menu));
  if (def.minMax) {
    atMost(def.minMax->size(), teska::kMaxMinMax, "minMax pairs");
    rt::Bytes pairs;
    for (const auto& [upper, lower] : *def.minMax) pairs += leFloat(upper) + leFloat(lower);
    s.emplace_back(teska::kSecMinMax, pairs);
  }
  // Each language column that is present becomes the section at kSecFirstMsg + c, checked against
  // kMaxMessages.
  for (int c = 0; c < kLanguageColumns; ++c) {
    if (!def.messages[static_cast<size_t>(c)]) continue;
    const int slot = teska::kSecFirstMsg + c;
    const std::string name(teska::v_Str_Sections[slot]);
    atMost(def.messages[static_cast<size_t>(c)]->size(), teska::kMaxMessages, name);
    s.emplace_back(slot, textList(*def.messages[static_cast<size_t>(c)], name));
  }
  // The limit depends on the layout: the tests accept 65 texts and refuse 66 under firmware 3.05,
  // and accept 256 under 3.50.
  if (def.commonTexts) {
    atMost(def.commonTexts->size(),
           layout350(def) ? teska::kMaxCommonTexts : teska::kMaxCommonTextsOld, "commonTexts");
    s.emplace_back(teska::kSecCMsg, textList(*def.commonTexts, "commonTexts"));
  }
  if (def.displayModes) {
    atMost(def.displayModes->size(), teska::kMaxDModes, "displayModes");
    s.emplace_back(teska::kSecDModes, textList(*def.displayModes, "displayModes"));
  }
  // Each base is a single 16-bit word, and a negative base such as -100 keeps its two's-complement
  // bytes.
  if (def.groupTitleBase) s.emplace_back(teska::kSecStmMsg, le16(*def.groupTitleBase));
  if (def.itemNameBase) s.emplace_back(teska::kSecMMsg, le16(*def.itemNameBase));
  if (def.currencies) {
    atMost(def.currencies->size(), teska::kMaxCurrencies, "currencies");
    s.emplace_back(teska::kSecValuMsg, textList(*def.currencies, "currencies"));
  }
  return s;
}

// The size limit is checked on the assembled bytes before the tag search and the read-back, so an
// over-long file is refused for its size alone. The reader then parses the file with the layout of
// the definition's model, and every field that differences reports is joined into one refusal.
rt::Bytes buildDecoded(const Definition& def) {
  const Sections sections = sectionsOf(def);
  const rt::Bytes decoded = assemble(sections);
  atMost(decoded.size(), teska::kMaxFileBytes, "file bytes");
  refuseTagsInData(sections, decoded);
  const ReadBack back = readBack(decoded, layout350(def));
  if (back.failure) refuse("the reader refuses the file:\n" + *back.failure);
  const std::vector<std::string> diffs = differences(def, back.model);
  if (!diffs.empty()) {
    std::string text = "the reader reads the file otherwise:";
    for (const std::string& d : diffs) text += "\n  " + d;
    refuse(text);
  }
  return decoded;
}

rt::Bytes buildFile(const Definition& def) {
  return scramble(buildDecoded(def), def.fileName());
}

// Runs the reader with scripted dialogs. When the error was already reported through a dialog, the
// first dialog message becomes the failure text; otherwise the error's own lines are used.
ReadBack readBack(const rt::Bytes& decoded, bool layout350) {
  ReadBack back;
  dlg::ScopedScriptedDialogs dialogs;
  try {
    teska::s_ParseMDD("mdd", decoded, layout350, back.model);
  } catch (const rt::Error& e) {
    if (!dialogs.messages().empty() && teska::isAlreadyReported(e))
      back.failure = dialogs.messages().front().text;
    else
      back.failure = rt::errorLines(e);
  }
  return back;
}

// Collects a label for each mismatch instead of stopping at the first, so one refusal lists them
// all. Absent optional parts are expected as zero or empty.
std::vector<std::string> differences(const Definition& def, const teska::MddModel& m) {
  std::vector<std::string> d;
  auto expect = [&d](bool same, const std::string& what) {
    if (!same) d.push_back(what);
  };
  const bool layout = layout350(def);
  expect(m.versionMDD == def.formatVersion.value_or(0), "format version");
  // The model's key levels are indexed 1 to 6, while the definition's are 0 to 5.
  for (int l = 1; l <= 6; ++l)
    expect(m.keyLevels[static_cast<size_t>(l)] == def.keyLevels[static_cast<size_t>(l - 1)],
           "key level " + std::to_string(l));
  expect(m.cfgVars.size() == def.variables.size(), "variable count");
  for (size_t i = 0; i < std::min(m.cfgVars.size(), def.variables.size()); ++i) {
    const Variable& v = def.variables[i];
    expect(m.cfgVars[i].name == v.name && m.cfgVars[i].type == v.typeByte() &&
               m.cfgVars[i].address == v.address,
           "variable " + std::to_string(i));
  }
  // Only the third CFGCONST word (index 2) is compared, and a missing CFGCONST section is expected
  // as 0.
  expect(m.cfgConst3 == (def.cfgConst ? (*def.cfgConst)[2] : 0), "third CFGCONST word");
  expect(m.lenWorkMem == def.imageLength(), "image length");
  for (int f = 0; f < kFamilies; ++f) {
    const teska::UnitFamily& family = m.units[static_cast<size_t>(f)];
    const std::vector<Unit> units = def.units[static_cast<size_t>(f)].value_or(std::vector<Unit>{});
    const std::string name(teska::v_Str_Sections[static_cast<size_t>(teska::kSecFirstUnits + f)]);
    expect(family.count == static_cast<int>(units.size()), "unit count " + name);
    // The index stops at kMaxUnits so that an over-long list cannot index past the family arrays.
    // Symbols are compared after the reader's display-character fixing.
    for (size_t i = 0; i < units.size() && i < teska::kMaxUnits; ++i)
      expect(sameFloat(family.factors[i], units[i].factor) &&
                 family.symbols[i] == teska::f_Str_FixDisplayChars(units[i].symbol),
             "unit " + name + " " + std::to_string(i));
  }
  const std::vector<std::vector<Item>> groups = def.menu.value_or(std::vector<std::vector<Item>>{});
  expect(m.numGroups == static_cast<int>(groups.size()), "menu group count");
  size_t r = 0;
  for (size_t g = 0; g < groups.size() && g < teska::kMaxGroups; ++g) {
    expect(m.groupLen[g] == static_cast<int>(groups[g].size()),
           "length of group " + std::to_string(g));
    for (const Item& item : groups[g]) {
      const teska::MenuRecord want = recordOf(item);
      // The r < size test guards against a reader that produced fewer records; the count itself is
      // checked once the loop ends.
      const bool same = r < m.menu.size() && m.menu[r].FuncName == want.FuncName &&
                        m.menu[r].Flags == want.Flags && m.menu[r].MsgNum == want.MsgNum &&
                        m.menu[r].MsgFlags == want.MsgFlags && m.menu[r].Par1 == want.Par1 &&
                        m.menu[r].Par2 == want.Par2 && m.menu[r].Par3 == want.Par3;
      expect(same, "menu record " + std::to_string(r));
      ++r;
    }
  }
  expect(m.menu.size() == r, "menu record count");
  const auto pairs = def.minMax.value_or(std::vector<std::array<float, 2>>{});
  // All kMaxMinMax slots are checked, with absent pairs expected as 0/0, so a stray value the
  // reader leaves in an unused slot also shows up.
  for (size_t k = 0; k < teska::kMaxMinMax; ++k) {
    const std::array<float, 2> want = k < pairs.size() ? pairs[k] : std::array<float, 2>{};
    expect(sameFloat(m.minMax[k][0], want[0]) && sameFloat(m.minMax[k][1], want[1]),
           "minMax pair " + std::to_string(k));
  }
  for (size_t c = 0; c < kLanguageColumns; ++c) {
    const std::vector<rt::Bytes> texts = def.messages[c].value_or(std::vector<rt::Bytes>{});
    for (size_t n = 0; n < teska::kMaxMessages; ++n)
      expect(m.msg[c][n] == (n < texts.size() ? teska::f_Str_FixDisplayChars(texts[n]) : ""),
             "MSG" + std::to_string(c + 1) + " text " + std::to_string(n));
  }
  const std::vector<rt::Bytes> common = def.commonTexts.value_or(std::vector<rt::Bytes>{});
  // Common texts are compared after the layout-dependent fix. In the 3.50 layout the rich test
  // expects "\xF1" to be kept.
  for (size_t i = 0; i < teska::kMaxCommonTexts; ++i)
    expect(m.cMsg[i] == (i < common.size() ? teska::f_Str_FixCommonText(common[i], layout) : ""),
           "common text " + std::to_string(i));
  const std::vector<rt::Bytes> modes = def.displayModes.value_or(std::vector<rt::Bytes>{});
  // Display modes start at slot kFirstDMode and are right-aligned to kDModeWidth: spaces are added
  // on the left, then the last kDModeWidth bytes are kept. If the width were 4, "ab" would become
  // "  ab" and "abcdef" would become "cdef".
  for (size_t i = 0; i < teska::kDModesSlots; ++i) {
    rt::Bytes want;
    if (i >= teska::kFirstDMode && i - teska::kFirstDMode < modes.size()) {
      want = rt::Bytes(teska::kDModeWidth, ' ') + modes[i - teska::kFirstDMode];
      want = want.substr(want.size() - teska::kDModeWidth);
    }
    expect(m.dModes[i] == want, "display mode slot " + std::to_string(i));
  }
  const std::vector<rt::Bytes> currencies = def.currencies.value_or(std::vector<rt::Bytes>{});
  // The currency count is compared as a whole, and each text is compared up to kMaxCurrencies.
  expect(m.numValuMsg == static_cast<int>(currencies.size()), "currency count");
  for (size_t i = 0; i < currencies.size() && i < teska::kMaxCurrencies; ++i)
    expect(m.valuMsg[i] == currencies[i], "currency " + std::to_string(i));
  expect(m.msgBaseGroup == def.groupTitleBase.value_or(0), "group title base");
  expect(m.msgBaseMenu == def.itemNameBase.value_or(0), "item name base");
  return d;
}

// Descrambles the stored bytes with the name, then lists each section's tag and data offsets,
// clamping a negative data length to 0. If the reader refuses the file, only the sections and the
// report are printed. Otherwise the model follows, skipping empty texts, zero minmax pairs and
// unit families with no units.
std::string dump(const rt::Bytes& stored, const std::string& fileName, bool layout350) {
  std::ostringstream out;
  const rt::Bytes decoded = scramble(stored, fileName);
  out << fileName << ": " << stored.size() << " bytes\n";
  for (const teska::SectionSpan& s : teska::f_ScanSections(decoded))
    out << "  <" << teska::v_Str_Sections[static_cast<size_t>(s.slot)] << "> at " << s.tag
        << ", data " << s.data << " to " << s.end << " (" << std::max(0, s.end - s.data)
        << " bytes)\n";
  const ReadBack back = readBack(decoded, layout350);
  if (back.failure) {
    out << "the reader refuses it:\n" << rt::cp1252ToUtf8(*back.failure) << "\n";
    return out.str();
  }
  const teska::MddModel& m = back.model;
  out << "format version " << m.versionMDD << "\nkey levels";
  for (int l = 1; l <= 6; ++l) out << " " << m.keyLevels[static_cast<size_t>(l)];
  out << "\nvariables (image of " << m.lenWorkMem << " bytes):\n";
  for (const teska::CfgVariable& v : m.cfgVars) {
    char line[64];
    // "kind" is the low two bits of the type byte.
    std::snprintf(line, sizeof line, " type 0x%02X (kind %d x %d) at %d\n", v.type, v.type & 3,
                  v.elementCount(), v.address);
    out << "  " << shown(v.name) << line;
  }
  out << "CFGCONST word 3: " << m.cfgConst3 << "\n";
  for (int f = 0; f < kFamilies; ++f) {
    const teska::UnitFamily& family = m.units[static_cast<size_t>(f)];
    if (!family.count) continue;
    out << teska::v_Str_Sections[static_cast<size_t>(teska::kSecFirstUnits + f)] << ":";
    for (int i = 0; i < family.count; ++i)
      out << " " << family.factors[static_cast<size_t>(i)] << " "
          << shown(family.symbols[static_cast<size_t>(i)]);
    out << "\n";
  }
  out << "menu: " << m.numGroups << " groups, " << m.menu.size() << " records\n";
  size_t r = 0;
  for (int g = 0; g < m.numGroups; ++g) {
    out << "  group " << g << ":\n";
    // One running index goes across all groups and stops early if the reader holds fewer records
    // than the group lengths add up to.
    for (int i = 0; i < m.groupLen[static_cast<size_t>(g)] && r < m.menu.size(); ++i, ++r) {
      const teska::MenuRecord& rec = m.menu[r];
      char line[160];
      std::snprintf(line, sizeof line,
                    "    %3zu %-15s flags 0x%08X msg %d msgFlags 0x%04X par1 %d par2 0x%04X "
                    "par3 0x%04X\n",
                    r, rec.keyword().c_str(), static_cast<unsigned>(rec.Flags), rec.MsgNum,
                    rec.MsgFlags, rec.Par1, rec.Par2, rec.Par3);
      out << line;
    }
  }
  for (size_t k = 0; k < teska::kMaxMinMax; ++k)
    if (m.minMax[k][0] != 0 || m.minMax[k][1] != 0)
      out << "minmax " << k << ": " << m.minMax[k][0] << " / " << m.minMax[k][1] << "\n";
  for (size_t c = 0; c < kLanguageColumns; ++c)
    for (size_t n = 0; n < teska::kMaxMessages; ++n)
      if (!m.msg[c][n].empty())
        out << "MSG" << c + 1 << " " << n << ": " << shown(m.msg[c][n]) << "\n";
  for (size_t i = 0; i < teska::kMaxCommonTexts; ++i)
    if (!m.cMsg[i].empty()) out << "CMSG " << i << ": " << shown(m.cMsg[i]) << "\n";
  out << "mA-output message base " << m.msgBaseMAOut << "\n";
  for (size_t i = 0; i < teska::kDModesSlots; ++i)
    if (!m.dModes[i].empty()) out << "DMODES " << i << ": " << shown(m.dModes[i]) << "\n";
  out << "group title base " << m.msgBaseGroup << ", item name base " << m.msgBaseMenu << "\n";
  for (int i = 0; i < m.numValuMsg; ++i)
    out << "VALUMSG " << i << ": " << shown(m.valuMsg[static_cast<size_t>(i)]) << "\n";
  return out.str();
}

}  // namespace mdd
