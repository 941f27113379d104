#include "teska/window/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/rtf_document.h"
#include "platform/runtime/text.h"
#include "platform/testing/event_script.h"
#include "simulator/model_scenario.h"
#include "teska/editors/edit_panel_layouts.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/link/converter_queries.h"
#include "teska/link/link_test_support.h"
#include "teska/mdd/mdd_model.h"
#include "teska/mdd/mdd_reader.h"
#include "teska/mdd/model_lookups.h"
#include "teska/window/test_support.h"
#include "tools/mdd/definition.h"
#include "tools/mdd/mdd_builder.h"

namespace teska {
namespace {

using qxtest::Script;

struct SampleModel {
  const char* definition;
  const char* mddFile;
  std::vector<int> startCommands;  // the commands of the start-up's requests, in order
  const char* mAOutputLine;        // the line of the mA output item, if the menu has one
};
const SampleModel kSamples[] = {
    {"qx741_305.json",
     "QX741305.MDD",
     {0, 0, 0, 0, 0, 6},
     "mA out=0\xF7"
     "20   4-20"},
    {"qx741_350.json",
     "QX741350.MDD",
     {0, 0, 0, 0, 0, 6, 10},
     "mA out=0\xF7"
     "20   4-20"},
    {"qx731_120.json", "QX731120.MDD", {0, 0, 0, 0, 0, 6}, nullptr},
};

// Stands in for a numeric editor: the image byte at Par1 in decimal, shown
// in the text box, changed by the up arrow, confirmed when it is a number up
// to 255 (else refused, the mode back at "EDIT"). Par1 -3, the key-code
// entry, only shows the text box.
std::string byteEditor(EditorContext& ctx, const std::string& caller, int16_t par1, uint16_t,
                       uint16_t) {
  if (par1 < 0) {
    if (ctx.modeIs(kModePassword)) s_ShowEditTxt(ctx, caller);
    return {};
  }
  auto& byte = ctx.image().at(static_cast<size_t>(par1));
  const std::string value = std::to_string(static_cast<unsigned char>(byte));
  if (ctx.modeIs(kModeDisplayOnly)) {
    ctx.v_Str_MsgText = "u";
    ctx.v_Str_ValueText = value;
    return value;
  }
  EditPanel& panel = ctx.editPanel();
  if (ctx.modeIs(kModeEdit)) {
    s_ShowEditTxt(ctx, caller);
    panel.setText(PanelControl::Text, value);
  } else if (ctx.modeIs(kModeCheckText) && ctx.v_Str_UpDownKey == "Up4") {
    panel.setText(PanelControl::Text,
                  std::to_string(std::stoi(panel.text(PanelControl::Text)) + 1));
  } else if (ctx.modeIs(kModeConfirm)) {
    const std::string typed = panel.text(PanelControl::Text);
    if (typed.empty() || typed.size() > 3 || typed.find_first_not_of("0123456789") != typed.npos ||
        std::stoi(typed) > 255) {
      ctx.v_Str_EditMode = kModeEdit;
      return {};
    }
    byte = static_cast<char>(std::stoi(typed));
  }
  return {};
}

// The program's editors with the stand-in for "input" and "set_iscale".
const EditorTable& standInEditors() {
  static const EditorTable table = [] {
    EditorTable t = f_EditorTable();
    for (EditorRow& row : t)
      if (row.keyword == "input" || row.keyword == "set_iscale") row.editor = &byteEditor;
    return t;
  }();
  return table;
}

// Records of the QX 741 3.05 menu: two items of level 2 (one byte and two
// bytes), one of level 3 and one of level 5.
constexpr int kCutoff = 4;
constexpr int kIScale = 19;
constexpr int kTotalizer = 23;

// The key code of a level as the loaded MDD file holds it, typed in decimal,
// plus an offset.
std::string keyCode(int level, uint32_t plus = 0) {
  return std::to_string(static_cast<uint16_t>(v_Mdd.keyLevels.at(level)) + plus);
}

class MainWindow : public testing::LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    rt::setProgramTitle(kProgramTitle);  // the title the program sets at its start
    v_Mdd = MddModel{};
    v_Str_WorkMem.clear();
    v_Lng_HdwSets = 0;
  }
  std::string settingsPath() const { return (folder() / "TeskaSettings.txt").string(); }
  // The settings file with the last port and the MDD folder. With
  // `reports`, the report goes into the folder "reports" and a viewer that
  // records its arguments opens it, both in the program folder, beside the
  // report's template.
  void writeSettings(const std::string& mddFolder = QX_RESOURCES_DIR "/MDDFiles/",
                     long lastPort = kCom, bool reports = false) {
    const std::string here = folder().string() + "/";
    if (reports) {
      std::filesystem::create_directories(folder() / "reports");
      std::filesystem::copy_file(QX_RESOURCES_DIR "/ReportMaster.doc",
                                 folder() / "ReportMaster.doc",
                                 std::filesystem::copy_options::overwrite_existing);
      testing::makeRecordingViewer(here + "viewer");
    }
    testing::writeFile(settingsPath(), "[Key] LastComunicationPort\r\n" + std::to_string(lastPort) +
                                           "\r\n[Key] LastComunicationSpeed\r\n38400\r\n"
                                           "[Key] NameFileErrorlog\r\nErrorLog.txt\r\n"
                                           "[Key] PathDirMDD\r\n" +
                                           mddFolder + "\r\n[Key] NameProgramWord\r\n" +
                                           (reports ? "viewer" : "xdg-open") +
                                           "\r\n[Key] PathProgramWord\r\n" +
                                           (reports ? here : "/usr/bin/") +
                                           "\r\n[Key] NameFileReportDOC\r\nReportConverter.rtf\r\n"
                                           "[Key] PathDirReportDOC\r\n" +
                                           (reports ? here + "reports/" : "") + "\r\n");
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

  // The texts of the boxes shown, but the warnings of item lines too long
  // for the report, which a sample menu has.
  std::vector<std::string> otherBoxes() const {
    std::vector<std::string> texts;
    for (const std::string& text : boxTexts())
      if (text.rfind("ATTENTION !\r\n\r\nThe text of the menu:", 0) != 0) texts.push_back(text);
    return texts;
  }
  static std::string nodeText(Form1& form, int record) {
    return form.trees.tree(form.trees.groupOf(record))->nodeText(f_Str_ItemKey(record));
  }
  static void screenshot(const ui::Form& form, const std::string& name) {
    std::filesystem::create_directories(QX_SCREENSHOT_DIR);
    EXPECT_TRUE(ui::saveFormPng(form, std::string(QX_SCREENSHOT_DIR) + "/" + name));
  }

  sim::Scenario scenario;
};

// A converter's memory write that loses the frames starting at `lostFrom`
// or beyond: they are neither stored nor answered. The others are stored
// and answered with the bytes stored.
sim::Handler writeLosingFrom(size_t lostFrom) {
  return [lostFrom](const sim::Request& r, sim::Scenario& s) -> std::optional<sim::Reply> {
    const size_t address = static_cast<unsigned char>(r.data.at(2));
    if (address >= lostFrom) return std::nullopt;
    s.memory.replace(address, r.data.size() - 4, r.data.substr(4));
    return sim::Reply{r.data.substr(4)};
  };
}
constexpr size_t kNoFrameLost = std::string::npos;

// A converter whose memory commands take any access code: a frame in another
// model's layout would land in its memory.
sim::Handler anyAccessCode(sim::Handler inner) {
  return [inner](const sim::Request& r, sim::Scenario& s) {
    sim::Request taken = r;
    if (taken.data.size() >= 2)
      taken.data.replace(0, 2, rt::bytes({s.workMemoryCode >> 8, s.workMemoryCode & 0xFF}));
    return inner(taken, s);
  };
}

// A write that reaches no memory, after which another converter is on the
// line (swapped during a cable fault): silent, none of its sends is
// answered and the converter is swapped at the last; else its first send is
// answered with a wrong checksum, which fails it at once, and the converter
// is swapped there.
sim::Handler writeLostSwappingTo(const sim::Scenario& next, bool silent) {
  auto sends = std::make_shared<int>(0);
  return [=](const sim::Request& r, sim::Scenario& s) -> std::optional<sim::Reply> {
    if (silent && ++*sends < kSends) return std::nullopt;
    s = next;
    if (silent) return std::nullopt;
    rt::Bytes garbled = sim::makeFrame(r.h1, r.h2, r.command | 0x80, r.data.substr(4));
    garbled.back() = static_cast<char>(garbled.back() ^ 0x5A);
    return sim::Reply{garbled, true};
  };
}

// An identification during which another converter comes on the line: it
// answers the identify requests after the first `answered` ones.
sim::Handler identifySwappingTo(const sim::Scenario& next, sim::Handler inner, int answered) {
  auto seen = std::make_shared<int>(0);
  return [=](const sim::Request& r, sim::Scenario& s) {
    if (++*seen == answered + 1) s = next;
    return inner(r, s);
  };
}

// A handler whose requests number `first` to `first + times - 1`, counted
// from 1, get no reply, or, garbled, a reply with a wrong checksum.
sim::Handler failingFrom(int first, int times, bool garbled, sim::Handler inner) {
  auto seen = std::make_shared<int>(0);
  return [=](const sim::Request& r, sim::Scenario& s) -> std::optional<sim::Reply> {
    const int n = ++*seen;
    if (n < first || n >= first + times) return inner(r, s);
    if (!garbled) return std::nullopt;
    const std::optional<sim::Reply> reply = inner(r, s);
    if (!reply) return reply;
    rt::Bytes frame = sim::makeFrame(r.h1, r.h2, r.command | 0x80, reply->data);
    frame.back() = static_cast<char>(frame.back() ^ 0x5A);
    return sim::Reply{frame, true};
  };
}

// The requests of the look just before a write: the identification's four
// identify requests and the memory read.
const std::vector<int> kLook = {0, 0, 0, 0, 6};

// The edit cycle with the stand-in editors, on the converter of a sample
// model (the QX 741 3.05 unless told) or on the one the test has started:
// the test body runs once the window is ready, then the window is closed.
class EditCycle : public MainWindow {
 protected:
  void runReady(const std::function<void(Form1&)>& body,
                const EditorTable& editors = standInEditors(),
                const std::string& sample = "qx741_305.json") {
    if (!sample.empty()) {
      startModel(sample);
      writeSettings();
    }
    Form1 form(editors);
    Script script;
    bool ran = false;
    script.when([&] { return form.ready(); },
                [&] {
                  ran = true;
                  converter().clearLog();
                  body(form);
                  form.widget()->close();
                });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(ran);
  }
  // A click on the item's node.
  static void click(Form1& form, int record) {
    const int group = form.trees.groupOf(record);
    form.trees.tree(group)->selectNode(f_Str_ItemKey(record));
    form.TreeView_NodeClick(group, f_Str_ItemKey(record));
  }
  // Text typed into the panel's box key by key, after the box is emptied.
  static void typeInto(Form1& form, const std::string& text) {
    form.panel.Text.setText("");
    for (const char c : text) {
      QKeyEvent key(QEvent::KeyPress, c, Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(form.panel.Text.widget(), &key);
    }
  }
  // A click on the item's node, then a double-click on its tree.
  static void open(Form1& form, int record) {
    click(form, record);
    form.TreeView_DblClick(form.trees.groupOf(record));
  }
  // The item opened, the text typed into its box, then Enter.
  static void enter(Form1& form, int record, const std::string& text) {
    open(form, record);
    typeInto(form, text);
    form.Form_KeyPress(13);
  }
  // Level 3 granted with the loaded MDD file's key code; the panel closed.
  static void grantLevel3(Form1& form) {
    open(form, kIScale);
    form.panel.Text.setText(keyCode(3));
    form.cmdApply_Click();
    form.cmdCancel_Click();
  }
  int16_t address(int record) const { return v_Mdd.menu.at(record).Par1; }
  // The first item of the stand-in editor that opens without a key code.
  static int inputRecord() {
    for (size_t r = 0; r < v_Mdd.menu.size(); ++r)
      if (v_Mdd.menu[r].keyword() == "input" && v_Mdd.menu[r].accessLevel() <= 2)
        return static_cast<int>(r);
    return -1;
  }
  unsigned memoryAt(int record) {
    return static_cast<unsigned char>(converter().scenario().memory.at(address(record)));
  }
  // The converter's memory over the image's length.
  rt::Bytes convertersImage() { return converter().scenario().memory.substr(0, v_Mdd.lenWorkMem); }
  // The first memory write the converter saw since its log was cleared.
  rt::Bytes firstWrite() {
    for (const auto& r : converter().requests())
      if (static_cast<unsigned char>(r.frame.at(2)) == 5) return r.frame;
    ADD_FAILURE() << "no write";
    return {};
  }
  // The first record of the keyword at an address, or -1.
  static int recordAt(const std::string& keyword, int16_t par1) {
    for (size_t r = 0; r < v_Mdd.menu.size(); ++r)
      if (v_Mdd.menu[r].keyword() == keyword && v_Mdd.menu[r].Par1 == par1)
        return static_cast<int>(r);
    return -1;
  }
  // Starts the converter of a definition and the settings naming a folder
  // with its MDD file only.
  void startDefinition(const mdd::Definition& def) {
    const std::filesystem::path mddFolder = folder() / "mdd";
    std::filesystem::create_directories(mddFolder);
    testing::writeFile((mddFolder / def.fileName()).string(), mdd::buildFile(def));
    scenario = sim::scenarioFromDefinition(def);
    startConverter(scenario);
    writeSettings(mddFolder.string() + "/");
  }
};

TEST_F(EditCycle, AnAcceptedChangeReachesTheConverterAndTheTreesShowItsEcho) {
  runReady([&](Form1& form) {
    open(form, kCutoff);
    EXPECT_TRUE(form.panelOpen());
    EXPECT_EQ(form.editor.v_Str_EditMode, kModeEdit);
    EXPECT_EQ(form.panel.Text.text(), "2");
    EXPECT_EQ(form.frmMenu.height(), kMenuHeightEdit);
    EXPECT_FALSE(form.HScroll1.visible());
    EXPECT_TRUE(form.frmEditMenu.visible());

    form.s_Arrow("Up4");
    EXPECT_EQ(form.panel.Text.text(), "3");
    form.panel.Text.setText("7");
    form.cmdApply_Click();
    EXPECT_FALSE(form.panelOpen());
    EXPECT_EQ(form.frmMenu.height(), form.height() - 1155 - 2200);  // as the window's size gives
    EXPECT_EQ(converter().count(5), 1);
    EXPECT_EQ(memoryAt(kCutoff), 7u);
    EXPECT_EQ(v_Str_WorkMem, converter().scenario().memory.substr(0, v_Mdd.lenWorkMem));
    EXPECT_NE(nodeText(form, kCutoff).find("7"), std::string::npos);
    EXPECT_EQ(form.trees.tree(0)->selectedKey(), f_Str_ItemKey(kCutoff));
    EXPECT_EQ(form.trees.curRecord, kCutoff);
  });
  EXPECT_TRUE(otherBoxes().empty());
}

TEST_F(EditCycle, OneNodeOfAllTheTreesIsSelected) {
  runReady([&](Form1& form) {
    click(form, kCutoff);
    click(form, kIScale);
    EXPECT_EQ(form.trees.tree(form.trees.groupOf(kCutoff))->selectedKey(), "");
    EXPECT_EQ(form.trees.tree(form.trees.groupOf(kIScale))->selectedKey(), f_Str_ItemKey(kIScale));
    form.trees.select(kCutoff);
    EXPECT_EQ(form.trees.tree(form.trees.groupOf(kIScale))->selectedKey(), "");
  });
}

TEST_F(EditCycle, ARefusedEntrySendsNothingAndEnterActsOnlyWhileThePanelIsOpen) {
  runReady([&](Form1& form) {
    open(form, kCutoff);
    form.panel.Text.setText("999");
    form.cmdApply_Click();
    EXPECT_TRUE(form.panelOpen());
    EXPECT_EQ(form.editor.v_Str_EditMode, kModeEdit);

    form.Form_KeyPress(27);  // Esc
    EXPECT_FALSE(form.panelOpen());
    form.Form_KeyPress(13);  // Enter with the panel closed
    EXPECT_EQ(converter().count(5), 0);

    // A resize while the panel is open leaves Enter acting as Apply.
    open(form, kCutoff);
    form.panel.Text.setText("9");
    form.setHeight(form.height() + 900);
    EXPECT_NE(form.frmMenu.height(), kMenuHeightEdit);
    form.Form_KeyPress(13);
    EXPECT_FALSE(form.panelOpen());
    EXPECT_EQ(converter().count(5), 1);
    EXPECT_EQ(memoryAt(kCutoff), 9u);

    // Enter typed into the text box reaches the window first.
    open(form, kCutoff);
    form.panel.Text.setText("8");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(form.panel.Text.widget(), &enter);
    EXPECT_FALSE(form.panelOpen());
    EXPECT_EQ(memoryAt(kCutoff), 8u);
  });
  EXPECT_TRUE(otherBoxes().empty());
}

TEST_F(EditCycle, KeyCodesAreAskedMaskedComparedExactlyAndTheLevelPersists) {
  runReady([&](Form1& form) {
    open(form, kIScale);
    EXPECT_EQ(form.panel.LabelNameFunc.caption(), "L3 KEYCODE:");
    EXPECT_TRUE(form.panel.Text.visible());
    EXPECT_TRUE(form.panel.Text.masked());
    EXPECT_EQ(form.panel.Text.text(), "");

    // Wrong tries: another level's code, the code plus 65536, no number,
    // nothing.
    for (const std::string& typed :
         {keyCode(2), keyCode(3, 65536), std::string("33x3"), std::string()}) {
      SCOPED_TRACE(typed);
      form.panel.Text.setText(typed);
      form.cmdApply_Click();
      EXPECT_EQ(form.panel.Text.text(), "");
      EXPECT_EQ(form.panel.LabelNameFunc.caption(), "L3 KEYCODE:");
      EXPECT_EQ(form.accessLevel(), 2);
      EXPECT_TRUE(form.panelOpen());
    }
    form.panel.Text.setText(keyCode(3));
    form.cmdApply_Click();
    EXPECT_EQ(form.accessLevel(), 3);
    EXPECT_EQ(form.editor.v_Str_EditMode, kModeEdit);
    EXPECT_FALSE(form.panel.Text.masked());
    EXPECT_EQ(form.panel.LabelNameFunc.caption(), form.trees.node(kIScale).name);
    EXPECT_EQ(form.panel.Text.text(), std::to_string(memoryAt(kIScale)));
    form.cmdCancel_Click();

    // Level 3 stays granted; level 5 still asks, and Cancel leaves it.
    open(form, kIScale);
    EXPECT_EQ(form.editor.v_Str_EditMode, kModeEdit);
    form.cmdCancel_Click();
    open(form, kTotalizer);
    EXPECT_EQ(form.panel.LabelNameFunc.caption(), "L5 KEYCODE:");
    form.Form_KeyPress(27);
    EXPECT_FALSE(form.panelOpen());
    EXPECT_EQ(form.accessLevel(), 3);
    open(form, kTotalizer);
    form.panel.Text.setText(keyCode(5));
    form.Form_KeyPress(13);
    EXPECT_EQ(form.accessLevel(), 5);
    EXPECT_EQ(converter().count(5), 0);
  });
  // A key code is never shown or logged.
  EXPECT_TRUE(otherBoxes().empty());
  std::string shown = log();
  for (const std::string& text : boxTexts()) shown += text;
  for (int level : {3, 5}) EXPECT_EQ(shown.find(keyCode(level)), std::string::npos);
}

// A double-click on an item of the granted level while another item's key
// code is asked opens that item with its value readable.
TEST_F(EditCycle, AnItemOpenedOverAKeyEntryShowsItsValueUnmasked) {
  runReady([&](Form1& form) {
    open(form, kIScale);
    ASSERT_TRUE(form.panel.Text.masked());
    form.panel.Text.setText("12");
    open(form, kCutoff);
    EXPECT_EQ(form.editor.v_Str_EditMode, kModeEdit);
    EXPECT_FALSE(form.panel.Text.masked());
    EXPECT_EQ(form.panel.Text.text(), std::to_string(memoryAt(kCutoff)));
  });
}

// A write whose reply has a wrong checksum, an identification after the
// write that gets no reply, and, in the look that precedes each write, an
// identification that gets none and a memory read whose reply has a wrong
// checksum: each is a communication failure, not the end. The converter
// took the change in the first two: the memory read again shows it; the
// last two sent nothing, and the converter holds the value before.
TEST_F(EditCycle, FailuresOfTheWriteAndOfTheReadAfterItReconnectAndReadTheMemoryAgain) {
  const std::string notWritten = std::string(kCommErrorText) + "\r\n\r\n" + kNotWrittenText;
  runReady([&](Form1& form) {
    const sim::Handler identify = converter().handler(0);
    const struct {
      const char* what;
      std::function<void()> fail;
      const char* report;  // in the link's box
      const char* source;  // of its error
      int typed;
      int held;  // afterwards
      std::string box;
    } cases[] = {{"the write",
                  [&] {
                    converter().addFault({sim::FaultKind::BadChecksum, 5, 1});
                  },
                  kBadWriteReply, "Teska", 11, 11, notWritten},
                 {"the identification after the write",
                  [&] { converter().setHandler(0, failingFrom(5, kSends, false, identify)); },
                  "Function f_Str_Model", "Teska", 13, 13, kCommErrorText},
                 {"the identification before the write",
                  [&] {
                    converter().addFault({sim::FaultKind::NoReply, 0, kSends});
                  },
                  "Function f_Str_Model", "Teska", 15, 13, notWritten},
                 {"the memory read before the write",
                  [&] {
                    converter().addFault({sim::FaultKind::BadChecksum, 6, 1});
                  },
                  "Function f_Str_ReadWorkMem", "", 17, 13, notWritten}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      boxes.clear();
      c.fail();
      open(form, kCutoff);
      form.panel.Text.setText(std::to_string(c.typed));
      form.cmdApply_Click();
      converter().setHandler(0, identify);
      EXPECT_TRUE(form.ready());
      EXPECT_FALSE(form.panelOpen());
      EXPECT_TRUE(form.frmMenu.visible());
      EXPECT_FALSE(form.frmEditMenu.visible());
      EXPECT_TRUE(form.HScroll1.visible());
      EXPECT_EQ(form.frmConnDetails.caption(), " Connection details");
      EXPECT_EQ(memoryAt(kCutoff), static_cast<unsigned>(c.held));
      EXPECT_EQ(v_Str_WorkMem, convertersImage());
      EXPECT_EQ(commands().back(), 6);  // the memory read again
      EXPECT_NE(nodeText(form, kCutoff).find(std::to_string(c.held)), std::string::npos);
      const std::vector<std::string> shown = otherBoxes();
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_NE(shown[0].find(c.report), std::string::npos);
      EXPECT_NE(shown[0].find("Error Source: " + std::string(c.source) + "\r\n"),
                std::string::npos);
      EXPECT_EQ(shown[1], c.box);
      EXPECT_EQ(boxes.messages().back().title, f_Str_WindowTitle());
    }
    // The program goes on: the next accepted change is written.
    const int writes = converter().count(5);
    open(form, kCutoff);
    form.panel.Text.setText("14");
    form.cmdApply_Click();
    EXPECT_EQ(converter().count(5), writes + 1);
    EXPECT_EQ(memoryAt(kCutoff), 14u);
  });
}

TEST_F(EditCycle, ASilentWriteHoldsInputOffThenReconnects) {
  runReady([&](Form1& form) {
    converter().addFault({sim::FaultKind::NoReply, 5, 6});
    open(form, kCutoff);
    form.panel.Text.setText("12");
    // While the write waits: Apply, Enter, an arrow, a double-click, a path
    // label, the report.
    int tries = 0;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
      if (!form.busy() || tries > 0) return;
      ++tries;
      form.cmdApply_Click();
      form.Form_KeyPress(13);
      form.s_Arrow("Up4");
      form.TreeView_DblClick(0);
      form.lblPathDirMDD.onClick();
      form.cmdReport_Click();
    });
    during.start(50);
    form.cmdApply_Click();
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(converter().count(5), 6);  // the six sends of the one write
    EXPECT_FALSE(form.panelOpen());
    EXPECT_EQ(form.panel.Text.text(), "12");
  });
  ASSERT_EQ(otherBoxes().size(), 2u);  // the link's report and the one below
  EXPECT_EQ(otherBoxes().back(),
            "Comunication Error !\r\n\r\nCheck the connection with the Converter...\r\n\r\n"
            "The change may not have been written: the values are read again from the Converter.");
}

