// Asks the connected converter who it is and reads the few memory values the
// windows need; the display page request; the logger presence checks; and
// the reply helpers that turn converter bytes into numbers and dates.
// Every query asks the converter anew.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "ostrel/link/frame_exchange.h"
#include "ostrel/link/link_keys.h"
#include "ostrel/state/program_state.h"

namespace ostrel {

// ---- identify ---------------------------------------------------------------
std::string f_Str_Model(SerialControl& control);     // the 6 model characters
float f_Sng_Version(SerialControl& control);         // major + minor / 100
std::string f_Str_Version(SerialControl& control);   // "QX 784 Ver. 3.06"
int16_t f_Int_HardwareSets(SerialControl& control);  // hardware-set bits
bool f_Bol_BatchActive(SerialControl& control);      // bit 0x2000
// ---- memory values (identify twice, then a memory read) ---------------------
int16_t f_Int_GetLanguage(SerialControl& control);     // 0 En, 1 It, 2 Fr, 3 Es
int32_t f_Int_GetSeriaNumber(SerialControl& control);  // 0-65535

// The family whose access code a memory read carries; nullopt for a model of
// no family.
std::optional<AccessFamily> memoryFamily(const std::string& model, float version);
// Reads count bytes from a position of the converter's memory (command 6).
rt::Bytes readMemory(SerialControl& control, AccessFamily family, int position, int count);

// ---- display page ------------------------------------------------------------
// The 128 character codes of the display, with the pending key (0-6) sent in
// the first request. Firmware 2.0 and above: one request, the reply from its
// 5th byte (at most 133 characters); below: two halves of 64.
rt::Bytes f_Str_StringDisplay(SerialControl& control, int16_t key, float version);

// ---- logger presence -------------------------------------------------------------
bool f_Bol_CheckDataOnDataLoggerInt(SerialControl& control);
bool f_Bol_CheckDataOnDataLoggerQX784Ram(SerialControl& control);
bool f_Bol_CheckDataOnDataLoggerQX784Eeprom(SerialControl& control);
bool f_Bol_CheckEventOnDataLogger(SerialControl& control);

// ---- reply helpers -------------------------------------------------------------
std::string f_Str_ReverseBytes(const std::string& text);
int32_t f_Lng_WordBigEndian(const std::string& text);
// Minutes since 1992-01-01 00:00 as "dd/mm/yyyy<sep>hh:mm" (month first when
// dayFirst is 0); "" when the text is not a whole 32-bit number.
std::string f_Str_MinutesToDateTime(const std::string& minutes, int16_t dayFirst, bool third);
// The version number from its identify bytes: major + last two digits of minor.
float versionNumber(int major, int minor);
std::string versionText(int major, int minor);  // "3.06"

// The error path of the link's queries: catches every error of `body`; a
// communication error is raised again with the query's description, errors
// numbered in `passed` go on as they are, any other shows the error box and
// ends the program.
template <class F>
auto guardQuery(const char* name, F&& body, std::initializer_list<int32_t> passed = {})
    -> decltype(body()) {
  try {
    return body();
  } catch (const rt::Error& e) {
    for (int32_t number : passed)
      if (e.number == number) throw;
    queryFailed(e, name);
  } catch (const std::exception& e) {
    queryFailed(rt::Error(5, rt::programTitle(), e.what()), name);
  }
}

}  // namespace ostrel
