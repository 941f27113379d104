// Ostrel's program-wide settings and the identity of the connected converter.
// The start-up window fills them; every window and download reads them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/runtime.h"
#include "platform/runtime/text.h"

namespace ostrel {

// ---- Program-wide settings -------------------------------------------------
// Name of the settings key file; the file lies in the program's folder.
inline std::string g_strSettingsFile = "Ostrel_Settings.txt";
// Brand label of the build: picks logos, keypad pictures and colours.
inline std::string g_strBrand = "KESTRA";
// Every window caption is "Ostrel Interface - " followed by this.
inline std::string g_strProgramVersion = "Ver. 1.84";
// The field separator of the CSV files, also the separator between date and
// time in the logger texts; set from the settings at start-up.
inline std::string g_strCsvSeparator = ";";

// ---- ConverterIdentity -----------------------------------------------------
// Model text, e.g. "QX 784"; empty until a converter has been identified.
inline std::string g_strModel;
// " Ver. 3.19"
inline std::string g_strVersion;
// Firmware version, major plus the two-digit minor as hundredths (3.06).
inline float g_sngVersion = 0.0f;
inline std::string g_strSerialNumber;
// The 16-bit hardware-set bits, sign-extended.
inline int32_t g_lngHardwareSets = 0;
inline bool g_bolBatchFunction = false;

// Keeps the hardware sets a converter reported (sign-extended) and the batch
// function they tell of (bit 0x2000).
inline void s_StoreHardwareSets(int16_t sets) {
  g_lngHardwareSets = sets;
  g_bolBatchFunction = (g_lngHardwareSets & 0x2000) != 0;
}

// Full path of the settings key file: the program folder, "/" and its name.
inline std::string f_Str_SettingsFilePath() {
  return rt::joinPath(rt::programFolder(), g_strSettingsFile);
}

// The program's executable name in capitals: the title of the input boxes and
// of the file-presence messages.
inline std::string f_Str_ExeNameCaps() {
  return rt::programNameCaps();
}

}  // namespace ostrel