// The memory read after the reconnection fails too (a reply with a wrong
// checksum): one more communication failure, and the converter is searched
// and read again.
TEST_F(EditCycle, AFailedReadAfterTheReconnectionSearchesAgain) {
  runReady([&](Form1& form) {
    converter().addFault({sim::FaultKind::BadChecksum, 5, 1});
    // The look before the write reads first.
    converter().setHandler(6, failingFrom(2, 1, true, converter().handler(6)));
    open(form, kCutoff);
    form.panel.Text.setText("9");
    form.cmdApply_Click();
    EXPECT_EQ(converter().count(6), 3);
    EXPECT_EQ(v_Str_WorkMem, convertersImage());
    EXPECT_NE(nodeText(form, kCutoff).find("9"), std::string::npos);
    const std::vector<std::string> shown = otherBoxes();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_NE(shown[2].find("Function f_Str_ReadWorkMem"), std::string::npos);
    EXPECT_EQ(shown[1], shown[3]);
    EXPECT_NE(shown[3].find(kNotWrittenText), std::string::npos);
    EXPECT_FALSE(form.busy());
    EXPECT_FALSE(form.panelOpen());
  });
}

// A write the converter never got: the trees and the report stay at what it
// holds, and the next accepted change sends that change alone.
TEST_F(EditCycle, AfterALostWriteTheTreesTheReportAndTheNextWriteStartFromTheConvertersMemory) {
  runReady([&](Form1& form) {
    const int damping = recordAt("input", f_Int_GetVarAddr(kForm1, "damping", v_Mdd));
    ASSERT_GE(damping, 0);
    const rt::Bytes held = convertersImage();
    const std::string cutoffLine = nodeText(form, kCutoff);
    const MenuReport report = form.trees.report();
    converter().setHandler(5, writeLosingFrom(0));
    open(form, kCutoff);
    form.panel.Text.setText("7");
    form.cmdApply_Click();
    EXPECT_EQ(converter().count(5), 6);
    EXPECT_EQ(convertersImage(), held);
    EXPECT_EQ(v_Str_WorkMem, held);
    EXPECT_EQ(nodeText(form, kCutoff), cutoffLine);
    EXPECT_TRUE(form.trees.report() == report);

    converter().setHandler(5, writeLosingFrom(kNoFrameLost));
    converter().clearLog();
    open(form, damping);
    form.panel.Text.setText("1");
    form.cmdApply_Click();
    rt::Bytes expected = held;
    expected.at(address(damping)) = 1;
    EXPECT_EQ(firstWrite().substr(8, expected.size()), expected);  // after the header
    EXPECT_EQ(convertersImage(), expected);
    EXPECT_EQ(v_Str_WorkMem, expected);
  });
}

