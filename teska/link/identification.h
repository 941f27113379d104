// Which converter Teska talks to. s_GetDevice reads the model, the firmware
// version and the hardware-set bits, sets the PC address byte of all later
// queries by model and names the MDD file (the menu description of that
// model and version) that the model reader loads next.
//
// The MDD file name comes from bytes the converter sends, so it is built only
// from a model text of letters, digits and blanks and a one-digit major
// version: no reply can name a file outside the MDD folder, and no version
// can take the name of another (10.05 would read as 1.05).
#pragma once

#include <cstdint>
#include <string>

#include "teska/link/frame_exchange.h"

namespace teska {

// The identity of the connected converter.
struct ConvIdentity {
  std::string Model;    // exactly 6 characters: "QX 741"
  std::string Version;  // exactly 4 characters: "3.05"
  int16_t HdwSets = 0;  // the identify reply's hardware-set bits
};
inline ConvIdentity v_Rec_ConvIdentity;
// The model text of the first identify request: what s_SetAddress reads.
inline std::string v_Str_ConvModel;
// "QX 741 Ver. 3.05": the menu frame's caption and the report's.
inline std::string v_Str_ConvVersion;
// "QX741305.MDD": the model's MDD file, upper case.
inline std::string v_Str_NameFileMDD;

// What s_GetDevice does with the communication error of a query, which the
// query has reported: reports it again and goes on as base + 513, as every
// other failure (the start-up, which then ends), or lets it go on as it came
// (base + 1000), for a caller that reconnects (the identification after a
// write).
enum class CommFailure { Report, PassOn };

// Fills v_Str_ConvModel, v_Int_AddrPC (s_SetAddress), v_Str_ConvVersion,
// v_Rec_ConvIdentity and v_Str_NameFileMDD, in that order, with four identify
// requests; the version request and the later ones carry the PC address just
// chosen. A failure already reported (base + 513) ends the program; any other
// (a refused model or version included) is reported in the window layout,
// "Sub s_GetDevice", and goes on as base + 513, and so is a communication
// error unless onComm passes it on. The steps after a failing one are
// skipped.
void s_GetDevice(const std::string& caller, SerialControl& control,
                 CommFailure onComm = CommFailure::Report);

// Sets v_Int_AddrPC from v_Str_ConvModel: 0xAA for "QX6PTD", "QX K6P",
// "QX 512", "QX 513", "QX 622", "QX 741", "QX 742", "QX 743", "QX 784",
// "QX 405", "QX 786" and "QX 406"; 0xFF for "QX 731", "QX 621", "QX 732" and
// "QX 733" (the whole text, letter case counting); any other model leaves it
// as it was.
void s_SetAddress(const std::string& caller);

// The MDD file name of a 6-character model text and a version text of
// f_Str_Version: the model's first two characters and its fourth to sixth,
// without outer blanks, then the major digit and the two minor digits, then
// ".MDD", all upper case ("QX 741", "QX 741 Ver. 3.05" give "QX741305.MDD").
// Refuses (base + 1100, a description saying why) a model text holding
// anything but letters, digits and blanks, a major version above 9, and a
// version text not of that form.
std::string f_Str_NameFileMDD(const std::string& model, const std::string& version);

}  // namespace teska
