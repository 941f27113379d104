/*
 * Checks both ends of every COM family in both directions and the numbers and names that map to
 * nothing. Also checks that a link in the ports folder takes precedence over the fixed mapping.
 */
#include "platform/devices/com_ports.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/devices/scoped_device_folders.h"

namespace fs = std::filesystem;

TEST(ComPorts, FixedFamiliesMapBothWays) {
  // The ports folder does not exist, so every number goes through the fixed families under /dev.
  dev::ScopedDeviceFolders folders("", "/nonexistent-ports");
  struct Case {
    long com;
    const char* device;
  } cases[] = {{1, "ttyS0"},     {32, "ttyS31"},  {33, "ttyUSB0"},
               {64, "ttyUSB31"}, {65, "ttyACM0"}, {96, "ttyACM31"}};
  for (const auto& c : cases) {
    EXPECT_EQ(dev::devicePathForCom(c.com), std::string("/dev/") + c.device);
    EXPECT_EQ(dev::comForDeviceName(c.device), c.com);
  }
  EXPECT_EQ(dev::devicePathForCom(0), "");
  EXPECT_EQ(dev::devicePathForCom(97), "");
  EXPECT_EQ(dev::comForDeviceName("ttyUSB32"), 0);
  EXPECT_EQ(dev::comForDeviceName("ttyS"), 0);
  EXPECT_EQ(dev::comForDeviceName("ttyUSBx"), 0);
  EXPECT_EQ(dev::comForDeviceName("pts"), 0);
}

TEST(ComPorts, LinkInPortsFolderWins) {
  fs::path dir = fs::temp_directory_path() / ("qxports-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::create_symlink("/dev/null", dir / "COM3");
  {
    dev::ScopedDeviceFolders folders("", dir.string());
    // The link's own path comes back, not /dev/null; COM4 has no link and falls through to ttyS3.
    EXPECT_EQ(dev::devicePathForCom(3), (dir / "COM3").string());
    EXPECT_EQ(dev::devicePathForCom(4), "/dev/ttyS3");
  }
  // The scope above has already put the folders back before the temporary folder is removed.
  fs::remove_all(dir);
}
