#include "teska/window/menu_trees.h"

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <memory>

#include "teska/mdd/model_lookups.h"
#include "teska/state/test_support.h"

namespace teska {
namespace {

using testing::logEntry;

constexpr int32_t kEveryOption = -8;  // option bits 3 to 31 set, access level 0
constexpr int16_t kTitleBase = 100;   // message of group 0's title
constexpr int16_t kMenuBase = 150;    // message of record 0's name (old firmware)

// A model held in memory, a menu frame of the window's design size and an
// editor stand-in that answers each record's display call from a table.
class TreesTest : public testing::TeskaTest {
 protected:
  TreesTest() {
    model->cfgVars.push_back({"disp_mode", 0x09, 0});
    model->msgBaseGroup = kTitleBase;
    image = std::string(2, '\0');
    identity = {"QX 741", "3.05", 0};
    for (int language = 0; language < kLanguages; ++language)
      for (int g = 0; g < kTreeGroups; ++g)
        message(language, kTitleBase + g) =
            "Group " + std::to_string(g) + " of language " + std::to_string(language);
    frame.move(240, 1155, 10620, 5985);
  }

  rt::Bytes& message(int language, int n) {
    return model->msg[static_cast<size_t>(language)][static_cast<size_t>(n)];
  }
  // Appends a record to group g; its name is message `name`.
  MenuRecord& add(int g, const rt::Bytes& name = "Item", int32_t flags = kEveryOption,
                  int16_t par1 = 0) {
    const auto n = static_cast<int16_t>(1 + model->menu.size() % 90);
    message(0, n) = name;
    MenuRecord record;
    record.FuncName = "input";
    record.Flags = flags;
    record.MsgNum = n;
    record.Par1 = par1;
    size_t at = 0;
    for (int i = 0; i <= g; ++i) at += static_cast<size_t>(model->groupLen[static_cast<size_t>(i)]);
    model->menu.insert(model->menu.begin() + static_cast<std::ptrdiff_t>(at), record);
    ++model->groupLen[static_cast<size_t>(g)];
    return model->menu[at];
  }

  MenuTrees& trees() {
    if (!trees_)
      trees_ = std::make_unique<MenuTrees>(
          frame,
          [this](const DisplayRequest& r) {
            requests.push_back(r);
            auto it = values.find(r.record);
            return it != values.end() ? it->second : ItemDisplay{"1.5", "Msg", "1.5"};
          },
          *model, image, identity);
    return *trees_;
  }

  std::unique_ptr<MddModel> model = std::make_unique<MddModel>();
  rt::Bytes image;
  ConvIdentity identity;
  std::map<int, ItemDisplay> values;
  std::vector<DisplayRequest> requests;
  ui::Form form{"Form1"};
  ui::Frame frame{form, "frmMenu"};

