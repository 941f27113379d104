/*
 * Turns a model definition into a simulator scenario by overwriting the base scenario's model,
 * firmware, both hardware sets, memory image and access code while keeping all its other settings;
 * loadModelScenario first reads the definition from a file.
 */
#include "simulator/model_scenario.h"

namespace sim {

Scenario scenarioFromDefinition(const mdd::Definition& def, Scenario base) {
  base.model = def.model;
  base.fwMajor = def.fwMajor;
  base.fwMinor = def.fwMinor;
  base.hardwareSets = def.hardwareSets;
  base.hardwareSets3 = def.hardwareSets32;
  base.memory = def.memoryImage();
  base.workMemoryCode = def.memoryAccessCode();
  return base;
}

Scenario loadModelScenario(const std::string& definitionPath, Scenario base) {
  return scenarioFromDefinition(mdd::loadDefinition(definitionPath), std::move(base));
}

}  // namespace sim
