// The KLM coefficient file: the six KLM coefficients of a converter as text
// lines. Line 1 holds a whole number N; the 2N lines after it are skipped;
// the next six lines are the coefficient texts of indexes 0 to 5. Lines end
// with CR LF (a lone CR or LF ends a line too, and the last line may lack
// its end); lines after the sixth coefficient are not read.
#pragma once

#include <array>
#include <string>

#include "platform/runtime/runtime.h"

namespace teska {

inline constexpr int kKlsCount = 6;
using KlsTexts = std::array<rt::Bytes, kKlsCount>;

// Reads fileName (used as it is: a bare name is in the current folder) into
// texts, each line trimmed of blanks. A missing or unreadable file, a first
// line that is no whole number, 2N beyond the 16-bit range or a file that
// ends before the sixth coefficient is reported ("Sub s_ReadDataFileKLM")
// and goes on as base + 513; the coefficients read before the failure stay
// in texts, the others keep what they held. The file is always closed.
void s_ReadDataFileKLM(const std::string& caller, const std::string& fileName, KlsTexts& texts);

}  // namespace teska
