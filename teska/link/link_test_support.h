// Tests of Teska's link against simulated converters: a program folder with
// the port links (sim::SimFixture), Teska's reporting values with a log that
// keeps every entry, scripted boxes, the link's program-wide values put back
// after each test, and COM numbers the machine's own ports never answer for.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/com_ports.h"
#include "platform/dialog/dialog_service.h"
#include "platform/serial/pseudo_terminal.h"
#include "simulator/sim_fixture.h"
#include "teska/link/identification.h"
#include "teska/link/port_search.h"
#include "teska/state/error_report.h"
#include "teska/state/test_support.h"

namespace teska::testing {

// Saves the link's program-wide values and the identity, and puts them back.
class ScopedLinkValues {
 public:
  ScopedLinkValues()
      : addrDevice_(v_Int_AddrDevice),
        addrPC_(v_Int_AddrPC),
        commPort_(v_Int_CommPort),
        commSpeed_(v_Str_CommSpeed),
        search1_(v_Bol_SearchPorts1),
        search2_(v_Bol_SearchPorts2),
        attempts_(v_Int_ProbeAttempts),
        identity_(v_Rec_ConvIdentity),
        model_(v_Str_ConvModel),
        version_(v_Str_ConvVersion),
        nameMDD_(v_Str_NameFileMDD) {}
  ~ScopedLinkValues() {
    v_Int_AddrDevice = addrDevice_;
    v_Int_AddrPC = addrPC_;
    v_Int_CommPort = commPort_;
    v_Str_CommSpeed = commSpeed_;
    v_Bol_SearchPorts1 = search1_;
    v_Bol_SearchPorts2 = search2_;
    v_Int_ProbeAttempts = attempts_;
    v_Rec_ConvIdentity = identity_;
    v_Str_ConvModel = model_;
    v_Str_ConvVersion = version_;
    v_Str_NameFileMDD = nameMDD_;
  }

 private:
  int16_t addrDevice_, addrPC_, commPort_;
  std::string commSpeed_;
  bool search1_, search2_;
  int16_t attempts_;
  ConvIdentity identity_;
  std::string model_, version_, nameMDD_;
};

// What the search wrote into one label, caption after caption.
struct CaptionLog {
  std::vector<std::string> captions;
  Caption sink() {
    return [this](const std::string& text) { captions.push_back(text); };
  }
};

class LinkTest : public sim::SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    // COM1 to COM96 would fall through to the machine's own devices.
    std::filesystem::create_directories(folder() / "dev");
    dev::setDeviceFolder((folder() / "dev").string());
    teska_ = std::make_unique<ScopedTeska>(folder().string());
    v_Str_LogMode = "NoCyclicKill";  // the log keeps every entry of a test
    v_Int_AddrDevice = 0;
    v_Int_AddrPC = 0xAA;
    v_Int_ProbeAttempts = 1;
  }
  void TearDown() override {
    port.setPortOpen(false);
    others_.clear();
    lines_.clear();
    teska_.reset();
    dev::setDeviceFolder("");
    SimFixture::TearDown();
  }

  // The fixture's simulated converter on COM7, its port open at 38400 bit/s.
  sim::Simulator& startOpen(const sim::Scenario& s = sim::Scenario{}) {
    sim::Simulator& sim = startConverter(s);
    port.setCommPort(kCom);
    port.setSettings("38400,N,8,1");
    port.setPortOpen(true);
    return sim;
  }
  // The simulated converter answers as this model, firmware and hardware sets.
  static void playModel(sim::Simulator& sim, const std::string& model, int major, int minor,
                        uint16_t hardwareSets = 0) {
    sim.update([&](sim::Scenario& s) {
      s.model = model;
      s.fwMajor = major;
      s.fwMinor = minor;
      s.hardwareSets = hardwareSets;
    });
  }
  // A simulated converter on COM<com> besides the fixture's own on COM7.
  sim::Simulator& startAt(long com, const sim::Scenario& s = sim::Scenario{}) {
    others_.push_back(std::make_unique<sim::Simulator>(s, portsFolder(), com));
    others_.back()->start();
    return *others_.back();
  }
  // A line on COM<com> with nothing behind it: no echo, no reply.
  serial::PseudoTerminal& silentAt(long com) {
    lines_.push_back(std::make_unique<serial::PseudoTerminal>(portsFolder(), com));
    return *lines_.back();
  }
  std::string portsFolder() const { return (folder() / "ports").string(); }
  std::string logPath() const { return (folder() / "ErrorLog.txt").string(); }
  std::string log() const { return readFile(logPath()); }
  // The texts of the boxes shown so far.
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : boxes.messages()) texts.push_back(m.text);
    return texts;
  }

  SerialControl port;
  dlg::ScopedScriptedDialogs boxes;
  CaptionLog portCaptions, speedCaptions;

 private:
  ScopedLinkValues values_;
  std::unique_ptr<ScopedTeska> teska_;
  std::vector<std::unique_ptr<sim::Simulator>> others_;
  std::vector<std::unique_ptr<serial::PseudoTerminal>> lines_;
};

}  // namespace teska::testing
