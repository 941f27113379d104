/*
 * Steps of a serial port search that keep no state of their own. A lister is filled with the
 * present "Ports" devices, and each device name goes through candidatePort for a COM number, where
 * 0 means pass over it. openPortAt opens that number, and askToSearchOtherPorts decides whether to
 * go on when the open fails.
 */
#include "platform/portsearch/port_search.h"

#include <vector>

#include "platform/dialog/dialog_service.h"
#include "platform/runtime/text.h"

namespace portsearch {

int32_t candidatePort(const std::string& name) {
  const std::string upper = rt::upperCase(name);
  const bool candidate = upper.find("(COM1)") != std::string::npos ||
                         upper.find("(COM2)") != std::string::npos ||
                         upper.find("USB SERIAL PORT") != std::string::npos;
  if (!candidate) return 0;
  const auto at = upper.find("(COM");
  // Needs "(COM", at least one digit and a last character: "(COM)" (size 5, at 0) fails here. This
  // also keeps the length on the next line from wrapping below zero.
  if (at == std::string::npos || upper.size() < at + 6) return 0;
  // The last character is dropped whatever it is: "USB SERIAL PORT (COM12)" has "(COM" at 16 and
  // size 23, giving substr(20, 2) = "12".
  const std::string digits = upper.substr(at + 4, upper.size() - (at + 4) - 1);
  // At most 9 digits, so the value stol gives always fits int32_t.
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return static_cast<int32_t>(std::stol(digits));
}

bool listPresentPorts(dev::DevLister& lister) {
  std::vector<dev::GUID_Storage> ids;
  // Only the first id of the class is listed; the empty check guards ids[0].
  if (lister.GetGUIDByName("Ports", ids) != "OK" || ids.empty()) return false;
  return lister.AddToList(&ids[0], true) == "OK";
}

void openPortAt(serial::SerialControl& control, int32_t port, int32_t speed) {
  if (control.portOpen()) control.setPortOpen(false);
  control.setCommPort(port);
  control.setSettings(std::to_string(speed) + ",N,8,1");
  control.setDTREnable(true);
  control.setPortOpen(true);
}

bool askToSearchOtherPorts(const rt::Error& e) {
  const std::string text =
      rt::errorLines(e) +
      "\r\n\r\n\r\n"
      "Connection problems !\r\n\r\n"
      "Check the power supply of the Flow meter or if it is in energy saving state\r\n\r\n"
      "Close the DOS window if it is open\r\n\r\n"
      "The COM port related to USB SERIAL PORT maybe is used by another application as "
      "Bluetooth\r\n"
      "Check Bluetooth device about COM serial port in the property settings task\r\n\r\n\r\n"
      "Searching the connection in the other serial port of the PC ?";
  return dlg::msgBox(text, dlg::Buttons::YesNo, dlg::Icon::Exclamation) == dlg::Answer::Yes;
}

}  // namespace portsearch
