/*
 * Tests f_Str_SetPath against scripted dialogs. Each table case queues file picks and retry-box
 * answers, runs the function on a settings file whose key holds "Null", and then checks three
 * things: the returned folder, the file afterwards, and every dialog shown with its fields. A
 * further test proposes a name with non-ASCII bytes and checks that the folder is stored byte for
 * byte. Two tests cover failures: an update with no settings file written, and a file dialog that
 * throws. Both end as rt::kAlreadyReported with exactly one report box.
 */
#include "teska/state/path_dialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "teska/state/settings_store.h"
#include "teska/state/test_support.h"

namespace teska {
namespace {

using testing::errorOf;
using testing::readFile;
using testing::writeFile;

// The key written into the settings file before each table case and compared in the file
// afterwards.
constexpr const char* kKey = "[Key] PathDirMDD";
constexpr const char* kRetry = "Select the file QX741305.MDD !";

class PathDialogs : public testing::TeskaTest {
 protected:
  std::string settings() const { return path("TeskaSettings.txt"); }
  // Every argument but the mode and the dialog word is fixed here, so each table case varies only
  // those two and the scripted answers.
  std::string setPath(const std::string& mode, const std::string& dialogWord) {
    return f_Str_SetPath("Form1", "QX741305.MDD", "Select the MDD file", ".MDD", "File |*.MDD",
                         settings(), kKey, mode, kRetry, dialogWord);
  }
};

// The name is the part after the last '/', so it always stands in the full path. For a path with
// no '/', rfind gives npos, npos + 1 wraps to 0, and the whole path becomes the name.
dlg::FileResult picked(const std::string& path) {
  return {path, path.substr(path.rfind('/') + 1)};
}

TEST_F(PathDialogs, Table) {
  const dlg::Answer OK = dlg::Answer::OK, Cancel = dlg::Answer::Cancel;
  struct Case {
    const char* what;
    std::string mode, dialogWord;
    std::vector<std::optional<dlg::FileResult>> picks;  // nullopt: the dialog cancelled
    std::vector<dlg::Answer> retries;                   // answers to the retry box
    std::string folder;                                 // returned and stored; "": none
  } cases[] = {
      {"the file asked for, in other letter case",
       "FILE",
       "ShowOpen",
       {picked("/data/mdd/qx741305.mdd ")},
       {},
       "/data/mdd/"},
      {"another file, then the one asked for",
       "FILE",
       "ShowOpen",
       {picked("/data/mdd/QX741306.MDD"), picked("/data/b/QX741305.MDD")},
       {OK},
       "/data/b/"},
      {"another file, then cancel",
       "FILE",
       "ShowOpen",
       {picked("/data/mdd/QX741306.MDD")},
       {Cancel},
       ""},
      {"any file with the extension",
       "DIR",
       "ShowOpen",
       {picked("/data/mdd/qx6ptd210.mdd")},
       {},
       "/data/mdd/"},
      {"a file without the extension",
       "DIR",
       "ShowOpen",
       {picked("/data/mdd/notes.txt")},
       {Cancel},
       ""},
      {"a name that is not in the full path",
       "DIR",
       "ShowOpen",
       {dlg::FileResult{"/data/mdd/x.mdd", "y.mdd"}},
       {Cancel},
       ""},
      {"a name without a folder",
       "DIR",
       "ShowOpen",
       {dlg::FileResult{"a.mdd", "a.mdd"}},
       {Cancel},
       ""},
      {"the dialog cancelled, then a file",
       "DIR",
       "ShowOpen",
       {std::nullopt, picked("/m/a.MDD")},
       {OK},
       "/m/"},
      {"the folder of a saved file",
       "",
       "ShowSave",
       {picked("/reports/QX 741.doc")},
       {},
       "/reports/"},
      {"a save without a name", "", "ShowSave", {dlg::FileResult{"/reports/", ""}}, {Cancel}, ""},
      {"another dialog word", "FILE", "ShowFolder", {}, {Cancel}, ""},
      {"another mode", "PATH", "ShowOpen", {picked("/data/mdd/QX741305.MDD")}, {Cancel}, ""},
  };
  // Each case starts with an empty dialog record and the value line "Null", so a refused or
  // cancelled case can be checked as leaving the file untouched.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.clear();
    writeFile(settings(), "[Key] PathDirMDD\r\nNull\r\n");
    // Picks are handed to file dialogs and answers to message boxes in the order queued.
    dlg::ScopedScriptedDialogs script;
    for (const auto& p : c.picks) script.chooseFile(p);
    for (dlg::Answer a : c.retries) script.answer(a);

    EXPECT_EQ(setPath(c.mode, c.dialogWord), c.folder);
    // On success the value line becomes the returned folder; otherwise "Null" must still be there.
    EXPECT_EQ(readFile(settings()),
              "[Key] PathDirMDD\r\n" + (c.folder.empty() ? "Null" : c.folder) + "\r\n");

    size_t files = 0, boxes = 0;
    // shown() lists file dialogs and message boxes together in the order they appeared.
    for (const auto& shown : script.shown()) {
      if (shown.kind == dlg::ScriptedDialogs::Shown::File) {
        const dlg::FileRequest& r = shown.file;
        ++files;
        // Only the word "ShowSave" opens a save dialog; every other word shown here expects an
        // open dialog.
        EXPECT_EQ(r.mode, c.dialogWord == "ShowSave" ? dlg::FileMode::Save : dlg::FileMode::Open);
        // The title is the program name in capitals, one blank, then the caller's title.
        EXPECT_EQ(r.title, "TESKA Select the MDD file");
        EXPECT_EQ(r.fileName, "QX741305.MDD");
        EXPECT_EQ(r.defaultExt, ".MDD");
        EXPECT_EQ(r.filter, "File |*.MDD");
        EXPECT_EQ(r.filterIndex, 1);
        EXPECT_EQ(r.flags, 0x201800u);
      } else {
        const dlg::MessageRequest& m = shown.message;
        ++boxes;
        EXPECT_EQ(m.text, kRetry);
        EXPECT_EQ(m.buttons, dlg::Buttons::OKCancel);
        EXPECT_EQ(m.icon, dlg::Icon::Information);
        EXPECT_EQ(m.title, "BENCH-PC - TESKA");
      }
    }
    // Equal counts mean each queued pick met one file dialog and each answer one retry box. For
    // "another dialog word" there is no pick but one box, so an unknown word goes straight to the
    // retry message without opening a dialog.
    EXPECT_EQ(files, c.picks.size());
    EXPECT_EQ(boxes, c.retries.size());
  }
}

// Names and folders are the file system's bytes (UTF-8): a name with accents
// is proposed as it is and matches the file picked in other letter case, and
// the folder is stored byte for byte.
TEST_F(PathDialogs, NamesAndFoldersAreTheFileSystemsBytes) {
  // A different key from the table's, holding "Null" as before.
  writeFile(settings(), "[Key] PathProgramWord\r\nNull\r\n");
  const std::string name = "Lettore\xC3\xA0";  // "Lettoreà"
  dialogs.chooseFile(picked("/home/jos\xC3\xA9/bin/LETTORE\xC3\x80"));
  dialogs.answer(dlg::Answer::Cancel);  // a retry box, were the choice refused
  EXPECT_EQ(f_Str_SetPath("Form1", name, "Set Path File:  " + name, "", "File |*" + name,
                          settings(), "[Key] PathProgramWord", "FILE", kRetry, "ShowOpen"),
            "/home/jos\xC3\xA9/bin/");
  // Exactly one dialog: the mixed-case choice is accepted at once, so the queued Cancel is never
  // asked for.
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].file.fileName, name);
  EXPECT_EQ(readFile(settings()), "[Key] PathProgramWord\r\n/home/jos\xC3\xA9/bin/\r\n");
}