 private:
  std::unique_ptr<MenuTrees> trees_;
};

TEST_F(TreesTest, WhichItemsAreShown) {
  struct Case {
    int32_t flags;
    int16_t par1;
    int records;  // records in the file
    int32_t hardware;
    bool shown;
  };
  const Case cases[] = {
      {kEveryOption, 0, 2, 0, true},      // for every option, whatever the sets hold
      {0x10 | 3, 0, 2, 0x10, true},       // shares an option bit
      {0x10 | 7, 0, 2, 0x08 | 7, false},  // only the access-level bits overlap
      {static_cast<int32_t>(0x80000000u), 0, 2, static_cast<int32_t>(0x80000000u), true},
      {kEveryOption, -1, 119, 0, true},   // a small file shows negative addresses
      {kEveryOption, -1, 120, 0, false},  // a large one hides them
  };
  for (const Case& c : cases) {
    model = std::make_unique<MddModel>();
    add(0, "Probe", c.flags, c.par1);
    for (int i = 1; i < c.records; ++i) add(0, "Other", 0);  // never shown
    MenuTrees mt(
        frame,
        [](const DisplayRequest&) {
          return ItemDisplay{"v", "m", "v"};
        },
        *model, image, identity);
    mt.build(c.hardware);
    EXPECT_EQ(mt.tree(0)->nodeCount(), c.shown ? 2 : 1) << c.flags << " " << c.records;
    EXPECT_EQ(mt.report()[0].size(), c.shown ? 2u : 1u);
  }
}

TEST_F(TreesTest, ItemLinesNodesAndPanelTexts) {
  struct Case {
    rt::Bytes name;
    int16_t msgNum;  // 0: the item has no name
    int16_t par1;
    ItemDisplay shown;
    rt::Bytes line;
    bool node;
  };
  const Case cases[] = {
      {" Flow ", 1, 4, {"12.3", "l/s", "12.3"}, " Flow =12.3", true},
      {"O", 1, 4, {"01/02/24", "m", "01/02/24"}, "Date=01/02/24", true},
      {"Nameless", 0, 4, {"ON", "m", "ON"}, "ON", true},
      {"Tot", 1, -2, {"", "m3", "0"}, "Tot               ", true},
      // A special item whose editor gives no value has no node but a line.
      {"Key", 1, -1, {"", "m", ""}, "Key=", false},
      // A keyword without an editor: a node with the name part only.
      {"Zero", 1, 0, {"", "", ""}, "Zero=", true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    MenuRecord& r = add(0, cases[i].name, kEveryOption, cases[i].par1);
    if (cases[i].msgNum == 0) r.MsgNum = 0;
    // An item at -2 or below whose editor takes no value from the image.
    if (cases[i].par1 <= -2) r.FuncName = "set_tot_unit";
    values[static_cast<int>(i)] = cases[i].shown;
  }
  trees().build(0);
  ui::TreeView& tree = *trees().tree(0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const int r = static_cast<int>(i);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(requests[i].dispColumn, static_cast<int16_t>(c.line.size() - c.shown.text.size()));
    EXPECT_EQ(trees().node(r).editable, c.node);
    EXPECT_EQ(trees().node(r).valueText, c.shown.valueText);
    if (c.node) {
      EXPECT_EQ(tree.nodeText(f_Str_ItemKey(r)), c.line);
    }
    const rt::Bytes fitted = c.line + std::string(18 - c.line.size(), ' ');
    EXPECT_EQ(trees().report()[0][i + 1], fitted);
  }
  EXPECT_EQ(trees().node(0).name, "Flow");
  EXPECT_EQ(trees().node(1).name, "Date");
  EXPECT_EQ(trees().node(0).msgText, "l/s");
  EXPECT_FALSE(requests[0].msgFlags.has_value());
  EXPECT_EQ(tree.height(), 500 + 5 * 210);  // five nodes
  EXPECT_EQ(f_Int_RecordOfKey(tree.nodeKey(2)), 0);
  EXPECT_EQ(f_Int_RecordOfKey(tree.nodeKey(1)), std::nullopt);  // the root
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(TreesTest, ReportLinesAreFittedTo18WithOneWarningForALongLine) {
  // "Abcdefghijklmn=" and the value: 18 characters, then 19.
  add(0, "Abcdefghijklmn");
  add(0, "Abcdefghijklmn");
  values[0] = {"1.5", "m", "1.5"};
  values[1] = {"12.5", "m", "12.5"};
  trees().build(0);
  EXPECT_EQ(trees().report()[0][1], "Abcdefghijklmn=1.5");
  EXPECT_EQ(trees().report()[0][2], "Abcdefghijklmn=12.");
  EXPECT_EQ(trees().tree(0)->nodeText(f_Str_ItemKey(1)), "Abcdefghijklmn=12.5");
  const std::string warning =
      "ATTENTION !\r\n\r\nThe text of the menu:\r\n\r\nAbcdefghijklmn=12.5\r\n\r\nis too "
      "long.\r\n\r\nThe max number of characters for then text is:  18";
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].message.text, warning);
  EXPECT_EQ(dialogs.shown()[0].message.icon, dlg::Icon::Critical);
  EXPECT_EQ(dialogs.shown()[0].message.title, "BENCH-PC - TESKA - Ver. 1.0.4");
  EXPECT_EQ(log(), logEntry(warning));
}

TEST_F(TreesTest, TreesFillColumnsOfTheFrame) {
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < 12; ++i) add(g);
  trees().build(0);
  ASSERT_EQ(trees().numTrees(), 3);
  const double lefts[] = {200, 3600, 7000};
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    ui::TreeView& tree = *trees().tree(g);
    EXPECT_EQ(tree.left(), lefts[g]);
    EXPECT_EQ(tree.top(), 500);
    EXPECT_EQ(tree.height(), 500 + 12 * 210);
    EXPECT_EQ(tree.width(), 3300);
    EXPECT_TRUE(tree.visible());
    EXPECT_EQ(trees().column(g), g);
    EXPECT_EQ(trees().left(g), lefts[g]);
  }
  // In a taller frame they stack in one column.
  frame.setHeight(9000);
  trees().build(0);
  EXPECT_EQ(trees().tree(1)->top(), 500 + 3020 + 100);
  EXPECT_EQ(trees().left(1), 200);
  EXPECT_EQ(trees().column(2), 1);
}

