/*
 * Searches the PC's serial ports for the converter in two probe stages. A candidate port must
 * first echo "AT" CR through f_Bol_CheckPortEcho, then f_Bol_CheckConverterSpeed sends the
 * identify request at each search speed until one is answered. Each probe leaves the port open
 * only on success and closes it otherwise, so a true search hands back an open port with
 * v_Int_CommPort and v_Str_CommSpeed set.
 */
#include "teska/link/port_search.h"

#include <limits>

#include "platform/devices/device_lister.h"
#include "platform/portsearch/port_search.h"
#include "platform/runtime/text.h"

namespace teska {

namespace {

// Swallows a failure while closing, so every failure path can call it and still return its own
// result.
void closePort(SerialControl& control) {
  try {
    if (control.portOpen()) control.setPortOpen(false);
  } catch (const rt::Error&) {
  }
}

}  // namespace

// With address 0 and v_Int_AddrPC 0xFF the four bytes are 00 FF 00 00: the two addresses, command
// 0, no data.
rt::Bytes identifyRequest(int16_t address) {
  return rt::bytes({address & 0xFF, v_Int_AddrPC & 0xFF, 0x00, 0x00});
}

bool f_Bol_CheckPortEcho(SerialControl& control, int32_t port, int32_t speed, int32_t attempts) {
  try {
    for (int32_t attempt = 1; attempt <= attempts; ++attempt) {
      portsearch::openPortAt(control, port, speed);
      control.output("AT\r");
      const rt::Bytes first = f_Str_WaitInput(control, 3, kEchoProbeTimeout);
      const rt::Bytes second = f_Str_WaitInput(control, 1, kEchoProbeTimeout);
      // Exactly three bytes must come first, then not one more: "AT" alone fails on its length,
      // and "AT" CR with anything after it fails on the extra byte.
      if (second.size() != 1 && first.size() == 3) return true;
    }
  } catch (const serial::SerialError& e) {
    // No closes the port and ends the program; Yes, like any other failure, falls through to close
    // and false.
    if (e.number == serial::kErrPortOpen && !portsearch::askToSearchOtherPorts(e)) {
      closePort(control);
      rt::endProgram();
    }
  } catch (const rt::Error&) {
  }
  closePort(control);
  return false;
}

bool f_Bol_CheckConverterSpeed(SerialControl& control, int32_t port, int32_t speed, int16_t address,
                               int32_t attempts) {
  try {
    portsearch::openPortAt(control, port, speed);
    // Fewer than 1 attempt sends nothing and closes the port just opened. f_Str_Send returning at
    // all counts as the answer; the reply is not read.
    if (attempts >= 1) {
      f_Str_Send(control, identifyRequest(address), kIdentifyReplyLength, kQueryTimeout);
      return true;
    }
  } catch (const rt::Error&) {
  }
  closePort(control);
  return false;
}

bool f_Bol_SearchConnection(const std::string& /*caller*/, SerialControl& control,
                            const Caption& lblPort, const Caption& lblSpeed) {
  try {
    v_Lng_BaudTable = kSearchSpeeds;
    const bool search = v_Bol_SearchPorts1 && v_Bol_SearchPorts2;
    // Mixed flags return before any port is listed or captioned.
    if (!search && (v_Bol_SearchPorts1 || v_Bol_SearchPorts2)) return false;

    dev::DevLister lister;
    if (!portsearch::listPresentPorts(lister)) return false;
    for (int32_t i = 1; i <= lister.ListCount(); ++i) {
      const std::string name = rt::upperCase(lister.Item(i).GetName());
      const int32_t port = portsearch::candidatePort(name);
      // No candidate, or no port number that the link's values can hold.
      if (port == 0 || port > std::numeric_limits<int16_t>::max()) continue;
      lblPort("Serial Port: " + name);
      lblSpeed("");
      if (search) {
        // The echo comes from the line, not from the converter: one speed serves.
        if (!f_Bol_CheckPortEcho(control, port, v_Lng_BaudTable[0], v_Int_ProbeAttempts)) continue;
        v_Int_CommPort = static_cast<int16_t>(port);
        // For a converter at 19200, 38400 fails once f_Str_Send gives up, then 19200 answers and
        // becomes v_Str_CommSpeed.
        for (int32_t speed : v_Lng_BaudTable) {
          lblSpeed("Connection Speed: " + std::to_string(speed));
          rt::doEvents();
          if (f_Bol_CheckConverterSpeed(control, port, speed, v_Int_AddrDevice,
                                        v_Int_ProbeAttempts)) {
            v_Str_CommSpeed = std::to_string(speed);
            return true;
          }
        }
      } else if (port == v_Int_CommPort) {
        // Every candidate is still captioned, but only the one equal to v_Int_CommPort is probed,
        // at the remembered speed.
        const int32_t speed =
            rt::integerValue(v_Str_CommSpeed, 0, std::numeric_limits<int32_t>::max());
        if (!f_Bol_CheckPortEcho(control, port, speed, v_Int_ProbeAttempts)) continue;
        lblSpeed("Connection Speed: " + v_Str_CommSpeed);
        if (f_Bol_CheckConverterSpeed(control, port, speed, v_Int_AddrDevice, v_Int_ProbeAttempts))
          return true;
      }
    }
    return false;
  } catch (const rt::Error&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace teska
