// Tests of the typed editors: an image with the variables they find by name
// and unit tables ordered from the smallest unit up, or a sample model with
// the memory its simulated converter holds; an edit run as the window drives
// it (modes, arrows, typed text).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "simulator/model_scenario.h"
#include "teska/editors/editor_test_support.h"
#include "teska/editors/typed_editors.h"
#include "teska/link/big_endian.h"
#include "teska/mdd/mdd_reader.h"

namespace teska::testing {

class TypedEditorTest : public EditorTest {
 protected:
  // Addresses of the fixture's image.
  static constexpr int kDiameter = 0;  // 2 bytes
  static constexpr int kWeight = 2;    // float
  static constexpr int kFlowUnit = 6;
  static constexpr int kVolUnit = 7;
  static constexpr int kEpUnit = 8;
  static constexpr int kDispMode = 10;  // 2 bytes
  static constexpr int kFlow = 16;      // float
  static constexpr int kPulse = 20;     // float
  static constexpr int kPowerThr = 24;  // float
  static constexpr int kBatch = 28;     // 2 bytes
  static constexpr int kTemp = 30;
  static constexpr int kMinMax = 32;  // 2 bytes
  static constexpr int kMAOut = 34;

  TypedEditorTest() {
    addVar("diameter", kDiameter, 1);
    addVar("spec_weight", kWeight, 2);
    addVar("flow_m_unit", kFlowUnit, 0);
    addVar("vol_m_unit", kVolUnit, 0);
    addVar("ep_unit", kEpUnit, 0);
    addVar("disp_mode", kDispMode, 1);
    setUnits(kVolume, {{0.001f, "l"}, {0.1f, "hl"}, {1.0f, "m3"}});
    setUnits(kMass, {{1.0f, "kg"}, {1000.0f, "t"}});
    setUnits(kNormalVolume, {{0.001f, "Nl"}, {1.0f, "Nm3"}});
    setUnits(kNormalMass, {{1.0f, "Nkg"}});
    setUnits(teska::kPower, {{0.001f, "W"}, {1.0f, "kW"}, {1000.0f, "MW"}});
    setUnits(kEnergy, {{1.0f, "kWh"}, {1000.0f, "MWh"}, {1.0e6f, "GWh"}});
    setWord(kDiameter, 50);
    setFloat(kWeight, 1.0f);
  }

  void addVar(const std::string& name, int address, int kind) {
    model->cfgVars.push_back({name, static_cast<uint8_t>(8 | kind), static_cast<int16_t>(address)});
  }
  void dropVar(const std::string& name) {
    std::erase_if(model->cfgVars, [&](const CfgVariable& v) { return v.name == name; });
  }
  void setUnits(int family, std::initializer_list<std::pair<float, const char*>> units) {
    UnitFamily& f = model->units[static_cast<size_t>(family)];
    f = {};
    for (const auto& [factor, symbol] : units) {
      f.factors[static_cast<size_t>(f.count)] = factor;
      f.symbols[static_cast<size_t>(f.count)] = symbol;
      ++f.count;
    }
  }

  // One edit as the window runs it: the item opens ("EDIT"), each arrow is a
  // "CHECKTEXT", text typed into the edit box sets the typed flag.
  std::string open(EditorFn editor, int16_t par1, uint16_t par2 = 0, uint16_t par3 = 0) {
    return call(editor, kModeEdit, par1, par2, par3);
  }
  std::string arrow(EditorFn editor, const std::string& key, int16_t par1, uint16_t par2 = 0,
                    uint16_t par3 = 0) {
    ctx.v_Str_UpDownKey = key;
    return call(editor, kModeCheckText, par1, par2, par3);
  }
  std::string confirm(EditorFn editor, int16_t par1, uint16_t par2 = 0, uint16_t par3 = 0) {
    return call(editor, kModeConfirm, par1, par2, par3);
  }
  std::string display(EditorFn editor, int16_t par1, uint16_t par2 = 0, uint16_t par3 = 0) {
    return call(editor, kModeDisplayOnly, par1, par2, par3);
  }
};

// A sample model: its shipped MDD file and the memory of its simulated
// converter as the image, the identity of that converter.
class SampleEditorTest : public EditorTest {
 protected:
  void loadSample(const std::string& definition, const std::string& mddFile,
                  const std::string& model_, const std::string& version) {
    const sim::Scenario scenario =
        sim::loadModelScenario(std::string(QX_MDD_MODELS_DIR "/") + definition);
    identity.Model = model_;
    identity.Version = version;
    rt::Bytes loaded;
    s_LoadMDD("Form1", mddFile, readFile(std::string(QX_MDD_FILES_DIR "/") + mddFile),
              ctx.layout350(), *model, loaded);
    image = scenario.memory.substr(0, static_cast<size_t>(model->lenWorkMem));
  }
  // The first menu record of a keyword.
  const MenuRecord& item(const std::string& keyword) const {
    for (const MenuRecord& r : model->menu)
      if (r.keyword() == keyword) return r;
    throw std::runtime_error("no item " + keyword);
  }
  std::string run(EditorFn editor, std::string_view mode, const MenuRecord& r) {
    return call(editor, mode, r.Par1, r.Par2, r.Par3);
  }
};

}  // namespace teska::testing
