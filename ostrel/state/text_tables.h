// The program-wide text tables in the converter's language: the interface
// texts, the alarm texts of the event logger report and the names of the
// measured quantities of the min/max report. Texts are Windows-1252 bytes.
// Languages: 0 English, 1 Italian, 2 French, 3 Spanish (the converter's own
// numbering); any other index leaves a table as it was.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ostrel {

// Interface texts by fixed row number (0 to 150); rows without a text stay
// empty. Row 81 is the help text.
inline std::array<std::string, 151> g_strLabels;

// AlarmTextTable: row k (0 to 22) is the text of alarm bit k, row 100 the text
// of an alarm word with no bit set, row 101 the start-up event.
inline std::array<std::string, 501> g_strAlarmText;
// Rows 0 to 22: 2 to the power of the row.
inline std::array<int32_t, 31> g_lngAlarmBitMask{};
inline int16_t g_intAlarmBitCount = 0;

// Names of the measured quantities, rows 1 to 5.
inline std::array<std::string, 501> g_strFlowLabel;

// Fills g_strLabels in the language.
void s_LoadLanguage(int16_t language);
// Sets the alarm bit masks and count, then the alarm texts of the model's
// group in the language: "QX 741" and "QX 513" (batch), "QX 742" (thermal
// energy), "QX 518", "QX 406", "QX 784", "QX 785" and "QX 786". Other models
// keep the texts as they are.
void s_LoadAlarmTexts(const std::string& model, int16_t language);
// Fills g_strFlowLabel for g_strModel in the language: row 1 for "QX 741",
// rows 1 to 5 for "QX 742"; other models keep the table as it is.
void s_LoadFlowLabels(int16_t language);

}  // namespace ostrel
