/*
 * Reads the whole KLM file at once and walks it with LineReader, which splits it at CR, LF or CR
 * LF. s_ReadDataFileKLM takes the count on the first line, skips twice that many lines and trims
 * the next six into texts, reporting any runtime error under the caller.
 */
#include "teska/editors/klm_file.h"

#include <cstdint>
#include <limits>

#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "teska/mdd/mdd_model.h"
#include "teska/state/error_report.h"

namespace teska {

namespace {

// The file's lines one after another, as the runtime's line input gives them.
class LineReader {
 public:
  explicit LineReader(rt::Bytes text) : text_(std::move(text)) {}

  // The next line without its end; input past the end raises 62.
  rt::Bytes next() {
    if (at_ >= text_.size()) rt::raiseFileError(rt::kErrInputPastEnd);
    const size_t end = text_.find_first_of("\r\n", at_);
    if (end == rt::Bytes::npos) {
      rt::Bytes line = text_.substr(at_);
      at_ = text_.size();
      return line;
    }
    rt::Bytes line = text_.substr(at_, end - at_);
    at_ = end + 1;
    // CR LF is one line end, so "a\r\nb" gives two lines, not three.
    if (text_[end] == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
    return line;
  }

 private:
  rt::Bytes text_;
  size_t at_ = 0;
};

}  // namespace

void s_ReadDataFileKLM(const std::string& caller, const std::string& fileName, KlsTexts& texts) {
  try {
    LineReader lines(rt::readFile(fileName));
    const int32_t n = rt::integerValue(rt::trim(lines.next()), std::numeric_limits<int16_t>::min(),
                                       std::numeric_limits<int16_t>::max());
    // Worked in 32 bits: a count of 20000 gives 40000 and raises overflow before any line is
    // skipped.
    if (2 * n > std::numeric_limits<int16_t>::max() || 2 * n < std::numeric_limits<int16_t>::min())
      raiseRuntimeError(kErrOverflow);
    for (int32_t i = 0; i < 2 * n; ++i) lines.next();
    // Texts are set line by line, so an early end keeps the ones already read.
    for (rt::Bytes& text : texts) text = rt::trim(lines.next());
  } catch (const rt::Error& e) {
    passOn(caller, e, f_Str_ErrorReport(Layout::Procedure, caller, "Sub s_ReadDataFileKLM", e));
  }
}

}  // namespace teska
