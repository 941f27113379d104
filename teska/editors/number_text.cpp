/*
 * Turns numbers into fixed-width menu texts and typed texts into checked field texts.
 * f_Str_FormatString rounds once at the last decimal and lets lastChars cut the filled integer
 * part to the field. f_Str_CheckTxtValue takes off the sign, cleans the body with clearChars,
 * checks the point, may limit the value, and pads the integer and fraction with zeros.
 * f_Dbl_TextValue reads the leading number for both, and refusals go through the box of
 * s_ShowRefusal.
 */
#include "teska/editors/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/dialog/dialog_service.h"
#include "teska/editors/editor_context.h"
#include "teska/mdd/constant_tables.h"
#include "teska/state/error_report.h"

namespace teska {

namespace {

// The last n characters of text; run-time error 5 for a negative n.
std::string lastChars(const std::string& text, int n) {
  if (n < 0) raiseRuntimeError(kErrInvalidCall);
  return text.size() > static_cast<size_t>(n) ? text.substr(text.size() - n) : text;
}

// A whole, finite, non-negative number in decimal digits.
std::string digits(double whole) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", whole);
  return buf;
}

// The cleaned text, or nullopt when it holds a second point. A "," counts as
// a point in every respect, so "1,2.3" is refused as "1.2.3" is.
std::optional<std::string> clearChars(std::string t) {
  for (char& c : t)
    if (c == ',') c = '.';
  bool point = false;
  size_t i = 0;
  while (i < t.size()) {
    const char c = t[i];
    if (c == '.') {
      if (i == 0) {
        // "." becomes "0." and the loop sees the same point again at index 1, so ".5" gives "0.5".
        t.insert(0, "0");
        continue;  // on the inserted "0"
      }
      if (point) return std::nullopt;
      point = true;
      ++i;
    } else if (c >= '0' && c <= '9') {
      ++i;
    } else if (i + 1 < t.size() && t[i + 1] == '.') {
      t[i] = '0';
    } else {
      t.erase(i, 1);
    }
  }
  return t;
}

}  // namespace

double f_Dbl_TextValue(const std::string& text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  size_t start = i;
  if (text[i] == '+' || text[i] == '-') ++i;
  bool point = false;
  size_t end = i;
  for (; end < text.size(); ++end) {
    // Only the first point belongs to the number, so "1.2.3" reads 1.2.
    if (text[end] == '.' && !point) {
      point = true;
    } else if (text[end] < '0' || text[end] > '9') {
      break;
    }
  }
  std::string number = text.substr(start, end - start);
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)ptr;
  // A text with no digits, such as "-" or ".", fails the parse and reads 0.
  return ec == std::errc() ? value : 0;
}

double f_Dbl_ShownWhole(double magnitude) {
  const double whole = std::trunc(magnitude);
  // 2.9999999 × 1.0000001 ≈ 3.0000002, which truncates to 3, while 2.5 still gives 2.
  return magnitude == whole ? whole : std::trunc(magnitude * 1.0000001);
}

std::string f_Str_PlainNumber(double v) {
  // to_chars writes "." whatever the locale the program runs in.
  auto written = [](double x, std::chars_format format, int precision) {
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, format, precision);
    return ec == std::errc() ? std::string(buf, end) : std::string();
  };
  std::string text = written(v, std::chars_format::general, 15);
  if (text.find('e') != std::string::npos) {
    // Fixed notation at the same 15 significant digits, without trailing zeros.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // Using 14 - exponent decimals keeps 15 significant digits: 1.5e-7 has exponent -7 and gets 21
    // decimals before the trailing zeros go.
    text = written(v, std::chars_format::fixed, std::max(0, 14 - exponent));
    if (text.find('.') != std::string::npos) {
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
    }
  }
  if (text == "-0") return "0";
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return text;
}

void s_ShowRefusal(const std::string& reason) {
  dlg::msgBox(reason + "\r\n\r\nValue not inserted.", dlg::Buttons::OK, dlg::Icon::Exclamation,
              f_Str_BoxTitle());
}

bool f_Bol_RefuseNegative(const std::string& typed) {
  if (typed.empty() || typed[0] != '-') return false;
  s_ShowRefusal("Negative value not allowed !");
  return true;
}

