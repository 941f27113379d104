#include "teska/window/settings_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "teska/mdd/mdd_reader.h"
#include "teska/state/test_support.h"
#include "teska/window/test_support.h"

namespace teska {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

const std::string kMddQuestion =
    "Indicate the path of the directory with the files with exstension:\r\n\r\n*.MDD\r\n\r\n"
    "by selecting a file with the next Open window...";

class SettingsPathsTest : public testing::TeskaTest {
 protected:
  SettingsPathsTest() : programFolder_(rt::programFolder()) { rt::setProgramFolder(folder()); }
  ~SettingsPathsTest() override { rt::setProgramFolder(programFolder_); }

  // The settings file with the folders given; "@" stands for the program folder.
  void settings(const std::string& mdd, const std::string& wordFolder, const std::string& report) {
    writeFile(f_Str_SettingsPath(),
              "[Key] LastComunicationPort\r\n1\r\n[Key] LastComunicationSpeed\r\n38400\r\n"
              "[Key] NameFileErrorlog\r\nLog.txt\r\n[Key] PathDirMDD\r\n" +
                  at(mdd) + "\r\n[Key] NameProgramWord\r\nviewer\r\n[Key] PathProgramWord\r\n" +
                  at(wordFolder) + "\r\n[Key] NameFileReportDOC\r\nReport.rtf\r\n" +
                  "[Key] PathDirReportDOC\r\n" + at(report) + "\r\n");
  }
  std::string at(std::string text) const {
    if (!text.empty() && text[0] == '@') text.replace(0, 1, folder());
    return text;
  }
  std::string key(const char* name) const {
    const std::string file = readFile(f_Str_SettingsPath());
    const size_t line = file.find(std::string(name) + "\r\n") + std::string(name).size() + 2;
    return file.substr(line, file.find("\r\n", line) - line);
  }
  void makeFolder(const std::string& name) { fs::create_directories(path(name)); }
  void makeViewer(const std::string& name, const std::string& script = "#!/bin/sh\n") {
    writeFile(path(name), script);
    ::chmod(path(name).c_str(), 0755);
  }
  // Runs f; true when it ended the program.
  static bool ends(const std::function<void()>& f) {
    try {
      f();
    } catch (const rt::ProgramEnded&) {
      return true;
    }
    return false;
  }

  SettingsPaths paths;

 private:
  std::string programFolder_;
};

dlg::FileResult picked(const std::string& path) {
  return {path, path.substr(path.rfind('/') + 1)};
}

TEST_F(SettingsPathsTest, StartUpFolders) {
  makeFolder("mdd");
  makeFolder("reports");
  makeViewer("viewer");
  settings("@/mdd/", "@/", "@/reports/");
  const std::string before = readFile(f_Str_SettingsPath());
  s_LoadKEYfromSettings(paths);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(readFile(f_Str_SettingsPath()), before);
  EXPECT_EQ(v_Str_NameFileErrorLog, "Log.txt");
  EXPECT_EQ(v_Str_PathFileErrorLog, folder() + "/");
  EXPECT_EQ(paths.pathDirMDD, path("mdd/"));
  EXPECT_EQ(paths.labelMDD.caption, "Path Files *.MDD:   " + path("mdd/"));
  EXPECT_TRUE(paths.labelMDD.visible);
  EXPECT_EQ(paths.labelWord.caption, path("viewer"));
  EXPECT_TRUE(paths.labelWord.visible);
  EXPECT_EQ(paths.labelReport.caption, path("reports/Report.rtf"));
  EXPECT_TRUE(paths.labelReport.visible);
}

TEST_F(SettingsPathsTest, StartUpFallBacks) {
  // Stored folders gone: "MDDFiles" serves for this run with its key kept;
  // "ReportDOC" is written into its key; a missing viewer hides its label
  // without a question.
  makeFolder("MDDFiles");
  makeFolder("ReportDOC");
  settings("@/gone/", "@/", "@/gone/");
  s_LoadKEYfromSettings(paths);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(paths.pathDirMDD, path("MDDFiles/"));
  EXPECT_EQ(key(kKeyPathDirMDD), path("gone/"));
  EXPECT_EQ(paths.pathDirReportDOC, path("ReportDOC/"));
  EXPECT_EQ(key(kKeyPathDirReport), path("ReportDOC/"));
  EXPECT_EQ(paths.labelReport.caption, path("ReportDOC/Report.rtf"));
  EXPECT_FALSE(paths.labelWord.visible);
  EXPECT_EQ(paths.labelWord.caption, "");

  // No report folder at all: the label is hidden, the key stays.
  fs::remove(path("ReportDOC"));
  settings("", "@/", "");
  s_LoadKEYfromSettings(paths);
  EXPECT_FALSE(paths.labelReport.visible);
  EXPECT_EQ(key(kKeyPathDirReport), "");
}

TEST_F(SettingsPathsTest, StartUpAsksForTheMddFolderWhenNoneIsThere) {
  makeFolder("chosen");
  settings("", "", "");
  // Cancel on the question ends the program, before any dialog.
  dialogs.answer(dlg::Answer::Cancel);
  EXPECT_TRUE(ends([&] { s_LoadKEYfromSettings(paths); }));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, kMddQuestion);
  EXPECT_EQ(dialogs.messages()[0].buttons, dlg::Buttons::OKCancel);
  EXPECT_EQ(dialogs.messages()[0].title, "BENCH-PC - TESKA - Ver. 1.0.4");

