/*
 * Checks the identifier record's text form, copying, comparison and bounds, the padding and
 * trimming helpers, and the name fallback. It also checks the lister's status texts for known and
 * unknown classes, for an empty listing and for a failed one.
 */
#include "platform/devices/device_lister.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/devices/scoped_device_folders.h"

using namespace dev;

TEST(DeviceLister, IdentifiersAndTexts) {
  GUID_Storage zero, a, b;
  EXPECT_EQ(zero.ToString(":"), "00000000:0000:0000:00:00:00:00:00:00:00:00");
  a.Data1(0x4D36E978);
  // -1 in a 16-bit field prints as FFFF.
  a.Data2(-1);
  a.Data4(7, 0x18);
  EXPECT_EQ(a.ToString("-"), "4D36E978-FFFF-0000-00-00-00-00-00-00-00-18");
  b.CopyFromThisClass(a);
  EXPECT_TRUE(a.IsEqual(b));
  b.Data4(7, 0x19);
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_THROW(b.Data4(8, 0), std::out_of_range);
  EXPECT_EQ(DevLister::PadStr("ABC", 2, "0"), "ABC");
  EXPECT_EQ(DevLister::PadStr("ABC", 5, "0"), "00ABC");
  // Length-given strings keep the embedded NUL that a plain literal would end at.
  EXPECT_EQ(DevLister::StrTrimToNull(std::string("\0abc", 4)), "");
  EXPECT_EQ(DevLister::StrTrimToNull(std::string("ab\0c", 4)), "ab");
  EXPECT_EQ(DevLister::StrTrimToNull("abc"), "abc");
  DevInfo_Storage d;
  d.DeviceDesc = "Communications Port";
  EXPECT_EQ(d.GetName(), "Communications Port");
  d.FriendlyName = "Communications Port (COM1)";
  EXPECT_EQ(d.GetName(), "Communications Port (COM1)");
}

TEST(DeviceLister, ListsPortsAndReportsStatus) {
  DevLister lister;
  std::vector<GUID_Storage> ids;
  EXPECT_EQ(lister.GetGUIDByName("NoSuchClass", ids), "Incorrect class name");
  ASSERT_EQ(lister.GetGUIDByName("Ports", ids), "OK");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0].ToString("-"), "4D36E978-E325-11CE-BF-C1-08-00-2B-E1-03-18");
  std::string name;
  EXPECT_EQ(lister.GetNameByGUID(ids[0], name), "OK");
  EXPECT_EQ(name, "Ports");
  EXPECT_EQ(lister.GetNameByGUID2(GUID_Storage(), name), "Class not found");

  auto dir = std::filesystem::temp_directory_path() / ("qxlister-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The sysfs root is an empty folder and the ports folder does not exist, so the listing succeeds
  // with no items.
  ScopedDeviceFolders folders(dir.string(), (dir / "ports").string());
  EXPECT_EQ(lister.AddToList(&ids[0], true), "OK");  // no device present
  EXPECT_EQ(lister.ListCount(), 0);
  EXPECT_THROW(lister.Item(1), std::out_of_range);
  setSysfsRoot((dir / "gone").string());
  // A root that does not exist makes AddToList fail. Only the status prefix is checked, since the
  // message is the system's.
  EXPECT_EQ(lister.AddToList(&ids[0], true).rfind("(BAD HANDLE) ", 0), 0u);
  std::filesystem::remove_all(dir);
}
