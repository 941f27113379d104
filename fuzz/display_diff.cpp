// The graphic renderer's incremental redraw: the input is two display pages
// (128 bytes each, the second taking what is left; short pages are filled
// with blanks). The second page drawn over the first must leave the picture
// that it leaves drawn whole over the first.
#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_support.h"
#include "ostrel/display/redraw_check.h"
#include "ostrel/state/program_state.h"

namespace {

rt::Bytes page(const uint8_t* data, size_t size) {
  rt::Bytes p(reinterpret_cast<const char*>(data), std::min<size_t>(size, ostrel::kDisplayCells));
  p.resize(ostrel::kDisplayCells, ' ');
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::setUpProgram();
    ostrel::s_InitFontTables();
    ostrel::g_strModel = "QX 784";
    return true;
  }();
  (void)ready;
  const size_t half = std::min<size_t>(size, ostrel::kDisplayCells);
  const rt::Bytes first = page(data, half), second = page(data + half, size - half);
  const std::vector<int> wrong = ostrel::cellsRedrawnWrong(first, second);
  if (!wrong.empty()) {
    std::fprintf(stderr, "display_diff: cell %d differs from the page drawn whole\n", wrong[0]);
    __builtin_trap();
  }
  return 0;
}
