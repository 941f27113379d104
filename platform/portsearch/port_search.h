// What Ostrel's and Teska's port searches share. Both list the present
// devices of the setup class "Ports", try only those whose names mark them as
// candidates, open each at a speed with the same line settings, and ask the
// same question when another program holds a port.
#pragma once

#include <cstdint>
#include <string>

#include "platform/devices/device_lister.h"
#include "platform/runtime/runtime.h"
#include "platform/serial/serial_control.h"

namespace portsearch {

// The port number of a candidate device name, in any letter case: a name
// holding "(COM1)", "(COM2)" or "USB SERIAL PORT" whose text between the
// first "(COM" and its last character is a number ("USB Serial Port (COM12)"
// gives 12). 0 for any other name, a candidate without a number included
// ("USB SERIAL PORT (COMX)"), so that the search passes over it.
int32_t candidatePort(const std::string& name);

// Lists the present "Ports" devices into `lister`; false when the class or
// the list cannot be had.
bool listPresentPorts(dev::DevLister& lister);

// Opens COM `port` at `speed` bit/s, no parity, 8 data bits, 1 stop bit, DTR
// on; a port open before is closed first. Raises the serial layer's errors.
void openPortAt(serial::SerialControl& control, int32_t port, int32_t speed);

// The question when a port is held by another program (`e`, error 8005):
// the failure's lines, then what to check, then whether to search the other
// ports. True when the user answers Yes.
bool askToSearchOtherPorts(const rt::Error& e);

}  // namespace portsearch
