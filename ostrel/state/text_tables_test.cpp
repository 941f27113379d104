/*
 * Tests the loaders of the program-wide text tables. s_LoadLanguage fills g_strLabels for language
 * codes 0 to 3. s_LoadAlarmTexts fills g_strAlarmText by model and language and sets the alarm bit
 * masks. s_LoadFlowLabels picks its rows from the global g_strModel. Every loader writes shared
 * globals, so each test clears what it checks before loading, and the flow-label test clears
 * g_strModel when it is done.
 */
#include "ostrel/state/text_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ostrel/state/program_state.h"

namespace ostrel {
namespace {

// Whole rows are compared, so trailing spaces, doubled spaces and single-byte accented characters
// must match byte for byte. The last three cases are rows that no text fills for that language.
TEST(Labels, SpotRowsHoldTheirExactBytes) {
  struct Case {
    int16_t language;
    int row;
    std::string text;
  };
  // A hex escape takes every hex digit after it, so a following letter from a to f must start a
  // separate literal, as in the split French case, or it would join the escape.
  const std::vector<Case> cases = {
      {0, 1, "Connection status"},
      {3, 1, "Estado de la conexi\xF2n"},
      {1, 3, "Velocit\xE0 di trasmissione"},
      {2, 4, "Mod\xE8le"},
      {3, 11, "Trans.  Data Logger"},
      {2, 15, "T\xE9l. \xE9v\xE9nements"},
      {2, 30, "L'attente..."},
      {2, 32,
       "D\xE9"
       "branchent"},
      {3, 60, "DESCRIPCI\xD3n DEL INTERFAZ:"},
      {0, 100, "             DATA LOGGER MODULE"},
      {1, 101, "RECORDS TOTALI            "},
      {3, 101, "TOTAL RECORDS         "},
      {0, 106, "COMUNICATION CHANNEL "},
      {1, 106, "CANALE DI COMUNICAZIONE  "},
      {3, 112, "Cancelaci\xF3n"},
      {0, 121, "View File "},
      {0, 126, "Data Logger Ram empty"},
      {1, 126, "Data Logger Ram vuoto"},
      {2, 126, "Data Logger Ram vide"},
      {3, 126, "Data Logger Ram vacio"},
      {2, 130, "**** DATA LOGGER Modulo Ext TELECHARGE ****"},
      {0, 0, ""},
      {3, 13, ""},
      {1, 150, ""},
  };
  for (const Case& c : cases) {
    // Cleared before each load so that a row left over from the previous case's language cannot
    // pass a check.
    g_strLabels = {};
    s_LoadLanguage(c.language);
    EXPECT_EQ(g_strLabels[c.row], c.text) << "language " << c.language << " row " << c.row;
  }
}

TEST(Labels, HelpTextIsEveryChunkInOrder) {
  struct Case {
    int16_t language;
    size_t size;
    std::string begins, seam, ends;
  };
  const std::vector<Case> cases = {
      {0, 1682,
       "Ostrel Interface is a program that show the content of the display of hte Converter QX "
       "sereis . When it comes opened",
       "connection with the  converter.", "the value of the Min and Max."},
      {1, 1648, "Ostrel Interface \xE8 un programma", "finestra Help.  In base al",
       "dei valori Min e Max."},
      {2, 1918, "Interface Ostrel est un programme", "fichier Data_logger.txt .Si le module",
       "des valeurs minimum et maximum."},
      {3, 1768, "Ostrel Interface es un programa", "cambio  la comunicaci\xF3n",
       "otros dos pulsadores para el drenaje de los acontecimientos y de los valores m\xEDnimos y "
       "m\xE1ximos."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    s_LoadLanguage(c.language);
    // Row 81 is built by appending the language's chunks in order. The size, the start, an inner
    // phrase and the end together catch a chunk that is lost, doubled or out of order.
    const std::string& help = g_strLabels[81];
    EXPECT_EQ(help.size(), c.size);
    // rfind starting at position 0 can match only at 0, so this is a starts-with test.
    EXPECT_EQ(help.rfind(c.begins, 0), 0u);
    EXPECT_NE(help.find(c.seam), std::string::npos);
    EXPECT_EQ(help.substr(help.size() - c.ends.size()), c.ends);
  }
}

TEST(Labels, EnglishAfterSpanishLeavesNoSpanishText) {
  g_strLabels = {};
  s_LoadLanguage(0);
  const auto english = g_strLabels;
  s_LoadLanguage(3);
  // The Spanish table must differ first, or the final equality would prove nothing about the
  // rewrite.
  ASSERT_NE(g_strLabels, english);
  s_LoadLanguage(0);
  EXPECT_EQ(g_strLabels, english);
}

TEST(Labels, ABadLanguageLeavesTheTableAsItWas) {
  s_LoadLanguage(1);
  const auto italian = g_strLabels;
  for (int16_t bad : {int16_t{4}, int16_t{-1}, int16_t{255}}) {
    s_LoadLanguage(bad);
    EXPECT_EQ(g_strLabels, italian) << bad;
  }
}

TEST(AlarmTexts, GroupsByModel) {
  struct Load {
    std::string model;
    int16_t language;
  };
  struct Case {
    std::vector<Load> before;
    Load load;
    std::map<int, std::string> rows;  // rows checked after the load
  };
  // Each case runs its before loads, then one checked load. A row expected empty must be empty
  // afterwards; for example, after QX 742, a QX 784 load leaves rows 8 and 16 empty. The "qx 741"
  // case and the language 7 case both expect row 0 to keep the text of the earlier QX 742 load:
  // the model match is case-sensitive, and a language out of range writes no text.
  const std::vector<Case> cases = {
      {{},
       {"QX 741", 0},
       {{0, "BATCH ALARM"},
        {8, ""},
        {16, "CURRENT LOOP OPEN"},
        {17, "POWER SUPPLY FAIL"},
        {22, ""},
        {100, "NO ALARMS"},
        {101, "SYSTEM STARTUP"}}},
      {{}, {"QX 513", 2}, {{0, "ALARME LOT"}, {3, "MESURE>P.E."}, {101, "DEMARRAGE"}}},
      {{{"QX 784", 0}},
       {"QX 742", 1},
       {{0, "ERRORE SENSORI RTD"},
        {8, "ALLARME MAX POTENZA TERMICA"},
        {15, "ALLARME MIN T2"},
        {16, "USCITA CORRENTE APERTA"},
        {18, ""},
        {22, ""}}},
      {{}, {"QX 742", 0}, {{9, "ALARM  MIN THERMAL POWER"}}},
      {{{"QX 742", 0}},
       {"QX 784", 3},
       {{8, ""},
        {16, ""},
        {17, "FALTA ALIMENT. / BATTERY LOW"},
        {19, "SMS RECIBIDOS"},
        {22, "RELOJ SINC.OK"},
        {100, "NINGUNA ALARMA"}}},
      {{}, {"QX 518", 0}, {{18, "EMAIL SENT"}}},
      {{}, {"QX 406", 0}, {{18, "EMAIL SENT"}}},
      {{}, {"QX 785", 1}, {{18, "EMAIL INVIATA"}}},
      {{}, {"QX 786", 2}, {{18, "EMAIL ENVOYE"}}},
      {{{"QX 742", 0}}, {"QX 743", 0}, {{8, "ALARM MAX THERMAL POWER"}}},
      {{{"QX 742", 0}}, {"qx 741", 0}, {{0, "TEMPERATURE SENSOR FAIL"}}},
      {{{"QX 742", 0}}, {"QX 741", 7}, {{0, "TEMPERATURE SENSOR FAIL"}}},
      {{}, {"", 0}, {{0, ""}, {17, ""}, {100, ""}, {101, ""}}},
      {{}, {"QX 741", -1}, {{0, ""}, {100, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.load.model + " " + std::to_string(c.load.language));
    g_strAlarmText = {};
    g_lngAlarmBitMask = {};
    for (const Load& l : c.before) s_LoadAlarmTexts(l.model, l.language);
    // Reset after the before loads, so the checks below see only what the checked load sets.
    g_lngAlarmBitMask = {};
    g_intAlarmBitCount = 0;
    s_LoadAlarmTexts(c.load.model, c.load.language);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(g_strAlarmText[row], text) << row;
    // Every load, even one for an unknown model or a bad language, sets 23 single-bit masks. Bit
    // 22 gives 1 << 22 = 0x400000, and entry 23 stays 0.
    EXPECT_EQ(g_intAlarmBitCount, 23);
    for (int bit = 0; bit < 23; ++bit) EXPECT_EQ(g_lngAlarmBitMask[bit], 1 << bit);
    EXPECT_EQ(g_lngAlarmBitMask[22], 0x400000);
    EXPECT_EQ(g_lngAlarmBitMask[23], 0);
  }
}

TEST(FlowLabels, ByModel) {
  g_strFlowLabel = {};
  g_strModel = "QX 742";
  s_LoadFlowLabels(1);
  EXPECT_EQ(g_strFlowLabel[1], "PORTATA");
  EXPECT_EQ(g_strFlowLabel[2], "POTENZA");
  EXPECT_EQ(g_strFlowLabel[5], "TEMP.T2");
  g_strModel = "QX 741";
  s_LoadFlowLabels(1);
  EXPECT_EQ(g_strFlowLabel[1], "Portata");
  EXPECT_EQ(g_strFlowLabel[2], "POTENZA");  // rows 2 to 5 keep what they held
  // Language 4 is out of range, so this load changes nothing. The QX 743 load after it also leaves
  // row 1 holding the Italian text.
  s_LoadFlowLabels(4);
  g_strModel = "QX 743";
  s_LoadFlowLabels(0);
  EXPECT_EQ(g_strFlowLabel[1], "Portata");
  g_strModel = "QX 742";
  s_LoadFlowLabels(3);
  EXPECT_EQ(g_strFlowLabel[2], "ENERGIA");
  // Cleared so that no later test inherits this model.
  g_strModel.clear();
}

}  // namespace
}  // namespace ostrel
