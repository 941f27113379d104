/*
 * Implements the settings store on the key-file library: lookups and changes go through keyfile,
 * and this code turns their results into the program's message boxes. Reading reports each format
 * problem in a box but never ends the program, while s_ModifyDataOnFile and f_Bol_CheckExist end
 * it on most failures. The typed readers first read the value text, then pass it with toLong,
 * toSingle or toBoolean to keyfile::convertValue.
 */
#include "ostrel/state/settings_store.h"

#include <cmath>
#include <limits>

#include "ostrel/state/program_state.h"
#include "platform/dialog/dialog_service.h"
#include "platform/keyfile/key_file.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace ostrel {

namespace {

// An OK box with the exclamation icon, shared by the reader's and the modifier's reports.
void exclaim(const std::string& text) {
  dlg::msgBox(text, dlg::Buttons::OK, dlg::Icon::Exclamation);
}

// Used both for a value holding "[Key]" and for a doubled key, so both show the duplicate-key
// text.
std::string integrityMessage(const std::string& operation, const std::string& key) {
  return "Sub s_ModifyDataOnFile - Operation " + operation + "\r\nError Integrity file \r\n" +
         "There are others occurence of the key " + key + " in the file ! \r\n" + operation +
         " operation failed. ";
}

}  // namespace

void setSettingsRenameForTest(std::function<int(const std::string&, const std::string&)> rename) {
  keyfile::setRenameForTest(std::move(rename));
}

// The try covers both the lookup and the value read, so a file error becomes a box and the empty
// text rather than ending the program.
std::string f_Str_ReadDataFromFile(const std::string& filePath, const std::string& key) {
  try {
    const keyfile::Lookup found = keyfile::lookUp(filePath, key);
    if (found.keyLines.empty()) {
      dlg::msgBox("Function f_Str_ReadDataFromFile \r\nKey string : " + key +
                  "\r\nKey not found in the file: \r\n" + filePath);
      return {};
    }
    // Only the first occurrence gives the value. The marker box, then one box per further
    // occurrence, come before the value is returned; a key found three times gives two boxes.
    const size_t first = found.keyLines.front();
    if (found.isLast(first)) return {};  // a key with no value line
    const std::string& value = found.valueAfter(first);
    if (keyfile::holdsKeyMarker(value))
      exclaim(
          "Function f_Str_ReadDataFromFile \r\nError format file ! \r\n"
          "There is the control word: [Key] in the line of the information for the key " +
          key);
    for (size_t extra = 1; extra < found.keyLines.size(); ++extra)
      exclaim(
          "Function f_Str_ReadDataFromFile \r\nError format file ! \r\n"
          "There are others occurence of the key " +
          key + " in the file ! ");
    return value;
  } catch (const rt::Error& e) {
    exclaim(rt::errorBoxText(
        "Function f_Str_ReadDataFromFile\r\n\r\nFile: " + filePath + "\r\nKey: " + key, e));
    return {};
  }
}

// Done returns silently, and the two integrity outcomes return after their box. Every other case
// breaks out of the switch to reach rt::endProgram, so a new case must choose between return and
// break.
void s_ModifyDataOnFile(const std::string& operation, const std::string& filePath,
                        const std::string& key, const std::string& value) {
  using keyfile::Outcome;
  const keyfile::Change change = keyfile::modify(operation, filePath, key, value);
  switch (change.outcome) {
    case Outcome::Done:
      return;
    case Outcome::ValueHoldsMarker:
    case Outcome::KeyTwice:
      exclaim(integrityMessage(operation, key));
      return;
    case Outcome::Missing:
      exclaim("Sub s_ModifyDataOnFile - Operation " + operation + "\r\nFile " + filePath +
              " not found !");
      break;
    case Outcome::ReadOnly:
      exclaim("File " + filePath + " protected with Attribute Only Read ! \r\nProgram terminated.");
      break;
    case Outcome::Unreadable:
      exclaim("Sub s_ModifyDataOnFile - File " + filePath + " not found !");
      break;
    case Outcome::BadOperation:
      exclaim("Sub s_ModifyDataOnFile - Error on string Operation type ! ");
      break;
    case Outcome::KeyMissing:
      exclaim("Sub s_ModifyDataOnFile : DataKey not found !\r\n" + operation +
              " operation failed. ");
      break;
    // Shows the error that the change holds, in the standard error-box layout.
    case Outcome::Failed:
      exclaim(rt::errorBoxText("Sub s_ModifyDataOnFile - Operation " + operation +
                                   "\r\n\r\nFile: " + filePath + "\r\nKey: " + key,
                               *change.error));
      break;
  }
  rt::endProgram();
}

bool f_Bol_CheckExist(const std::string& caller, const std::string& folder,
                      const std::string& fileName, int16_t attributes) {
  try {
    return rt::entryExists(folder, fileName, attributes);
  } catch (const rt::Error& e) {
    const std::string title = f_Str_ExeNameCaps();
    // A bad file name gets its own box naming the file and folder; any other error lists caller,
    // function, path, name and error lines. Both boxes are critical and titled with the exe name,
    // and the program then ends.
    if (e.number == rt::kErrBadFileName) {
      dlg::msgBox(
          "Errors during searching files in the net...\r\n\r\n\r\nFile searched: "
          "\r\n\r\n\r\nName:      " +
              fileName + "\r\n\r\nPath:  " + folder,
          dlg::Buttons::OK, dlg::Icon::Critical, title);
    } else {
      dlg::msgBox(title + "\r\n" + caller + "\r\nFunction f_Bol_CheckExist\r\nPath File: " +
                      folder + "\r\nName File: " + fileName + "\r\n\r\n" + rt::errorLines(e),
                  dlg::Buttons::OK, dlg::Icon::Critical, title);
    }
    rt::endProgram();
  }
}

int32_t toLong(const std::string& text) {
  // Passing the int32 limits makes integerValue raise the overflow for anything beyond 32 bits.
  return rt::integerValue(text, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max());
}

float toSingle(const std::string& text) {
  const double value = rt::numberValue(text);
  // Checking against the largest float makes a larger magnitude raise Overflow, with the program
  // title as source, instead of becoming infinity.
  if (std::fabs(value) > std::numeric_limits<float>::max())
    throw rt::Error(rt::kErrOverflow, rt::programTitle(), "Overflow");
  return static_cast<float>(value);
}

bool toBoolean(const std::string& text) {
  // The trimmed, lower-case text is compared, so " TRUE " gives true. Anything else goes to
  // numberValue on the original text: "0" is false and "2" is true.
  std::string t = rt::trim(text);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") return true;
  if (t == "false") return false;
  return rt::numberValue(text) != 0;
}

// A missing key reads as the empty text after its box; the conversion then refuses that text and
// names the key, value and file.
int32_t f_Lng_ReadSetting(const std::string& filePath, const std::string& key) {
  return keyfile::convertValue(filePath, key, f_Str_ReadDataFromFile(filePath, key), toLong);
}

float f_Sng_ReadSetting(const std::string& filePath, const std::string& key) {
  return keyfile::convertValue(filePath, key, f_Str_ReadDataFromFile(filePath, key), toSingle);
}

bool f_Bol_ReadSetting(const std::string& filePath, const std::string& key) {
  return keyfile::convertValue(filePath, key, f_Str_ReadDataFromFile(filePath, key), toBoolean);
}

}  // namespace ostrel
