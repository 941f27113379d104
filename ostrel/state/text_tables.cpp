/*
 * Copies the fixed four-language texts from text_data into the program-wide tables: the interface
 * labels with the help text, the alarm texts of the model's group, and the flow labels of the
 * current model. Each loader writes only the rows its source lists. Each one returns without
 * touching the texts when the language is outside 0 to 3.
 */
#include "ostrel/state/text_tables.h"

#include <vector>

#include "ostrel/state/model_rules.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/text_tables_data.h"

namespace ostrel {

namespace {
// The help text is kept as chunks and is joined into this one label row.
constexpr int kHelpRow = 81;
// Alarm bits 0 to 22, so the largest mask, 1 << 22, fits in int32_t.
constexpr int kAlarmBits = 23;

bool isLanguage(int16_t language) {
  return language >= 0 && language <= 3;
}
}  // namespace

void s_LoadLanguage(int16_t language) {
  if (!isLanguage(language)) return;
  // Rows that kLabels does not list keep whatever they held before.
  for (const text_data::TextRow& r : text_data::kLabels) g_strLabels[r.row] = r.text[language];
  std::string help;
  for (const char* chunk : text_data::kHelpChunks[language]) help += chunk;
  g_strLabels[kHelpRow] = help;
}

void s_LoadAlarmTexts(const std::string& model, int16_t language) {
  // Masks and count are set before the language and model checks, so they are filled even when no
  // texts are loaded.
  for (int bit = 0; bit < kAlarmBits; ++bit) g_lngAlarmBitMask[bit] = int32_t{1} << bit;
  g_intAlarmBitCount = kAlarmBits;
  if (!isLanguage(language)) return;

  using namespace text_data;
  std::vector<std::span<const TextRow>> group;
  if (model == "QX 741" || model == "QX 513") {
    group = {kAlarmFlow, kAlarmBatch, kAlarmLoopAndSupply};  // batch converters
  } else if (model == "QX 742") {
    group = {kAlarmFlow, kAlarmTemperature, kAlarmThermal, kAlarmLoopAndSupply};  // thermal energy
  } else if (isQx784Family(model)) {
    group = {kAlarmFlow, kAlarmTemperature, kAlarmModule};
  } else {
    return;
  }
  // Only rows 0 to 22 are cleared, so a bit the group does not name ends up with no text. Rows 100
  // and 101 are rewritten by the flow part, which every group contains.
  for (int bit = 0; bit < kAlarmBits; ++bit) g_strAlarmText[bit].clear();
  for (std::span<const TextRow> part : group)
    for (const TextRow& r : part) g_strAlarmText[r.row] = r.text[language];
  g_intAlarmBitCount = kAlarmBits;
}

void s_LoadFlowLabels(int16_t language) {
  if (!isLanguage(language)) return;
  // Matched by exact string against g_strModel, which must be set before this call.
  for (const text_data::FlowLabelRow& r : text_data::kFlowLabels)
    if (g_strModel == r.model) g_strFlowLabel[r.row] = r.text[language];
}

}  // namespace ostrel
