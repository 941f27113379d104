// Test fixture: a program folder in a temporary directory with the simulator
// linked as ports/COM7, the program's COM mapping pointed at it. The device
// listing sees an empty tty tree, so only the links in the ports folder count
// as ports and no test touches the machine's own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/devices/scoped_device_folders.h"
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
    std::filesystem::create_directories(folder_ / "tty");
    rt::setProgramFolder(folder_.string());
    folders_.emplace((folder_ / "tty").string());
  }
  void TearDown() override {
    sim_.reset();
    folders_.reset();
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
  std::optional<dev::ScopedDeviceFolders> folders_;
};

}  // namespace sim
