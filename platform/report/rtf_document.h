// The report documents: RTF files made from a template of our own. A
// template marks each place that receives a text with a named bookmark,
// {\*\bkmkstart Name}{\*\bkmkend Name}, which Word, LibreOffice and WordPad
// keep as bookmarks. A document is a copy of the template held in memory;
// texts go in at their bookmarks and the whole document is saved at the end,
// so a failure on the way leaves no file behind.
//
// Texts are Windows-1252 bytes with CR LF line ends, as the programs hold
// them. They are written as RTF text: "\", "{" and "}" escaped, bytes above
// 127 and control bytes as \'hh (the template declares \ansicpg1252), line
// ends as \line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/runtime.h"

namespace report {

// The error a missing bookmark raises (Word's "requested member of the
// collection does not exist").
constexpr int32_t kErrNoBookmark = 5941;

// The text as RTF body text.
std::string escapeText(const rt::Bytes& text);

// The plain text of an RTF fragment, the reverse of escapeText: escapes and
// \'hh give their bytes, \line and \par give CR LF, \tab a tab, other
// control words and the groups of ignorable destinations ({\*...}) nothing.
rt::Bytes plainText(const std::string& rtf);

class RtfDocument {
 public:
  explicit RtfDocument(std::string rtf) : rtf_(std::move(rtf)) {}
  // A copy of the template file; raises the file errors of the runtime (53
  // for a missing file) when it cannot be read.
  static RtfDocument copyOf(const std::string& templatePath);

  // Puts the text at the bookmark, in place of what the bookmark held; the
  // bookmark then encloses the text. Names are compared without regard to
  // letter case. Raises kErrNoBookmark when the document has no such
  // bookmark.
  void insertAt(const std::string& bookmark, const rt::Bytes& text);

  // The plain text the bookmark encloses, nullopt without such a bookmark.
  std::optional<rt::Bytes> textAt(const std::string& bookmark) const;

  // Writes the whole document to path: through a temporary file that takes
  // the path's name only once complete, so an earlier file of that name
  // stays whole when the save fails. Raises 75 (or 76 for a missing folder).
  void saveAs(const std::string& path) const;

  const std::string& rtf() const { return rtf_; }

 private:
  // The span of the bookmark's content: from the end of its start group to
  // the beginning of its end group (empty at the start group's end when the
  // document has no end group); nullopt without the bookmark.
  struct Span {
    size_t from;
    size_t to;
  };
  std::optional<Span> find(const std::string& bookmark) const;

  std::string rtf_;
};

}  // namespace report
