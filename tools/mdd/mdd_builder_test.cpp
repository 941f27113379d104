/*
 * Tests the builder against Teska's reader. A rich definition must round-trip every section with
 * the values the editors see. A table of small JSON edits to a minimal definition must each give
 * the expected refusal or none. Every sample model must build, read back without dialogs and agree
 * with the simulator's converter for the same definition. The fixture stores the decoded bytes as
 * the named file and reads them, leaving model, image and dialogs for the checks.
 */
#include "tools/mdd/mdd_builder.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <set>

#include "simulator/model_scenario.h"
#include "teska/mdd/constant_tables.h"
#include "teska/mdd/mdd_reader.h"
#include "teska/mdd/mdd_texts.h"
#include "teska/mdd/model_lookups.h"
#include "teska/mdd/test_support.h"

namespace mdd {
namespace {

namespace fs = std::filesystem;

// Sorting makes the sample order, and the list of file names expected from it, independent of
// directory iteration order.
std::vector<std::string> sampleDefinitions() {
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(QX_MDD_MODELS))
    if (entry.path().extension() == ".json") paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

class MddBuilder : public teska::testing::ModelTest {
 protected:
  // Builds def's file into the test's folder and reads it as Teska does.
  void buildAndRead(const Definition& def) {
    // Reads with the layout that the model and firmware select, the same choice sectionsOf and
    // differences make.
    store(buildDecoded(def), def.fileName(), def.fileName());
    read(def.fileName(), teska::f_Bol_Layout350(def.model, def.firmwareText()));
  }
};

TEST_F(MddBuilder, EverySectionRoundTrips) {
  const Definition def = loadDefinition(QX_MDD_TESTDATA "/rich.json");
  ASSERT_EQ(def.fileName(), "QX742360.MDD");
  buildAndRead(def);
  // No dialog shown means the reader took the file without reporting anything.
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(differences(def, *model), std::vector<std::string>{});
  // A few values as the editors will see them.
  const teska::MddModel& m = *model;
  EXPECT_EQ(m.versionMDD, 2);
  EXPECT_EQ(m.keyLevels[6], -1);
  EXPECT_EQ(m.memoryAccessCode(), 0x3C5A);
  EXPECT_EQ(m.cfgVars[1].name, "Name With Blanks ");
  EXPECT_EQ(m.cfgVars[1].type, 0xFC);
  EXPECT_EQ(m.cfgVars[4].name, "\xE9\xF1");
  EXPECT_EQ(m.lenWorkMem, 255);
  // The image length, 255, is the upper limit, and the image read back is all zero bytes.
  EXPECT_EQ(image, rt::Bytes(255, '\0'));
  EXPECT_EQ(m.cfgConst3, 0x0300);
  EXPECT_EQ(m.units[teska::kVolume].count, 10);
  // Exact float equality holds because factors are written and read as their bit patterns.
  EXPECT_EQ(m.units[teska::kVolume].factors[2], 1e-9f);
  EXPECT_EQ(m.units[teska::kVolume].symbols[2], "\xB1ml");
  EXPECT_EQ(m.units[teska::kEnergy].factors[1], 3.6e9f);
  EXPECT_EQ(m.numGroups, 5);
  // Two of the five groups are empty, and groupLen[5] lies past numGroups. The check shows that
  // empty groups survive the zero-byte separators.
  EXPECT_EQ((std::vector<int16_t>(m.groupLen.begin(), m.groupLen.begin() + 6)),
            (std::vector<int16_t>{14, 0, 14, 3, 0, 0}));
  EXPECT_EQ(m.menu[12].keyword(), "set_minmax");
  // formatVersion 2 makes the flags wide, so values beyond 16 bits and negative flags read back in
  // full.
  EXPECT_EQ(m.menu[12].Flags, (8 << 12) | 4);
  EXPECT_EQ(m.menu[12].MsgFlags, 0xFFFF - 12);
  EXPECT_EQ(m.menu[12].Par3, 0x10000 - 12);
  EXPECT_EQ(m.menu[13].Flags, -3);
  EXPECT_EQ(m.menu[14].Flags, -1);
  EXPECT_EQ(m.minMax[15][0], 151.0f);
  EXPECT_EQ(m.msg[0][5], "m3/h");
  EXPECT_EQ(m.msg[0][6],
            "\xB1"
            "5%");
  EXPECT_EQ(m.msg[6][2], "\xE9t\xE9");
  EXPECT_EQ(m.cMsg[1], "\xF1");  // a firmware-3.50 layout keeps it
  EXPECT_EQ(m.cMsg[2], "kg/dm3");
  EXPECT_EQ(m.cMsg[207], "c199");
  EXPECT_EQ(m.msgBaseMAOut, 3);
  EXPECT_EQ(m.dModes[5], std::string(29, 'x'));
  EXPECT_EQ(m.msgBaseGroup, -100);
  EXPECT_EQ(m.msgBaseMenu, 300);
  EXPECT_EQ(m.valuMsg[2], "\x80");

  // In the listing of the scrambled file, the 9-byte tag "<VALUMSG>" at 2928 puts its data at
  // 2937. The third currency, byte 0x80, prints as the UTF-8 euro sign.
  const std::string listing = dump(buildFile(def), def.fileName(), true);
  EXPECT_NE(listing.find("  <VALUMSG> at 2928, data 2937 to 2956 (19 bytes)\n"), std::string::npos)
      << listing;
  EXPECT_NE(listing.find("VALUMSG 2: \"\xE2\x82\xAC\""), std::string::npos);
}

TEST(MddBuilderRefusals, WhatTheReaderCouldNotTakeBack) {
  // The base is a QX 741 with firmware 3.05, no format version and one u8 variable, so the old
  // layout and 2-byte flags apply unless a case changes them.
  const QJsonObject base = QJsonDocument::fromJson(R"({"model": "QX 741", "firmware": "3.05",
        "keyLevels": [1, 2, 3, 4, 5, 6], "variables": [{"name": "a", "type": "u8"}]})")
                               .object();
  auto many = [](int n, const QJsonValue& v) {
    QJsonArray a;
    for (int i = 0; i < n; ++i) a.append(v);
    return a;
  };
  QJsonArray vars129;
  for (int i = 0; i < 129; ++i)
    vars129.append(QJsonObject{{"name", QString("v%1").arg(i)}, {"type", "u8"}});
  // A minimal record of function NULL, used to fill the menu in the record-count cases.
  const QJsonObject null{{"function", "NULL"}, {"access", 0}, {"options", "all"}};
  struct Case {
    const char* what;
    QJsonObject changes;
    const char* refusal;  // "": accepted
  } cases[] = {
      {"a tag inside a text",
       {{"messages", QJsonObject{{"MSG1", QJsonArray{"see <MSG2> x"}}}}},
       "the data of section <MSG1> holds the tag <MSG2>"},
      {"a number that spells the end tag",
       {{"keyLevels", QJsonArray{1, 2, 3, 15932, 5, 6}}},
       "the data of section <KEYLEVELS> holds the tag <>"},
      {"a zero byte inside a text",
       {{"currencies", QJsonArray{QString("a") + QChar(0) + "b"}}},
       "currencies[0]: a zero byte inside the text"},
      {"129 variables", {{"variables", vars129}}, "variables: 129, at most 128"},
      {"257 records", {{"menu", QJsonArray{many(257, null)}}}, "menu records: 257, at most 256"},
      {"33 groups", {{"menu", many(33, QJsonArray{})}}, "menu groups: 33, at most 32"},
      {"11 factors",
       {{"units", QJsonObject{{"volume", many(11, QJsonArray{1.0, "l"})}}}},
       "units MVU: 11, at most 10"},
      {"17 limit pairs", {{"minMax", many(17, QJsonArray{1.0, 0.0})}}, "minMax pairs: 17"},
      {"257 messages", {{"messages", QJsonObject{{"MSG3", many(257, "m")}}}}, "MSG3: 257"},
      {"66 common texts", {{"commonTexts", many(66, "c")}}, "commonTexts: 66, at most 65"},
      {"65 common texts", {{"commonTexts", many(65, "c")}}, ""},
      {"256 common texts in the 3.50 layout",
       {{"firmware", "3.50"}, {"commonTexts", many(256, "c")}},
       ""},
      {"10 display modes", {{"displayModes", many(10, "d")}}, "displayModes: 10, at most 9"},
      {"8 currencies", {{"currencies", many(8, "EUR")}}, "currencies: 8, at most 7"},
      {"an image of 256 bytes",
       {{"variables",
         QJsonArray{QJsonObject{{"name", "a"}, {"type", "u16"}, {"count", 2}, {"address", 252}}}}},
       "the image of 256 bytes is above 255"},
      {"an image of 255 bytes",
       {{"variables", QJsonArray{QJsonObject{{"name", "a"}, {"type", "u8"}, {"address", 254}}}}},
       ""},
      {"a variable beyond the last one's end",
       {{"variables", QJsonArray{QJsonObject{{"name", "a"}, {"type", "u16"}, {"address", 10}},
                                 QJsonObject{{"name", "b"}, {"type", "u8"}, {"address", 0}}}}},
       "variable a: bytes 10 to 11 outside the image of 1 bytes"},
      {"an editor beyond the image",
       {{"menu", QJsonArray{QJsonArray{QJsonObject{
                     {"function", "set_coefs"}, {"access", 0}, {"options", "all"}, {"par1", 0}}}}}},
       "menu record 0 (set_coefs): its editor's bytes at 0 lie outside the image of 1 bytes"},
      {"a keyword in another case",
       {{"menu", QJsonArray{QJsonArray{
                     QJsonObject{{"function", "Input"}, {"access", 0}, {"options", "all"}}}}}},
       "menu record 0 (Input): not a menu function keyword"},
      {"option bits beyond 16 bits without a format version",
       {{"menu", QJsonArray{QJsonArray{QJsonObject{
                     {"function", "NULL"}, {"access", 0}, {"options", "0x00010000"}}}}}},
       "flags need 4 bytes"},
      {"the same with a format version",
       {{"formatVersion", 1},
        {"menu", QJsonArray{QJsonArray{QJsonObject{
                     {"function", "NULL"}, {"access", 0}, {"options", "0x00010000"}}}}}},
       ""},
      {"a character outside Windows-1252",
       {{"currencies", QJsonArray{QString(QChar(0x4E2D))}}},
       "currencies[0]: a character outside Windows-1252"},
      {"an unknown key", {{"colour", "red"}}, "unknown key colour"},
      {"a par1 that names no variable",
       {{"menu", QJsonArray{QJsonArray{QJsonObject{
                     {"function", "input"}, {"access", 0}, {"options", "all"}, {"par1", "b"}}}}}},
       "par1 names no variable: b"},
      {"no variable", {{"variables", QJsonArray{}}}, "variables: at least one"},
      {"a value of the wrong size",
       {{"variables", QJsonArray{QJsonObject{{"name", "a"}, {"type", "u16"}, {"text", "abc"}}}}},
       "the value has 3 bytes, the variable 2"},
  };
  // An empty expected refusal means the build must succeed. Otherwise the refusal must contain the
  // expected text, so a case may give only its start.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QJsonObject o = base;
    for (auto it = c.changes.begin(); it != c.changes.end(); ++it) o[it.key()] = it.value();
    std::string refusal;
    try {
      // Going through the JSON text also covers parseDefinition's own refusals, such as an unknown
      // key or a value of the wrong size.
      buildFile(parseDefinition(QJsonDocument(o).toJson().toStdString()));
    } catch (const DefinitionError& e) {
      refusal = e.what();
    }
    if (*c.refusal == '\0')
      EXPECT_EQ(refusal, "");
    else
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
}

TEST_F(MddBuilder, SampleModelsCarryWhatTheEditorsLookUp) {
  std::set<std::string> keywords;
  std::set<rt::Bytes> variables;
  // Each sample must build and read back with no dialog and an image within kMaxImage.
  for (const std::string& path : sampleDefinitions()) {
    SCOPED_TRACE(path);
    const Definition def = loadDefinition(path);
    buildAndRead(def);
    ASSERT_TRUE(dialogs.shown().empty());
    EXPECT_LE(model->lenWorkMem, kMaxImage);
    // The simulated converter of the model holds a memory as long as the
    // file's image, takes the file's access code and names the file.
    const sim::Scenario converter = sim::scenarioFromDefinition(def);
    // The simulator's memory must match both the reader's image length and the definition's memory
    // image byte for byte.
    EXPECT_EQ(converter.memory.size(), static_cast<size_t>(model->lenWorkMem));
    EXPECT_EQ(converter.memory, def.memoryImage());
    EXPECT_EQ(converter.workMemoryCode, static_cast<uint16_t>(model->memoryAccessCode()));
    char version[8];
    // Rebuilds the file name from the simulator. "QX 741" drops its space through substr(0, 2) +
    // substr(3), and "%d%02d" turns firmware 3 and 5 into "305", or 3 and 50 into "350".
    std::snprintf(version, sizeof version, "%d%02d", converter.fwMajor, converter.fwMinor);
    EXPECT_EQ(converter.model.substr(0, 2) + converter.model.substr(3) + version + ".MDD",
              def.fileName());
    // The language field of the display mode: the low bits of byte 0x40.
    EXPECT_EQ(teska::f_Int_GetVarAddr("Form1", "disp_mode", *model), 0x40);
    EXPECT_EQ(model->cfgConst3, 0x0300);
    for (const teska::MenuRecord& r : model->menu) keywords.insert(r.keyword());
    for (const teska::CfgVariable& v : model->cfgVars) variables.insert(v.name);
  }
  // Across all samples, every keyword of the function table appears at least once.
  EXPECT_EQ(keywords.size(), teska::v_Str_Functions.size());
  for (const char* name : {"disp_mode", "ep_unit", "vol_m_unit", "flow_m_unit", "diameter",
                           "spec_weight", "uv_mode", "uvmsg", "auxin_um", "auxin_msg", "auxin_end",
                           "ain_msg1", "ain_msg2", "ain_start", "ain_end"})
    EXPECT_TRUE(variables.count(name)) << name;
}

// Only QX741350.MDD uses the 3.50 layout, and only it has a format version, so among the samples,
// wide flags can occur in that file alone.
TEST(MddSamples, TheThreeModelsAndTheirLayouts) {
  std::vector<std::string> names;
  for (const std::string& path : sampleDefinitions()) {
    const Definition def = loadDefinition(path);
    names.push_back(def.fileName());
    const bool layout = teska::f_Bol_Layout350(def.model, def.firmwareText());
    EXPECT_EQ(layout, def.fileName() == "QX741350.MDD") << path;
    EXPECT_EQ(def.formatVersion.has_value(), layout) << path;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"QX731120.MDD", "QX741305.MDD", "QX741350.MDD"}));
}

}  // namespace
}  // namespace mdd
