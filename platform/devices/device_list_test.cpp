/*
 * Builds a fake tty tree and a ports folder in a temporary folder. It checks which entries list as
 * present and in what order, and that an unreadable tree fails. A second test checks that class
 * names match regardless of letter case.
 */
#include "platform/devices/device_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/devices/scoped_device_folders.h"

namespace fs = std::filesystem;

TEST(DeviceList, FakeTreeAndPortLinks) {
  fs::path root = fs::temp_directory_path() / ("qxdev-" + std::to_string(::getpid()));
  fs::create_directories(root / "tty");
  fs::create_directories(root / "ports");
  auto port = [&](const std::string& name, const char* uartType) {
    fs::create_directories(root / "tty" / name);
    if (uartType) std::ofstream(root / "tty" / name / "type") << uartType << "\n";
  };
  port("ttyS0", "4");  // a real UART: COM1
  port("ttyS1", "0");  // no UART behind it
  port("ttyS3", nullptr);
  port("ttyUSB2", nullptr);  // COM35
  port("ttyACM0", nullptr);  // COM65
  port("tty5", nullptr);     // a console, not a port
  port("ttyUSB1", nullptr);  // COM34, replaced by a link of the same number
  // /dev/tty is a character device on the host, so this link replaces ttyUSB1 under COM34.
  fs::create_symlink("/dev/tty", root / "ports" / "COM34");
  fs::create_symlink("/dev/null", root / "ports" / "COM7");
  fs::create_symlink("/nonexistent", root / "ports" / "COM8");  // target gone: not present
  fs::create_symlink("/dev/null", root / "ports" / "COMx");
  fs::create_symlink("/dev/null", root / "ports" / "COM09");  // not the name COM9 opens by

  dev::ScopedDeviceFolders folders((root / "tty").string(), (root / "ports").string());
  std::vector<dev::Device> list;
  int err = -1;
  // Only the Ports class is asked for.
  ASSERT_TRUE(dev::listPresentDevices(dev::kPortsClassId, list, err));
  std::vector<std::string> names;
  for (const auto& d : list) {
    names.push_back(d.friendlyName);
    EXPECT_EQ(d.className, "Ports");
    EXPECT_EQ(d.classId, dev::kPortsClassId);
  }
  // The list is sorted by COM number. ttyS1 (type 0), ttyS3 (no type file), tty5, COM8, COMx and
  // COM09 are all left out.
  EXPECT_EQ(names, (std::vector<std::string>{"Communications Port (COM1)", "USB Serial Port (COM7)",
                                             "USB Serial Port (COM34)", "USB Serial Port (COM35)",
                                             "USB Serial Device (COM65)"}));
  EXPECT_EQ(list[0].description, "Communications Port");

  // The scoped folders put this root back at the end of the test; the call fails before appending
  // anything to list.
  dev::setSysfsRoot((root / "missing").string());
  EXPECT_FALSE(dev::listPresentDevices(dev::kPortsClassId, list, err));
  EXPECT_NE(err, 0);
  fs::remove_all(root);
}

TEST(DeviceList, ClassNames) {
  // Lower-case "ports" still finds the one identifier.
  EXPECT_EQ(dev::classIdsFromName("ports").size(), 1u);
  EXPECT_TRUE(dev::classIdsFromName("Modem").empty());
  EXPECT_EQ(dev::classNameFromId(dev::kPortsClassId), "Ports");
  EXPECT_FALSE(dev::classNameFromId(dev::ClassId{}));
}
