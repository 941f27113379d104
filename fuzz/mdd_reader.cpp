// The MDD reader: the fuzz input is a decoded MDD file (so that mutations
// make and break tags, numbers and texts); the target scrambles it under the
// converter's file name and loads it as the start-up does, in the firmware-
// 3.50 layout for inputs of odd length. It checks what the reader promises:
// - a load that fails raises base + 513 after exactly one report box and
//   leaves the image as it was;
// - a load that succeeds shows no box and leaves a model within its tables,
//   every variable and every editor address inside an image of the model's
//   length, all zero bytes.
#include "teska/model/mdd_reader.h"

#include <cstdio>
#include <memory>
#include <numeric>
#include <string>

#include "fuzz/teska_support.h"
#include "platform/dialog/dialog_service.h"
#include "teska/link/error_report.h"
#include "teska/model/mdd_model.h"
#include "vandrel/client/vandrel_client.h"

namespace {

constexpr const char* kName = "QX741305.MDD";

[[noreturn]] void fault(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
  __builtin_trap();
}

void checkModel(const teska::MddModel& m, const rt::Bytes& image) {
  if (image.size() != static_cast<size_t>(m.lenWorkMem)) fault("the image is not as long as said");
  if (image.find_first_not_of('\0') != rt::Bytes::npos) fault("the image is not all zero bytes");
  if (m.cfgVars.empty() || m.cfgVars.size() > teska::kMaxCfgVars) fault("variable count");
  if (m.menu.size() > teska::kMaxMenuRecords) fault("record count");
  if (m.numGroups > teska::kMaxGroups) fault("group count");
  if (std::accumulate(m.groupLen.begin(), m.groupLen.end(), size_t{0}) != m.menu.size())
    fault("the groups do not hold the records");
  if (m.numValuMsg > teska::kMaxCurrencies) fault("currency count");
  for (const teska::CfgVariable& v : m.cfgVars)
    if (v.address < 0 || v.address + v.byteCount() > m.lenWorkMem)
      fault("a variable outside the image", v.name);
  for (const teska::MenuRecord& r : m.menu) {
    if (const auto span = teska::f_EditorImageSpan(r))
      if (r.Par1 + span->from < 0 || r.Par1 + span->from + span->count > m.lenWorkMem)
        fault("an editor address outside the image", r.keyword());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpTeska();
  if (vandrel::StrToShort(rt::bytes({0x34, 0x12})) != 0x1234)
    fault("libvandrel.so gives wrong numbers");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static teska::MddModel* model = new teska::MddModel;  // lives as long as the process
  const rt::Bytes stored =
      teska::f_Str_Descramble(rt::Bytes(reinterpret_cast<const char*>(data), size), kName);
  rt::Bytes image = "before";
  dlg::ScopedScriptedDialogs dialogs;
  try {
    teska::s_LoadMDD("Form1", kName, stored, size % 2 == 1, *model, image);
  } catch (const rt::Error& e) {
    if (!teska::isAlreadyReported(e)) fault("a failure not reported", rt::errorLines(e));
    if (dialogs.shown().size() != 1)
      fault("not one report box", std::to_string(dialogs.shown().size()));
    if (image != "before") fault("a failed load changed the image");
    return 0;
  }
  if (!dialogs.shown().empty()) fault("a box during a load that succeeded");
  checkModel(*model, image);
  return 0;
}
