/*
 * Tests the settings key file store against real files in the fixture's folder, with scripted
 * dialogs recording each box. The table tests write a file and call f_Str_ReadDataFromFile or
 * s_ModifyDataOnFile. They then compare the returned value or the file afterwards, the raised
 * number, and each report, checked by expectReports in box, log and v_Str_LastError together.
 * Further tests cover the order of the operation word check, an empty file taking its first key, a
 * missing folder, a log that cannot be written, and f_Bol_CheckExist's results and failures.
 */
#include "teska/state/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "teska/state/test_support.h"

namespace teska {
namespace {

using testing::errorOf;
using testing::exists;
using testing::logEntry;
using testing::readFile;
using testing::writeFile;

class SettingsStore : public testing::TeskaTest {
 protected:
  std::string settings() const { return path("TeskaSettings.txt"); }
  // The name of the temporary file the rewrite goes through; after a successful modify it must be
  // gone.
  std::string temp() const { return path("TeskaSettings_Temp.txt"); }

  // "@" in a text stands for the settings file's path.
  std::string withPath(std::string text) const {
    // Each '@' is replaced in turn until none is left.
    for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, settings());
    return text;
  }

  // Each report: a critical box, v_Str_LastError and a log entry.
  void expectReports(const std::vector<std::string>& reports) {
    // One expected log entry per report, in order, so the log must hold exactly these and nothing
    // else.
    std::string entries;
    ASSERT_EQ(dialogs.messages().size(), reports.size());
    for (size_t i = 0; i < reports.size(); ++i) {
      const std::string text = withPath(reports[i]);
      EXPECT_EQ(dialogs.messages()[i].text, text) << i;
      EXPECT_EQ(dialogs.messages()[i].icon, dlg::Icon::Critical);
      EXPECT_EQ(dialogs.messages()[i].title, "BENCH-PC - TESKA");
      entries += logEntry(text);
    }
    EXPECT_EQ(log(), entries);
    // v_Str_LastError keeps only the last report; with no reports it is not checked.
    if (!reports.empty()) {
      EXPECT_EQ(v_Str_LastError, withPath(reports.back()));
    }
  }

