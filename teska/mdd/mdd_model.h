// Teska's configuration model: what the MDD file of the connected converter
// says about its configuration memory (the variables and their addresses),
// its menu (the records in groups, their editors and access levels), its key
// codes, limits, units and texts. The MDD reader fills one instance at
// start-up (v_Mdd); afterwards it is only read. The working-memory image
// v_Str_WorkMem, created by the reader at the length the file gives, is the
// one part that changes: the memory read fills it, the editors change its
// bytes in place, the write-back sends it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "teska/link/big_endian.h"

namespace teska {

// Run-time errors the model raises besides 5 (kErrInvalidCall) and the file
// errors of platform/runtime/files.h.
constexpr int32_t kErrOverflow = 6;         // "Overflow"
constexpr int32_t kErrSubscript = 9;        // "Subscript out of range"
constexpr int32_t kErrDivisionByZero = 11;  // "Division by zero"
// Raises the run-time error of number 5, 6, 9, 11 or a file error number with
// the runtime's text and the program's title as source.
[[noreturn]] void raiseRuntimeError(int32_t number);

// One configuration variable: name (bytes, compared exactly), type byte
// (bits 0-1 the element kind, bit 2 unused, bits 3-7 the element count) and
// the 0-based address of its first byte in the working-memory image.
struct CfgVariable {
  rt::Bytes name;
  uint8_t type = 0;
  int16_t address = 0;

  int elementCount() const { return type >> 3; }
  // The bytes it takes in the image.
  int byteCount() const;
};

// One menu item.
struct MenuRecord {
  std::string FuncName = std::string(32, ' ');  // keyword, blank-padded to 32
  int32_t Flags = 0;      // bits 0-2 access level, bits 3-31 hardware-option mask
  int16_t MsgNum = 0;     // message number of the item's name; 0: no name
  uint16_t MsgFlags = 0;  // message flag word
  int16_t Par1 = 0;       // editor parameter 1: image address (negative: special cases)
  uint16_t Par2 = 0;      // editor parameter 2: format word
  uint16_t Par3 = 0;      // editor parameter 3: message word

  // The keyword without the padding.
  std::string keyword() const;
  int accessLevel() const { return Flags & 7; }
};

// The image bytes the editor of an item reads and writes around its address
// Par1: `count` bytes from Par1 + `from`. nullopt when the item's editor does
// not take Par1 as an address (a keyword without an editor, the unit editors
// that find their variables by name, the numeric editor's Par1 -1, which
// stands for no value). A negative Par1 of any other item with an editor
// gives bytes before the image's start: the file names a value the
// converter's memory does not hold there.
struct ImageSpan {
  int from = 0;
  int count = 0;
};
std::optional<ImageSpan> f_EditorImageSpan(const MenuRecord& record);

// The six unit families, in the order of their sections.
inline constexpr int kVolume = 0;
inline constexpr int kNormalVolume = 1;
inline constexpr int kMass = 2;
inline constexpr int kNormalMass = 3;
inline constexpr int kPower = 4;
inline constexpr int kEnergy = 5;
inline constexpr int kUnitFamilies = 6;
inline constexpr int kMaxUnits = 10;

// Conversion factors and symbols of one unit family: factor i and symbol i
// belong together; count is the number of factors read.
struct UnitFamily {
  std::array<float, kMaxUnits> factors{};
  int16_t count = 0;
  std::array<rt::Bytes, kMaxUnits> symbols;
};

// Table limits of the model.
inline constexpr int kMaxCfgVars = 128;
inline constexpr int kMaxMenuRecords = 256;
inline constexpr int kMaxGroups = 32;
inline constexpr int kMaxMinMax = 16;
inline constexpr int kLanguages = 7;
inline constexpr int kMaxMessages = 256;
inline constexpr int kMaxCommonTexts = 256;    // firmware-3.50 layout
inline constexpr int kMaxCommonTextsOld = 65;  // the other converters
inline constexpr int kDModesSlots = 16;        // slots 3 to 11 filled
inline constexpr int kFirstDMode = 3;
inline constexpr int kMaxDModes = 9;
inline constexpr int kMaxCurrencies = 7;
inline constexpr int kMaxFileBytes = 32767;  // an MDD file and the image
inline constexpr int kDModeWidth = 29;

struct MddModel {
  int16_t versionMDD = 0;              // VERSION; 0 when missing: 2-byte menu flags
  std::array<int16_t, 7> keyLevels{};  // KEYLEVELS: key codes of levels 1 to 6 ([0] unused)
  std::vector<CfgVariable> cfgVars;    // CFGSTRUCT, file order
  int16_t cfgConst3 = 0;               // third CFGCONST word: language mask of disp_mode
  std::array<UnitFamily, kUnitFamilies> units;
  std::vector<MenuRecord> menu;  // FLIST, numbered from 0 across the groups
  std::array<int16_t, kMaxGroups> groupLen{};
  int16_t numGroups = 0;                                  // groups the FLIST section opened
  std::array<std::array<float, 2>, kMaxMinMax> minMax{};  // (upper, lower) pairs
  std::array<std::array<rt::Bytes, kMaxMessages>, kLanguages> msg;  // MSG1..MSG7
  std::array<rt::Bytes, kMaxCommonTexts> cMsg;                      // CMSG
  int16_t msgBaseMAOut = 0;                                         // first mA-output function text
  std::array<rt::Bytes, kDModesSlots> dModes;                       // DMODES, right-aligned in 29
  int16_t msgBaseGroup = 0;                                         // STMMSG: title of group 0
  int16_t msgBaseMenu = 0;                                          // MMSG: name of record 0
  std::array<rt::Bytes, kMaxCurrencies> valuMsg;                    // VALUMSG
  int16_t numValuMsg = 0;
  int16_t lenWorkMem = 0;  // length of the working-memory image

  int16_t numCfgVars() const { return static_cast<int16_t>(cfgVars.size()); }
  int16_t numMenuRec() const { return static_cast<int16_t>(menu.size()); }
  // The key code of access level 5: the access code of the memory commands.
  int16_t memoryAccessCode() const { return keyLevels[5]; }
};

// The program's model and working-memory image.
inline MddModel v_Mdd;
inline rt::Bytes v_Str_WorkMem;

}  // namespace teska
