/*
 * Tests the settings file store: reading a key's value, changing the file by Update, Delete or
 * Insert through a temporary file and a rename, checking whether a file exists, turning values
 * into numbers and Booleans, and the shipped settings file. Each test makes a fresh TestFolder,
 * which points the program folder and the settings name at an empty temporary directory. It also
 * makes a ScopedScriptedDialogs, which records message boxes instead of showing them, so the tests
 * can compare icon and text. Table tests loop over their cases under SCOPED_TRACE so that a
 * failure names its case. Error paths show a recorded box, and some also end the program by
 * throwing rt::ProgramEnded.
 */
#include "ostrel/state/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "ostrel/state/test_folder.h"
#include "platform/dialog/dialog_service.h"

namespace ostrel {
namespace {

using testing::exists;
using testing::readFile;
using testing::TestFolder;
using testing::writeFile;

// One recorded message box reduced to what the tables compare: the icon and the text, not the
// title.
struct Box {
  dlg::Icon icon;
  std::string text;
};

// Copies the recorded messages in the order they were shown, so the expected list must follow the
// same order.
std::vector<Box> boxes(const dlg::ScriptedDialogs& d) {
  std::vector<Box> out;
  for (const auto& m : d.messages()) out.push_back({m.icon, m.text});
  return out;
}

// The ASSERT on the count returns from this helper only, so the loop never indexes past either
// vector. The index streamed after each check tells which box differs.
void expectBoxes(const dlg::ScriptedDialogs& d, const std::vector<Box>& expected) {
  auto shown = boxes(d);
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].icon, expected[i].icon) << i;
    EXPECT_EQ(shown[i].text, expected[i].text) << i;
  }
}

// Expected text when a key is absent; lines are broken with \r\n and the path is inserted exactly
// as it was passed to the reader.
std::string notFoundBox(const std::string& key, const std::string& path) {
  return "Function f_Str_ReadDataFromFile \r\nKey string : " + key +
         "\r\nKey not found in the file: \r\n" + path;
}
// Expected text for each extra occurrence of a key. The trailing blank after "!" is part of the
// text and must match.
std::string duplicateBox(const std::string& key) {
  return "Function f_Str_ReadDataFromFile \r\nError format file ! \r\n"
         "There are others occurence of the key " +
         key + " in the file ! ";
}

// ---- Reading -------------------------------------------------------------------