// A write in two frames whose second frame is lost: the converter holds the
// first frame's bytes, and a 16-bit value across the two frames is half new.
// The trees show that value, as the converter holds it.
TEST_F(EditCycle, AWriteLeftHalfDoneShowsWhatTheConverterHolds) {
  mdd::Definition def = mdd::loadDefinition(QX_MDD_MODELS_DIR "/qx741_305.json");
  mdd::Variable across{"across", 1, 1, false, 119, rt::bytes({0x01, 0x02})};  // 258
  mdd::Variable last{"spare", 0, 1, false, 219, rt::Bytes(1, '\0')};
  def.variables.push_back(across);
  def.variables.push_back(last);
  mdd::Item item = def.menu->at(0).at(kCutoff);  // level 2, "input"
  item.par1 = 119;
  item.par2 = 0x0120;  // 2-byte unsigned, five digits, no decimals, no limits
  def.menu->at(0).push_back(item);
  startDefinition(def);
  runReady(
      [&](Form1& form) {
        ASSERT_GE(v_Mdd.lenWorkMem, static_cast<int16_t>(kTwoFrameWrite));
        const int record = recordAt("input", 119);
        ASSERT_GE(record, 0);
        converter().setHandler(5, writeLosingFrom(kFirstWriteFrame));
        open(form, record);
        form.panel.Text.setText("1000");  // 03 E8
        form.cmdApply_Click();
        EXPECT_EQ(converter().count(5), 7);  // the first frame, the second six times
        EXPECT_EQ(convertersImage().substr(119, 2), rt::bytes({0x03, 0x02}));  // 770
        EXPECT_EQ(v_Str_WorkMem, convertersImage());
        const std::string line = nodeText(form, record);
        EXPECT_NE(line.find("770"), std::string::npos) << line;
      },
      f_EditorTable(), "");
}

