// The MDD builder: turns a model's definition into its scrambled MDD file,
// refusing what the reader could not take back (a tag inside a section's
// data, a zero byte inside a text, more entries than a table holds, an image
// above 255 bytes) and an address of 0 or more whose bytes lie outside the
// image (which the reader loads, but whose item Teska can neither show nor
// edit; a negative address is written as given), and checks each file it makes by
// reading it back with Teska's reader. Numbers are packed here with the
// builder's own code, not with the value library the reader uses, so that a
// round trip tests the two against each other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/runtime.h"
#include "teska/mdd/mdd_model.h"
#include "tools/mdd/definition.h"

namespace mdd {

// The largest image one memory read carries.
inline constexpr int kMaxImage = 255;

// ---- Packing, little-endian ----------------------------------------------------
rt::Bytes le16(int value);               // the low 16 bits
rt::Bytes le32(int64_t value);           // the low 32 bits
rt::Bytes leFloat(float value);          // IEEE single
rt::Bytes zText(const rt::Bytes& text);  // the text and its zero byte
// One configuration variable entry: name, zero byte, type byte, address.
rt::Bytes cfgEntry(const rt::Bytes& name, uint8_t type, int address);
// One menu record: keyword, zero byte, flags (4 bytes when wide, else 2),
// message number, message flags, Par1, Par2, Par3.
rt::Bytes menuRecord(const std::string& keyword, int32_t flags, bool wide, int msgNum = 0,
                     int msgFlags = 0, int par1 = -1, int par2 = 0, int par3 = 0);

// A file as a list of sections: each the slot of its name and its data.
using Sections = std::vector<std::pair<int, rt::Bytes>>;
// Tags and data in the order given, then "<>" unless told not to.
rt::Bytes assemble(const Sections& sections, bool endMarker = true);
// The stored form: every byte XORed with the upper-case file name's key.
rt::Bytes scramble(const rt::Bytes& decoded, const std::string& fileName);

// ---- Building ---------------------------------------------------------------------
// The sections of a definition, checked against the tables' limits;
// DefinitionError names the first refusal.
Sections sectionsOf(const Definition& def);
// The decoded file: sectionsOf assembled, refused when a section's data holds
// a tag, then read back with the reader and compared with the definition.
rt::Bytes buildDecoded(const Definition& def);
// The stored file.
rt::Bytes buildFile(const Definition& def);

// The reader's model of a decoded file read as the converter of def, or the
// text of the reader's report when it refuses the file.
struct ReadBack {
  teska::MddModel model;
  std::optional<std::string> failure;
};
ReadBack readBack(const rt::Bytes& decoded, bool layout350);

// What the reader made of def's file that differs from def; empty when all
// agrees.
std::vector<std::string> differences(const Definition& def, const teska::MddModel& model);

// A readable listing of a stored file: its sections with their offsets and
// what the reader reads in them (layout350: read as a firmware-3.50 file).
std::string dump(const rt::Bytes& stored, const std::string& fileName, bool layout350);

}  // namespace mdd
