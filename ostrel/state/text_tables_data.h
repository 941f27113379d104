// The texts behind the program-wide text tables, one column per language.
#pragma once

#include <array>
#include <span>

namespace ostrel::text_data {

struct TextRow {
  int row;
  std::array<const char*, 4> text;  // English, Italian, French, Spanish
};

struct FlowLabelRow {
  const char* model;
  int row;
  std::array<const char*, 4> text;
};

extern const std::span<const TextRow> kLabels;
// Row 81 of the labels: the help text, in chunks to append, per language.
extern const std::span<const char* const> kHelpChunks[4];
// Alarm texts (rows 0 to 22, 100, 101), in parts; each model group is made of
// some of them, and its rows of 0 to 22 that no part fills are empty.
extern const std::span<const TextRow> kAlarmFlow;           // rows 1-7, 100, 101
extern const std::span<const TextRow> kAlarmBatch;          // row 0
extern const std::span<const TextRow> kAlarmTemperature;    // row 0
extern const std::span<const TextRow> kAlarmLoopAndSupply;  // rows 16, 17
extern const std::span<const TextRow> kAlarmThermal;        // rows 8-15
extern const std::span<const TextRow> kAlarmModule;         // rows 17-22
extern const std::span<const FlowLabelRow> kFlowLabels;

}  // namespace ostrel::text_data