TEST(SettingsRead, Table) {
  // Short name so the table rows fit on a line.
  const auto E = dlg::Icon::Exclamation;
  // One reading case: a name for the trace, the file content written byte for byte, the key asked
  // for, the expected return and the boxes in order.
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nullopt: no file
    std::string key;
    std::string value;
    std::vector<Box> boxes;  // "@" in a text stands for the file's path
  };
  // The matching rules these cases pin down are: letter case and blanks at either end of a line
  // are ignored, but a tab or extra words break the match. The value is the line after the key
  // line. A key on the last line, or followed by a blank line, gives "". In "one box per extra
  // occurrence", three lines match "[Key] A" (the third through case and a leading blank), so the
  // first value "1" is returned and two boxes are recorded.
  const std::vector<Case> cases = {
      {"other letter case and blanks",
       "note\r\n\r\n  [key] form2 HEIGHT  \r\n6600\r\n",
       "[Key] Form2 Height",
       "6600",
       {}},
      {"a longer line does not match",
       "[Key] Form2 Height more\r\n6600\r\n",
       "[Key] Form2 Height",
       "",
       {{dlg::Icon::None, notFoundBox("[Key] Form2 Height", "@")}}},
      {"a tab is not a blank",
       "\t[Key] A\r\n1\r\n",
       "[Key] A",
       "",
       {{dlg::Icon::None, notFoundBox("[Key] A", "@")}}},
      {"key on the last line", "[Key] A\r\n1\r\n[Key] B\r\n", "[Key] B", "", {}},
      {"empty value", "[Key] A\r\n\r\n[Key] B\r\n2", "[Key] A", "", {}},
      {"line feeds alone end lines too", "[Key] A\n1\n", "[Key] A", "1", {}},
      {"one box per extra occurrence",
       "[Key] A\r\n1\r\n[Key] A\r\n2\r\n [KEY] a\r\n3\r\n",
       "[Key] A",
       "1",
       {{E, duplicateBox("[Key] A")}, {E, duplicateBox("[Key] A")}}},
      {"an extra occurrence on the last line",
       "[Key] A\r\n1\r\n[Key] A",
       "[Key] A",
       "1",
       {{E, duplicateBox("[Key] A")}}},
      {"the marker inside a value",
       "[Key] A\r\nx [kEy] y\r\n",
       "[Key] A",
       "x [kEy] y",
       {{E,
         "Function f_Str_ReadDataFromFile \r\nError format file ! \r\nThere is the control "
         "word: [Key] in the line of the information for the key [Key] A"}}},
      {"missing file",
       std::nullopt,
       "[Key] A",
       "",
       {{E,
         "Function f_Str_ReadDataFromFile\r\n\r\nFile: @\r\nKey: [Key] A\r\n\r\nError Source: "
         "Ostrel\r\nError Number: 53\r\nError Description: File not found"}}},
  };
  // Each case gets its own folder and dialog recorder, so no file or box carries over into the
  // next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    dlg::ScopedScriptedDialogs dialogs;
    if (c.file) writeFile(folder.settings(), *c.file);
    EXPECT_EQ(f_Str_ReadDataFromFile(folder.settings(), c.key), c.value);
    // A copy, because the cases are const; only the first '@' in a text is replaced by the real
    // path.
    std::vector<Box> expected = c.boxes;
    for (Box& b : expected)
      if (auto at = b.text.find('@'); at != std::string::npos)
        b.text.replace(at, 1, folder.settings());
    expectBoxes(dialogs, expected);
  }
}

// The folder in the path does not exist: the reader returns "" and records one box carrying error
// number 76.
TEST(SettingsRead, MissingFolderIsPathNotFound) {
  TestFolder folder;
  dlg::ScopedScriptedDialogs dialogs;
  EXPECT_EQ(f_Str_ReadDataFromFile(folder.path() + "/none/x.txt", "[Key] A"), "");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages()[0].text.find("Error Number: 76"), std::string::npos);
}

// ---- Changing ------------------------------------------------------------------

