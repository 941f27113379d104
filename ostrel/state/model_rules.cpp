/*
 * Answers every model question from one table of 21 rows, looked up by exact text with a linear
 * search. A model not in the table gets None, false, or an untouched frame address. isQx784Family
 * is a separate fixed list, not drawn from the table.
 */
#include "ostrel/state/model_rules.h"

#include <array>

#include "ostrel/state/program_state.h"

namespace ostrel {

namespace {

// One row: the model text, its second frame address byte, its window, and whether it has the data
// logger and the event loggers.
struct ModelRule {
  const char* model;
  int16_t frameAddr2;
  ConverterWindow window;
  bool dataLogger;
  bool eventLogger;
};

// The short names keep each table row on one line.
constexpr auto G = ConverterWindow::Graphic;
constexpr auto A = ConverterWindow::Alphanumeric;

constexpr std::array<ModelRule, 21> kModels = {{
    {"QX6PTD", 0xAA, G, false, false}, {"QX K6P", 0xAA, G, false, false},
    {"QX 405", 0xAA, A, false, false}, {"QX 406", 0xAA, A, true, true},
    {"QX 512", 0xAA, A, true, true},   {"QX 513", 0xAA, A, true, true},
    {"QX 518", 0xAA, A, true, true},   {"QX 621", 0xFF, A, false, false},
    {"ZQ 621", 0xFF, A, false, false}, {"QX 622", 0xAA, A, false, false},
    {"QX 731", 0xFF, G, true, false},  {"ZQ 731", 0xFF, G, true, false},
    {"QX 732", 0xFF, G, true, false},  {"QX 733", 0xFF, G, true, false},
    {"QX 741", 0xAA, G, true, true},   {"QX 742", 0xAA, G, true, true},
    {"QX 743", 0xAA, G, true, true},   {"QX 784", 0xAA, A, true, true},
    {"QX 785", 0xAA, A, true, true},   {"QX 786", 0xAA, A, true, true},
    {"QX 857", 0xAA, G, false, false},
}};

// Plain std::string equality, so "qx 784" and "QX784" find nothing. Returns the first matching
// row, or nullptr.
const ModelRule* find(const std::string& model) {
  for (const ModelRule& rule : kModels)
    if (model == rule.model) return &rule;
  return nullptr;
}

}  // namespace

// Reads the global g_strModel, not an argument, so the model must be set before the call. An
// unknown model leaves frameAddr2 as it was.
void s_SetFrameAddrByModel(int16_t& frameAddr2) {
  if (const ModelRule* rule = find(g_strModel)) frameAddr2 = rule->frameAddr2;
}

ConverterWindow f_WindowByModel(const std::string& model) {
  const ModelRule* rule = find(model);
  // None makes the start-up window keep waiting instead of opening a converter window.
  return rule ? rule->window : ConverterWindow::None;
}

bool f_Bol_HasDataLogger(const std::string& model) {
  const ModelRule* rule = find(model);
  // False both for an unknown model and for a known one without the logger.
  return rule && rule->dataLogger;
}

bool f_Bol_HasEventLogger(const std::string& model) {
  const ModelRule* rule = find(model);
  return rule && rule->eventLogger;
}

bool isQx784Family(const std::string& model) {
  return model == "QX 518" || model == "QX 406" || model == "QX 784" || model == "QX 785" ||
         model == "QX 786";
}

}  // namespace ostrel
