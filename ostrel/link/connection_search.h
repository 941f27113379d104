// Finds the converter: lists the serial ports, keeps those named COM1, COM2 or
// USB serial port, checks each with an echo probe and tries the line speeds
// until the converter answers an identify request. The mode follows the
// search flags of the link settings: a full search over all such ports and the
// four speeds, or a check of the saved port and speed only.
#pragma once

#include <string>
#include <vector>

#include "ostrel/link/frame_exchange.h"

namespace ostrel {

// What a search met besides its result, for the caller to tell the user:
// the ports it could not open because the user may not use them. The search
// itself passes over them silently, as over any port it cannot open.
struct SearchFindings {
  struct RefusedPort {
    int32_t port;        // COM number
    std::string device;  // the device behind it ("/dev/ttyUSB0")
  };
  std::vector<RefusedPort> refused;
};

// Sets the control up and searches; true with the port open at the speed
// found, false with the port closed. Never raises. `findings`, when given,
// gets what the search met on the way.
bool f_Bol_OpenConnection(SerialControl& control, SearchFindings* findings = nullptr);
// The search itself; true when a converter answered, the port then open.
bool f_Bol_SearchConnection(SerialControl& control, SearchFindings* findings = nullptr);
// Echo probe on one port: "AT" CR must come back as exactly those 3 bytes with
// nothing more within 0.2 s. A port held by another program asks whether to
// go on (No ends the program); a port closed to the user is noted in
// `findings`, when given.
bool f_Bol_CheckPortEcho(SerialControl& control, int32_t port, int32_t speed, int32_t attempts,
                         SearchFindings* findings = nullptr);
// Identify probe at one speed; true with the port left open.
bool f_Bol_CheckConverterSpeed(SerialControl& control, int32_t port, int32_t speed,
                               int16_t address1, int32_t attempts);

// The port number in a candidate device name ("USB SERIAL PORT (COM12)" -> 12);
// 0 when the name is no candidate or its port text is not a number.
using portsearch::candidatePort;

}  // namespace ostrel
