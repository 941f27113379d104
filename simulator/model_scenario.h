// Converters of the sample models: a scenario whose identity, hardware sets,
// configuration memory and working-memory access code come from the model's
// definition, the same one the MDD builder (tools/mdd) makes its MDD file
// from, so that the file Teska loads and the converter it talks to agree.
#pragma once

#include <string>

#include "simulator/simulator.h"
#include "tools/mdd/definition.h"

namespace sim {

// base with the definition's model, firmware, hardware sets (both), memory
// (every variable's value at its address) and access code (the key code of
// access level 5).
Scenario scenarioFromDefinition(const mdd::Definition& def, Scenario base = {});
// The same from a definition file; mdd::DefinitionError when it cannot be read.
Scenario loadModelScenario(const std::string& definitionPath, Scenario base = {});

}  // namespace sim
