// The settings key file store: the fuzz input is a settings file (its front)
// and, from its end, a key, an operation and a value. The target reads the
// key, then reads it as a number, then changes the file, and checks what the
// store promises:
// - a change that shows no box took effect: an update or insert reads back
//   its value, without a box; a deleted key is not found any more;
// - a change that shows a box (or ends the program) left the file as it was;
// - no temporary file is left behind.
#include "ostrel/state/settings_store.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/dialog/dialog_service.h"

using namespace ostrel;

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 6> kKeys = {kKeyCommPort,       kKeyCsvSeparator,
                                              kKeyPathNotepad,    kKeyVrtKeyChar,
                                              kKeyAccessCodeMain, kDataLoggerKeys.folder};
constexpr std::array<const char*, 4> kOperations = {"Update", "Delete", "Insert", "Replace"};

std::string path;
std::string tempPath;

rt::Bytes fileBytes() {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A text from the input's end: up to `longest` bytes without line breaks.
std::string endText(FuzzedDataProvider& in, size_t longest) {
  std::string text;
  for (size_t n = in.ConsumeIntegralInRange<size_t>(0, longest); n > 0; --n) {
    char c = in.ConsumeIntegral<char>();
    if (c != '\r' && c != '\n') text.push_back(c);
  }
  return text;
}

[[noreturn]] void fault(const char* what, const std::string& key, const std::string& value) {
  std::fprintf(stderr, "%s\nkey: [%s]\nvalue: [%s]\n", what, key.c_str(), value.c_str());
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpProgram();
  path = fuzz::programFolder() + "/Ostrel_Settings.txt";
  tempPath = fuzz::programFolder() + "/Ostrel_Settings_Temp.txt";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // The program's own keys, or one of its form with words from the input.
  std::string key = in.ConsumeBool() ? in.PickValueInArray(kKeys) : "[Key] " + endText(in, 12);
  const std::string operation = in.PickValueInArray(kOperations);
  // Values are mostly of one line; the store refuses the others.
  std::string value = endText(in, 16);
  if (in.ConsumeIntegralInRange(0, 15) == 0) value += in.ConsumeBool() ? "\r\n" : "[key]";
  const bool readOnly = in.ConsumeIntegralInRange(0, 31) == 0;
  const rt::Bytes before = in.ConsumeRemainingBytesAsString();

  fs::remove(tempPath);
  fs::remove(path);
  std::ofstream(path, std::ios::binary) << before;
  ::chmod(path.c_str(), readOnly ? 0444 : 0644);

  dlg::ScopedScriptedDialogs dialogs;
  std::string read = f_Str_ReadDataFromFile(path, key);
  try {
    toLong(read);
  } catch (const rt::Error&) {
  }

  dialogs.clear();
  bool ended = false;
  try {
    s_ModifyDataOnFile(operation, path, key, value);
  } catch (const rt::ProgramEnded&) {
    ended = true;
  }
  const bool quiet = dialogs.shown().empty();
  if (ended && quiet) fault("the program ended without a box", key, value);
  if (fs::exists(tempPath)) fault("a temporary file was left", key, value);
  if (!quiet) {
    if (fileBytes() != before) fault("a refused change changed the file", key, value);
    return 0;
  }

  dialogs.clear();
  read = f_Str_ReadDataFromFile(path, key);
  if (operation == "Delete") {
    if (!read.empty() || dialogs.shown().size() != 1 ||
        dialogs.shown()[0].message.text.find("Key not found") == std::string::npos)
      fault("a deleted key is still there", key, value);
  } else if (read != value || !dialogs.shown().empty()) {
    fault("a changed key does not read back its value", key, value);
  }
  return 0;
}
