// Test fixture: a program folder in a temporary directory with the simulator
// linked as ports/COM7, the program's COM mapping pointed at it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/devices/com_ports.h"
#include "platform/runtime/runtime.h"
#include "simulator/simulator.h"

namespace sim {

class SimFixture : public ::testing::Test {
 protected:
  static constexpr long kCom = 7;

  void SetUp() override {
    static int serial = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("qxsim-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(folder_ / "ports");
    rt::setProgramFolder(folder_.string());
    dev::setPortsFolder("");
  }
  void TearDown() override {
    sim_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // Starts a simulated converter of the scenario on COM7.
  Simulator& startConverter(const Scenario& s = Scenario{}) {
    sim_ = std::make_unique<Simulator>(s, (folder_ / "ports").string(), kCom);
    sim_->start();
    return *sim_;
  }
  Simulator& converter() { return *sim_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Simulator> sim_;
};

}  // namespace sim
