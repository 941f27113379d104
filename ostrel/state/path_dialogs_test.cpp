/*
 * Checks the path, name and separator dialogs against a scripted dialog service. Each test first
 * queues its answers: button answers, file choices and typed texts, each kind in its own queue. It
 * then calls the dialog function and checks the boxes shown (their order, kind and texts) and the
 * settings file. The fixture writes a fresh settings file holding the four keys used, sets the CSV
 * separator to ";" and the decimal separator to ".", and restores the PC's separator on
 * destruction. Comparing the whole settings file with kSettings proves that nothing was written.
 */
#include "ostrel/state/path_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/test_folder.h"
#include "platform/dialog/dialog_service.h"

namespace ostrel {
namespace {

using dlg::Answer;
using dlg::ScriptedDialogs;
using testing::readFile;
using testing::writeFile;

// Four settings as key line and value line, each ending in CR LF. The path keys start as "Null
// Path", so a test can tell whether a folder was stored.
constexpr const char* kSettings =
    "[Key] Field Separator CSV File\r\n;\r\n"
    "[Key] Path File Notepad\r\nNull Path\r\n"
    "[Key] Name File Data Logger TXT\r\nData_Logger.txt\r\n"
    "[Key] Path File Data Logger TXTCSV\r\nNull Path\r\n";

class Dialogs : public ::testing::Test {
 protected:
  // Every test starts from the same settings file and separators, since the dialogs write both the
  // file and g_strCsvSeparator.
  Dialogs() {
    writeFile(folder.settings(), kSettings);
    g_strCsvSeparator = ";";
    setDecimalSeparator(".");
  }
  // The decimal separator is process-wide state; without this reset a later test would still see
  // the forced ".".
  ~Dialogs() override { setDecimalSeparator(std::nullopt); }
  // Reads back what a dialog stored, through the same reader the program uses.
  std::string stored(const std::string& key) {
    return f_Str_ReadDataFromFile(folder.settings(), key);
  }
  // The kinds of the boxes shown, in order, as M (message), F (file) and I (input), so a test can
  // check the whole sequence in one comparison.
  std::vector<ScriptedDialogs::Shown::Kind> kinds() const {
    std::vector<ScriptedDialogs::Shown::Kind> out;
    for (const auto& s : dialogs.shown()) out.push_back(s.kind);
    return out;
  }
  // The folder choice for Notepad.exe in "Open" mode, stored under the Notepad key.
  std::string openNotepad() {
    return f_Str_SetPath("Open", "Set the path of the file:   Notepad.exe   with the next window.",
                         "Notepad.exe", "Set Path File Notepad.exe", ".exe", "File Notepad|*.exe",
                         folder.settings(), kKeyPathNotepad);
  }
  // The folder choice for a data-logger file in "Save" mode; the prompt, the title and the file
  // name follow the name given.
  std::string saveDataLogger(const std::string& name) {
    return f_Str_SetPath("Save", "Set the path of the file:   " + name + "   with the next window.",
                         name, "Set Path File " + name, ".txt", "Data Logger File|*.txt",
                         folder.settings(), kDataLoggerKeys.folder);
  }