  // Removing the log, settings and temporary files lets a case with no file text mean a missing
  // settings file.
  void reset() {
    dialogs.clear();
    std::filesystem::remove(logPath());
    std::filesystem::remove(settings());
    std::filesystem::remove(temp());
  }
};

// The head with the blank after the procedure name, used for reports raised by the checks. Reports
// of caught errors, such as the missing and empty file cases below, spell the procedure without
// that blank.
const std::string kReadHead =
    "TESKA\r\nForm1\r\nFunction f_Str_ReadDataFromFile \r\nFile: @\r\n\r\nKey: [Key] A\r\n\r\n";

// The key line matches in any letter case and with blanks at either end, while the value keeps its
// blanks (" v "). "[Key] A B" is a different key. The 500 NULs check that a duplicate is found
// however far it is, and in another letter case.
TEST_F(SettingsStore, ReadTable) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nullopt: no file
    std::string value;                // the value returned
    bool raises;                      // base + 513
    // Reports expected in order. "[key] in a value, then a duplicate" gives two: the marker
    // report, which does not raise, followed by the duplicate report, which does.
    std::vector<std::string> reports;
  } cases[] = {
      {"other letter case and blanks", "note\r\n  [kEY] a  \r\n v \r\n", " v ", false, {}},
      {"a longer line is another key", "[Key] A B\r\n1\r\n[Key] A\r\n2\r\n", "2", false, {}},
      {"the key on the last line", "[Key] B\r\n2\r\n[Key] A", "", false, {}},
      {"a value line is not a key line",
       "[Key] A\r\n[Key] A\r\n",
       "[Key] A",
       false,
       {kReadHead + "Error format file ! \r\n\r\nThere is the control word: [Key] in the line "
                    "of the information for the key [Key] A"}},
      {"a far duplicate",
       "[Key] A\r\n1\r\n" + std::string(500, '\0') + "\r\n[Key] X\r\n2\r\n[KEY] A\r\n3\r\n",
       "",
       true,
       {kReadHead + "Error format file ! \r\n\r\nThere are others occurence of the key [Key] A in "
                    "the file ! "}},
      {"a duplicate on the last line", "[Key] A\r\n1\r\n[Key] B\r\n2\r\n[Key] A", "", false, {}},
      {"[key] in a value, then a duplicate",
       "[Key] A\r\nx [key]\r\n[Key] A\r\n2\r\n",
       "",
       true,
       {kReadHead + "Error format file ! \r\n\r\nThere is the control word: [Key] in the line of "
                    "the information for the key [Key] A",
        kReadHead +
            "Error format file ! \r\n\r\nThere are others occurence of the key [Key] A in the "
            "file ! "}},
      {"missing key", "[Key] B\r\n1\r\n", "", true, {kReadHead + "Key not found in the file !"}},
      {"missing file",
       std::nullopt,
       "",
       true,
       {"TESKA\r\nForm1\r\nFunction f_Str_ReadDataFromFile\r\nFile: @\r\n\r\nKey: [Key] "
        "A\r\n\r\nError Source: Teska\r\nError Number: 53\r\nError Description: File not found"}},
      {"empty file",
       "",
       "",
       true,
       {"TESKA\r\nForm1\r\nFunction f_Str_ReadDataFromFile\r\nFile: @\r\n\r\nKey: [Key] "
        "A\r\n\r\nError Source: Teska\r\nError Number: 62\r\nError Description: Input past end "
        "of file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    if (c.file) writeFile(settings(), *c.file);
    // Preset so a raising call leaves an obvious value; the value is compared only when no raise
    // is expected.
    std::string value = "unset";
    // errorOf gives 0 when the call raised nothing.
    EXPECT_EQ(errorOf([&] { value = f_Str_ReadDataFromFile("Form1", settings(), "[Key] A"); }),
              c.raises ? rt::kAlreadyReported : 0);
    if (!c.raises) {
      EXPECT_EQ(value, c.value);
    }
    expectReports(c.reports);
  }
}

TEST_F(SettingsStore, ModifyTable) {
  // Besides the keys, the file has a first line that is not a key (it carries a byte above 0x7F
  // and must survive each rewrite unchanged), a key line padded with blanks in another case, and a
  // last key with no value line.
  const std::string file = "note \xE9\r\n[Key] A\r\nold\r\n  [KEY] b  \r\nb\r\n[Key] Z\r\n";
  const std::string opHead = "TESKA\r\nForm1\r\nSub s_ModifyDataOnFile \r\n\r\nOperation Type: ";
  // The operationHead layout, with a blank line between each part.
  auto head = [&](const std::string& op, const std::string& key) {
    return opHead + op + "\r\n\r\nFile: @\r\n\r\nKey: " + key + "\r\n\r\n";
  };
  // The modifyHead layout, with no blank lines before the key.
  auto fileHead = [](const std::string& op, const std::string& key) {
    return "TESKA\r\nForm1\r\nSub s_ModifyDataOnFile \r\nOperation Type: " + op +
           "\r\nFile: @\r\n\r\nKey: " + key + "\r\n\r\n";
  };
  struct Case {
    const char* what;
    std::optional<std::string> file;
    bool readOnly;
    std::string operation, key, value;
    // Updating the last key adds its value line; deleting it removes only the key line. Updating "
    // [KEY] b  " rewrites that line as the caller's "[Key] B". A read-only file is reported before
    // the operation word is looked at, so "Bogus" gets the read-only text.
    std::string result;  // the file afterwards (unchanged when a report comes)
    std::string report;  // "": none
  } cases[] = {
      {"update, key in other case and blanks", file, false, "Update", "[Key] B", "new",
       "note \xE9\r\n[Key] A\r\nold\r\n[Key] B\r\nnew\r\n[Key] Z\r\n", ""},
      {"update of the key on the last line", file, false, "Update", "[Key] Z", "z",
       "note \xE9\r\n[Key] A\r\nold\r\n  [KEY] b  \r\nb\r\n[Key] Z\r\nz\r\n", ""},
      {"delete", file, false, "Delete", "[Key] A", "",
       "note \xE9\r\n  [KEY] b  \r\nb\r\n[Key] Z\r\n", ""},
      {"delete of the key on the last line", file, false, "Delete", "[key] z", "",
       "note \xE9\r\n[Key] A\r\nold\r\n  [KEY] b  \r\nb\r\n", ""},
      {"insert", file, false, "Insert", "[Key] N", "n", file + "[Key] N\r\nn\r\n", ""},
      {"insert of a present key", file, false, "Insert", "[Key] A", "n", file,
       head("Insert", "[Key] A") +
           "Error Integrity file !\r\n\r\nThere are others occurence of the key [Key] A in the "
           "file ! \r\n\r\nInsert operation failed."},
      {"update of a missing key", file, false, "Update", "[Key] X", "x", file,
       head("Update", "[Key] X") + "Key not found !\r\nUpdate operation failed."},
      {"a far duplicate", file + std::string(300, 'x') + "\r\n[key] A\r\nnew\r\n", false, "Delete",
       "[Key] A", "", file + std::string(300, 'x') + "\r\n[key] A\r\nnew\r\n",
       head("Delete", "[Key] A") +
           "Error Integrity file !\r\n\r\nThere are others occurence of the key [Key] A in the "
           "file ! \r\n\r\nDelete operation failed."},
      {"[key] in the new value", file, false, "Update", "[Key] A", "a[key]", file,
       fileHead("Update", "[Key] A") + "Error Integrity file !\r\n\r\nUpdate operation failed."},
      {"[key] in the value of a delete", file, false, "Delete", "[Key] A", "[KEY]", file,
       fileHead("Delete", "[Key] A") + "Error Integrity file !\r\n\r\nDelete operation failed."},
      {"a line break in the new value", file, false, "Update", "[Key] A", "a\r\n[Key] B", file,
       fileHead("Update", "[Key] A") + "Error Integrity file !\r\n\r\nUpdate operation failed."},
      {"the operation word in lower case", file, false, "update", "[Key] A", "v", file,
       head("update", "[Key] A") + "Error on string Operation type !"},
      {"read-only, whatever the operation word", file, true, "Bogus", "[Key] A", "v", file,
       fileHead("Bogus", "[Key] A") +
           "File @ protected with Attribute Only Read ! \r\n\r\nProgram terminated."},
      {"read-only update", file, true, "Update", "[Key] A", "v", file,
       fileHead("Update", "[Key] A") +
           "File @ protected with Attribute Only Read ! \r\n\r\nProgram terminated."},
      {"missing file", std::nullopt, false, "Update", "[Key] A", "v", "",
       head("Update", "[Key] A") + "File @ not found !"},
      // An empty file holds no key: Update and Delete find none, Insert
      // writes the first.
      {"update in an empty file", "", false, "Update", "[Key] A", "v", "",
       head("Update", "[Key] A") + "Key not found !\r\nUpdate operation failed."},
      {"delete in an empty file", "", false, "Delete", "[Key] A", "", "",
       head("Delete", "[Key] A") + "Key not found !\r\nDelete operation failed."},
      {"insert in an empty file", "", false, "Insert", "[Key] N", "n", "[Key] N\r\nn\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    // Mode 0604 is set so the success check can show the rewrite kept the file's permissions; 0444
    // makes the file read-only.
    if (c.file) {
      writeFile(settings(), *c.file);
      ::chmod(settings().c_str(), c.readOnly ? 0444 : 0604);
    }
    // A leftover temporary file must not stop a rewrite, and a successful one removes it.
    writeFile(temp(), "left from an earlier rewrite");
    EXPECT_EQ(
        errorOf([&] { s_ModifyDataOnFile("Form1", c.operation, settings(), c.key, c.value); }),
        c.report.empty() ? 0 : rt::kAlreadyReported);
    EXPECT_EQ(readFile(settings()), c.result);
    expectReports(c.report.empty() ? std::vector<std::string>{}
                                   : std::vector<std::string>{c.report});
    // Only when the operation succeeds: the mode must still be 0604 and no temporary file may
    // remain.
    if (c.report.empty()) {
      struct stat st;
      ASSERT_EQ(::stat(settings().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0604u);
      EXPECT_FALSE(exists(temp()));
    }
  }
}

// The operation word is checked before the file is opened: a settings path
// that cannot be read as a file (here a folder) reports the word, and only a
// known word gets as far as the file.
TEST_F(SettingsStore, TheOperationWordComesBeforeTheFile) {
  // A folder at the settings path cannot be read as a file.
  std::filesystem::create_directory(settings());
  const std::string head = "TESKA\r\nForm1\r\nSub s_ModifyDataOnFile \r\n\r\nOperation Type: ";
  const struct {
    const char* operation;
    const char* report;
  } cases[] = {
      {"Bogus", "Error on string Operation type !"},
      {"Update", "File @ not found !"},
  };
  // "Bogus" is refused by word alone, while "Update" reaches the file and meets the folder, which
  // is reported as a missing file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    dialogs.clear();
    std::filesystem::remove(logPath());
    EXPECT_EQ(
        errorOf([&] { s_ModifyDataOnFile("Form1", c.operation, settings(), "[Key] A", "v"); }),
        rt::kAlreadyReported);
    expectReports({head + c.operation + "\r\n\r\nFile: @\r\n\r\nKey: [Key] A\r\n\r\n" + c.report});
  }
}

// After an update refused on an empty file, the file takes its first key and
// later updates change it.
TEST_F(SettingsStore, AnEmptyFileTakesItsFirstKeyAfterARefusedUpdate) {
  // An empty file holds no key, so the update finds none to change.
  writeFile(settings(), "");
  EXPECT_EQ(errorOf([&] { s_ModifyDataOnFile("Form1", "Update", settings(), "[Key] A", "1"); }),
            rt::kAlreadyReported);
  // The refused update leaves no temporary file behind.
  EXPECT_FALSE(exists(temp()));
  s_ModifyDataOnFile("Form1", "Insert", settings(), "[Key] A", "1");
  s_ModifyDataOnFile("Form1", "Update", settings(), "[Key] A", "2");
  EXPECT_EQ(readFile(settings()), "[Key] A\r\n2\r\n");
  EXPECT_EQ(f_Str_ReadDataFromFile("Form1", settings(), "[Key] A"), "2");
  // The only box is the refused update's; the insert, the later update and the read all succeed
  // quietly.
  EXPECT_EQ(dialogs.messages().size(), 1u);
}

TEST_F(SettingsStore, AFolderThatIsMissingIsAMissingFile) {
  // A missing folder on the way to the file gets the same "not found" text as a missing file.
  const std::string file = folder() + "/none/TeskaSettings.txt";
  EXPECT_EQ(errorOf([&] { s_ModifyDataOnFile("Form1", "Update", file, "[Key] A", "v"); }),
            rt::kAlreadyReported);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(
      dialogs.messages()[0].text,
      "TESKA\r\nForm1\r\nSub s_ModifyDataOnFile \r\n\r\nOperation Type: Update\r\n\r\nFile: " +
          file + "\r\n\r\nKey: [Key] A\r\n\r\nFile " + file + " not found !");
}

TEST_F(SettingsStore, AFailingLogPassesOnWithoutASecondReport) {
  // No settings file is written, so the read fails and is reported. The log folder does not exist
  // either, so the log shows its own box, and base + 513 still goes on without a further report.
  v_Str_PathFileErrorLog = folder() + "/none/";
  EXPECT_EQ(errorOf([&] { f_Str_ReadDataFromFile("Form1", settings(), "[Key] A"); }),
            rt::kAlreadyReported);
  ASSERT_EQ(dialogs.messages().size(), 2u);  // the report and the log's own box
  EXPECT_EQ(dialogs.messages()[1].text.substr(0, 20), "ATTENTION !  This er");
}

// Names are taken literally and by letter case, so "A.MDD" and "*.mdd" do not match. A folder
// counts only with attributes 16, and an empty name with 16 tests the folder itself. A blank
// folder or name gives false, and a missing subfolder gives false rather than an error. No box is
// shown for any case.
TEST_F(SettingsStore, CheckExist) {
  const std::string dir = folder() + "/";
  writeFile(dir + "a.mdd", "x");
  std::filesystem::create_directory(dir + "sub");
  struct Case {
    std::string folder, name;
    int16_t attributes;
    bool exists;
  } cases[] = {
      {dir, "a.mdd", 0, true},  {dir, "A.MDD", 0, false},
      {dir, "sub", 0, false},   {dir, "sub", 16, true},
      {dir, "", 16, true},      {dir + "sub/", "", 16, true},
      {dir, "  ", 0, false},    {"  ", "a.mdd", 0, false},
      {dir, "*.mdd", 0, false}, {dir + "none/", "a.mdd", 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f_Bol_CheckExist("Form1", c.folder, c.name, c.attributes), c.exists)
        << "'" << c.folder << "' + '" << c.name << "' " << c.attributes;
  EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(SettingsStore, CheckExistFailures) {
  const std::string dir = folder() + "/";
  v_Str_LastError = "before";
  // A name the system cannot take: a warning, nothing logged or kept.
  const std::string badName("a\0b", 3);
  EXPECT_EQ(errorOf([&] { f_Bol_CheckExist("Form1", dir, badName, 0); }), rt::kAlreadyReported);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text,
            "ATTENTION !!!\r\n\r\n\r\nPossible errors during the search of the files in the "
            "net...\r\n\r\n\r\nFile searched: \r\n\r\n\r\nName:      " +
                badName + "\r\n\r\nPath:  " + dir);
  EXPECT_EQ(dialogs.messages()[0].icon, dlg::Icon::Critical);
  EXPECT_EQ(dialogs.messages()[0].title, "BENCH-PC - TESKA");
  // The warning path leaves v_Str_LastError as it was and writes no log.
  EXPECT_EQ(v_Str_LastError, "before");
  EXPECT_FALSE(exists(logPath()));

  // Any other failure: the report.
  dialogs.clear();
  // A link pointing to itself cannot be resolved; this gives error 75 rather than a bad name, so
  // the full report is shown.
  ASSERT_EQ(::symlink("loop", (dir + "loop").c_str()), 0);
  EXPECT_EQ(errorOf([&] { f_Bol_CheckExist("Form1", dir, "loop", 0); }), rt::kAlreadyReported);
  expectReports({"TESKA\r\nForm1\r\nFunction f_Bol_CheckExist\r\nPath File: " + dir +
                 "\r\nName File: loop\r\n\r\nError Source: Teska\r\nError Number: 75\r\nError "
                 "Description: Path/File access error"});
}

}  // namespace
}  // namespace teska
