/*
 * Fills the model's unit, message, common-text, display-mode and currency tables from decoded MDD
 * text, walking each section with an mdd::Bytes reader from its first data byte d towards its end
 * e. Readers that take a caller report an rt::Error under their own procedure name, while the
 * read* functions let errors reach their caller.
 */
#include "teska/mdd/mdd_texts.h"

#include "teska/mdd/mdd_bytes.h"
#include "teska/state/error_report.h"

namespace teska {

namespace {

const rt::Bytes kKgDm3Raw = "kg/dm\xFC";
const rt::Bytes kKgDm3 = "kg/dm3";
const rt::Bytes kPlusMinus = "\xB1";

// Never returns, so the value-returning readers need no return after their catch blocks.
[[noreturn]] void reportAndPassOn(const std::string& caller, const std::string& procedure,
                                  const rt::Error& e) {
  passOn(caller, e, f_Str_ErrorReport(Layout::Procedure, caller, procedure, e));
}

// Replaces the first byte of text equal to a or b.
void replaceFirst(rt::Bytes& text, char a, char b, const rt::Bytes& by) {
  // Only the earliest byte matching either character is replaced, so two 0xFC bytes become "3"
  // followed by 0xFC.
  const size_t at = text.find_first_of(std::string{a, b});
  if (at != rt::Bytes::npos) text.replace(at, 1, by);
}

}  // namespace

double f_Dbl_VersionNumber(const std::string& version) {
  // Leading blanks are skipped, then integer digits and one point's digits accumulate: "3.05"
  // gives 3 + 0.05, below 3.5; " 3.5x" stops at x with 3.5; no leading digit gives 0.
  size_t p = version.find_first_not_of(' ');
  if (p == std::string::npos) return 0;
  double value = 0;
  for (; p < version.size() && version[p] >= '0' && version[p] <= '9'; ++p)
    value = value * 10 + (version[p] - '0');
  if (p < version.size() && version[p] == '.') {
    double scale = 0.1;
    for (++p; p < version.size() && version[p] >= '0' && version[p] <= '9'; ++p, scale /= 10)
      value += (version[p] - '0') * scale;
  }
  return value;
}

bool f_Bol_Layout350(const std::string& model, const std::string& version) {
  return (model == "QX 741" || model == "QX 742" || model == "QX 743") &&
         f_Dbl_VersionNumber(version) >= 3.5;
}

rt::Bytes f_Str_FixDisplayChars(rt::Bytes text) {
  replaceFirst(text, '\xFC', '\xDC', "3");
  replaceFirst(text, '\xF1', '\xD1', kPlusMinus);
  return text;
}

rt::Bytes f_Str_FixCommonText(rt::Bytes text, bool layout350) {
  if (!layout350 && text == "\xF1") return kPlusMinus;
  if (text == kKgDm3Raw) return kKgDm3;
  return text;
}

int16_t f_Int_GetUnitVals(const std::string& caller, std::array<float, kMaxUnits>& factors,
                          const rt::Bytes& T, int d, int e) {
  try {
    const mdd::Bytes bytes(T);
    int16_t count = 0;
    // A float is read while its first byte lies before e, even when it runs past e: a 9-byte
    // section gives offsets d, d+4 and d+8, so 3 factors.
    for (int i = 0; i < kMaxUnits && d + 4 * i < e; ++i) {
      factors[static_cast<size_t>(i)] = bytes.f32(d + 4 * i);
      ++count;
    }
    return count;
  } catch (const rt::Error& e) {
    reportAndPassOn(caller, "Function f_Int_GetUnitVals", e);
  }
}

void s_GetUnitSymb(const std::string& caller, std::array<rt::Bytes, kMaxUnits>& symbols,
                   const rt::Bytes& T, int d, int16_t count) {
  try {
    const mdd::Bytes bytes(T);
    int p = d;
    // text(p, p) reads the text at p and moves p past it; only count bounds the loop, so a short
    // section reads on into the next.
    for (int i = 0; i < count && i < kMaxUnits; ++i)
      symbols[static_cast<size_t>(i)] = f_Str_FixDisplayChars(bytes.text(p, p));
  } catch (const rt::Error& e) {
    reportAndPassOn(caller, "Sub s_GetUnitSymb", e);
  }
}

void s_GetTextMsg(const std::string& caller,
                  std::array<std::array<rt::Bytes, kMaxMessages>, kLanguages>& msg,
                  const rt::Bytes& T, int d, int e, int column) {
  try {
    if (column < 0 || column >= kLanguages) raiseRuntimeError(kErrSubscript);
    const mdd::Bytes bytes(T);
    int p = d;
    for (int n = 0; n < kMaxMessages && p < e; ++n)
      msg[static_cast<size_t>(column)][static_cast<size_t>(n)] =
          f_Str_FixDisplayChars(bytes.text(p, p));
  } catch (const rt::Error& e) {
    reportAndPassOn(caller, "Sub s_GetTextMsg", e);
  }
}

// Fix-ups run before the matches, so in the old layout a raw 0xF1 text matches kPlusMinus. The
// last match sets msgBaseMAOut (index 3 gives 200, index 20 gives 217); with none, it keeps its
// prior value.
void readCommonTexts(const rt::Bytes& T, int d, int e, bool layout350, MddModel& model) {
  const mdd::Bytes bytes(T);
  int p = d;
  const int limit = layout350 ? kMaxCommonTexts : kMaxCommonTextsOld;
  for (int i = 0; i < limit && p < e; ++i) {
    rt::Bytes text = f_Str_FixCommonText(bytes.text(p, p), layout350);
    if (layout350 && text == "-0+") model.msgBaseMAOut = static_cast<int16_t>(i);
    if (!layout350 && text == kPlusMinus) model.msgBaseMAOut = static_cast<int16_t>(i + 197);
    model.cMsg[static_cast<size_t>(i)] = std::move(text);
  }
}

void readDisplayModes(const rt::Bytes& T, int d, int e, MddModel& model) {
  const mdd::Bytes bytes(T);
  int p = d;
  for (int i = 0; i < kMaxDModes && p < e; ++i) {
    // Prefixing kDModeWidth blanks and keeping the last kDModeWidth bytes right-aligns the text:
    // "FLOW" gets 25 blanks, and a 33-byte text loses its first 4 bytes.
    const rt::Bytes padded = rt::Bytes(kDModeWidth, ' ') + bytes.text(p, p);
    model.dModes[static_cast<size_t>(kFirstDMode + i)] = padded.substr(padded.size() - kDModeWidth);
  }
}

void readCurrencies(const rt::Bytes& T, int d, int e, MddModel& model) {
  const mdd::Bytes bytes(T);
  int p = d;
  while (p < e) {
    // numValuMsg is not reset here, so counting continues from its current value; the check comes
    // before the store, so the overflowing text raises without being written.
    if (model.numValuMsg >= kMaxCurrencies) raiseRuntimeError(kErrSubscript);
    model.valuMsg[static_cast<size_t>(model.numValuMsg++)] = bytes.text(p, p);
  }
}

}  // namespace teska
