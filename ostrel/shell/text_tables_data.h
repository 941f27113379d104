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
// Row 81 of the labels: the help text, in pieces to append, per language.
extern const std::span<const char* const> kHelpPieces[4];
// Alarm texts of the three model groups (rows 0 to 22, 100, 101; the rows of
// 0 to 22 not listed are empty).
extern const std::span<const TextRow> kAlarmGroupA;
extern const std::span<const TextRow> kAlarmGroupB;
extern const std::span<const TextRow> kAlarmGroupC;
extern const std::span<const FlowLabelRow> kFlowLabels;

}  // namespace ostrel::text_data