// No settings file is written here, so the update after an accepted pick fails. The single box
// comes from s_ModifyDataOnFile, and f_Str_SetPath passes base + 513 on without a second report.
// Only the first 46 characters, the report's head, are compared.
TEST_F(PathDialogs, AFailedUpdateIsReportedOnce) {
  dialogs.chooseFile(picked("/data/mdd/QX741305.MDD"));
  EXPECT_EQ(errorOf([&] { setPath("FILE", "ShowOpen"); }), rt::kAlreadyReported);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text.substr(0, 46),
            "TESKA\r\nForm1\r\nSub s_ModifyDataOnFile \r\n\r\nOpera");
}

// A dialog service whose file dialog fails.
class FailingDialogs : public dlg::ScriptedDialogs {
 public:
  // Every file dialog throws this error, so the failure path of f_Str_SetPath runs before any
  // choice is checked.
  std::optional<dlg::FileResult> file(const dlg::FileRequest&) override {
    throw rt::Error(32755, "CommonDialog", "Dialog failed");
  }
};

TEST_F(PathDialogs, AFailingDialogIsReported) {
  FailingDialogs failing;
  // The previous service is put back right after the call, before any expectation can stop the
  // test.
  dlg::DialogService* before = dlg::setDialogs(&failing);
  const int32_t error = errorOf([&] { setPath("FILE", "ShowOpen"); });
  dlg::setDialogs(before);
  EXPECT_EQ(error, rt::kAlreadyReported);
  ASSERT_EQ(failing.messages().size(), 1u);
  // The report lists the proposed name, title, extension, settings path and key, then the error's
  // source, number and description. The same text must appear in the box and as the single log
  // entry.
  const std::string report =
      "TESKA\r\nForm1\r\nFunction f_Str_SetPath\r\n\r\nName File: QX741305.MDD\r\nDialog Title: "
      "Select the MDD file\r\nDefault Ext: .MDD\r\nFile Settings: " +
      settings() +
      "\r\nKey: [Key] PathDirMDD\r\n\r\nError Source: CommonDialog\r\nError Number: "
      "32755\r\nError Description: Dialog failed";
  EXPECT_EQ(failing.messages()[0].text, report);
  EXPECT_EQ(log(), testing::logEntry(report));
}

}  // namespace
}  // namespace teska
