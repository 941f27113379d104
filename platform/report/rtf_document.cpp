/*
 * Bookmark editing on an RTF text held in memory. find calls findMark twice: once for the start
 * group, then, from that group's end onward, for the end group. insertAt replaces the span between
 * the two with escapeText's output, and textAt reads it back through plainText. The bookmark
 * groups themselves are never changed, so a bookmark can be filled again. Only copyOf and saveAs
 * touch the disk.
 */
#include "platform/report/rtf_document.h"

#include <QSaveFile>
#include <cctype>
#include <filesystem>

#include "platform/runtime/files.h"

namespace report {

namespace {

// Lower-case digits, so 0xB0 is written as \'b0.
const char kHex[] = "0123456789abcdef";

// Compares byte by byte, ignoring ASCII letter case; a length difference fails at once, so "Menu1"
// never matches "Menu10".
bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The group {\*\<word> Name} whose name is `name`, searched from `from`: the
// offsets of its "{" and of the character after its "}".
std::optional<std::pair<size_t, size_t>> findMark(const std::string& rtf, const std::string& word,
                                                  const std::string& name, size_t from) {
  const std::string control = "\\" + word;
  for (size_t at = rtf.find(control, from); at != std::string::npos;
       at = rtf.find(control, at + 1)) {
    size_t p = at + control.size();
    // A letter right after the word means a longer control word, such as \bkmkstartx, not this
    // one.
    if (p < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[p]))) continue;
    const size_t close = rtf.find('}', p);
    // The name is all text from the word to the next "}", and the group starts at the nearest "{"
    // before the word.
    const size_t open = rtf.rfind('{', at);
    if (close == std::string::npos || open == std::string::npos) continue;
    while (p < close && rtf[p] == ' ') ++p;
    // Blanks on both sides of the name are dropped: "{\*\bkmkstart  Point }" yields "Point".
    size_t end = close;
    while (end > p && rtf[end - 1] == ' ') --end;
    if (sameName(rtf.substr(p, end - p), name)) return std::make_pair(open, close + 1);
  }
  return std::nullopt;
}

}  // namespace

std::string escapeText(const rt::Bytes& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\r' || c == '\n') {
      // CR LF, a lone CR and a lone LF each end one line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // The blank after \line is the delimiter plainText consumes, so a text blank after a line
      // end survives: "a\r\n b" gives "a\line  b".
      out += "\\line ";
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c < 0x20 || c >= 0x7F) {
      // Other control bytes, 0x7F and all bytes above it, become \'hh: 0xB0 gives kHex[11] then
      // kHex[0], "\'b0".
      out += "\\'";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

rt::Bytes plainText(const std::string& rtf) {
  rt::Bytes out;
  // Depth of nested groups inside an ignorable destination being skipped.
  int skipping = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{') {
      if (skipping) {
        ++skipping;
      } else if (rtf.compare(i + 1, 2, "\\*") == 0) {
        // A group opening with "\*" is an ignorable destination; skipping ends when its own "}"
        // brings the depth back to 0, nested groups included.
        skipping = 1;
      }
      continue;
    }
    if (c == '}') {
      // A "}" outside any skipped group is dropped.
      if (skipping) --skipping;
      continue;
    }
    if (c == '\r' || c == '\n') continue;  // line breaks of the RTF source
    if (c != '\\') {
      if (!skipping) out += c;
      continue;
    }
    // A backslash at the very end gives nothing.
    if (++i >= rtf.size()) break;
    const char n = rtf[i];
    if (n == '\'') {
      // Without two hex digits, \' gives nothing and the characters after it are read as text.
      if (i + 2 < rtf.size() && std::isxdigit(static_cast<unsigned char>(rtf[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(rtf[i + 2]))) {
        // \'b0 gives stoi("b0", 16) = 176.
        if (!skipping) out += static_cast<char>(std::stoi(rtf.substr(i + 1, 2), nullptr, 16));
        i += 2;
      }
    } else if (std::isalpha(static_cast<unsigned char>(n))) {
      size_t end = i;
      while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
      const std::string word = rtf.substr(i, end - i);
      if (end < rtf.size() && rtf[end] == '-') ++end;
      while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end]))) ++end;
      if (end < rtf.size() && rtf[end] == ' ') ++end;  // the delimiter belongs to the word
      // An optional minus, the parameter digits and one delimiting blank belong to the word. i
      // stops one short because the loop adds one: "\fs20 bold" consumes "\fs20 " and leaves
      // "bold".
      i = end - 1;
      if (skipping) continue;
      // Of all control words, only line, par and tab give text.
      if (word == "line" || word == "par") out += "\r\n";
      if (word == "tab") out += '\t';
    } else if (!skipping) {
      // Of the control symbols, only \\, \{, \} and \~ give text; any other is dropped.
      if (n == '\\' || n == '{' || n == '}') out += n;
      if (n == '~') out += ' ';
    }
  }
  return out;
}

RtfDocument RtfDocument::copyOf(const std::string& templatePath) {
  return RtfDocument(rt::readFile(templatePath));
}

std::optional<RtfDocument::Span> RtfDocument::find(const std::string& bookmark) const {
  const auto start = findMark(rtf_, "bkmkstart", bookmark, 0);
  if (!start) return std::nullopt;
  // The end group is searched only after the start group, so an end group placed before it does
  // not count.
  const auto end = findMark(rtf_, "bkmkend", bookmark, start->second);
  return Span{start->second, end ? end->first : start->second};
}

void RtfDocument::insertAt(const std::string& bookmark, const rt::Bytes& text) {
  const auto span = find(bookmark);
  if (!span) rt::raise(kErrNoBookmark, "The bookmark " + bookmark + " does not exist");
  // Everything between the groups is replaced, formatting included. rt::raise throws, so span is
  // set here.
  rtf_.replace(span->from, span->to - span->from, escapeText(text));
}

std::optional<rt::Bytes> RtfDocument::textAt(const std::string& bookmark) const {
  const auto span = find(bookmark);
  if (!span) return std::nullopt;
  return plainText(rtf_.substr(span->from, span->to - span->from));
}

void RtfDocument::saveAs(const std::string& path) const {
  // The path's bytes are read in the local 8-bit encoding.
  QSaveFile file(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())));
  // Each step runs only when the one before succeeded, and a short write counts as failure. commit
  // puts the temporary file in place; without it, QSaveFile discards the temporary file when
  // destroyed.
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(rtf_.data(), static_cast<qint64>(rtf_.size())) ==
                           static_cast<qint64>(rtf_.size()) &&
                       file.commit();
  if (written) return;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A missing parent folder gives 76 and any other failure 75; a bare file name has no folder part
  // and gives 75. The error_code overload keeps is_directory from throwing, and a failed check
  // counts as a missing folder.
  rt::raiseFileError(!folder.empty() && !std::filesystem::is_directory(folder, ec)
                         ? rt::kErrPathNotFound
                         : rt::kErrPathFileAccess);
}

}  // namespace report
