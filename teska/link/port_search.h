// Finds the converter on a serial port of the PC and opens the port at the
// converter's speed. The search lists the present serial ports, tries those
// whose names mark them as candidates (COM1, COM2 and USB serial ports) with
// an echo probe ("AT" CR must come back from the line as exactly those three
// bytes) and then with the identify request at each speed until the
// converter answers. It works in one of two modes that the two search flags
// choose: the remembered port at the remembered speed (both false), or every
// candidate at every speed of the search (both true). The connection set-up
// picks the mode, repeats the search and stores what it found.
//
// This file also owns the link's program-wide values.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "teska/link/frame_exchange.h"

namespace teska {

// ---- Link values ---------------------------------------------------------------
// Header byte 1 of every request: the converter's address (0).
inline int16_t v_Int_AddrDevice = 0;
// Header byte 2 of the queries: the PC address, 0xAA or 0xFF by model.
inline int16_t v_Int_AddrPC = 0xAA;
// The serial port in use (COM n) and its speed in decimal digits ("38400").
inline int16_t v_Int_CommPort = 0;
inline std::string v_Str_CommSpeed;
// The search mode: both false, the remembered port; both true, the search.
inline bool v_Bol_SearchPorts1 = false;
inline bool v_Bol_SearchPorts2 = false;
// Echo probes per port; the speed probe only needs it to be at least 1.
inline int16_t v_Int_ProbeAttempts = 1;
// The speeds of the search, in the order tried; set by every search.
inline std::array<int32_t, 2> v_Lng_BaudTable{};
inline constexpr std::array<int32_t, 2> kSearchSpeeds = {38400, 19200};

// Where the search shows the port and the speed it tries: the captions of
// the main window's port and speed labels.
using Caption = std::function<void(const std::string&)>;

// True when a converter answered: its port is open at its speed, and
// v_Int_CommPort and v_Str_CommSpeed hold them. False otherwise, the port
// closed; every failure inside gives false, nothing is reported (the caller
// tries again). A candidate whose name holds no port number is passed over.
// The caller name is not used.
bool f_Bol_SearchConnection(const std::string& caller, SerialControl& control,
                            const Caption& lblPort, const Caption& lblSpeed);

// Echo probe: opens the port at the speed and sends "AT" CR; true when those
// three bytes come back and no fourth follows within 0.2 s, the port then
// left open. A port held by another program asks whether to search the other
// ports: Yes gives false, No ends the program. Any other failure gives false.
bool f_Bol_CheckPortEcho(SerialControl& control, int32_t port, int32_t speed, int32_t attempts);

// Speed probe: opens the port at the speed and sends the identify request;
// true when the converter answered (the reply is not examined), the port then
// left open; false with the port closed after six sends without a reply or
// any failure, or with fewer than 1 attempt.
bool f_Bol_CheckConverterSpeed(SerialControl& control, int32_t port, int32_t speed, int16_t address,
                               int32_t attempts);

// The identify request: address, v_Int_AddrPC, command 0, no data.
rt::Bytes identifyRequest(int16_t address);
// Its reply's length, checksum included.
inline constexpr int16_t kIdentifyReplyLength = 15;

}  // namespace teska