// Each write comes right after the look: the converter identified, with
// four identify requests, and its memory read. After a reconnection the
// converter is identified, its memory read and its hardware sets taken, in
// the start-up's order; after a write it is identified again, or its 32-bit
// hardware sets are read when the MDD file has a version. A QX 731, whose PC
// address the search sets back to 0xAA, has its own again from the version
// request on.
TEST_F(EditCycle, AfterAReconnectionAndAfterAWriteTheConverterIsIdentifiedAgain) {
  const auto look = [](std::vector<int> after) {
    after.insert(after.begin(), kLook.begin(), kLook.end());
    return after;
  };
  const struct {
    const char* sample;
    std::vector<int> reconnection;           // the requests' commands from the look on
    std::vector<int> reconnectionAddresses;  // header byte 2 of the look's, the probe's and
                                             // the identifies after
    std::vector<int> commands;               // the next write's, from the look on
    std::vector<int> addresses;              // header byte 2 of the identifies
  } cases[] = {{"qx741_350.json", look({5, 0, 0, 0, 0, 0, 6, 10}), std::vector<int>(9, 0xAA),
                look({5, 10}), std::vector<int>(4, 0xAA)},
               {"qx731_120.json",
                look({5, 0, 0, 0, 0, 0, 6}),
                {0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xAA, 0xFF, 0xFF, 0xFF},
                look({5, 0, 0, 0, 0}),
                std::vector<int>(8, 0xFF)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sample);
    runReady(
        [&](Form1& form) {
          const auto identifyAddresses = [&] {
            std::vector<int> addresses;
            for (const auto& r : converter().requests())
              if (r.frame.at(2) == 0)
                addresses.push_back(static_cast<unsigned char>(r.frame.at(1)));
            return addresses;
          };
          const int record = inputRecord();
          ASSERT_GE(record, 0);
          // A write whose reply has a wrong checksum: a reconnection.
          converter().addFault({sim::FaultKind::BadChecksum, 5, 1});
          open(form, record);
          form.panel.Text.setText("3");
          form.cmdApply_Click();
          EXPECT_EQ(commands(), c.reconnection);
          EXPECT_EQ(identifyAddresses(), c.reconnectionAddresses);

          converter().clearLog();
          v_Str_ConvVersion.clear();
          open(form, record);
          form.panel.Text.setText("4");
          form.cmdApply_Click();
          EXPECT_EQ(commands(), c.commands);
          EXPECT_EQ(identifyAddresses(), c.addresses);
          if (c.sample == std::string("qx731_120.json")) {
            EXPECT_EQ(v_Int_AddrPC, 0xFF);
            EXPECT_EQ(v_Str_ConvVersion, "QX 731 Ver. 1.20");
          }
          EXPECT_EQ(static_cast<unsigned char>(v_Str_WorkMem.at(address(record))), 4);
        },
        standInEditors(), c.sample);
  }
}

