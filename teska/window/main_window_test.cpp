#include "teska/window/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "simulator/model_scenario.h"
#include "teska/link/link_test_support.h"
#include "teska/model/mdd_model.h"

namespace teska {
namespace {

// Steps run one after the other from the event loop while the window's load
// or the program's driver runs, each as soon as its condition holds.
class Script {
 public:
  Script() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (running_ || steps_.empty()) return;
      if (steps_.front().ready && !steps_.front().ready()) return;
      auto action = std::move(steps_.front().action);
      steps_.pop_front();
      running_ = true;
      action();
      running_ = false;
    });
    timer_.start(10);
  }
  Script& then(std::function<void()> action) { return when({}, std::move(action)); }
  Script& when(std::function<bool()> ready, std::function<void()> action) {
    steps_.push_back({std::move(ready), std::move(action)});
    return *this;
  }
  bool finished() const { return steps_.empty(); }

 private:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> action;
  };
  std::deque<Step> steps_;
  QTimer timer_;
  bool running_ = false;
};

struct SampleModel {
  const char* definition;
  const char* mddFile;
  std::vector<int> startCommands;  // the commands of the start-up's requests, in order
};
const SampleModel kSamples[] = {
    {"qx741_305.json", "QX741305.MDD", {0, 0, 0, 0, 0, 6}},
    {"qx741_350.json", "QX741350.MDD", {0, 0, 0, 0, 0, 6, 10}},
    {"qx731_120.json", "QX731120.MDD", {0, 0, 0, 0, 0, 6}},
};

class MainWindow : public testing::LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    rt::setProgramTitle("teska");
    v_Mdd = MddModel{};
    v_Str_WorkMem.clear();
    v_Lng_HdwSets = 0;
  }
  std::string settingsPath() const { return (folder() / "TeskaSettings.txt").string(); }
  // The settings file with the last port and the MDD folder.
  void writeSettings(const std::string& mddFolder = QX_RESOURCES_DIR "/MDDFiles/",
                     long lastPort = kCom) {
    testing::writeFile(settingsPath(), "[Key] LastComunicationPort\r\n" + std::to_string(lastPort) +
                                           "\r\n[Key] LastComunicationSpeed\r\n38400\r\n"
                                           "[Key] NameFileErrorlog\r\nErrorLog.txt\r\n"
                                           "[Key] PathDirMDD\r\n" +
                                           mddFolder +
                                           "\r\n[Key] NameProgramWord\r\nxdg-open\r\n"
                                           "[Key] PathProgramWord\r\n/usr/bin/\r\n"
                                           "[Key] NameFileReportDOC\r\nReportConverter.rtf\r\n"
                                           "[Key] PathDirReportDOC\r\n\r\n");
  }
  sim::Simulator& startModel(const std::string& definition) {
    scenario = sim::loadModelScenario(std::string(QX_MDD_MODELS_DIR "/") + definition);
    return startConverter(scenario);
  }
  // Runs the program from its window; a window still open after the limit
  // is closed. Returns the exit code.
  static int run(Form1& form, int limitMs = 30000) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { form.widget()->close(); });
    guard.start(limitMs);
    return ui::run(form);
  }
  std::vector<int> commands() {
    std::vector<int> seen;
    for (const auto& r : converter().requests())
      seen.push_back(static_cast<unsigned char>(r.frame.at(2)));
    return seen;
  }

  sim::Scenario scenario;
};

TEST_F(MainWindow, ReachesItsReadyStateWithEachSampleModel) {
  for (const SampleModel& sample : kSamples) {
    SCOPED_TRACE(sample.definition);
    startModel(sample.definition);
    writeSettings();
    Form1 form;
    Script script;
    bool checked = false;
    script.when([&] { return form.ready(); },
                [&] {
                  checked = true;
                  EXPECT_EQ(commands(), sample.startCommands);
                  EXPECT_EQ(v_Str_WorkMem, scenario.memory.substr(0, v_Mdd.lenWorkMem));
                  EXPECT_EQ(form.accessLevel(), 2);
                  EXPECT_FALSE(form.panelOpen());
                  EXPECT_EQ(form.caption(), v_Str_PCName + " - TESKA - Ver. 1.0.4");
                  EXPECT_EQ(form.lblTitle.caption(), "teska");
                  EXPECT_EQ(
                      form.lblConnDetails.caption(),
                      "Address PC:  " + std::to_string(scenario.model == "QX 731" ? 255 : 170) +
                          "\r\nAddress Device:  0");
                  EXPECT_EQ(form.frmMenu.caption(), v_Str_ConvVersion);
                  EXPECT_TRUE(form.frmReport.visible());
                  EXPECT_FALSE(form.frmEditMenu.visible());
                  EXPECT_EQ(v_Str_NameFileMDD, sample.mddFile);
                  form.widget()->close();
                });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(boxes.messages().empty());
  }
}

TEST_F(MainWindow, ACancelledMddDialogEndsWithFileMissing) {
  startModel("qx741_305.json");
  // The MDD folder holds no file of the converter: the reader asks for it.
  std::filesystem::create_directories(folder() / "empty");
  writeSettings((folder() / "empty").string() + "/");
  boxes.answer(dlg::Answer::Cancel);  // the retry question after the cancelled dialog
  Form1 form;
  EXPECT_EQ(run(form), 0);
  EXPECT_FALSE(form.ready());
  ASSERT_FALSE(boxes.messages().empty());
  EXPECT_EQ(boxes.messages().back().text, "QX741305.MDD\r\n\r\nFile missing. Program terminated.");
  EXPECT_EQ(boxes.messages().back().icon, dlg::Icon::Information);
}

TEST_F(MainWindow, AMissingSettingsKeyEndsBeforeTheWindowShows) {
  startModel("qx741_305.json");
  testing::writeFile(settingsPath(), "[Key] LastComunicationPort\r\n7\r\n");
  Form1 form;
  bool shown = false;
  form.onResize = [&] { shown = true; };
  EXPECT_EQ(run(form), 0);
  EXPECT_FALSE(shown);
  EXPECT_EQ(converter().requests().size(), 0u);
  EXPECT_EQ(boxes.messages().size(), 1u);
}

}  // namespace
}  // namespace teska
