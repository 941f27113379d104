// The MDD reader: the fuzz input is a decoded MDD file (so that mutations
// make and break tags, numbers and texts); the target scrambles it under the
// converter's file name and loads it as the start-up does, in the firmware-
// 3.50 layout for inputs of odd length. It checks what the reader promises:
// - a load that fails raises base + 513 after exactly one report box and
//   leaves the image as it was;
// - a load that succeeds shows no box and leaves a model within its tables
//   and an image of the model's length, all zero bytes (the addresses are the
//   file's, inside the image or not).
// Then every menu item shows through the editors' dispatcher, as the menu
// build shows it: either its text without a box, or one report box and the
// end of the program (a failure the editors report, such as a unit index of
// 10 or more). An item whose editor's bytes lie outside the image (past its
// end or before its start) shows asterisks and never ends the program, and
// no item changes the image's length.
#include "teska/mdd/mdd_reader.h"

#include <cstdio>
#include <memory>
#include <numeric>
#include <string>

#include "fuzz/teska_support.h"
#include "platform/dialog/dialog_service.h"
#include "teska/editors/editor_dispatch.h"
#include "teska/link/identification.h"
#include "teska/mdd/mdd_model.h"
#include "teska/state/error_report.h"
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
}

bool outsideImage(const teska::MenuRecord& r, size_t length) {
  const auto span = teska::f_EditorImageSpan(r);
  if (!span) return false;
  const int from = r.Par1 + span->from;
  return from < 0 || static_cast<size_t>(from) + static_cast<size_t>(span->count) > length;
}

void showEveryItem(const teska::MddModel& m, rt::Bytes& image, bool layout350) {
  const teska::ConvIdentity identity{"QX 741", layout350 ? "3.50" : "3.05", 0};
  teska::EditorContext ctx;
  ctx.workMem = &image;
  ctx.model = &m;
  ctx.identity = &identity;
  const size_t length = image.size();
  for (const teska::MenuRecord& r : m.menu) {
    dlg::ScopedScriptedDialogs dialogs;
    ctx.v_Str_EditMode = teska::kModeDisplayOnly;
    ctx.v_Int_DispColumn = 0;
    std::string text;
    try {
      text = teska::f_Str_ListFunctions(ctx, r);
    } catch (const rt::ProgramEnded&) {
      if (outsideImage(r, length)) fault("an item outside the image ends the program", r.keyword());
      if (dialogs.shown().size() != 1)
        fault("not one report box before the end", std::to_string(dialogs.shown().size()));
      if (image.size() != length) fault("an item changed the image's length", r.keyword());
      continue;
    }
    if (!dialogs.shown().empty()) fault("a box while an item shows", r.keyword());
    if (image.size() != length) fault("an item changed the image's length", r.keyword());
    if (outsideImage(r, length) && text != std::string(18, '*'))
      fault("an item outside the image not shown as asterisks", r.keyword() + ": " + text);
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
  const bool layout350 = size % 2 == 1;
  rt::Bytes image = "before";
  {
    dlg::ScopedScriptedDialogs dialogs;
    try {
      teska::s_LoadMDD("Form1", kName, stored, layout350, *model, image);
    } catch (const rt::Error& e) {
      if (!teska::isAlreadyReported(e)) fault("a failure not reported", rt::errorLines(e));
      if (dialogs.shown().size() != 1)
        fault("not one report box", std::to_string(dialogs.shown().size()));
      if (image != "before") fault("a failed load changed the image");
      return 0;
    }
    if (!dialogs.shown().empty()) fault("a box during a load that succeeded");
  }
  checkModel(*model, image);
  showEveryItem(*model, image, layout350);
  return 0;
}
