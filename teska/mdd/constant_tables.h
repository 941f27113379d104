// The fixed tables that drive the MDD reader and the parameter editors: the
// MDD file's section names in reading order, the menu function keywords a
// menu record may carry, the byte sizes of the configuration variable kinds,
// the powers of ten that scale stored integers, the time bases of flow units
// and the units of the current-input scale. They are compile-time constants,
// so nothing has to fill them at start-up and nothing can change them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace teska {

// The section names in the order the reader processes them and searches for a
// section's end. Slot 32 is empty: its tag "<>" closes the file.
inline constexpr int16_t v_Int_NumSections = 32;
inline constexpr std::array<std::string_view, v_Int_NumSections + 1> v_Str_Sections = {
    "VERSION", "KEYLEVELS", "CFGSTRUCT", "CFGCONST", "MAXBUFFERLEN", "MVU",    "NMVU",    "MWU",
    "NMWU",    "PWRVU",     "NRGU",      "MVUMSG",   "NMVUMSG",      "MWUMSG", "NMWUMSG", "PWRUMSG",
    "NRGUMSG", "DEFMATRN",  "FLIST",     "MINMAX",   "MSG1",         "MSG2",   "MSG3",    "MSG4",
    "MSG5",    "MSG6",      "MSG7",      "CMSG",     "DMODES",       "STMMSG", "MMSG",    "VALUMSG",
    ""};

// Slots of the sections the reader and the builder name.
enum Section : int {
  kSecVersion = 0,
  kSecKeyLevels = 1,
  kSecCfgStruct = 2,
  kSecCfgConst = 3,
  kSecMaxBufferLen = 4,
  kSecFirstUnits = 5,     // MVU .. NRGU: 5 to 10
  kSecFirstSymbols = 11,  // MVUMSG .. NRGUMSG: 11 to 16
  kSecDefMatrn = 17,
  kSecFList = 18,
  kSecMinMax = 19,
  kSecFirstMsg = 20,  // MSG1 .. MSG7: 20 to 26
  kSecCMsg = 27,
  kSecDModes = 28,
  kSecStmMsg = 29,
  kSecMMsg = 30,
  kSecValuMsg = 31,
  kSecEnd = 32,
};

// The tag of a section as the file holds it: "<" + name + ">".
inline std::string sectionTag(int slot) {
  return "<" + std::string(v_Str_Sections.at(static_cast<size_t>(slot))) + ">";
}

// The menu function keywords an FLIST record may carry, compared exactly
// (case counts: "set_mAout" has a capital A).
inline constexpr int16_t v_Int_NumFunctions = 28;
inline constexpr std::array<std::string_view, v_Int_NumFunctions> v_Str_Functions = {
    "input",          "setflag",      "set_zero",      "wait_confirm", "set_flowrate",
    "set_pulse_unit", "set_mAout",    "set_batch_var", "set_time",     "disp_logs",
    "set_en_pwr",     "set_temp",     "set_minmax",    "set_coefs",    "disp_scope",
    "disp_values",    "set_tot_unit", "disp_events",   "terminal",     "set_val_unit",
    "config_module",  "disp_minmax",  "set_nrg_unit",  "set_kls",      "set_iscale",
    "set_ainscale",   "rxterminal",   "NULL"};

// The slot of a keyword in v_Str_Functions, or -1.
inline int f_Int_FunctionIndex(std::string_view keyword) {
  for (size_t i = 0; i < v_Str_Functions.size(); ++i)
    if (v_Str_Functions[i] == keyword) return static_cast<int>(i);
  return -1;
}

// Byte size of one element of a configuration variable, by the kind in bits
// 0-1 of its type byte.
inline constexpr std::array<int16_t, 4> v_Int_TypeSize = {1, 2, 4, 4};

// 10 to the power e for e from -5 to 5, each the double nearest to the
// decimal value. Another exponent raises run-time error 9 "Subscript out of
// range" in the caller.
double f_Dbl_Pow10(int exponent);

// Time bases of a flow unit, by its time-base field: the letter shown and
// the length of the base in seconds.
inline constexpr std::array<std::string_view, 4> v_Str_TimeLetter = {"d", "h", "m", "s"};
inline constexpr std::array<float, 4> v_Sng_TimeDiv = {86400.0f, 3600.0f, 60.0f, 1.0f};

// Units of the current-input scale editor, Windows-1252 bytes: the last two
// are the degree sign as the converter's display draws it (0xF8), the letter
// and a blank.
inline constexpr std::array<std::string_view, 7> v_Str_AuxUnit = {"bar",
                                                                  "psi",
                                                                  "kPa",
                                                                  "atm",
                                                                  "mca",
                                                                  "\xF8"
                                                                  "C ",
                                                                  "\xF8"
                                                                  "F "};

}  // namespace teska