  testing::TestFolder folder;
  dlg::ScopedScriptedDialogs dialogs;
  const ScriptedDialogs::Shown::Kind M = ScriptedDialogs::Shown::Message;
  const ScriptedDialogs::Shown::Kind I = ScriptedDialogs::Shown::Input;
  const ScriptedDialogs::Shown::Kind F = ScriptedDialogs::Shown::File;
};

// Only the file choice is queued. The prompt has no queued answer, yet the file box follows, so an
// unqueued message answer lets the prompt pass. The chosen file differs from fileName only in
// letter case and is accepted; the stored folder keeps its trailing "/".
TEST_F(Dialogs, OpenAcceptsTheFileInOtherLetterCase) {
  dialogs.chooseFile(dlg::FileResult{"/opt/tools/NOTEPAD.EXE", "NOTEPAD.EXE"});
  EXPECT_EQ(openNotepad(), "/opt/tools/");
  EXPECT_EQ(stored(kKeyPathNotepad), "/opt/tools/");

  ASSERT_EQ(kinds(), (std::vector{M, F}));
  const auto& prompt = dialogs.shown()[0].message;
  EXPECT_EQ(prompt.text, "Set the path of the file:   Notepad.exe   with the next window.");
  EXPECT_EQ(prompt.buttons, dlg::Buttons::OKCancel);
  EXPECT_EQ(prompt.icon, dlg::Icon::Exclamation);
  const auto& file = dialogs.shown()[1].file;
  EXPECT_EQ(file.mode, dlg::FileMode::Open);
  // The function puts "Ostrel " before the title it is given.
  EXPECT_EQ(file.title, "Ostrel Set Path File Notepad.exe");
  EXPECT_EQ(file.fileName, "Notepad.exe");
  EXPECT_EQ(file.defaultExt, ".exe");
  EXPECT_EQ(file.filter, "File Notepad|*.exe");
  EXPECT_EQ(file.filterIndex, 1);
  // The flags equal kPathDialogFlags.
  EXPECT_EQ(file.flags, 0x20180Cu);
}

// Each chosen file whose name is not Notepad.exe (another program, or the name with a further
// extension) gives a "Select the file" box with OK/Cancel. OK reopens the file box; Cancel returns
// the empty text and stores nothing.
TEST_F(Dialogs, OpenAsksAgainOnAnotherFileUntilCancel) {
  dialogs.answer(Answer::OK);  // the prompt
  dialogs.chooseFile(dlg::FileResult{"/opt/tools/wordpad.exe", "wordpad.exe"});
  dialogs.answer(Answer::OK);  // select again
  dialogs.chooseFile(dlg::FileResult{"/opt/Notepad.exe.bak", "Notepad.exe.bak"});
  dialogs.answer(Answer::Cancel);
  EXPECT_EQ(openNotepad(), "");
  EXPECT_EQ(kinds(), (std::vector{M, F, M, F, M}));
  EXPECT_EQ(dialogs.shown()[2].message.text, "Select the file Notepad.exe with the Open window ! ");
  EXPECT_EQ(dialogs.shown()[2].message.buttons, dlg::Buttons::OKCancel);
  EXPECT_EQ(stored(kKeyPathNotepad), "Null Path");
}

// The first call is cancelled at its prompt, so no file box opens. In the second call the prompt
// passes unqueued, and with no file choice queued the save box counts as cancelled.
TEST_F(Dialogs, CancelOfThePromptOrTheDialogChangesNothing) {
  dialogs.answer(Answer::Cancel);
  EXPECT_EQ(openNotepad(), "");
  EXPECT_EQ(kinds(), (std::vector{M}));
  EXPECT_EQ(saveDataLogger("Data_Logger.txt"), "");  // the save dialog is cancelled
  EXPECT_EQ(kinds(), (std::vector{M, M, F}));
  EXPECT_EQ(readFile(folder.settings()), kSettings);
}

// Each name is refused right after the prompt, before any file box opens. The refused names have
// an extension other than TXT or CSV (a further extension included), no extension at all, or a
// path reaching another folder through "/", "\" or "..".
TEST_F(Dialogs, SaveRefusesNamesThatAreNotATxtOrCsvFileInItsFolder) {
  for (std::string name :
       {"Report.DOC", "Data.txt.doc", "NoPoint", "../Data.txt", "sub/Data.txt", "..\\Data.csv"}) {
    // clear empties the record of shown boxes, so each name is checked on its own.
    dialogs.clear();
    EXPECT_EQ(saveDataLogger(name), "");
    ASSERT_EQ(kinds(), (std::vector{M, M})) << name;
    EXPECT_EQ(dialogs.shown()[1].message.text,
              "Function f_Str_SavePathFileTxtCsvOnly\r\nFile " + name +
                  " not saved !\r\nThe function Save only TXT or CSV file.");
  }
  EXPECT_EQ(readFile(folder.settings()), kSettings);
}

// The first choice, other.txt, names another file and gives the "Save the file" box. OK reopens
// the save box, where the same name chosen in capitals is accepted.
TEST_F(Dialogs, SaveStoresTheFolderAndCreatesTheFile) {
  const std::string out = folder.path() + "/out/";
  std::filesystem::create_directory(out);
  writeFile(out + "Data_Logger.csv", "kept");
  dialogs.chooseFile(dlg::FileResult{out + "other.txt", "other.txt"});
  dialogs.answer(Answer::OK);  // the prompt
  dialogs.answer(Answer::OK);  // save again
  dialogs.chooseFile(dlg::FileResult{out + "DATA_LOGGER.TXT", "DATA_LOGGER.TXT"});
  EXPECT_EQ(saveDataLogger("Data_Logger.txt"), out);
  EXPECT_EQ(dialogs.shown()[2].message.text,
            "Save the file Data_Logger.txt with the Save window ! ");
  EXPECT_EQ(dialogs.shown()[1].file.mode, dlg::FileMode::Save);
  EXPECT_EQ(stored(kDataLoggerKeys.folder), out);
  // The missing file is created empty under the program's spelling of the name, not under the
  // letter case chosen.
  EXPECT_TRUE(testing::exists(out + "Data_Logger.txt"));
  EXPECT_EQ(readFile(out + "Data_Logger.txt"), "");

  // A file that already exists is left alone: its content "kept" stays.
  dialogs.chooseFile(dlg::FileResult{out + "Data_Logger.csv", "Data_Logger.csv"});
  EXPECT_EQ(saveDataLogger("Data_Logger.csv"), out);
  EXPECT_EQ(readFile(out + "Data_Logger.csv"), "kept");
}

// A folder where the file cannot be opened (its name taken by a folder, or a
// "folder" that is a file: refusals that hold for every user, root too)
// gives the error box and stores nothing: the stored folder, none or an
// earlier one, stays. The next choice of a sound folder is stored.
TEST_F(Dialogs, SaveStoresAFolderOnlyOnceTheFileOpensThere) {
  // Making out/Data_Logger.txt a folder and "plain" a file makes opening the file fail in both
  // refusals.
  const std::string out = folder.path() + "/out/";
  const std::string earlier = folder.path() + "/earlier/";
  std::filesystem::create_directories(out + "Data_Logger.txt");
  writeFile(folder.path() + "/plain", "a file");
  // Each refusal gives the error number and system reason expected in the box; "%s" stands for the
  // chosen path.
  const struct {
    const char* what;
    std::string chosen;
    int error;
    const char* reason;
  } refusals[] = {{"the name is a folder", out + "Data_Logger.txt", 75,
                   "Path/File access error: %s: Is a directory"},
                  {"the folder is a file", folder.path() + "/plain/Data_Logger.txt", 76,
                   "Path not found: %s: Not a directory"}};
  // Both refusals run once with no folder stored and once with an earlier folder stored; an update
  // before each try resets the stored value.
  for (const std::string& before : {std::string("Null Path"), earlier}) {
    for (const auto& r : refusals) {
      SCOPED_TRACE(before + ", " + r.what);
      s_ModifyDataOnFile("Update", folder.settings(), kDataLoggerKeys.folder, before);
      dialogs.clear();
      dialogs.chooseFile(dlg::FileResult{r.chosen, "Data_Logger.txt"});
      EXPECT_EQ(saveDataLogger("Data_Logger.txt"), "");
      ASSERT_EQ(kinds(), (std::vector{M, F, M}));
      const std::string& box = dialogs.shown()[2].message.text;
      // rfind from position 0 tests that the box starts with this text: the function, the source
      // and the error number.
      EXPECT_EQ(box.rfind("Function f_Str_SavePathFileTxtCsvOnly\r\n\r\nError Source: Ostrel\r\n"
                          "Error Number: " +
                              std::to_string(r.error) + "\r\n",
                          0),
                0u)
          << box;
      // The description names the file and the system's reason.
      std::string reason = r.reason;
      // For the first refusal, the reason becomes "Path/File access error: " followed by the
      // chosen path and ": Is a directory".
      reason.replace(reason.find("%s"), 2, r.chosen);
      EXPECT_NE(box.find("Error Description: " + reason), std::string::npos) << box;
      EXPECT_EQ(stored(kDataLoggerKeys.folder), before);
    }
  }
  const std::string sound = folder.path() + "/sound/";
  std::filesystem::create_directory(sound);
  dialogs.clear();
  dialogs.chooseFile(dlg::FileResult{sound + "Data_Logger.txt", "Data_Logger.txt"});
  EXPECT_EQ(saveDataLogger("Data_Logger.txt"), sound);
  EXPECT_EQ(stored(kDataLoggerKeys.folder), sound);
  // A single message proves that no error box followed the prompt.
  EXPECT_EQ(dialogs.messages().size(), 1u);  // the prompt only
}

// The program holds the name in Windows-1252, while the file dialog shows and returns the
// file-system form of the same name. The folder must come back, and the file must exist under its
// file-system name.
TEST_F(Dialogs, SaveAcceptsANameWithAccentsAsTheFileSystemNamesIt) {
  const std::string out = folder.path() + "/out/";
  std::filesystem::create_directory(out);
  const std::string name =
      "Donn\xE9"
      "es.txt";  // Windows-1252, as the program holds it
  dialogs.chooseFile(dlg::FileResult{out + "Donn\xC3\xA9"
                                           "es.txt",
                                     "Donn\xC3\xA9"
                                     "es.txt"});
  EXPECT_EQ(saveDataLogger(name), out);
  EXPECT_EQ(dialogs.shown()[1].file.fileName,
            "Donn\xC3\xA9"
            "es.txt");
  EXPECT_TRUE(testing::exists(out + "Donn\xC3\xA9"
                                    "es.txt"));
}

// The prompt is shown before the mode is checked, so two messages appear; the end of the program
// surfaces as rt::ProgramEnded.
TEST_F(Dialogs, AnUnknownModeEndsTheProgram) {
  EXPECT_THROW(
      f_Str_SetPath("Read", "p", "a.txt", "t", ".txt", "f", folder.settings(), kKeyPathNotepad),
      rt::ProgramEnded);
  ASSERT_EQ(dialogs.messages().size(), 2u);
  EXPECT_EQ(dialogs.messages()[1].text, "Function f_Str_SetPath\r\nOperation not supported.");
}

// Seven answers are queued; the first six are refused one after another, and the last is accepted
// once the blanks at either end are cut off. "abc" is shorter than 5 characters and "a..b.txt"
// holds "..". "data.csv" and "data.txt.bak" do not end with the extension and get the extension
// hint. ".TXT" matches "New_Log.txt" regardless of letter case.
TEST_F(Dialogs, NamePromptRefusals) {
  for (const char* typed :
       {"abc", "../x.txt", "logs/x.txt", "a..b.txt", "data.csv", "data.txt.bak", "  New_Log.txt  "})
    dialogs.typeText(typed);
  std::string name = "Data_Logger.txt";
  EXPECT_TRUE(f_Bol_ChangeNameFile("Form2", name, ".TXT", kDataLoggerKeys.nameTxt));
  EXPECT_EQ(name, "New_Log.txt");
  EXPECT_EQ(stored(kDataLoggerKeys.nameTxt), "New_Log.txt");

  const std::vector<std::string> errors = {
      "abc\r\n\r\nFile name error !",
      "../x.txt\r\n\r\nFile name error !",
      "logs/x.txt\r\n\r\nFile name error !",
      "a..b.txt\r\n\r\nFile name error !",
      "data.csv\r\n\r\nFile name error !   Check the extension.",
      "data.txt.bak\r\n\r\nFile name error !   Check the extension.",
  };
  // One error box per refused answer, and none for the accepted one.
  ASSERT_EQ(dialogs.messages().size(), errors.size());
  for (size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(dialogs.messages()[i].text, errors[i]);
    EXPECT_EQ(dialogs.messages()[i].icon, dlg::Icon::Exclamation);
    EXPECT_EQ(dialogs.messages()[i].title, "");
  }
  // The input box first proposes the current name, then each refused answer, so the user can
  // correct it.
  std::vector<std::string> defaults;
  for (const auto& s : dialogs.shown())
    if (s.kind == I) {
      defaults.push_back(s.input.defaultText);
      EXPECT_EQ(s.input.title, "OSTREL");
      EXPECT_EQ(s.input.prompt,
                "The current name of the file is:  Data_Logger.txt\r\n\r\nRequest for changing "
                "the name of the file every download:  Activated\r\n\r\n\r\nInsert the name of the "
                "file for downloading the data from the logger:");
    }
  EXPECT_EQ(defaults, (std::vector<std::string>{"Data_Logger.txt", "abc", "../x.txt", "logs/x.txt",
                                                "a..b.txt", "data.csv", "data.txt.bak"}));
}

// A blank answer is treated like a cancel: false is returned, the name and the file stay
// unchanged, and no error box appears.
TEST_F(Dialogs, NamePromptCancelledOrBlankChangesNothing) {
  dialogs.typeText("   ");
  dialogs.typeText(std::nullopt);
  std::string name = "Data_Logger.txt";
  EXPECT_FALSE(f_Bol_ChangeNameFile("Form2", name, ".TXT", kDataLoggerKeys.nameTxt));
  EXPECT_FALSE(f_Bol_ChangeNameFile("Form2", name, ".TXT", kDataLoggerKeys.nameTxt));
  EXPECT_EQ(name, "Data_Logger.txt");
  EXPECT_EQ(readFile(folder.settings()), kSettings);
  EXPECT_TRUE(dialogs.messages().empty());
}

// Only the first character of an answer is kept, a space included, so " ;" gives " ". A blank
// answer or a cancel keeps ";". "," is accepted because the fixture's decimal separator is ".".
TEST_F(Dialogs, SeparatorAnswers) {
  struct Case {
    std::optional<std::string> typed;
    std::string separator;
  };
  const std::vector<Case> cases = {
      {" ;", " "}, {";;", ";"}, {"   ", ";"}, {std::nullopt, ";"}, {",", ","}};
  for (const Case& c : cases) {
    writeFile(folder.settings(), kSettings);
    g_strCsvSeparator = ";";
    dialogs.clear();
    dialogs.typeText(c.typed);
    s_SetCsvSeparator();
    EXPECT_EQ(g_strCsvSeparator, c.separator);
    EXPECT_EQ(stored(kKeyCsvSeparator), c.separator);
    // The input box proposes the current separator, ";".
    const auto& box = dialogs.shown().at(0).input;
    EXPECT_EQ(box.title, "Ostrel Interface");
    EXPECT_EQ(box.defaultText, ";");
    EXPECT_EQ(box.prompt,
              "Insert the field separator for the CSV file for your version of Microsoft Excel "
              "program (typical characters are ';' or ',' etc):");
  }
}

// A separator that the values of the tables hold, a quote or a line end is
// refused with a message and asked for again, the refused answer proposed;
// the next answer is taken, or a cancel leaves everything as it was. The
// decimal separator that is refused is the PC's: the other one is taken.
TEST_F(Dialogs, SeparatorRefusesWhatTheValuesHold) {
  // Running with each decimal separator in turn shows the refusal follows the PC's separator. "-;"
  // is refused because only its first character counts.
  for (const char* mark : {".", ","}) {
    setDecimalSeparator(mark);
    const char* other = std::string(mark) == "." ? "," : ".";
    const std::string refusals[] = {mark, "7", "+", "-;", "\"", "'", "\r", "\n"};
    const std::optional<std::string> nexts[] = {other, std::nullopt};
    for (const std::string& refused : refusals) {
      for (const std::optional<std::string>& next : nexts) {
        SCOPED_TRACE(std::string(mark) + " [" + refused + "] then " + next.value_or("cancel"));
        writeFile(folder.settings(), kSettings);
        g_strCsvSeparator = ";";
        dialogs.clear();
        dialogs.typeText(refused);
        dialogs.typeText(next);
        s_SetCsvSeparator();
        // A cancel after a refusal leaves the separator and its stored value at ";".
        const std::string kept = next.value_or(";");
        EXPECT_EQ(g_strCsvSeparator, kept);
        EXPECT_EQ(stored(kKeyCsvSeparator), kept);
        EXPECT_EQ(kinds(), (std::vector{I, M, I}));
        EXPECT_EQ(dialogs.messages().at(0).text,
                  refused +
                      "\r\n\r\nField separator error !   The separator cannot be the "
                      "decimal separator of the PC (" +
                      mark + "), a digit, a sign (+ -), a quote (\" ') or a line end.");
        // The second input box proposes the refused answer.
        EXPECT_EQ(dialogs.shown().at(2).input.defaultText, refused);
      }
    }
  }
}

TEST(TextHelpers, RemoveNullCommaToPointShortName) {
  // Passing the length 6 keeps the embedded characters of code 0, where a C string would end.
  EXPECT_EQ(f_Str_RemoveNull(std::string("a\0b\0\0c", 6)), "abc");
  // A long text with one null in the middle loses just that one character.
  std::string big(40000, 'x');
  big[20000] = '\0';
  EXPECT_EQ(f_Str_RemoveNull(big).size(), 39999u);

  // Only the first comma turns into a point.
  std::string number = "1,5,7";
  s_CommaToPoint(number);
  EXPECT_EQ(number, "1.5,7");
  std::string none = "15";
  s_CommaToPoint(none);
  EXPECT_EQ(none, "15");

  testing::TestFolder folder;
  // An existing path that holds a space comes back exactly as given; a missing path gives the
  // empty text.
  writeFile(folder.path() + "/a file.txt", "");
  EXPECT_EQ(f_Str_GetShortName("Form2", folder.path() + "/a file.txt"),
            folder.path() + "/a file.txt");
  EXPECT_EQ(f_Str_GetShortName("Form2", folder.path() + "/none.txt"), "");
}

}  // namespace
}  // namespace ostrel