  // OK and a file of the kind: its folder is stored and used.
  dialogs.clear();
  dialogs.answer(dlg::Answer::OK);
  dialogs.chooseFile(picked(path("chosen/x.mdd")));
  EXPECT_FALSE(ends([&] { s_LoadKEYfromSettings(paths); }));
  EXPECT_EQ(paths.pathDirMDD, path("chosen/"));
  EXPECT_EQ(key(kKeyPathDirMDD), path("chosen/"));
  EXPECT_EQ(dialogs.shown()[1].file.title, "TESKA Set Path File:  *.MDD");

  // OK, then giving up in the dialog ends the program too.
  settings("", "", "");
  dialogs.clear();
  dialogs.answer(dlg::Answer::OK);
  dialogs.answer(dlg::Answer::Cancel);  // the dialog's retry box
  EXPECT_TRUE(ends([&] { s_LoadKEYfromSettings(paths); }));
}

TEST_F(SettingsPathsTest, AStoreFailureEndsTheStartUpAfterTheStoresReport) {
  writeFile(f_Str_SettingsPath(), "[Key] NameFileErrorlog\r\nLog.txt\r\n");
  EXPECT_TRUE(ends([&] { s_LoadKEYfromSettings(paths); }));
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages()[0].text.find("[Key] PathDirMDD"), std::string::npos);
}

