/*
 * Finds and opens the converter's serial port. f_Bol_OpenConnection sets the control's
 * handshaking, input mode and buffers, then calls f_Bol_SearchConnection, which picks a mode from
 * the two search flags. With both flags set, it walks the listed candidate ports, echo-probes each
 * at 9600 and tries each speed of g_lngBaudTable with an identify request. With both flags clear,
 * it probes only the saved g_lngCommPort at g_lngBaudRate. The outcome is kept in g_lngCommPort,
 * g_lngBaudRate and the control, which stays open only on success.
 */
#include "ostrel/link/connection_search.h"

#include "platform/devices/device_lister.h"

namespace ostrel {

bool f_Bol_CheckPortEcho(SerialControl& control, int32_t port, int32_t speed, int32_t attempts,
                         SearchFindings* findings) {
  // Only serial errors are caught here. Any error leaves the attempt loop, so a port that fails to
  // open is tried once, not `attempts` times.
  try {
    for (int32_t attempt = 1; attempt <= attempts; ++attempt) {
      openPortAt(control, port, speed);
      control.output("AT\r");
      rt::Bytes first = f_Str_WaitInput(control, 3, kEchoProbeTimeout);
      rt::Bytes second = f_Str_WaitInput(control, 1, kEchoProbeTimeout);
      // The probe passes when exactly the 3 echoed bytes arrive and the following one-byte wait
      // does not return exactly one byte. The simulated modem in the tests fails here.
      if (first.size() == 3 && second.size() != 1) return true;
    }
  } catch (const serial::SerialError& e) {
    if (e.number == serial::kErrPortOpen) {
      // On No, the port is closed before the program ends. On Yes, control falls through: a
      // refused port is noted, and the caller moves on to the next port.
      if (!portsearch::askToSearchOtherPorts(e)) {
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
    // The port is opened before `attempts` is checked, so a count below 1 still opens the port and
    // then closes it again.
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
    // With exactly one of the two flags set, neither mode runs, and the line after this block
    // returns false.
    if (g_bolSearchPorts1 && g_bolSearchPorts2) {
      dev::DevLister lister;
      if (portsearch::listPresentPorts(lister)) {
        for (int32_t i = 1; i <= lister.ListCount(); ++i) {
          // A device whose port text is no number is passed over.
          int32_t port = candidatePort(lister.Item(i).GetName());
          if (port == 0) continue;
          if (!f_Bol_CheckPortEcho(control, port, 9600, g_lngProbeAttempts, findings)) continue;
          // This is set as soon as the echo passes. A port that echoes but answers at no speed
          // still leaves its number here while the search moves on to the next port.
          g_lngCommPort = port;
          // The speeds are tried in the table's order. The tests see 38400, 19200, 9600 and then
          // 2400, and the first speed that answers wins.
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
    if (!portsearch::listPresentPorts(lister)) return false;
    for (int32_t i = 1; i <= lister.ListCount(); ++i) {
      int32_t port = candidatePort(lister.Item(i).GetName());
      // Only the saved port is probed, and only while it is still listed as a candidate. No other
      // speed is tried when the saved one gets no answer.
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