// A lost write, and the converter that answers the search is another one: a
// QX 731 in place of the QX 741 3.05 (on a line that says nothing to the
// write), then the QX 741 again; or a QX 741 3.05 of the same model with
// other values, whose MDD file stays loaded and whose access level stays.
// Or a write that went through, and the QX 731 answers the identification
// after it (swapped while the identify was sent again): that is a lost link
// too. Each is identified before its memory is read, in the start-up's
// order of requests, and then shown, reported and written through its own
// MDD file. The converters take any access code: a write in another
// converter's layout would land in their memory.
TEST_F(EditCycle, AfterALostLinkTheConverterFoundIsReadShownAndWrittenInItsOwnLayout) {
  enum class Swap { SilentWrite, GarbledWrite, IdentifyAfterTheWrite };
  struct Found {
    const char* definition;
    Swap swap;
    bool sameModel;
  };
  const struct {
    const char* name;
    std::vector<Found> found;
  } cases[] = {{"another model, then the first again",
                {{"qx731_120.json", Swap::SilentWrite, false},
                 {"qx741_305.json", Swap::GarbledWrite, false}}},
               {"the same model", {{"qx741_305.json", Swap::GarbledWrite, true}}},
               {"another model under the identification after a write",
                {{"qx731_120.json", Swap::IdentifyAfterTheWrite, false}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    startModel("qx741_305.json");
    writeSettings(QX_RESOURCES_DIR "/MDDFiles/", kCom, true);
    const sim::Handler write = anyAccessCode(converter().handler(5));
    converter().setHandler(6, anyAccessCode(converter().handler(6)));
    converter().setHandler(5, write);
    runReady(
        [&](Form1& form) {
          grantLevel3(form);  // with the QX 741's key code
          ASSERT_EQ(form.accessLevel(), 3);
          for (const Found& f : c.found) {
            SCOPED_TRACE(f.definition);
            const mdd::Definition def =
                mdd::loadDefinition(std::string(QX_MDD_MODELS_DIR "/") + f.definition);
            sim::Scenario next = sim::scenarioFromDefinition(def);
            if (f.sameModel) next.memory.at(address(kCutoff)) = 42;
            const std::string version = def.model + " Ver. " + std::to_string(def.fwMajor) + "." +
                                        (def.fwMinor < 10 ? "0" : "") + std::to_string(def.fwMinor);
            const int levelBefore = form.accessLevel();

            const sim::Handler identify = converter().handler(0);
            if (f.swap == Swap::IdentifyAfterTheWrite)
              converter().setHandler(0, identifySwappingTo(next, identify, 4));
            else
              converter().setHandler(5, writeLostSwappingTo(next, f.swap == Swap::SilentWrite));
            converter().clearLog();
            open(form, inputRecord());
            form.panel.Text.setText("3");
            form.cmdApply_Click();
            converter().setHandler(5, write);
            converter().setHandler(0, identify);

            // After the look and the write, the search's probe, the four
            // identifies, the memory read: as at the start (after the
            // write's own four identifies when those found the other
            // converter).
            std::vector<int> after = commands();
            ASSERT_GE(after.size(), kLook.size());
            EXPECT_EQ(std::vector<int>(after.begin(), after.begin() + 5), kLook);
            after.erase(after.begin(), std::find_if(after.begin() + 5, after.end(),
                                                    [](int command) { return command != 5; }));
            std::vector<int> expected = {0, 0, 0, 0, 0, 6};
            if (f.swap == Swap::IdentifyAfterTheWrite) expected.insert(expected.begin(), 4, 0);
            EXPECT_EQ(after, expected);
            EXPECT_EQ(v_Str_NameFileMDD, def.fileName());
            EXPECT_EQ(v_Mdd.lenWorkMem, def.imageLength());
            EXPECT_EQ(v_Str_WorkMem, convertersImage());
            EXPECT_EQ(form.frmMenu.caption(), version);
            const std::string details =
                "Address PC:  " + std::string(def.model == "QX 731" ? "255" : "170") +
                "\r\nAddress Device:  0";
            EXPECT_EQ(form.lblConnDetails.caption(), details);
            EXPECT_EQ(form.accessLevel(), f.sameModel ? levelBefore : 2);
            EXPECT_EQ(nodeText(form, inputRecord()),
                      form.trees.node(inputRecord()).name + "=" +
                          std::to_string(static_cast<unsigned char>(
                              convertersImage().at(address(inputRecord())))));
            if (f.sameModel) {
              EXPECT_NE(nodeText(form, kCutoff).find("42"), std::string::npos);
            }

            form.cmdReport_Click();
            const report::RtfDocument doc(
                testing::readFile((folder() / "reports" / "ReportConverter.rtf").string()));
            EXPECT_EQ(doc.textAt("Model"), "Converter Model:   " + version);
            const std::string connDetails = doc.textAt("ConnDetails").value_or("");
            EXPECT_EQ(connDetails.substr(connDetails.size() - details.size()), details);

            // The next write is in the found converter's layout, with its
            // access code, and lands in its memory.
            converter().clearLog();
            const int record = inputRecord();
            open(form, record);
            form.panel.Text.setText("4");
            form.cmdApply_Click();
            ASSERT_EQ(converter().count(5), 1);
            const rt::Bytes frame = firstWrite();
            EXPECT_EQ(frame.substr(4, 2),
                      rt::bytes({next.workMemoryCode >> 8, next.workMemoryCode & 0xFF}));
            EXPECT_EQ(static_cast<unsigned char>(frame.at(7)), def.imageLength());
            EXPECT_EQ(memoryAt(record), 4u);
          }
        },
        standInEditors(), "");
  }
}

// Another converter on the line when Enter applies an entry (the adapter's
// cable moved while Teska waited for the user): a QX 741 3.05 of its own
// serial number, diameter, cut-off, damping and totalizer; a 3.50 in place
// of a 3.05, and a 3.05 in place of a 3.50 (both files give level 5 the same
// key code). Nothing is written to it: a box says so, and it is read and
// shown through its own MDD file with the access level back at 2, as after
// a lost link. The same entry made then is written to it and changes the
// cut-off's byte alone.
TEST_F(EditCycle, AnotherConverterFoundBeforeAWriteIsReadAndShownNotWritten) {
  const struct {
    const char* name;
    const char* first;          // the converter read at the start
    const char* second;         // the one on the line at the write
    bool ownValues;             // the second: the first's definition with values of its own
    const char* found;          // as the box names it
    std::vector<int> requests;  // from the Enter on
    const char* cutoff;         // the second's, as its tree shows it
  } cases[] = {
      {"another QX 741 3.05",
       "qx741_305.json",
       "qx741_305.json",
       true,
       "another QX 741 Ver. 3.05, with another serial number",
       {0, 0, 0, 0, 6, 6},
       "000.9"},
      {"a 3.50 for a 3.05",
       "qx741_305.json",
       "qx741_350.json",
       false,
       "a QX 741 Ver. 3.50",
       {0, 0, 0, 0, 6, 10},
       "000.1"},
      {"a 3.05 for a 3.50",
       "qx741_350.json",
       "qx741_305.json",
       false,
       "a QX 741 Ver. 3.05",
       {0, 0, 0, 0, 6},
       "000.2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    const mdd::Definition def = mdd::loadDefinition(std::string(QX_MDD_MODELS_DIR "/") + c.second);
    sim::Scenario next = sim::scenarioFromDefinition(def);
    if (c.ownValues) {
      const auto set = [&](const char* name, std::initializer_list<int> bytes) {
        for (const mdd::Variable& v : def.variables)
          if (v.name == name)
            next.memory.replace(static_cast<size_t>(v.address), bytes.size(), rt::bytes(bytes));
      };
      set("serial_number", {0x06, 0xCE});  // 1742
      set("diameter", {0x00, 0x96});
      set("cutoff", {9});
      set("damping", {0x00, 0x2D});
      set("totalizer", {0x00, 0x02, 0x00, 0x01});
    }
    runReady(
        [&](Form1& form) {
          grantLevel3(form);  // with the first converter's key code
          ASSERT_EQ(form.accessLevel(), 3);
          const std::string read = v_Str_ConvVersion;

          converter().update([&](sim::Scenario& s) { s = next; });
          const rt::Bytes held = converter().scenario().memory;
          enter(form, kCutoff, "5");
          EXPECT_EQ(commands(), c.requests);
          EXPECT_EQ(converter().scenario().memory, held);
          ASSERT_EQ(otherBoxes().size(), 1u);
          EXPECT_EQ(otherBoxes()[0],
                    "Another converter is connected !\r\n\r\nTeska read the settings of a " + read +
                        "; the converter connected now is " + c.found +
                        ".\r\n\r\nThe entry is not written. Teska reads and shows the "
                        "converter connected, through its own MDD file, with the access level "
                        "back at 2.");
          EXPECT_FALSE(form.panelOpen());
          EXPECT_FALSE(form.busy());
          EXPECT_EQ(form.accessLevel(), 2);
          EXPECT_EQ(v_Str_NameFileMDD, def.fileName());
          EXPECT_EQ(form.frmMenu.caption(), "QX 741 Ver. " + def.firmwareText());
          // The trees show what it holds.
          EXPECT_EQ(v_Str_WorkMem, convertersImage());
          EXPECT_EQ(form.trees.node(kCutoff).valueText, c.cutoff);

          converter().clearLog();
          enter(form, kCutoff, "5");
          rt::Bytes expected = held;
          expected.at(static_cast<size_t>(address(kCutoff))) = 50;
          EXPECT_EQ(rt::hex(converter().scenario().memory), rt::hex(expected));
          EXPECT_EQ(v_Str_WorkMem, convertersImage());
          EXPECT_EQ(otherBoxes().size(), 1u);
        },
        f_EditorTable(), c.first);
  }
}

// A setting changed at the converter's keypad while Teska waits (the
// damping), then Enter applies an entry of another item (the cut-off):
// nothing is written, so the damping is not set back; a box says why, the
// trees show what the converter holds, with the edited item selected, and
// the access level stays. The same entry made then is written and changes
// the cut-off's byte alone. With an MDD file without and with a version.
TEST_F(EditCycle, ASettingChangedAtTheConverterWhileTeskaWaitsIsShownNotSetBack) {
  for (const char* sample : {"qx741_305.json", "qx741_350.json"}) {
    SCOPED_TRACE(sample);
    boxes.clear();
    runReady(
        [&](Form1& form) {
          grantLevel3(form);
          ASSERT_EQ(form.accessLevel(), 3);
          const int damping = recordAt("input", f_Int_GetVarAddr(kForm1, "damping", v_Mdd));
          ASSERT_GE(damping, 0);

          converter().update([&](sim::Scenario& s) {
            s.memory.replace(static_cast<size_t>(address(damping)), 2, rt::bytes({0x00, 45}));
          });
          const rt::Bytes held = convertersImage();
          enter(form, kCutoff, "5");
          // The look, then the 32-bit hardware sets when the file has a version.
          std::vector<int> look = kLook;
          if (v_Mdd.versionMDD != 0) look.push_back(10);
          EXPECT_EQ(commands(), look);
          EXPECT_EQ(convertersImage(), held);
          ASSERT_EQ(otherBoxes().size(), 1u);
          EXPECT_EQ(otherBoxes()[0],
                    "The converter holds other settings than Teska read !\r\n\r\nThey were "
                    "changed since Teska read them (at the converter's keypad, or by another "
                    "program).\r\n\r\nThe entry is not written. The trees now show what the "
                    "converter holds.");
          EXPECT_FALSE(form.panelOpen());
          EXPECT_FALSE(form.busy());
          EXPECT_EQ(form.accessLevel(), 3);
          EXPECT_EQ(v_Str_WorkMem, held);
          EXPECT_NE(nodeText(form, damping).find("4.5"), std::string::npos)
              << nodeText(form, damping);
          EXPECT_EQ(form.trees.tree(0)->selectedKey(), f_Str_ItemKey(kCutoff));

          converter().clearLog();
          enter(form, kCutoff, "5");
          const std::vector<int> sent = commands();
          ASSERT_GE(sent.size(), kLook.size() + 1);
          EXPECT_EQ(std::vector<int>(sent.begin(), sent.begin() + 6),
                    (std::vector<int>{0, 0, 0, 0, 6, 5}));
          rt::Bytes expected = held;
          expected.at(static_cast<size_t>(address(kCutoff))) = 50;
          EXPECT_EQ(rt::hex(convertersImage()), rt::hex(expected));
          EXPECT_EQ(v_Str_WorkMem, expected);
          EXPECT_NE(nodeText(form, damping).find("4.5"), std::string::npos);
          EXPECT_EQ(otherBoxes().size(), 1u);
        },
        f_EditorTable(), sample);
  }
}

// A setting changed at the converter while Teska waits, and its hardware
// sets changed with it: the refusal shows what the converter holds, the
// items its hardware sets show included, as a read at the start would (the
// batch quantity, shown only with option bit 3 in the 16-bit sets of a file
// without a version, or bit 16 in the 32-bit sets of one with).
TEST_F(EditCycle, ARefusedWriteShowsTheItemsOfTheHardwareSetsTheConverterHoldsNow) {
  const struct {
    const char* sample;
    std::function<void(sim::Scenario&)> change;
    bool batchShown;  // afterwards
  } cases[] = {
      {"qx741_305.json", [](sim::Scenario& s) { s.hardwareSets = 0x8009; }, true},
      {"qx741_350.json", [](sim::Scenario& s) { s.hardwareSets3 = 0x00008001; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sample);
    boxes.clear();
    runReady(
        [&](Form1& form) {
          const int batch = recordAt("set_batch_var", f_Int_GetVarAddr(kForm1, "batch_qty", v_Mdd));
          const int damping = recordAt("input", f_Int_GetVarAddr(kForm1, "damping", v_Mdd));
          ASSERT_GE(batch, 0);
          ASSERT_EQ(form.trees.node(batch).editable, !c.batchShown);
          converter().update([&](sim::Scenario& s) {
            c.change(s);
            s.memory.replace(static_cast<size_t>(address(damping)), 2, rt::bytes({0x00, 45}));
          });
          enter(form, kCutoff, "5");
          ASSERT_EQ(otherBoxes().size(), 1u);
          EXPECT_EQ(otherBoxes()[0].rfind("The converter holds other settings", 0), 0u);
          EXPECT_EQ(form.trees.node(batch).editable, c.batchShown);
        },
        f_EditorTable(), c.sample);
  }
}

// The cable moved to another converter of the model (its own serial number
// and values) while Teska waits, the identification of the look before the
// write finding it at once, or finding no converter, the search then
// finding it: the same converter is found, so the same outcome. Nothing is
// written to it, it is read and shown, and the access level granted on the
// first converter is back at 2.
TEST_F(EditCycle, AnotherConverterOfTheModelFoundAfterALostLookHasTheAccessLevelBackAt2) {
  const mdd::Definition def = mdd::loadDefinition(QX_MDD_MODELS_DIR "/qx741_305.json");
  sim::Scenario next = sim::scenarioFromDefinition(def);
  for (const mdd::Variable& v : def.variables) {
    if (v.name == "serial_number")
      next.memory.replace(static_cast<size_t>(v.address), 2, rt::bytes({0x06, 0xCE}));
    if (v.name == "cutoff") next.memory.at(static_cast<size_t>(v.address)) = 9;
  }
  for (const bool lost : {false, true}) {
    SCOPED_TRACE(lost ? "the look lost the link" : "the look found it");
    boxes.clear();
    runReady([&](Form1& form) {
      grantLevel3(form);
      ASSERT_EQ(form.accessLevel(), 3);
      converter().update([&](sim::Scenario& s) { s = next; });
      if (lost) converter().addFault({sim::FaultKind::NoReply, 0, kSends});
      enter(form, kCutoff, "5");
      EXPECT_EQ(converter().scenario().memory, next.memory);  // nothing written
      EXPECT_EQ(v_Str_WorkMem, convertersImage());
      EXPECT_EQ(form.trees.node(kCutoff).valueText, "9");
      EXPECT_EQ(form.accessLevel(), 2);
    });
  }
}

// A lost write, and the QX 731 found has no MDD file in the folder (and the
// user gives up looking for it), or one that cannot be read, or one whose
// image is longer than a memory read takes: Teska says so with the boxes of
// its start and ends, and nothing in the QX 741's layout is written to, or
// read from, the QX 731.
TEST_F(EditCycle, AfterALostLinkAConverterWithoutAFittingMddFileEndsTheProgram) {
  // The QX 731's file with its last variable, two bytes, moved to address
  // 254: an image of 256 bytes.
  const std::string name731 = "QX731120.MDD";
  rt::Bytes tooLong =
      f_Str_Descramble(testing::readFile(QX_RESOURCES_DIR "/MDDFiles/QX731120.MDD"), name731);
  tooLong.replace(tooLong.find(rt::Bytes("checksum\0", 9)) + 10, 2, rt::bytes({254, 0}));
  tooLong = f_Str_Descramble(tooLong, name731);
  const struct {
    const char* name;
    std::optional<rt::Bytes> file;  // QX731120.MDD in the MDD folder
    std::string lastBox;            // the start of the last box
  } cases[] = {{"missing", std::nullopt, "QX731120.MDD\r\n\r\nFile missing. Program terminated."},
               {"unreadable", rt::Bytes("not an MDD file"),
                rt::programNameCaps() + "\r\nForm1\r\nSub s_ReadFileMDD"},
               {"too long to read", tooLong, "Function f_Str_ReadWorkMem"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path mddFolder = folder() / c.name;
    std::filesystem::create_directories(mddFolder);
    std::filesystem::copy_file(QX_RESOURCES_DIR "/MDDFiles/QX741305.MDD",
                               mddFolder / "QX741305.MDD");
    if (c.file) testing::writeFile((mddFolder / name731).string(), *c.file);
    const sim::Scenario next = sim::loadModelScenario(QX_MDD_MODELS_DIR "/qx731_120.json");
    startModel("qx741_305.json");
    writeSettings(mddFolder.string() + "/");
    boxes.clear();
    if (!c.file) {
      // The write's report and the communication box, then the question
      // after the file dialog, which the user gives up.
      boxes.answer(dlg::Answer::OK);
      boxes.answer(dlg::Answer::OK);
      boxes.answer(dlg::Answer::Cancel);
    }
    runReady(
        [&](Form1& form) {
          converter().setHandler(5, writeLostSwappingTo(next, false));
          open(form, kCutoff);
          form.panel.Text.setText("7");
          form.cmdApply_Click();
          ADD_FAILURE() << "the program went on";
        },
        standInEditors(), "");
    // The lost write alone, and no read after it: the one read is the
    // look's, of the QX 741 before the write.
    const std::vector<int> seen = commands();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 5), 1);
    EXPECT_EQ(std::count(std::find(seen.begin(), seen.end(), 5), seen.end(), 6), 0);
    EXPECT_EQ(converter().scenario().memory, next.memory);
    const std::vector<std::string> shown = otherBoxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().rfind(c.lastBox, 0), 0u) << shown.back();
  }
}

// A change of the MDD folder given up in its dialog leaves the folder the
// label and the settings show: after a lost link the QX 731's MDD file is
// taken from there, without a question or a dialog.
TEST_F(EditCycle, AnMddFolderChangeGivenUpKeepsTheFolderOfTheNextConvertersFile) {
  const sim::Scenario next = sim::loadModelScenario(QX_MDD_MODELS_DIR "/qx731_120.json");
  bool wentOn = false;
  runReady([&](Form1& form) {
    boxes.answer(dlg::Answer::OK);      // the MDD question
    boxes.chooseFile(std::nullopt);     // the dialog closed
    boxes.answer(dlg::Answer::Cancel);  // and the retry question
    form.lblPathDirMDD.onClick();
    EXPECT_EQ(form.paths().labelMDD.caption, "Path Files *.MDD:   " QX_RESOURCES_DIR "/MDDFiles/");
    boxes.clear();
    // The write's report and the communication box, then Cancel for a
    // question about the file, should one come.
    boxes.answer(dlg::Answer::OK);
    boxes.answer(dlg::Answer::OK);
    boxes.answer(dlg::Answer::Cancel);
    converter().setHandler(5, writeLostSwappingTo(next, false));
    open(form, kCutoff);
    form.panel.Text.setText("3");
    form.cmdApply_Click();
    wentOn = true;
    EXPECT_EQ(v_Str_NameFileMDD, "QX731120.MDD");
    EXPECT_EQ(v_Str_WorkMem, convertersImage());
  });
  EXPECT_TRUE(wentOn);
  EXPECT_EQ(otherBoxes().size(), 2u);
  for (const auto& shown : boxes.shown()) EXPECT_NE(shown.kind, dlg::ScriptedDialogs::Shown::File);
}

TEST_F(MainWindow, ReachesItsReadyStateWithEachSampleModel) {
  for (const SampleModel& sample : kSamples) {
    SCOPED_TRACE(sample.definition);
    startModel(sample.definition);
    writeSettings();
    std::filesystem::copy_file(QX_RESOURCES_DIR "/teska_icon.png", folder() / "teska_icon.png",
                               std::filesystem::copy_options::overwrite_existing);
    Form1 form;
    Script script;
    bool checked = false;
    script.when(
        [&] { return form.ready(); },
        [&] {
          checked = true;
          EXPECT_EQ(commands(), sample.startCommands);
          EXPECT_EQ(v_Str_WorkMem, scenario.memory.substr(0, v_Mdd.lenWorkMem));
          EXPECT_EQ(form.accessLevel(), 2);
          EXPECT_FALSE(form.panelOpen());
          EXPECT_EQ(form.caption(), v_Str_PCName + " - TESKA - Ver. 1.0.4");
          EXPECT_EQ(form.lblTitle.caption(), "Teska");
          EXPECT_FALSE(form.Image1.picture().empty());
          EXPECT_EQ(form.lblConnDetails.caption(),
                    "Address PC:  " + std::to_string(scenario.model == "QX 731" ? 255 : 170) +
                        "\r\nAddress Device:  0");
          EXPECT_EQ(form.frmMenu.caption(), v_Str_ConvVersion);
          EXPECT_TRUE(form.frmReport.visible());
          EXPECT_FALSE(form.frmEditMenu.visible());
          EXPECT_EQ(v_Str_NameFileMDD, sample.mddFile);
          EXPECT_GT(form.trees.numTrees(), 0);
          for (size_t r = 0; r < v_Mdd.menu.size(); ++r) {
            if (v_Mdd.menu[r].keyword() == "set_mAout" && sample.mAOutputLine) {
              EXPECT_EQ(nodeText(form, static_cast<int>(r)), sample.mAOutputLine);
            }
          }
          screenshot(form, std::string("teska_browse_") + sample.mddFile + ".png");
          // The rows fit the trees' heights: only the window's scroll bar
          // scrolls.
          for (int group : form.trees.builtGroups()) {
            auto* view = static_cast<QTreeView*>(form.trees.tree(group)->widget());
            EXPECT_FALSE(view->verticalScrollBar()->isVisible()) << group;
          }
          // Every item, whatever the hardware options, in English and
          // in Italian (the language field of the display mode is
          // bits 0-1 of its first byte in each sample).
          const auto dispMode = static_cast<size_t>(f_Int_GetVarAddr("Form1", "disp_mode", v_Mdd));
          for (char language : {0, 1}) {
            v_Str_WorkMem.at(dispMode) = language;
            form.trees.build(-1);
            EXPECT_EQ(v_Int_Language, language);
          }
          form.widget()->close();
        });
    EXPECT_EQ(run(form), 0);
    EXPECT_TRUE(checked);
    // Every item line of the sample menus fits the 18 characters of a
    // report line: the start shows no box and logs nothing.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(log(), "");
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

// Stands in for an editor whose bytes lie past the image in every mode.
std::string pastTheImage(EditorContext& ctx, const std::string&, int16_t, uint16_t, uint16_t) {
  return std::to_string(f_Int_ImageByte(ctx, static_cast<int>(ctx.image().size())));
}

// Passes every prompt on to the service installed before it, noting first
// whether the edit frame is on screen.
class FrameWatch : public dlg::DialogService {
 public:
  explicit FrameWatch(const ui::Frame& frame) : frame_(frame), inner_(dlg::setDialogs(this)) {}
  ~FrameWatch() override { dlg::setDialogs(inner_); }
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;

  dlg::Answer message(const dlg::MessageRequest& r) override {
    frameShown.push_back(frame_.visible());
    return inner_->message(r);
  }
  std::optional<std::string> input(const dlg::InputRequest& r) override { return inner_->input(r); }
  std::optional<dlg::FileResult> file(const dlg::FileRequest& r) override {
    return inner_->file(r);
  }

  std::vector<bool> frameShown;  // at each box

 private:
  const ui::Frame& frame_;
  dlg::DialogService* inner_;
};

TEST_F(EditCycle, AnItemOutsideTheImageShowsAsterisksAndDoesNotOpen) {
  static const EditorTable editors = [] {
    EditorTable t = standInEditors();
    for (EditorRow& row : t)
      if (row.keyword == "set_flowrate") row.editor = &pastTheImage;
    return t;
  }();
  runReady(
      [&](Form1& form) {
        int flowRate = 0;
        while (v_Mdd.menu.at(flowRate).keyword() != "set_flowrate") ++flowRate;
        EXPECT_NE(nodeText(form, flowRate).find("********"), std::string::npos);

        // Opening it says why it cannot be edited and leaves the panel
        // closed: its frame does not open behind the box.
        FrameWatch watch(form.frmEditMenu);
        open(form, flowRate);
        EXPECT_EQ(watch.frameShown, std::vector<bool>{false});
        EXPECT_FALSE(form.panelOpen());
        EXPECT_FALSE(form.frmEditMenu.visible());
        ASSERT_EQ(otherBoxes().size(), 1u);
        EXPECT_EQ(otherBoxes()[0].rfind("Item outside the working memory !", 0), 0u);
        form.Form_KeyPress(13);
        EXPECT_EQ(converter().count(5), 0);

        // The next item opens and is written as ever.
        open(form, kCutoff);
        EXPECT_TRUE(form.panelOpen());
        form.panel.Text.setText("7");
        form.cmdApply_Click();
        EXPECT_EQ(converter().count(5), 1);
        EXPECT_EQ(memoryAt(kCutoff), 7u);
      },
      editors);
  EXPECT_EQ(otherBoxes().size(), 1u);
}

// The QX 741 3.05 converter holding mass units (flow t per minute, pulse
// t) with a specific weight of 0, through the program's own editors: the
// trees and the report show F.S. and Pulse as asterisks, the unit bytes as
// the converter holds them. A value typed into either is refused with a box
// over the open panel, nothing is sent, and Teska goes on: after Esc the
// next item is edited and written, and the converter's unit bytes, values
// and asterisks stay.
TEST_F(EditCycle, AConverterWithASpecificWeightOf0ShowsAsterisksAndRefusesTypedValues) {
  mdd::Definition def = mdd::loadDefinition(QX_MDD_MODELS_DIR "/qx741_305.json");
  for (mdd::Variable& v : def.variables) {
    if (v.name == "spec_weight") v.value = rt::Bytes(4, '\0');
    if (v.name == "flow_m_unit") v.value = "\x42";
    if (v.name == "vol_m_unit") v.value = "\x40";
  }
  scenario = sim::scenarioFromDefinition(def);
  startConverter(scenario);
  writeSettings();
  runReady(
      [&](Form1& form) {
        const int flowRate = recordAt("set_flowrate", address(1));
        const int pulse = recordAt("set_pulse_unit", address(2));
        ASSERT_GE(flowRate, 0);
        ASSERT_GE(pulse, 0);
        const rt::Bytes held = convertersImage();
        const std::string flowLine = "F.S.=t/m    ******";
        const std::string pulseLine = "Pulse=t    *******";
        EXPECT_EQ(nodeText(form, flowRate), flowLine);
        EXPECT_EQ(nodeText(form, pulse), pulseLine);
        const std::vector<rt::Bytes>& lines = form.trees.report()[0];
        EXPECT_NE(std::find(lines.begin(), lines.end(), flowLine), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), pulseLine), lines.end());
        EXPECT_EQ(v_Str_WorkMem, held);

        FrameWatch watch(form.frmEditMenu);
        for (const int record : {flowRate, pulse}) {
          SCOPED_TRACE(record);
          open(form, record);
          ASSERT_TRUE(form.panelOpen());
          EXPECT_EQ(form.panel.Text.text().find_first_not_of('*'), std::string::npos);
          typeInto(form, "5");
          form.Form_KeyPress(13);
          EXPECT_TRUE(form.panelOpen());
          EXPECT_EQ(form.editor.v_Str_EditMode, kModeEdit);
        }
        ASSERT_EQ(otherBoxes().size(), 2u);
        for (const std::string& box : otherBoxes())
          EXPECT_EQ(box.rfind("The specific weight is 0 !", 0), 0u) << box;
        EXPECT_EQ(watch.frameShown, (std::vector<bool>{true, true}));
        EXPECT_EQ(converter().count(5), 0);
        EXPECT_EQ(convertersImage(), held);

        form.Form_KeyPress(27);
        EXPECT_FALSE(form.panelOpen());
        open(form, kCutoff);
        form.panel.Text.setText("5");
        form.cmdApply_Click();
        EXPECT_FALSE(form.panelOpen());
        EXPECT_EQ(converter().count(5), 1);
        rt::Bytes expected = held;
        expected[static_cast<size_t>(address(kCutoff))] = 50;
        EXPECT_EQ(convertersImage(), expected);
        EXPECT_EQ(nodeText(form, flowRate), flowLine);
        EXPECT_EQ(nodeText(form, pulse), pulseLine);
      },
      f_EditorTable(), "");
  EXPECT_EQ(otherBoxes().size(), 2u);
}

// An edit writes the item's bytes and no other: the diameter typed and
// applied changes the maximum flow, which the trees rebuilt from the echo
// show in another unit (gal/s at 1000), and the image stays the converter's
// memory, the flow unit byte included.
TEST_F(EditCycle, AnEditChangesOnlyTheItemsBytesInTheConverterAndTheImage) {
  runReady(
      [&](Form1& form) {
        const rt::Bytes read = convertersImage();
        ASSERT_EQ(v_Mdd.menu.at(0).keyword(), "input");
        const int diameter = address(0);
        open(form, 0);
        ASSERT_TRUE(form.panelOpen());
        typeInto(form, "1000");
        form.cmdApply_Click();
        EXPECT_FALSE(form.panelOpen());
        EXPECT_EQ(converter().count(5), 1);
        rt::Bytes expected = read;
        expected.replace(static_cast<size_t>(diameter), 2, rt::bytes({0x03, 0xE8}));
        EXPECT_EQ(rt::hex(convertersImage()), rt::hex(expected));
        EXPECT_EQ(rt::hex(v_Str_WorkMem), rt::hex(expected));
        const int flowRate = 1;
        ASSERT_EQ(v_Mdd.menu.at(flowRate).keyword(), "set_flowrate");
        EXPECT_NE(nodeText(form, flowRate).find("gal/s"), std::string::npos)
            << nodeText(form, flowRate);

        // Apply of another item alone sends the same bytes again.
        open(form, flowRate);
        form.cmdApply_Click();
        EXPECT_EQ(converter().count(5), 2);
        EXPECT_EQ(rt::hex(convertersImage()), rt::hex(expected));
        EXPECT_EQ(rt::hex(v_Str_WorkMem), rt::hex(expected));
      },
      f_EditorTable());
  EXPECT_TRUE(otherBoxes().empty());
}

TEST_F(EditCycle, TheProgramsOwnNumericEditorWritesAnItem) {
  runReady(
      [&](Form1& form) {
        open(form, kCutoff);
        ASSERT_TRUE(form.panel.Text.visible());
        screenshot(form, "teska_edit_QX741305.MDD.png");
        form.panel.Text.setText("5");
        form.cmdApply_Click();
        EXPECT_FALSE(form.panelOpen());
        EXPECT_EQ(converter().count(5), 1);
        EXPECT_EQ(memoryAt(kCutoff), 50u);  // one decimal: tenths
        EXPECT_NE(nodeText(form, kCutoff).find("5.0"), std::string::npos);

        // The key-code entry through the program's numeric editor.
        open(form, kTotalizer);
        EXPECT_TRUE(form.panel.Text.visible());
        EXPECT_TRUE(form.panel.Text.masked());
        form.panel.Text.setText(keyCode(5));
        form.cmdApply_Click();
        EXPECT_EQ(form.accessLevel(), 5);
        EXPECT_FALSE(form.panel.Text.masked());
        EXPECT_EQ(form.editor.v_Str_EditMode, kModeEdit);
      },
      f_EditorTable());
  EXPECT_TRUE(otherBoxes().empty());
}

// The layout follows the window's outer size W x H from 9000 x 5000 on.
TEST_F(EditCycle, TheFramesFollowTheWindowFrom9000By5000) {
  runReady([&](Form1& form) {
    const double W0 = form.width(), H0 = form.height();
    const struct {
      double dw, dh;
      bool follows;
    } sizes[] = {{2000, 2000, true}, {0, 0, true}, {-3000, 0, false}, {0, -4500, false}};
    for (const auto& c : sizes) {
      SCOPED_TRACE(std::to_string(c.dw) + " x " + std::to_string(c.dh));
      const double menuHeight = form.frmMenu.height(), reportTop = form.frmReport.top();
      form.setWidth(W0 + c.dw);
      form.setHeight(H0 + c.dh);
      const double W = form.width(), H = form.height();
      if (!c.follows) {
        EXPECT_EQ(form.frmMenu.height(), menuHeight);
        EXPECT_EQ(form.frmReport.top(), reportTop);
        continue;
      }
      EXPECT_EQ(form.frmMenu.height(), H - 1155 - 2200);
      EXPECT_EQ(form.frmMenu.width(), W - 240 - 200);
      EXPECT_EQ(form.frmReport.width(), W - 240 - 200);
      EXPECT_EQ(form.frmConnDetails.left(), W - 5850);
      EXPECT_EQ(form.cmdReport.left(), W - 2200);
      EXPECT_EQ(form.HScroll1.top(), H - 2600);
      EXPECT_EQ(form.lblPathDirMDD.top(), H - 2100);
      EXPECT_EQ(form.frmReport.top(), H - 1700);
      EXPECT_EQ(form.HScroll1.width(), 2895);
      EXPECT_EQ(form.frmEditMenu.top(), 3840);
    }
  });
}

TEST_F(EditCycle, TheScrollBarSlidesEveryTreeByTheFrameWidthPlus400) {
  runReady([&](Form1& form) {
    const double F = form.frmMenu.width();
    ASSERT_GT(form.trees.numTrees(), 1);
    for (int value : {0, 100, 35, 0}) {
      SCOPED_TRACE(value);
      form.HScroll1.setValue(value);
      for (int group : form.trees.builtGroups())
        EXPECT_NEAR(form.trees.tree(group)->left(),
                    form.trees.left(group) - (F + 400) * value / 100, 15);
    }
  });
}

TEST_F(MainWindow, ClosingTheWindowDuringTheSearchEndsTheProgram) {
  writeSettings(QX_RESOURCES_DIR "/MDDFiles/", 3);  // no converter anywhere
  Form1 form;
  Script script;
  const double start = rt::now();
  script.when([&] { return rt::now() - start > 0.5; }, [&] { form.widget()->close(); });
  EXPECT_EQ(run(form), 0);
  EXPECT_LT(rt::now() - start, 5);
  EXPECT_FALSE(form.ready());
  EXPECT_EQ(form.frmMenu.caption(), " wait for connection... ");
}

// A folder is a path in the file system's bytes (UTF-8): stored so, read so
// in its label, and opened as it is, at the start and after a new choice.
TEST_F(MainWindow, AFolderWithAccentsReadsRightInItsLabelAndOpens) {
  startModel("qx741_305.json");
  const std::string mdd = (folder() / "jos\xC3\xA9" / "MDD").string() + "/";  // "josé"
  const std::string chosen = (folder() / "M\xC3\xBCller").string() + "/";     // "Müller"
  for (const std::string& dir : {mdd, chosen}) {
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(QX_RESOURCES_DIR "/MDDFiles/QX741305.MDD", dir + "QX741305.MDD");
  }
  writeSettings(mdd);
  Form1 form;
  Script script;
  bool ran = false;
  const auto shown = [](const ui::Label& label) {
    return static_cast<QLabel*>(label.widget())->text().toStdString();
  };
  script.when([&] { return form.ready(); },
              [&] {
                ran = true;
                EXPECT_EQ(v_Str_NameFileMDD, "QX741305.MDD");
                EXPECT_EQ(shown(form.lblPathDirMDD), "Path Files *.MDD:   " + mdd);
                boxes.answer(dlg::Answer::OK);
                boxes.chooseFile(dlg::FileResult{chosen + "QX741305.MDD", "QX741305.MDD"});
                boxes.answer(dlg::Answer::Cancel);  // the report folder's question
                form.lblPathDirMDD.onClick();
                EXPECT_EQ(shown(form.lblPathDirMDD), "Path Files *.MDD:   " + chosen);
                form.widget()->close();
              });
  EXPECT_EQ(run(form), 0);
  EXPECT_TRUE(ran);
  EXPECT_NE(testing::readFile(settingsPath()).find("[Key] PathDirMDD\r\n" + chosen + "\r\n"),
            std::string::npos);
}

// A numeric item the file gives no value (address -1, with a title, so that
// it has a node): its asterisks show and, as an item outside the memory, it
// opens no panel of another item's controls and Enter sends nothing.
TEST_F(EditCycle, AnItemWithoutAValueStaysClosedAndSendsNothing) {
  mdd::Definition def = mdd::loadDefinition(QX_MDD_MODELS_DIR "/qx741_305.json");
  mdd::Item item = def.menu->at(0).at(kCutoff);  // level 2, "input"
  item.par1 = -1;
  item.par3 = 5;  // a title
  def.menu->at(0).push_back(item);
  startDefinition(def);
  runReady(
      [&](Form1& form) {
        const int record = recordAt("input", -1);
        ASSERT_GE(record, 0);
        EXPECT_NE(nodeText(form, record).find("*****"), std::string::npos);
        open(form, record);
        EXPECT_FALSE(form.panelOpen());
        form.Form_KeyPress(13);
        EXPECT_EQ(converter().count(5), 0);
      },
      f_EditorTable(), "");
}

}  // namespace
}  // namespace teska
