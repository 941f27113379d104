// The working-memory load: fills the image of the converter's configuration
// memory in one read, with the key code of access level 5 as the access code.
// The image, its length and the key codes belong to the model reader, which
// creates the image at its final length; the start-up hands them in.
#pragma once

#include <cstdint>
#include <string>

#include "teska/link/frame_exchange.h"

namespace teska {

// workMem = lenWorkMem bytes of the converter's memory from address 0, read
// with keyCodeLevel5 as access code. A failure leaves workMem as it was: one
// already reported (base + 513) goes on without a box; any other is reported
// in the procedure layout, "Sub s_ReadWorkMem", and goes on as base + 513. An
// image longer than 255 bytes cannot be read in one frame: the read refuses
// it before sending anything.
void s_ReadWorkMem(const std::string& caller, SerialControl& control, rt::Bytes& workMem,
                   int16_t lenWorkMem, int16_t keyCodeLevel5);

}  // namespace teska