std::string f_Str_FormatString(const std::string& caller, double v, int16_t w, int16_t d, int16_t s,
                               const std::string& pad) {
  return trapErrors(caller, "Function f_Str_FormatString", [&] {
    // Four bytes from the converter may hold no number at all.
    if (!std::isfinite(v)) return std::string(static_cast<size_t>(std::max<int>(w, 0)), '*');
    const std::string padding =
        pad.empty() ? std::string() : std::string(std::max<int>(w, 0), pad[0]);
    const double magnitude = std::fabs(v);
    std::string text;
    if (d >= 1) {
      // The value rounded once at its last decimal, so that a fraction that
      // rounds up carries into the integer part.
      const double scale = f_Dbl_Pow10(d);
      const double scaled = std::nearbyint(magnitude * scale);
      const double fraction = std::fmod(scaled, scale);
      // With w 8, d 4, s 1 and v 123.4, scaled is 1234000 and fraction is 4000. The integer "123"
      // is cut to its last 8 - 4 - 1 - 1 = 2 digits, giving "+23.4000". 9.99996 rounds to 100000
      // and carries, giving "+10.0000".
      const std::string left =
          lastChars(padding + digits((scaled - fraction) / scale), w - d - 1 - s);
      text = left + "." + lastChars("000000" + digits(fraction), d);
    } else {
      text = lastChars(padding + digits(f_Dbl_ShownWhole(magnitude)), w - s);
    }
    // The sign follows v, not the rounded digits: -0.00001 with w 8, d 4 and pad "0" gives
    // "-00.0000".
    if (s != 0) text.insert(0, v < 0 ? "-" : "+");
    return text;
  });
}

std::string f_Str_ClearChars(const std::string& caller, const std::string& t) {
  return trapErrors(caller, "Function f_Str_ClearChars",
                    [&] { return clearChars(t).value_or(std::string()); });
}

std::string f_Str_CheckTxtValue(const std::string& caller, const std::string& typed, int16_t s,
                                int16_t w, int16_t d, double upper, double lower,
                                int16_t pointCheck, int16_t limitFlag) {
  return trapErrors(caller, "Function f_Str_CheckTxtValue", [&]() -> std::string {
    if (d < 0) d = 0;
    if (s == 0 && f_Bol_RefuseNegative(typed)) return {};
    std::string t = typed;
    for (;;) {
      std::string sign;
      std::string body = t;
      if (s == 1) {
        if (t.empty() || (t[0] != '-' && t[0] != '+')) {
          s_ShowRefusal("Sign of the value missing !");
          return {};
        }
        sign = t.substr(0, 1);
        body = t.substr(1);
      }
      const std::optional<std::string> cleaned = clearChars(body);
      if (!cleaned) return {};  // two points: nothing sensible to take
      body = *cleaned;

      std::string integer;
      std::string fraction;
      if (d > 0) {
        const size_t dot = body.find('.');
        // p is the point's 1-based position, or 0 without one. With pointCheck -1 the places after
        // it must equal d, so s 1, w 8, d 4 wants p 3, as in "+12.3456".
        const int p = dot == std::string::npos ? 0 : static_cast<int>(dot) + 1;
        if (pointCheck == -1 && (s == 1 ? w - 1 - p : w - p) != d) {
          s_ShowRefusal("Error position of the decimal point !");
          return {};
        }
        if (p == 0) {
          // This is the loop's only repeat: "+5" is checked again as "+5.0".
          t += ".0";
          continue;
        }
        integer = body.substr(0, dot);
        // Decimals past d are cut, not rounded: "1.23456" with d 4 keeps "2345".
        fraction = body.substr(dot + 1, static_cast<size_t>(d));
      } else {
        body = digits(std::trunc(f_Dbl_TextValue(body)));
        integer = body;
      }

      double v = f_Dbl_TextValue(sign + body);
      if (limitFlag == -1) {
        const double sgn = v < 0 ? -1.0 : 1.0;
        // A magnitude past a bound becomes that bound with the sign of v, as plain text rather
        // than padded: -150 with upper 100 gives "-100".
        if (std::fabs(v) > upper) return f_Str_PlainNumber(sgn * upper);
        if (std::fabs(v) < lower) return f_Str_PlainNumber(sgn * lower);
      }

      const int room = s == 1 ? w - 1 : w;
      auto padLeft = [](std::string text, int width) {
        if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
        return text;
      };
      std::string result;
      if (d == 0) {
        result = padLeft(integer, room);
      } else {
        fraction.append(static_cast<size_t>(d) - fraction.size(), '0');
        // With pointCheck not -1, "+1.5" at w 8 and d 4 gives room 7 and fraction "5000". The
        // integer is padded to 7 - 4 - 1 = 2 digits as "01", giving "+01.5000". A longer integer
        // is not cut.
        result = padLeft(integer, room - d - 1) + "." + fraction;
      }
      return sign + result;
    }
  });
}

int16_t f_Int_AutoDecimals(const std::string&, double v) {
  for (int i = 1; i <= 4; ++i)
    if (v < f_Dbl_Pow10(i) - f_Dbl_Pow10(-i)) return static_cast<int16_t>(5 - i);
  return 0;
}

}  // namespace teska
