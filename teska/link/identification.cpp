/*
 * Identifies the connected converter through the query functions and names its MDD file from the
 * model and version texts the converter sends. s_GetDevice runs the queries in a fixed order,
 * because s_SetAddress picks the PC address from the first model text and the later queries go out
 * at that address. f_Str_NameFileMDD refuses texts outside the form the name needs. Every failure
 * goes to identificationFailed unless onComm passes a communication error on.
 */
#include "teska/link/identification.h"

#include <algorithm>
#include <array>

#include "platform/runtime/text.h"
#include "teska/link/converter_queries.h"
#include "teska/link/port_search.h"
#include "teska/state/error_report.h"

namespace teska {

namespace {

constexpr std::array<const char*, 12> kModelsAddrAA = {"QX6PTD", "QX K6P", "QX 512", "QX 513",
                                                       "QX 622", "QX 741", "QX 742", "QX 743",
                                                       "QX 784", "QX 405", "QX 786", "QX 406"};
constexpr std::array<const char*, 4> kModelsAddrFF = {"QX 731", "QX 621", "QX 732", "QX 733"};

bool listed(const auto& models, const std::string& model) {
  return std::find(models.begin(), models.end(), model) != models.end();
}

// Cut to `width` characters or filled with blanks on the right.
std::string fitted(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// `count` characters of `text` from 0-based `from`; fewer at its end, none
// past it.
std::string mid(const std::string& text, size_t from, size_t count) {
  return from < text.size() ? text.substr(from, count) : std::string();
}

bool isDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool isNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
}

// The model text as a message shows it: control bytes as "?", and its bytes.
std::string shownModel(const std::string& model) {
  std::string shown = model;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return "\"" + shown + "\" (bytes " + rt::hex(model) + ")";
}

[[noreturn]] void refuse(const std::string& why) {
  rt::raise(rt::kArgError, why);
}

}  // namespace

std::string f_Str_NameFileMDD(const std::string& model, const std::string& version) {
  if (!std::all_of(model.begin(), model.end(), isNameCharacter))
    refuse("The converter names its model " + shownModel(model) +
           ": a model text may hold only letters, digits and blanks, so no MDD file is named "
           "after it.");
  // The blank after "Ver.", and the point between major and minor.
  const size_t blank = version.find(' ', 7);
  const size_t verPoint = version.find('.');
  const size_t point = verPoint == std::string::npos ? verPoint : version.find('.', verPoint + 1);
  const bool shaped = blank != std::string::npos && point != std::string::npos && point > blank;
  // For "QX 741 Ver. 3.05" the blank is at 11, the first point is that of "Ver." at 10, and the
  // second is at 13, so major is "3" and minor "05".
  const std::string major = shaped ? version.substr(blank + 1, point - blank - 1) : "";
  const std::string minor = shaped ? mid(version, point + 1, 2) : "";
  if (!isDigits(major) || !isDigits(minor) || minor.size() != 2)
    refuse("The converter's version text \"" + version +
           "\" gives no major and minor version to name its MDD file by.");
  // "10" would be cut to "1" and take the file name of version 1.05.
  if (major.size() > 1)
    refuse("The converter's firmware version is " + major + "." + minor +
           ": MDD file names hold a one-digit major version, so its name would be that of "
           "version " +
           major.substr(0, 1) + "." + minor + " and the wrong menu and addresses would be used.");
  // "QX 741" gives "QX" and "741", "QX 74 " gives "QX74" after the trim, and "QX6PTD" gives
  // "QXPTD"; then "3", "05" and the extension are appended, all upper-cased.
  return rt::upperCase(rt::trim(model.substr(0, 2) + mid(model, 3, 3)) + major + minor + ".mdd");
}

void s_SetAddress(const std::string& /*caller*/) {
  // Only an exact, case-sensitive match of the whole text changes the address; any other model
  // keeps the earlier one.
  if (listed(kModelsAddrAA, v_Str_ConvModel))
    v_Int_AddrPC = 0xAA;
  else if (listed(kModelsAddrFF, v_Str_ConvModel))
    v_Int_AddrPC = 0xFF;
}

void s_GetDevice(const std::string& caller, SerialControl& control, CommFailure onComm) {
  try {
    // Cleared first, so a failing identification leaves no file name from an earlier one.
    v_Str_NameFileMDD.clear();
    v_Str_ConvModel = f_Str_Model(caller, control);
    s_SetAddress(caller);
    v_Str_ConvVersion = f_Str_Version(caller, control);
    const std::string& version = v_Str_ConvVersion;
    // This second model query goes out at the address just chosen, and its text, fitted to 6
    // characters, is what names the MDD file.
    v_Rec_ConvIdentity.Model = fitted(f_Str_Model(caller, control), 6);
    const size_t verPoint = version.find('.');
    // Skipping the point of "Ver." and the blank after it gives "3.05"; a version text without a
    // point gives four blanks.
    v_Rec_ConvIdentity.Version =
        fitted(verPoint == std::string::npos ? "" : mid(version, verPoint + 2, 4), 4);
    v_Rec_ConvIdentity.HdwSets = f_Int_HdwSets(caller, control);
    v_Str_NameFileMDD = f_Str_NameFileMDD(v_Rec_ConvIdentity.Model, version);
  } catch (const rt::Error& e) {
    // Only PassOn lets a communication error escape without the report here.
    if (onComm == CommFailure::PassOn && rt::isCommError(e)) throw;
    identificationFailed(caller, "Sub s_GetDevice", e);
  }
}

}  // namespace teska