TEST_F(SettingsPathsTest, CheckPathReport) {
  makeFolder("mdd");
  makeFolder("new");
  makeFolder("reports");
  makeViewer("viewer");
  settings("@/mdd/", "@/", "@/reports/");
  s_LoadKEYfromSettings(paths);

  // Before a report, with everything there: nothing is asked.
  EXPECT_TRUE(f_Bol_CheckPathReport(paths, false, false, false));
  EXPECT_TRUE(dialogs.shown().empty());

  // A click on the MDD label: the question, the dialog, the new folder; the
  // viewer and report folder exist, so nothing more.
  dialogs.answer(dlg::Answer::OK);
  dialogs.chooseFile(picked(path("new/A.MDD")));
  lblPathDirMDD_Click(paths);
  EXPECT_EQ(paths.pathDirMDD, path("new/"));
  EXPECT_EQ(paths.labelMDD.caption, "Path Files *.MDD:   " + path("new/"));
  EXPECT_EQ(key(kKeyPathDirMDD), path("new/"));
  EXPECT_EQ(dialogs.shown().size(), 2u);

  // Cancel on a question: false, and nothing after it is asked.
  dialogs.clear();
  dialogs.answer(dlg::Answer::Cancel);
  EXPECT_FALSE(f_Bol_CheckPathReport(paths, true, false, false));
  EXPECT_EQ(dialogs.shown().size(), 1u);

  // The viewer gone: its question comes even after a click on the MDD
  // label; the viewer chosen is the file of the name the key gives.
  fs::remove(path("viewer"));
  makeFolder("bin");
  makeViewer("bin/viewer");
  dialogs.clear();
  dialogs.answer(dlg::Answer::OK);
  dialogs.chooseFile(picked(path("new/A.MDD")));
  dialogs.answer(dlg::Answer::OK);
  dialogs.chooseFile(picked(path("bin/viewer")));
  EXPECT_TRUE(f_Bol_CheckPathReport(paths, true, false, false));
  ASSERT_EQ(dialogs.shown().size(), 4u);
  EXPECT_EQ(dialogs.shown()[2].message.text,
            "For the generation of the report this program uses a word processor.\r\n\r\n"
            "If a word processor is installed in this PC, set the path of the program:\r\n\r\n"
            "viewer\r\n\r\nwith the next window...");
  EXPECT_EQ(paths.labelWord.caption, path("bin/viewer"));
  EXPECT_EQ(key(kKeyPathProgramWord), path("bin/"));

  // A click on the report label asks although the folder exists.
  dialogs.clear();
  dialogs.answer(dlg::Answer::OK);
  dialogs.chooseFile(picked(path("new/Report.rtf")));
  lblPathReportDOC_Click(paths);
  EXPECT_EQ(dialogs.shown()[0].message.text,
            "Indicate the path of the directory for save the file Report.rtf with the next "
            "window...");
  EXPECT_EQ(dialogs.shown()[1].file.mode, dlg::FileMode::Save);
  EXPECT_EQ(paths.pathDirReportDOC, path("new/"));
  EXPECT_EQ(paths.labelReport.caption, path("new/Report.rtf"));
  EXPECT_EQ(paths.reportFrameCaption,
            " Report of the Converter Settings   (for to change click the path) ");
}

TEST_F(SettingsPathsTest, TheViewerGetsTheReportAsOneArgument) {
  // Blanks, quotes and semicolons in the report's path reach the viewer as
  // they are: no shell takes the command apart.
  makeFolder("my reports");
  testing::makeRecordingViewer(path("viewer"));
  paths.pathProgramWord = folder() + "/";
  paths.nameProgramWord = "viewer";
  paths.pathDirReportDOC = path("my reports/");
  paths.nameFileReportDOC = "a;b 'c' $(x).rtf";
  ASSERT_TRUE(f_Bol_ShowReport(paths));
  EXPECT_EQ(testing::recordedArguments(path("viewer")),
            "[" + path("my reports/a;b 'c' $(x).rtf") + "]");

  paths.nameProgramWord = "missing";
  EXPECT_FALSE(f_Bol_ShowReport(paths));
}

TEST_F(SettingsPathsTest, TheShippedFileFindsTheShippedMddFiles) {
  fs::copy_file(QX_RESOURCES_DIR "/TeskaSettings.txt", f_Str_SettingsPath());
  fs::copy(QX_RESOURCES_DIR "/MDDFiles", path("MDDFiles"));
  s_LoadKEYfromSettings(paths);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(paths.pathDirMDD, path("MDDFiles/"));
  EXPECT_EQ(key(kKeyCommPort), "1");
  EXPECT_EQ(key(kKeyCommSpeed), "38400");
  EXPECT_EQ(paths.nameFileReportDOC, "ReportConverter.rtf");

  MddModel model;
  rt::Bytes image;
  s_ReadFileMDD("Form1", "QX741350.MDD", kSettingsFileName, paths.pathDirMDD, true, model, image);
  EXPECT_EQ(model.versionMDD, 1);
  EXPECT_EQ(image.size(), 120u);
  EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace teska