TEST(SettingsWrite, KeepsEveryOtherLineByteForByte) {
  // The file mixes a non-ASCII byte, a blank line, a padded key line in other case, a line ended
  // by a lone line feed and a last line without a break. This shows that every line the operation
  // does not touch comes back unchanged.
  const std::string file =
      "note \xE9\r\n\r\n[Key] A\r\nold\r\n  [KEY] b  \r\nb\r\nline fed\n[Key] C\r\nc";
  struct Case {
    const char* what;
    std::string file, operation, key, value, expected;
  };
  // In "update", the padded "  [KEY] b  " line is rewritten as the key exactly as passed, followed
  // by \r\n, while the lone \n further on is kept. Insert appends the key and the value, each
  // ended by \r\n, and first adds \r\n after a last line that has none.
  const std::vector<Case> cases = {
      {"update", file, "Update", "[Key] B", "new",
       "note \xE9\r\n\r\n[Key] A\r\nold\r\n[Key] B\r\nnew\r\nline fed\n[Key] C\r\nc"},
      {"update to empty", file, "Update", "[Key] A", "",
       "note \xE9\r\n\r\n[Key] A\r\n\r\n  [KEY] b  \r\nb\r\nline fed\n[Key] C\r\nc"},
      {"delete", file, "Delete", "[Key] A", "",
       "note \xE9\r\n\r\n  [KEY] b  \r\nb\r\nline fed\n[Key] C\r\nc"},
      {"update of a key on the last line", "[Key] A\r\n1\r\n[Key] Z\r\n", "Update", "[Key] Z", "v",
       "[Key] A\r\n1\r\n[Key] Z\r\nv\r\n"},
      {"delete of a key on the last line", "[Key] A\r\n1\r\n[Key] Z", "Delete", "[Key] Z", "",
       "[Key] A\r\n1\r\n"},
      {"insert after a last line without a break", "[Key] A\r\n1", "Insert", "[Key] N", "n",
       "[Key] A\r\n1\r\n[Key] N\r\nn\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    dlg::ScopedScriptedDialogs dialogs;
    writeFile(folder.settings(), c.file);
    ::chmod(folder.settings().c_str(), 0640);
    s_ModifyDataOnFile(c.operation, folder.settings(), c.key, c.value);
    EXPECT_EQ(readFile(folder.settings()), c.expected);
    EXPECT_TRUE(dialogs.messages().empty());
    // After success the temporary file must be gone.
    EXPECT_FALSE(exists(folder.temp()));
    struct stat st;
    ASSERT_EQ(::stat(folder.settings().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
  }
}

// Each failure case must record exactly one Exclamation box and leave an existing settings file
// byte for byte as it was.
TEST(SettingsWrite, FailureTable) {
  const auto E = dlg::Icon::Exclamation;
  const std::string file = "[Key] A\r\n1\r\n[Key] B\r\n2\r\n[key] b\r\n3\r\n";
  // Expected box when the file or the new value would break the one-key-one-value layout; op and
  // key appear as passed.
  auto integrity = [](const std::string& op, const std::string& key) {
    return "Sub s_ModifyDataOnFile - Operation " + op +
           "\r\nError Integrity file \r\nThere are others occurence of the key " + key +
           " in the file ! \r\n" + op + " operation failed. ";
  };
  struct Case {
    const char* what;
    std::optional<std::string> file;
    bool readOnly;
    std::string operation, key, value;
    // True when the call must end the program by throwing rt::ProgramEnded; false when it shows
    // the box and returns normally.
    bool ends;
    std::string box;  // "@" stands for the file's path
  };
  // The integrity cases cover a value holding the marker in any case, a value holding a line
  // break, a key present twice with different case, and Insert of a key that is present under
  // other case. The operation word itself is compared with its case, so "update" is rejected. An
  // empty file gives error 62.
  const std::vector<Case> cases = {
      {"missing key", file, false, "Update", "[Key] X", "v", true,
       "Sub s_ModifyDataOnFile : DataKey not found !\r\nUpdate operation failed. "},
      {"read-only file", file, true, "Update", "[Key] A", "v", true,
       "File @ protected with Attribute Only Read ! \r\nProgram terminated."},
      {"missing file", std::nullopt, false, "Update", "[Key] A", "v", true,
       "Sub s_ModifyDataOnFile - Operation Update\r\nFile @ not found !"},
      {"value holding the marker", file, false, "Update", "[Key] A", "a [KEY]", false,
       integrity("Update", "[Key] A")},
      {"value holding a line break", file, false, "Update", "[Key] A", "/tmp/a\nb/", false,
       integrity("Update", "[Key] A")},
      {"key present twice", file, false, "Update", "[Key] B", "v", false,
       integrity("Update", "[Key] B")},
      {"delete of a key present twice", file, false, "Delete", "[Key] B", "", false,
       integrity("Delete", "[Key] B")},
      {"insert of a present key", file, false, "Insert", "[KEY] A", "v", false,
       integrity("Insert", "[KEY] A")},
      {"operation word in other case", file, false, "update", "[Key] A", "v", true,
       "Sub s_ModifyDataOnFile - Error on string Operation type ! "},
      {"empty file", "", false, "Update", "[Key] A", "v", true,
       "Sub s_ModifyDataOnFile - Operation Update\r\n\r\nFile: @\r\nKey: [Key] A\r\n\r\nError "
       "Source: Ostrel\r\nError Number: 62\r\nError Description: Input past end of file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    dlg::ScopedScriptedDialogs dialogs;
    if (c.file) writeFile(folder.settings(), *c.file);
    if (c.readOnly) ::chmod(folder.settings().c_str(), 0444);
    writeFile(folder.temp(), "left from an earlier run");
    if (c.ends) {
      EXPECT_THROW(s_ModifyDataOnFile(c.operation, folder.settings(), c.key, c.value),
                   rt::ProgramEnded);
    } else {
      s_ModifyDataOnFile(c.operation, folder.settings(), c.key, c.value);
    }
    std::string box = c.box;
    if (auto at = box.find('@'); at != std::string::npos) box.replace(at, 1, folder.settings());
    expectBoxes(dialogs, {{E, box}});
    if (c.file) {
      EXPECT_EQ(readFile(folder.settings()), *c.file);
    }
    if (std::string(c.what) == "missing key") {
      EXPECT_FALSE(exists(folder.temp()));
    }
  }
}

// The leftover temporary content, with its stale value and extra key, must not leak into the
// result; the update starts from the settings file alone.
TEST(SettingsWrite, ReplacesALeftoverTemporaryFile) {
  TestFolder folder;
  dlg::ScopedScriptedDialogs dialogs;
  writeFile(folder.settings(), "[Key] A\r\n1\r\n");
  writeFile(folder.temp(), "[Key] A\r\nstale\r\n[Key] Junk\r\n");
  s_ModifyDataOnFile("Update", folder.settings(), "[Key] A", "2");
  EXPECT_EQ(readFile(folder.settings()), "[Key] A\r\n2\r\n");
  EXPECT_FALSE(exists(folder.temp()));
}

// An exception type thrown only by this test, standing for the process stopping in the middle of
// an update.
struct Crash {};

// The rename step is replaced through setSettingsRenameForTest to simulate, in turn, a crash, a
// failed rename and a normal run.
TEST(SettingsWrite, AnInterruptedUpdateLeavesAWholeFile) {
  TestFolder folder;
  dlg::ScopedScriptedDialogs dialogs;
  const std::string before = "[Key] A\r\n1\r\n[Key] B\r\n2\r\n";
  const std::string after = "[Key] A\r\n1\r\n[Key] B\r\nnew\r\n";
  writeFile(folder.settings(), before);

  // The program dies between writing the temporary file and the rename.
  setSettingsRenameForTest([](const std::string&, const std::string&) -> int { throw Crash{}; });
  // After the simulated crash the settings file still holds the old content and the temporary file
  // holds the complete new one. The settings file is therefore never seen half written.
  EXPECT_THROW(s_ModifyDataOnFile("Update", folder.settings(), "[Key] B", "new"), Crash);
  EXPECT_EQ(readFile(folder.settings()), before);
  EXPECT_EQ(readFile(folder.temp()), after);

  // The rename fails: an error box, the program ends, the old file stays.
  setSettingsRenameForTest([](const std::string&, const std::string&) {
    // errno is set before returning -1, the way a failing rename reports. The store must turn this
    // into a box with error number 75 and end the program.
    errno = EXDEV;
    return -1;
  });
  EXPECT_THROW(s_ModifyDataOnFile("Update", folder.settings(), "[Key] B", "new"), rt::ProgramEnded);
  // The normal rename is restored before the assertions, so a failing ASSERT cannot leave the hook
  // set for later tests.
  setSettingsRenameForTest(nullptr);
  EXPECT_EQ(readFile(folder.settings()), before);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages()[0].text.find("Error Number: 75"), std::string::npos);

  // The next start updates normally.
  s_ModifyDataOnFile("Update", folder.settings(), "[Key] B", "new");
  EXPECT_EQ(readFile(folder.settings()), after);
  EXPECT_FALSE(exists(folder.temp()));
}

// ---- File presence ---------------------------------------------------------------

TEST(CheckExist, Table) {
  // The cases show how the check behaves. Attributes 0 find only files, and 16 also finds folders.
  // An empty name with 16 matches the folder itself. Blank names or folders, wildcard characters,
  // a missing subfolder and the text "Null Path" all give false. A folder without its trailing
  // slash, joined to a name starting with a slash, still finds the file.
  TestFolder folder;
  dlg::ScopedScriptedDialogs dialogs;
  const std::string dir = folder.path() + "/";
  writeFile(dir + "a.txt", "x");
  writeFile(dir + "ab.txt", "x");
  std::filesystem::create_directory(dir + "sub");
  struct Case {
    std::string folder, name;
    int16_t attributes;
    bool expected;
  };
  const std::vector<Case> cases = {
      {dir, "a.txt", 0, true},
      {dir, "a.txt", 16, true},
      {dir, "sub", 0, false},
      {dir, "sub", 16, true},
      {dir, "", 16, true},
      {dir, "  ", 0, false},
      {"  ", "a.txt", 0, false},
      {dir, "a*", 0, false},
      {dir, "?b.txt", 0, false},
      {dir + "none/", "a.txt", 0, false},
      {"Null Path", "a.txt", 0, false},
      {folder.path(), "/a.txt", 0, true},
  };
  // The message prints folder, name and attributes, so a failing row can be identified without a
  // trace.
  for (const Case& c : cases)
    EXPECT_EQ(f_Bol_CheckExist("Form2", c.folder, c.name, c.attributes), c.expected)
        << "'" << c.folder << "' + '" << c.name << "' " << c.attributes;
  EXPECT_TRUE(dialogs.messages().empty());
}

TEST(CheckExist, ABadNameEndsTheProgram) {
  TestFolder folder;
  dlg::ScopedScriptedDialogs dialogs;
  // Built with an explicit length of 3, so the NUL byte stays inside the name instead of ending
  // it.
  const std::string name("a\0b", 3);
  // A name with an embedded NUL makes the check show a Critical box with the title and text
  // expected below, then end the program.
  EXPECT_THROW(f_Bol_CheckExist("Form2", folder.path() + "/", name, 0), rt::ProgramEnded);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  const dlg::MessageRequest box = dialogs.messages()[0];
  EXPECT_EQ(box.icon, dlg::Icon::Critical);
  EXPECT_EQ(box.title, "OSTREL");
  EXPECT_EQ(box.text,
            "Errors during searching files in the net...\r\n\r\n\r\nFile searched: "
            "\r\n\r\n\r\nName:      " +
                name + "\r\n\r\nPath:  " + folder.path() + "/");
}

// ---- Values as numbers ---------------------------------------------------------------

TEST(SettingsValue, NumbersAndWhatIsNoNumber) {
  // Leading and trailing blanks and a sign are accepted. Fractions round half to even (2.5 gives
  // 2, 3.5 gives 4). 2147483647 is the largest value accepted, and one step beyond either end
  // gives error 6. Empty or blank text, letters, two dots, a lone sign or an exponent give error
  // 13.
  const struct {
    const char* text;
    int32_t value;
    int32_t error;
  } cases[] = {{"38400", 38400, 0},
               {"  7 ", 7, 0},
               {"-3", -3, 0},
               {"+12", 12, 0},
               {"2.5", 2, 0},
               {"3.5", 4, 0},
               {"2147483647", 2147483647, 0},
               {"2147483648", 0, 6},
               {"-2147483649", 0, 6},
               {"", 0, 13},
               {"   ", 0, 13},
               {"COM7", 0, 13},
               {"7x", 0, 13},
               {"1.2.3", 0, 13},
               {"-", 0, 13},
               {"1e3", 0, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      EXPECT_EQ(toLong(c.text), c.value);
      EXPECT_EQ(c.error, 0);
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number, c.error);
    }
  }
}

// The window sizes and the Boolean switches of the file.
TEST(SettingsValues, SizesAndBooleans) {
  // toSingle accepts blanks and fractions but not words, and gives error 6 for the 41-digit number
  // and 13 for "1e40". toBoolean takes "True" or "false" in any case, with blanks around them, and
  // treats any accepted number other than 0 as true, the 41-digit number included. It gives error
  // 13 for empty text, other words and "1e40".
  const struct {
    const char* text;
    float single;
    int singleError;
    bool boolean;
    int booleanError;
  } cases[] = {{"6600", 6600, 0, true, 0},
               {" 5160.5 ", 5160.5f, 0, true, 0},
               {"0", 0, 0, false, 0},
               {"-2", -2, 0, true, 0},
               {"True", 0, 13, true, 0},
               {"false", 0, 13, false, 0},
               {" TRUE ", 0, 13, true, 0},
               {"", 0, 13, false, 13},
               {"yes", 0, 13, false, 13},
               {"1e40", 0, 13, false, 13},
               {"10000000000000000000000000000000000000000", 0, 6, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      EXPECT_FLOAT_EQ(toSingle(c.text), c.single);
      EXPECT_EQ(c.singleError, 0);
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number, c.singleError);
    }
    try {
      EXPECT_EQ(toBoolean(c.text), c.boolean);
      EXPECT_EQ(c.booleanError, 0);
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number, c.booleanError);
    }
  }
}

