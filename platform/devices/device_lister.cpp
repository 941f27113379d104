/*
 * Implements the lister classes on top of device_list. GUID_Storage moves its 16-byte record in
 * and out of ClassId buffers with memcpy. DevLister turns each listed Device into an owned
 * DevInfo_Storage item and reports status as text. Items accumulate across AddToList calls until
 * ListClear.
 */
#include "platform/devices/device_lister.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/devices/device_list.h"

namespace dev {

void GUID_Storage::CopyFromThisPTR(const void* address) {
  std::memcpy(&record_, address, 16);
}
void GUID_Storage::CopyToThisPTR(void* address) const {
  std::memcpy(address, &record_, 16);
}
void GUID_Storage::Clear() {
  std::memset(&record_, 0, sizeof record_);
}

bool GUID_Storage::IsEqual(const GUID_Storage& o) const {
  // Compares field by field; the header's static_assert holds the record to 16 bytes, so it has no
  // padding.
  return record_.data1 == o.record_.data1 && record_.data2 == o.record_.data2 &&
         record_.data3 == o.record_.data3 && std::memcmp(record_.data4, o.record_.data4, 8) == 0;
}

uint8_t GUID_Storage::Data4(int index) const {
  if (index < 0 || index > 7) throw std::out_of_range("Subscript out of range");
  return record_.data4[index];
}
void GUID_Storage::Data4(int index, uint8_t v) {
  if (index < 0 || index > 7) throw std::out_of_range("Subscript out of range");
  record_.data4[index] = v;
}

std::string GUID_Storage::PadStr(const std::string& text, int16_t width,
                                 const std::string& padding) {
  std::string out;
  // Prepends padding once per character that text falls short of width, so "ABC" at width 5 with
  // "0" becomes "00ABC". A longer padding string makes the result wider than width, and a width at
  // or under the length leaves text unchanged.
  for (int i = static_cast<int>(text.size()); i < width; ++i) out += padding;
  return out + text;
}

std::string GUID_Storage::ToString(const std::string& separator) const {
  char buf[16];
  // Casts to unsigned so negative fields print as their bit pattern: a Data2 of -1 prints FFFF.
  // The buffer holds 8 digits plus the terminator.
  std::snprintf(buf, sizeof buf, "%08X", static_cast<uint32_t>(record_.data1));
  std::string out = buf;
  std::snprintf(buf, sizeof buf, "%04X", static_cast<uint16_t>(record_.data2));
  out += separator + buf;
  std::snprintf(buf, sizeof buf, "%04X", static_cast<uint16_t>(record_.data3));
  out += separator + buf;
  for (uint8_t b : record_.data4) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    out += separator + buf;
  }
  return out;
}

DevInfo_Storage& DevLister::Item(int32_t index) {
  if (index < 1 || index > ListCount()) throw std::out_of_range("Subscript out of range");
  return *items_[static_cast<size_t>(index - 1)];
}

std::string DevLister::GetGUIDByName(const std::string& className,
                                     std::vector<GUID_Storage>& identifiers) {
  auto ids = dev::classIdsFromName(className);
  if (ids.empty()) return "Incorrect class name";
  // identifiers is replaced only on success; an unknown name leaves it as it was.
  identifiers.assign(ids.size(), GUID_Storage());
  for (size_t i = 0; i < ids.size(); ++i) identifiers[i].CopyFromThisPTR(ids[i].data());
  return "OK";
}

std::string DevLister::GetNameByGUID(const GUID_Storage& identifier, std::string& className) {
  className.clear();
  dev::ClassId id;
  identifier.CopyToThisPTR(id.data());
  auto name = dev::classNameFromId(id);
  // className is already empty; the status is the system's text for ENOENT.
  if (!name) return dev::errorText(ENOENT);
  className = StrTrimToNull(*name);
  return "OK";
}

std::string DevLister::GetNameByGUID2(const GUID_Storage& identifier, std::string& className) {
  className.clear();
  dev::ClassId id;
  identifier.CopyToThisPTR(id.data());
  auto name = dev::classNameFromId(id);
  // Unlike GetNameByGUID, this reports a fixed text and keeps the terminator in the name.
  if (!name) return "Class not found";
  className = *name + std::string(1, '\0');  // the buffer as filled, with its terminator
  return "OK";
}

std::string DevLister::AddToList(const GUID_Storage* classIdentifier, bool presentOnly) {
  (void)presentOnly;  // the system lists present devices only
  std::optional<dev::ClassId> id;
  if (classIdentifier) {
    id.emplace();
    classIdentifier->CopyToThisPTR(id->data());
  }
  std::vector<dev::Device> devices;
  int error = 0;
  // On failure nothing is appended, and the status is "(BAD HANDLE) " followed by the system's
  // message.
  if (!dev::listPresentDevices(id, devices, error)) return "(BAD HANDLE) " + dev::errorText(error);
  for (const auto& d : devices) {
    auto item = std::make_unique<DevInfo_Storage>();
    // For scanned ports this is the COM number; ports from portDeviceNamed have 0.
    item->DevInst = static_cast<int32_t>(d.instance);
    item->ClassGuid.CopyFromThisPTR(d.classId.data());
    item->DeviceDesc = d.description;
    item->FriendlyName = d.friendlyName;
    item->ClassName = d.className;
    items_.push_back(std::move(item));
  }
  return "OK";
}

std::string DevLister::StrTrimToNull(const std::string& text) {
  auto zero = text.find('\0');
  // Cuts at the first NUL, so "\0abc" gives "" and text without a NUL comes back whole.
  return zero == std::string::npos ? text : text.substr(0, zero);
}

}  // namespace dev
