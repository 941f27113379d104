#include "platform/report/rtf_document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/runtime/files.h"
#include "platform/testing/files.h"

namespace report {
namespace {

namespace fs = std::filesystem;

int32_t errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number;
  }
  return 0;
}

TEST(RtfText, EscapesAndReadsBack) {
  struct Case {
    rt::Bytes text;
    std::string rtf;
  };
  const Case cases[] = {
      {"a{b}c\\d", "a\\{b\\}c\\\\d"},
      // Windows-1252 degree, division and plus-minus signs.
      {"\xB0"
       "C \xF7 \xB1"
       "1",
       "\\'b0C \\'f7 \\'b11"},
      {"one\r\ntwo\r\n", "one\\line two\\line "},
      {"x\ty", "x\\tab y"},
      {" lead", " lead"},
      {"\x01\x7F", "\\'01\\'7f"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escapeText(c.text), c.rtf) << c.rtf;
    EXPECT_EQ(plainText(c.rtf), c.text) << c.rtf;
  }
  // A blank after a line end is text, not the control word's delimiter.
  EXPECT_EQ(plainText(escapeText("a\r\n b")), "a\r\n b");
  // Lone CR and LF end a line as CR LF does.
  EXPECT_EQ(plainText(escapeText("a\nb\rc")), "a\r\nb\r\nc");
  // Formatting and ignorable destinations carry no text.
  EXPECT_EQ(plainText("{\\b\\fs20 bold}{\\*\\bkmkstart X}\\par\r\nnext"), "bold\r\nnext");
}

const std::string kTemplate =
    "{\\rtf1\\ansi\\ansicpg1252 "
    "{\\*\\bkmkstart Menu10}{\\*\\bkmkend Menu10}\\par "
    "{\\*\\bkmkstart Menu1}old text{\\*\\bkmkend Menu1}\\par "
    "{\\*\\bkmkstart  Point }\\par}";

TEST(RtfDocument, InsertsAtTheNamedBookmarkOnly) {
  RtfDocument doc(kTemplate);
  doc.insertAt("menu1", "{1}\r\n\xB1");  // names compare without letter case
  EXPECT_EQ(doc.textAt("Menu1"), "{1}\r\n\xB1");
  EXPECT_EQ(doc.textAt("Menu10"), "");  // a longer name is another bookmark

  // A bookmark without an end group takes the text at its place.
  doc.insertAt("Point", "p");
  doc.insertAt("Menu10", " ");
  EXPECT_EQ(doc.textAt("Menu10"), " ");
  EXPECT_NE(doc.rtf().find("{\\*\\bkmkstart  Point }p\\par"), std::string::npos);

  const std::string before = doc.rtf();
  EXPECT_EQ(errorOf([&] { doc.insertAt("Menu2", "x"); }), kErrNoBookmark);
  EXPECT_EQ(doc.rtf(), before);
  EXPECT_FALSE(doc.textAt("Menu2").has_value());
}

TEST(RtfDocument, SavesWholeOrNotAtAll) {
  const fs::path folder = fs::temp_directory_path() / ("rtf_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "r.rtf").string();
  qxtest::writeFile((folder / "t.rtf").string(), kTemplate);

  RtfDocument doc = RtfDocument::copyOf((folder / "t.rtf").string());
  doc.insertAt("Menu1", "new");
  doc.saveAs(path);
  EXPECT_EQ(qxtest::readFile(path), doc.rtf());

  EXPECT_EQ(errorOf([&] { doc.saveAs((folder / "missing" / "r.rtf").string()); }),
            rt::kErrPathNotFound);
  EXPECT_EQ(errorOf([&] { RtfDocument::copyOf((folder / "none.rtf").string()); }),
            rt::kErrFileNotFound);
  // Neither save left a temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace report