// ---- The shipped file and the access codes -----------------------------------------

TEST(ShippedSettings, HoldsEveryKeyOnceWithAValue) {
  TestFolder folder;
  dlg::ScopedScriptedDialogs dialogs;
  // QX_RESOURCES_DIR is a string literal, so the path is joined at compile time. The shipped bytes
  // are copied into the test folder so that reads go through the normal settings path.
  const std::string shipped = readFile(QX_RESOURCES_DIR "/Ostrel_Settings.txt");
  writeFile(folder.settings(), shipped);

  std::vector<std::string> keys = {kKeyCommPort,
                                   kKeyCommSpeed,
                                   kKeyCsvSeparator,
                                   kKeyPathNotepad,
                                   kKeyTidemapFormat,
                                   kKeyForm2Height,
                                   kKeyForm2Width,
                                   kKeyForm2ScreenOnly,
                                   kKeyForm3Height,
                                   kKeyForm3Width,
                                   kKeyForm3ScreenOnly,
                                   kKeyVrtKeyChar,
                                   kKeyAccessCodeQx621Early,
                                   kKeyAccessCodeZq,
                                   kKeyAccessCodeMain,
                                   kKeyAccessCodeDataLoggerExt};
  for (const LoggerKeys& l :
       {kDataLoggerKeys, kEventLoggerKeys, kMinMaxLoggerKeys, kRamLoggerKeys, kEepromLoggerKeys})
    for (const char* k :
         {l.nameTxt, l.nameCsv, l.folder, l.askName, l.askFolder, l.wantTxt, l.wantCsv})
      if (k) keys.push_back(k);
  EXPECT_EQ(keys.size(), 45u);

  // Every key must read back a non-empty value; the streamed key names the one that failed.
  for (const std::string& key : keys)
    EXPECT_NE(f_Str_ReadDataFromFile(folder.settings(), key), "") << key;
  EXPECT_TRUE(dialogs.messages().empty());  // no key missing or present twice

  // The shipped file must be plain ASCII and use \r\n for every line feed. Its count of "[Key] "
  // lines must equal the key count, so it holds no key the program does not know.
  size_t keyLines = 0, lineFeeds = 0;
  for (size_t i = 0; i < shipped.size(); ++i) {
    EXPECT_LT(static_cast<unsigned char>(shipped[i]), 0x80u);
    if (shipped[i] == '\n') {
      ++lineFeeds;
      EXPECT_TRUE(i > 0 && shipped[i - 1] == '\r') << "line break at " << i;
    }
    if (shipped.compare(i, 6, "[Key] ") == 0) ++keyLines;
  }
  EXPECT_EQ(keyLines, keys.size());
  // The last line must end with a break, so that Insert appends after a complete line.
  EXPECT_EQ(shipped.substr(shipped.size() - 2), "\r\n");
  EXPECT_GT(lineFeeds, 90u);

  // Spot checks on shipped default values.
  EXPECT_EQ(f_Str_ReadDataFromFile(folder.settings(), kKeyCommPort), "1");
  EXPECT_EQ(f_Str_ReadDataFromFile(folder.settings(), kKeyCommSpeed), "38400");
  EXPECT_EQ(f_Str_ReadDataFromFile(folder.settings(), kKeyCsvSeparator), ";");
  EXPECT_EQ(f_Str_ReadDataFromFile(folder.settings(), kDataLoggerKeys.folder), "Null Path");
}

}  // namespace
}  // namespace ostrel
