/*
 * Tests s_ReadDataFileKLM on files written to the fixture's folder, checking both the error it
 * returns and which entries of texts it replaced. Texts start as "a" to "f", so entries left
 * untouched stay visible.
 */
#include "teska/editors/klm_file.h"

#include <gtest/gtest.h>

#include "teska/state/test_support.h"

namespace teska {
namespace {

using testing::errorOf;

class KlmFile : public testing::TeskaTest {
 protected:
  // Reads the file holding content into texts.
  int32_t read(const std::string& content) {
    testing::writeFile(path("k.KLM"), content);
    return errorOf([&] { s_ReadDataFileKLM("Form1", path("k.KLM"), texts); });
  }
  KlsTexts texts{"a", "b", "c", "d", "e", "f"};
};

TEST_F(KlmFile, SkipsTwiceTheFirstLinesNumberOfLines) {
  const KlsTexts sixUp{"+01.0000", "+02.0000", "-03.5000", "4", "5", "6"};
  const std::pair<std::string, const char*> cases[] = {
      {"0\r\n+01.0000\r\n +02.0000 \r\n-03.5000\r\n4\r\n5\r\n6\r\nnot read\r\n", "N = 0"},
      {" 2 \r\nx\r\ny\r\nz\r\nw\r\n+01.0000\r\n+02.0000\r\n-03.5000\r\n4\r\n5\r\n6\r\n", "N = 2"},
      {"1\r\n\r\n\r\n+01.0000\r\n+02.0000\r\n-03.5000\r\n4\r\n5\r\n6", "no final line break"},
  };
  for (const auto& [content, name] : cases) {
    SCOPED_TRACE(name);
    texts = {};
    EXPECT_EQ(read(content), 0);
    EXPECT_EQ(texts, sixUp);
  }
}

TEST_F(KlmFile, FailuresAreReportedAndKeepWhatWasRead) {
  // Only the early end keeps coefficients, the three read before the file runs out; a non-numeric
  // count, a doubled count of 40000 and an empty file fail before any is read.
  const std::pair<std::string, KlsTexts> cases[] = {
      {"0\r\n1\r\n2\r\n3\r\n", {"1", "2", "3", "d", "e", "f"}},  // ends early
      {"two\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", {"a", "b", "c", "d", "e", "f"}},
      {"20000\r\n", {"a", "b", "c", "d", "e", "f"}},  // 2N beyond 16 bits
      {"", {"a", "b", "c", "d", "e", "f"}},
  };
  for (const auto& [content, kept] : cases) {
    texts = {"a", "b", "c", "d", "e", "f"};
    EXPECT_EQ(read(content), rt::kAlreadyReported) << content;
    EXPECT_EQ(texts, kept) << content;
  }
  EXPECT_EQ(errorOf([&] { s_ReadDataFileKLM("Form1", path("missing.KLM"), texts); }),
            rt::kAlreadyReported);
  EXPECT_NE(v_Str_LastError.find("Sub s_ReadDataFileKLM"), std::string::npos);
  EXPECT_NE(v_Str_LastError.find("53"), std::string::npos);
}

}  // namespace
}  // namespace teska
