// Lists the devices of one setup class: DevLister holds the list,
// DevInfo_Storage is one device, GUID_Storage one 16-byte class identifier.
// Operations that talk to the system return "OK" or a status text. Both
// programs build these classes from these sources.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dev {

class GUID_Storage {
 public:
  GUID_Storage() { Clear(); }

  void CopyFromThisPTR(const void* address);
  void CopyToThisPTR(void* address) const;
  void CopyFromThisClass(const GUID_Storage& other) { CopyFromThisPTR(other.Ptr()); }
  bool IsEqual(const GUID_Storage& other) const;
  const void* Ptr() const { return &record_; }
  void* Ptr() { return &record_; }
  void Clear();
  // Data1 (8 digits), Data2, Data3 (4 each), then the eight Data4 bytes (2
  // each), upper case, with the separator between every two fields.
  std::string ToString(const std::string& separator) const;

  int32_t Data1() const { return record_.data1; }
  void Data1(int32_t v) { record_.data1 = v; }
  int16_t Data2() const { return record_.data2; }
  void Data2(int16_t v) { record_.data2 = v; }
  int16_t Data3() const { return record_.data3; }
  void Data3(int16_t v) { record_.data3 = v; }
  // index 0-7; another index is a run-time error (std::out_of_range)
  uint8_t Data4(int index) const;
  void Data4(int index, uint8_t v);

  static std::string PadStr(const std::string& text, int16_t width, const std::string& padding);

 private:
  struct Record {
    int32_t data1;
    int16_t data2;
    int16_t data3;
    uint8_t data4[8];
  } record_;
  static_assert(sizeof(Record) == 16, "the identifier record is 16 contiguous bytes");
};

class DevInfo_Storage {
 public:
  int32_t DevInst = 0;
  GUID_Storage ClassGuid;
  std::string DeviceDesc;
  std::string FriendlyName;
  std::string ClassName;

  // The friendly name, else the description.
  std::string GetName() const { return FriendlyName.empty() ? DeviceDesc : FriendlyName; }
};

class DevLister {
 public:
  void ListClear() { items_.clear(); }
  int32_t ListCount() const { return static_cast<int32_t>(items_.size()); }
  // index from 1; outside 1..ListCount a run-time error (std::out_of_range)
  DevInfo_Storage& Item(int32_t index);

  std::string GetGUIDByName(const std::string& className, std::vector<GUID_Storage>& identifiers);
  std::string GetNameByGUID(const GUID_Storage& identifier, std::string& className);
  std::string GetNameByGUID2(const GUID_Storage& identifier, std::string& className);
  // Appends one item per device of the class (of every class without one).
  std::string AddToList(const GUID_Storage* classIdentifier, bool presentOnly);

  static std::string StrTrimToNull(const std::string& text);
  static std::string PadStr(const std::string& text, int16_t width, const std::string& padding) {
    return GUID_Storage::PadStr(text, width, padding);
  }

 private:
  std::vector<std::unique_ptr<DevInfo_Storage>> items_;
};

}  // namespace dev
