#include "ostrel/link/connection_search.h"

#include <algorithm>
#include <cctype>

#include "platform/devices/device_lister.h"
#include "platform/dialog/dialog_service.h"

namespace ostrel {

namespace {

std::string portInUseText(const rt::Error& e) {
  return rt::errorLines(e) +
         "\r\n\r\n\r\n"
         "Connection problems !\r\n\r\n"
         "Check the power supply of the Flow meter or if it is in energy saving state\r\n\r\n"
         "Close the DOS window if it is open\r\n\r\n"
         "The COM port related to USB SERIAL PORT maybe is used by another application as "
         "Bluetooth\r\n"
         "Check Bluetooth device about COM serial port in the property settings task\r\n\r\n\r\n"
         "Searching the connection in the other serial port of the PC ?";
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The present "Ports" devices; false when the list cannot be read.
bool listPorts(dev::DevLister& lister) {
  std::vector<dev::GUID_Storage> ids;
  if (lister.GetGUIDByName("Ports", ids) != "OK" || ids.empty()) return false;
  return lister.AddToList(&ids[0], true) == "OK";
}

}  // namespace

int32_t candidatePort(const std::string& name) {
  bool candidate = name.find("(COM1)") != std::string::npos ||
                   name.find("(COM2)") != std::string::npos ||
                   name.find("USB SERIAL PORT") != std::string::npos;
  if (!candidate) return 0;
  auto at = name.find("(COM");
  if (at == std::string::npos || name.size() < at + 6) return 0;
  std::string digits = name.substr(at + 4, name.size() - (at + 4) - 1);
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return static_cast<int32_t>(std::stol(digits));
}

bool f_Bol_CheckPortEcho(SerialControl& control, int32_t port, int32_t speed, int32_t attempts,
                         SearchFindings* findings) {
  try {
    for (int32_t attempt = 1; attempt <= attempts; ++attempt) {
      openPortAt(control, port, speed);
      control.output("AT\r");
      rt::Bytes first = f_Str_WaitInput(control, 3, kEchoProbeTimeout);
      rt::Bytes second = f_Str_WaitInput(control, 1, kEchoProbeTimeout);
      if (first.size() == 3 && second.size() != 1) return true;
    }
  } catch (const serial::SerialError& e) {
    if (e.number == serial::kErrPortOpen) {
      if (dlg::msgBox(portInUseText(e), dlg::Buttons::YesNo, dlg::Icon::Exclamation) ==
          dlg::Answer::No) {
        f_Bol_ClosePort(control);
        rt::endProgram();
      }
    }
    if (e.permissionDenied() && findings) findings->refused.push_back({port, e.device});
  }
  f_Bol_ClosePort(control);
  return false;
}

bool f_Bol_CheckConverterSpeed(SerialControl& control, int32_t port, int32_t speed,
                               int16_t address1, int32_t attempts) {
  try {
    openPortAt(control, port, speed);
    if (attempts < 1) {
      f_Bol_ClosePort(control);
      return false;
    }
    f_Str_Send(control, requestHeader(address1, g_intFrameAddr2, 0, 0), 0, kRequestTimeout);
    return true;
  } catch (const rt::Error& e) {
    // The line failed or nothing answered; errors of event handlers served
    // meanwhile go on to the caller.
    if (!rt::isCommError(e) && !dynamic_cast<const serial::SerialError*>(&e)) throw;
    f_Bol_ClosePort(control);
    return false;
  }
}

bool f_Bol_SearchConnection(SerialControl& control, SearchFindings* findings) {
  try {
    g_lngBaudTable = kSearchSpeeds;
    if (g_bolSearchPorts1 && g_bolSearchPorts2) {
      dev::DevLister lister;
      if (listPorts(lister)) {
        for (int32_t i = 1; i <= lister.ListCount(); ++i) {
          // A device whose port text is no number is passed over.
          int32_t port = candidatePort(upper(lister.Item(i).GetName()));
          if (port == 0) continue;
          if (!f_Bol_CheckPortEcho(control, port, 9600, g_lngProbeAttempts, findings)) continue;
          g_lngCommPort = port;
          for (int32_t speed : g_lngBaudTable) {
            if (f_Bol_CheckConverterSpeed(control, port, speed, g_intFrameAddr1,
                                          g_lngProbeAttempts)) {
              g_lngBaudRate = speed;
              return true;
            }
          }
        }
      }
    }
    if (g_bolSearchPorts1 || g_bolSearchPorts2) return false;

    dev::DevLister lister;
    if (!listPorts(lister)) return false;
    for (int32_t i = 1; i <= lister.ListCount(); ++i) {
      int32_t port = candidatePort(upper(lister.Item(i).GetName()));
      if (port == 0 || port != g_lngCommPort) continue;
      if (f_Bol_CheckPortEcho(control, g_lngCommPort, g_lngBaudRate, g_lngProbeAttempts,
                              findings) &&
          f_Bol_CheckConverterSpeed(control, g_lngCommPort, g_lngBaudRate, g_intFrameAddr1,
                                    g_lngProbeAttempts))
        return true;
    }
    return false;
  } catch (const rt::Error&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

bool f_Bol_OpenConnection(SerialControl& control, SearchFindings* findings) {
  try {
    control.setHandshaking(0);
    control.setInputMode(0);
    control.setInBufferSize(512);
    control.setOutBufferSize(512);
    if (f_Bol_SearchConnection(control, findings)) return true;
  } catch (const rt::Error&) {
  }
  f_Bol_ClosePort(control);
  return false;
}

}  // namespace ostrel
