// The framed transport of VRT text commands over the converter link.
//
// A command goes out scrambled (each byte exclusive-or the key character, a
// settings key) and cut into frames [addr1][addr2][type][n][n bytes][CK] of at
// most 250 payload bytes: type "[" (0x5B) while more follow, "Z" (0x5A) for
// the last. The converter echoes every frame; after the echo the sender pauses
// 0.02 s. The reply comes as frames of the same shape with plain-text
// payloads, the last of type 0xDA; they are joined in their order.
//
// The waits here do not yield to the event queue, so no other handler runs
// while they last; they block on the port and each ends with its time-out.
#pragma once

#include <cstdint>
#include <string>

#include "ostrel/link/frame_exchange.h"

namespace ostrel {

constexpr size_t kVrtMaxPayload = 250;
constexpr unsigned char kVrtLastFrame = 0x5A;   // "Z"
constexpr unsigned char kVrtMoreFrames = 0x5B;  // "["
constexpr unsigned char kVrtLastReply = 0xDA;
constexpr float kVrtEchoTimeout = 0.5f;
constexpr float kVrtReplyTimeout = 4.0f;  // what the window allows a reply
constexpr double kVrtFramePause = 0.02;

// The program file's version (major.minor.revision), which the VRT boxes
// show; it is not the version the windows show in their captions.
constexpr int kFileVersionMajor = 1;
constexpr int kFileVersionMinor = 0;
constexpr int kFileVersionRevision = 0;
// "OSTREL - Ver. 1.0.0": the title of the VRT boxes (the transport's no-echo
// box and wait errors, and the VRT client's boxes).
std::string vrtBoxTitle();

// Sends one command (a carriage return appended) as frames, waiting for each
// frame's echo; then arms the control's receive event (threshold 1). No echo
// within 0.5 s: the critical box "Comunication error !   Program terminated."
// and the end of the program. Other errors: a critical box, then the
// application error base is raised (an error of exactly that number passes as it is).
void sSendVRTCommand(const std::string& caller, SerialControl& control, int16_t address1,
                     int16_t address2, const std::string& command);

// Waits, without yielding, for `count` received bytes and returns exactly
// that many; "" when they do not come within the time-out (stretched by the
// bytes' time on the line at slow speeds).
std::string fStrInputFromSerial(const std::string& caller, SerialControl& control, int16_t count,
                                float timeout);

// Collects the frames of one reply, without yielding, until a frame of type
// 0xDA whose checksum is right, and returns the joined payloads. Frames with
// a wrong checksum are dropped. "" when the whole reply has not come within
// the time-out counted from the call.
std::string fStrInputFromSerialVRT(const std::string& caller, SerialControl& control,
                                   float timeout);

// Removes every carriage return and line feed from the text.
void sClearControlChar(const std::string& caller, std::string& text);

}  // namespace ostrel
