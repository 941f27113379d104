// Test support for the logger downloads: a simulated converter on COM7 with
// the link set up, a fixed PC clock and decimal separator, the converter's
// identity and English texts; golden files of report texts.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ostrel/link/link_test_support.h"
#include "ostrel/loggers/logger_downloads.h"
#include "ostrel/loggers/report_text.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/text_tables.h"
#include "simulator/loggers.h"
#include "simulator/sim_fixture.h"

namespace ostrel {

// The bytes of testdata/<name>. With QX_UPDATE_GOLDEN set in the environment
// the file is written from `actual` first (then read the diff before keeping it).
inline void expectGolden(const std::string& name, const std::string& actual) {
  std::string path = std::string(QX_LOGGERS_TESTDATA) + "/" + name;
  if (std::getenv("QX_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << actual;
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing golden file " << path;
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(actual, golden.str()) << "golden file " << name;
}

using Rows = std::vector<std::vector<std::string>>;

// An RFC 4180 reader: rows end with CR LF, fields are divided by `sep`; a
// field that starts with a double quote runs to the next lone one and may
// hold the separator, line ends and doubled quotes.
inline Rows readCsv(const std::string& text, char sep) {
  Rows rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == sep) {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      ++i;
    } else {
      field += c;
    }
  }
  if (!field.empty() || !row.empty()) {
    row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

class LoggerTest : public LinkFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    useSimulatedConverter(kCom);
    g_strCsvSeparator = ";";
    setPcClock([] { return PcDateTime{2004, 3, 5, 10, 22, 33}; });
    setDecimalSeparator(".");
    g_strAlarmText.fill("");
    g_strFlowLabel.fill("");
    s_LoadLanguage(0);
  }
  void TearDown() override {
    if (port.portOpen()) port.setPortOpen(false);
    setPcClock(nullptr);
    setDecimalSeparator(std::nullopt);
    SimFixture::TearDown();
  }

  // Starts the converter of the scenario with the logger contents, takes its
  // identity as the window would and loads the English texts of its model.
  sim::Simulator& start(const sim::Scenario& s, sim::LoggerContents contents = {}) {
    auto& sim = startConverter(s);
    logs = sim::installLoggers(sim, std::move(contents));
    g_strModel = s.model;
    g_sngVersion = static_cast<float>(s.fwMajor) + static_cast<float>(s.fwMinor % 100) / 100.0f;
    g_strVersion = " Ver. " + std::to_string(s.fwMajor) + "." + (s.fwMinor < 10 ? "0" : "") +
                   std::to_string(s.fwMinor);
    g_strSerialNumber = "12345";
    s_LoadAlarmTexts(g_strModel, 0);
    s_LoadFlowLabels(0);
    EXPECT_TRUE(f_Bol_ReopenPort(port));
    return sim;
  }
  static sim::Scenario model(const std::string& name, int records = 0) {
    sim::Scenario s;
    s.model = name;
    s.internalRecords = s.eventRecords = s.ramRecords = s.eepromRecords = records;
    return s;
  }

  // The requests the converter saw, as hex, one a line.
  std::vector<std::string> requestsSeen() {
    std::vector<std::string> out;
    for (const auto& r : converter().requests()) out.push_back(rt::hex(r.frame));
    return out;
  }
  // A request frame as hex, the checksum appended.
  static std::string frame(std::initializer_list<int> bytes) {
    rt::Bytes b = rt::bytes(bytes);
    b.push_back(static_cast<char>(sim::checksum(b)));
    return rt::hex(b);
  }
  // The description of the error the call raises (its number checked), or "no error".
  static std::string failure(int32_t number, const std::function<void()>& f) {
    try {
      f();
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number, number) << e.description;
      return e.description;
    }
    return "no error";
  }

  SerialControl port;
  std::shared_ptr<sim::LoggerContents> logs;
};

// The identify request and the language read of a main-family converter.
inline const std::string kIdentify = "00 AA 00 00 AA";
inline const std::string kLanguageRead = "00 AA 06 04 4D 61 40 01 1B";

// A handler that answers with a well-formed frame of `length` bytes whose
// command byte is `replyCommand`; its data are `data`, cut or padded with zeros.
inline sim::Handler replyOf(int replyCommand, int length, rt::Bytes data = {}) {
  return [=](const sim::Request& r, sim::Scenario&) {
    rt::Bytes d = data;
    d.resize(static_cast<size_t>(length - 5), '\0');
    return sim::Reply{sim::makeFrame(r.h1, r.h2, replyCommand, d), true};
  };
}

}  // namespace ostrel
