// A converter model's definition: what its MDD file says (variables, menu,
// key codes, limits, units and texts) and what the converter itself holds
// (identity, hardware sets, the values in its configuration memory). The MDD
// builder turns a definition into the scrambled MDD file; the simulator plays
// the converter it describes. One definition per model, written as JSON:
//
//   {
//     "model": "QX 741", "firmware": "3.05",       identity; the file name follows
//     "hardwareSets": "0x8001",                     identify reply (optional)
//     "hardwareSets32": "0x00008001",               command 10 (optional)
//     "formatVersion": 1,                           VERSION section (optional)
//     "keyLevels": [1, 2, 3, 4, 15450, 6],          access levels 1 to 6
//     "variables": [                                CFGSTRUCT, in file order
//       {"name": "diameter", "type": "u16", "value": 100},
//       {"name": "uvmsg", "type": "u8", "count": 3, "address": 20, "text": "EUR"},
//       {"name": "ain_end", "type": "float", "count": 2, "value": [20.0, 10.0]}
//     ],
//     "cfgConst": [0, 0, 768, 0, 0, 0],             CFGCONST (optional)
//     "maxBufferLen": 255, "defMatrn": "01 02",     optional, unused by Teska
//     "units": {"volume": [[1.0, "m\u00fc"], ...],  factor and symbol pairs of
//               "normalVolume": ..., "mass": ..., "normalMass": ..., "power": ..., "energy": ...},
//     "menu": [[{"function": "input", "access": 2, "options": "all", "msg": 10,
//                "msgFlags": "0x0020", "par1": "diameter", "par2": "0x0120", "par3": 0}]],
//     "minMax": [[upper, lower], ...],
//     "messages": {"MSG1": ["text 0", ...], "MSG2": [...]},
//     "commonTexts": [...], "displayModes": [...], "currencies": [...],
//     "groupTitleBase": 100, "itemNameBase": 150     STMMSG and MMSG (optional)
//   }
//
// Types: "u8", "u16", "u32" and "float" (element kinds 0 to 3), "count"
// elements (1 unless given), "unusedBit": true sets bit 2 of the type byte.
// A variable without "address" follows the one before it. Values are big-
// endian in memory: "value" a number or one per element, "text" characters,
// "bytes" hex; zero bytes otherwise. Numbers may be written in hex ("0x3C5A").
// "options" is "all" (every hardware-option bit) or the option bits as a
// number; "par1" a number or a variable's name (its address). Texts are
// Unicode in the JSON and Windows-1252 bytes in the file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"

namespace mdd {

// A definition that cannot be read or built; the message says where and why.
class DefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Variable {
  rt::Bytes name;
  int kind = 0;  // 0 u8, 1 u16, 2 u32, 3 float
  int count = 1;
  bool unusedBit = false;
  int address = 0;
  rt::Bytes value;  // the big-endian memory bytes, count x size of them

  uint8_t typeByte() const;
  int byteCount() const;
};

struct Item {
  std::string function;
  int32_t flags = 0;
  int16_t msgNum = 0;
  uint16_t msgFlags = 0;
  int16_t par1 = 0;
  uint16_t par2 = 0;
  uint16_t par3 = 0;
};

struct Unit {
  float factor = 0;
  rt::Bytes symbol;
};

inline constexpr int kFamilies = 6;
inline constexpr int kLanguages = 7;

struct Definition {
  std::string model;  // six characters
  int fwMajor = 0;
  int fwMinor = 0;
  uint16_t hardwareSets = 0;
  uint32_t hardwareSets32 = 0;
  std::optional<int16_t> formatVersion;
  std::array<int16_t, 6> keyLevels{};
  std::vector<Variable> variables;
  std::optional<std::array<int16_t, 6>> cfgConst;
  std::optional<int16_t> maxBufferLen;
  std::optional<rt::Bytes> defMatrn;
  std::array<std::optional<std::vector<Unit>>, kFamilies> units;  // volume .. energy
  std::optional<std::vector<std::vector<Item>>> menu;
  std::optional<std::vector<std::array<float, 2>>> minMax;
  std::array<std::optional<std::vector<rt::Bytes>>, kLanguages> messages;
  std::optional<std::vector<rt::Bytes>> commonTexts;
  std::optional<std::vector<rt::Bytes>> displayModes;
  std::optional<std::vector<rt::Bytes>> currencies;
  std::optional<int16_t> groupTitleBase;
  std::optional<int16_t> itemNameBase;

  // The version text of the identity, "3.05".
  std::string firmwareText() const;
  // The MDD file's name as the converter's identity gives it: the model
  // without its third character, the major version's first digit, the two
  // minor digits, ".MDD", upper case ("QX741305.MDD").
  std::string fileName() const;
  // The image length the variables give (the last one's end), and the
  // configuration memory: every variable's value at its address.
  int imageLength() const;
  rt::Bytes memoryImage() const;
  // The key code of access level 5, the access code of the memory commands.
  uint16_t memoryAccessCode() const { return static_cast<uint16_t>(keyLevels[4]); }
};

// Reads a definition from JSON text or a file; DefinitionError on any fault.
Definition parseDefinition(const std::string& json);
Definition loadDefinition(const std::string& path);

}  // namespace mdd
