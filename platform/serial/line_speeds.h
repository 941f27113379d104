// The line speeds the serial layer accepts, and their termios constants: the
// one table for the serial control, which sets a line's speed, and for the
// converter simulator, which reads back the speed a program set.
#pragma once

#include <termios.h>

namespace serial {

struct LineSpeed {
  long baud;  // bit/s
  speed_t constant;
};

// Lowest first.
inline constexpr LineSpeed kLineSpeeds[] = {
    {110, B110},     {300, B300},     {600, B600},       {1200, B1200},
    {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
};

// The termios constant of a speed; 0 for a speed the layer does not accept.
constexpr speed_t speedConstant(long baud) {
  for (const LineSpeed& s : kLineSpeeds)
    if (s.baud == baud) return s.constant;
  return 0;
}

// The speed of a termios constant; 0 for a constant of no accepted speed.
constexpr long speedOf(speed_t constant) {
  for (const LineSpeed& s : kLineSpeeds)
    if (s.constant == constant) return s.baud;
  return 0;
}

}  // namespace serial