TEST_F(TreesTest, LanguageFromTheDisplayMode) {
  struct Case {
    int16_t dispMode, mask;
    std::optional<int16_t> language;
  };
  const Case cases[] = {
      {0x0025, 0x0030, 2},
      {0x00FF, 0x000F, 15},
      {0x0025, 0x0000, std::nullopt},
      {0x0025, static_cast<int16_t>(0x8000), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(f_Int_LanguageOf(c.dispMode, c.mask), c.language);

  add(0, "Item");
  model->cfgConst3 = 0x30;
  image = std::string("\x00\x25", 2);
  trees().build(0);
  EXPECT_EQ(v_Int_Language, 2);
  EXPECT_EQ(trees().report()[0][0], "1-GROUP 0 OF LAN");  // upper case, 16 characters
  EXPECT_EQ(trees().tree(0)->nodeText(f_Str_RootKey(0)), "1-GROUP 0 OF LAN");

  // Without a display-mode variable the first language is used.
  model->cfgVars.clear();
  trees().build(0);
  EXPECT_EQ(v_Int_Language, 0);
}

TEST_F(TreesTest, ALanguageOutsideTheTableEndsTheProgramAfterOneReport) {
  add(0);
  model->cfgConst3 = 0x70;
  image = std::string("\x00\x70", 2);  // language 7: there are seven, 0 to 6
  EXPECT_THROW(trees().build(0), rt::ProgramEnded);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_NE(dialogs.shown()[0].message.text.find("Sub s_SetMenuFunction"), std::string::npos);
  EXPECT_EQ(log(), logEntry(dialogs.shown()[0].message.text));
}

TEST_F(TreesTest, ItemNamesByFirmware) {
  add(0, "By number");
  message(0, kMenuBase) = "By index";
  model->msgBaseMenu = kMenuBase;
  model->cMsg[1] = "Common";
  model->menu[0].MsgFlags = 0x20;
  struct Case {
    std::string model, version;
    rt::Bytes name;
    bool msgFlags;
  };
  const Case cases[] = {
      {"QX 741", "1.99", "By index", false},
      {"QX 741", "2.00", "By number", false},
      {"QX 784", "3.50", "By number", false},
      // The firmware-3.50 layout: flag bit 5 picks the common text.
      {"QX 741", "3.50", "Common", true},
  };
  for (const Case& c : cases) {
    identity = {c.model, c.version, 0};
    requests.clear();
    trees().build(0);
    EXPECT_EQ(trees().node(0).name, c.name) << c.version;
    EXPECT_EQ(requests.at(0).msgFlags.has_value(), c.msgFlags);
  }
  EXPECT_EQ(requests.at(0).msgFlags, 0x20);
}

TEST_F(TreesTest, RebuildFollowsTheHardwareSets) {
  add(0, "A");
  add(1, "B", 0x10);
  add(1, "C", 0x20);
  add(3, "D");  // group 2 has no records: no tree, no lines
  trees().build(0x10);
  EXPECT_EQ(trees().numTrees(), 3);
  EXPECT_EQ(trees().builtGroups(), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(trees().tree(2), nullptr);
  EXPECT_TRUE(trees().report()[2].empty());
  EXPECT_EQ(trees().tree(1)->nodeCount(), 2);
  EXPECT_EQ(trees().groupOf(2), 1);
  EXPECT_EQ(trees().groupOf(3), 3);

  trees().curRecord = 2;
  EXPECT_TRUE(trees().select(1));
  EXPECT_EQ(trees().tree(1)->selectedKey(), f_Str_ItemKey(1));
  EXPECT_FALSE(trees().select(2));  // hidden

  trees().build(0x20);
  EXPECT_EQ(trees().curRecord, 0);
  EXPECT_EQ(trees().numTrees(), 3);
  EXPECT_EQ(trees().tree(1)->nodeKey(2), f_Str_ItemKey(2));
  EXPECT_FALSE(trees().node(1).editable);
  // All of a group's items hidden: its tree keeps the root alone.
  trees().build(0x40);
  EXPECT_EQ(trees().tree(1)->nodeCount(), 1);
  EXPECT_EQ(trees().report()[1].size(), 1u);
}

// A rebuild from another model (the MDD file of another converter) whose
// group 0 has no records: no tree of the former group 0 stays on screen.
TEST_F(TreesTest, ARebuildWithoutGroup0LeavesNoTreeOfItShown) {
  add(0, "A");
  add(1, "B");
  trees().build(0);
  model->menu.erase(model->menu.begin());
  model->groupLen[0] = 0;
  trees().build(0);
  EXPECT_EQ(trees().builtGroups(), std::vector<int>{1});
  const QList<QTreeWidget*> shown = frame.widget()->findChildren<QTreeWidget*>();
  EXPECT_EQ(
      std::count_if(shown.begin(), shown.end(), [](QTreeWidget* t) { return !t->isHidden(); }), 1);
}

// What the stand-in editor saw in the context at its last call.
struct Seen {
  std::string mode;
  int16_t dispColumn = 0;
  uint16_t msgFlags = 0;
  bool textsClear = false;
};
Seen seen;

std::string standInEditor(EditorContext& ctx, const std::string&, int16_t, uint16_t, uint16_t) {
  seen = {ctx.v_Str_EditMode, ctx.v_Int_DispColumn, ctx.v_Int_MsgFlags,
          ctx.v_Str_MsgText.empty() && ctx.v_Str_ValueText.empty() && ctx.v_Int_FieldWidth == 0};
  ctx.v_Str_MsgText = "m";
  ctx.v_Str_ValueText = "7";
  ctx.v_Int_FieldWidth = 1;
  return "7";
}

TEST_F(TreesTest, DisplayCallsGoThroughTheEditorsOfTheContext) {
  EditorTable table = f_EditorTable();
  table[0].editor = &standInEditor;  // "input"
  image.resize(4, '\0');             // holds the float of an "input" item at 0
  EditorContext ctx;
  ctx.model = model.get();
  ctx.workMem = &image;
  ctx.identity = &identity;
  ctx.v_Str_EditMode = "EDIT";
  ctx.v_Int_MsgFlags = 0x55;

  add(0, "Name").MsgFlags = 0x40;
  // A keyword without an editor right after: the texts the previous editor
  // left do not count for it, so a special item gets no node.
  MenuRecord& special = add(0, "Zero", kEveryOption, -1);
  special.FuncName = "set_zero";
  MenuTrees mt(frame, f_EditorDisplay(ctx, table), *model, image, identity);
  mt.build(0);
  EXPECT_EQ(seen.mode, "DISPLAYONLY");
  EXPECT_EQ(seen.dispColumn, 5);   // "Name="
  EXPECT_EQ(seen.msgFlags, 0x55);  // kept outside the firmware-3.50 layout
  EXPECT_TRUE(seen.textsClear);
  EXPECT_EQ(mt.tree(0)->nodeText(f_Str_ItemKey(0)), "Name=7");
  EXPECT_EQ(mt.node(0).msgText, "m");
  EXPECT_FALSE(mt.node(1).editable);
  EXPECT_EQ(mt.report()[0][2], "Zero=             ");

  identity.Version = "3.50";
  mt.build(0);
  EXPECT_EQ(seen.msgFlags, 0x40);
}

// Items whose editors read the image at an address before its start, among
// the items of an 8-byte image, through the program's editors: the build
// goes on; each shows its name, "=" and asterisks to the end of the line in
// a node and in the report, without a box, and the item after them its value.
TEST_F(TreesTest, ItemsBeforeTheImageShowAsterisksAndTheBuildGoesOn) {
  image = rt::bytes({0, 0, 0, 0, 0, 0, 0, 42});
  const rt::Bytes held = image;
  EditorContext ctx;
  ctx.model = model.get();
  ctx.workMem = &image;
  ctx.identity = &identity;
  const struct {
    const char* keyword;
    rt::Bytes name;
    int16_t par1;
    uint16_t par2;
  } items[] = {{"set_flowrate", "F.S.", -2, 0},  {"set_pulse_unit", "Pulse", -3, 0},
               {"set_temp", "Max temp.", -2, 0}, {"input", "Diameter", -2, 0x0118},
               {"setflag", "Alarm", -2, 0x0302}, {"input", "Cut-off", 7, 0x0210}};
  for (const auto& item : items) {
    MenuRecord& r = add(0, item.name, kEveryOption, item.par1);
    r.FuncName = item.keyword;
    r.Par2 = item.par2;
  }
  MenuTrees mt(frame, f_EditorDisplay(ctx, f_EditorTable()), *model, image, identity);
  mt.build(0);
  for (int r = 0; r < 5; ++r) {
    SCOPED_TRACE(items[r].keyword);
    const rt::Bytes line = items[r].name + "=" + std::string(17 - items[r].name.size(), '*');
    EXPECT_TRUE(mt.node(r).editable);
    EXPECT_EQ(mt.tree(0)->nodeText(f_Str_ItemKey(r)), line);
    EXPECT_EQ(mt.report()[0][static_cast<size_t>(r) + 1], line);
  }
  EXPECT_EQ(mt.tree(0)->nodeText(f_Str_ItemKey(5)), "Cut-off=       042");
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(image, held);
}

TEST_F(TreesTest, NodeEventsNameTheirGroup) {
  add(0);
  add(1);
  trees().build(0);
  std::vector<std::pair<int, std::string>> clicks;
  trees().onNodeClick = [&](int g, const std::string& key) { clicks.emplace_back(g, key); };
  trees().tree(1)->onNodeClick(f_Str_ItemKey(1));
  EXPECT_EQ(clicks, (std::vector<std::pair<int, std::string>>{{1, "Id_Child: 1"}}));
}

}  // namespace
}  // namespace teska
