// The converter's menu as trees in the main window's menu frame: one tree per
// menu group that has records (groups 0 to 14), a root node with the group's
// title and one node per item shown, whose text is the item's name and its
// current value as the item's editor writes it. The trees stand in columns
// 3400 twips apart; a tree that does not fit below the previous one in the
// frame's height starts the next column.
//
// A build reads the model, the working-memory image and the identity as they
// are at that moment and replaces everything: trees, node tables, report
// lines and the message language. The main window builds once at start-up
// and again after every accepted change.
//
// Which items a tree shows: the item's hardware-option bits (3 to 31 of its
// flags) share a bit with the converter's hardware sets, or are all set (the
// item is for every option); and, in an MDD file of 120 or more records,
// its address (Par1) is not negative.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/ui/ui.h"
#include "teska/editors/editor_dispatch.h"
#include "teska/link/identification.h"
#include "teska/mdd/mdd_model.h"

namespace teska {

inline constexpr int kTreeGroups = 15;       // groups 15 to 31 are never shown
inline constexpr int kReportLineWidth = 18;  // width of an item's report line

// Tree geometry in twips.
inline constexpr double kTreeWidth = 3300;
inline constexpr double kColumnPitch = 3400;
inline constexpr double kFirstColumnLeft = 200;
inline constexpr double kTreeTop = 500;
inline constexpr double kTreeGap = 100;
inline constexpr double kEmptyTreeHeight = 500;
inline constexpr double kNodeHeight = 210;

// One item's display call: the editor of menu record `record`, in the mode
// "DISPLAYONLY". Before the call the editor's texts are cleared, the number
// of characters before the value (dispColumn) is set and, for a converter of
// the firmware-3.50 layout, the item's message flags (msgFlags; nullopt:
// they keep their value).
struct DisplayRequest {
  int16_t record = 0;
  int16_t dispColumn = 0;
  std::optional<uint16_t> msgFlags;
};
// What the editor gave: its returned text (the value part of the line) and
// the message and value texts the edit panel shows.
struct ItemDisplay {
  rt::Bytes text;
  rt::Bytes msgText;
  rt::Bytes valueText;
};
using DisplayFunction = std::function<ItemDisplay(const DisplayRequest&)>;

// The display calls through the editors: in the mode "DISPLAYONLY", with the
// context's message and value texts and field width cleared and its display
// column and message flags set as asked, the dispatcher calls the editor of
// the context's menu record (keywords looked up in `table`, which must
// outlive the function).
DisplayFunction f_EditorDisplay(EditorContext& ctx, const EditorTable& table = f_EditorTable());

// What the build keeps of one item for the edit panel.
struct NodeEntry {
  rt::Bytes name;         // without outer blanks: LabelNameFunc
  rt::Bytes msgText;      // LabelUnitName
  rt::Bytes valueText;    // Text
  bool editable = false;  // the item has a node and opens the panel
};

// The report lines of a build, by group: the title, then one line of 18
// characters per item line that is not empty, in the order built. A group
// without records has no lines.
using MenuReport = std::array<std::vector<rt::Bytes>, kTreeGroups>;

// The language column of the messages from the display-mode value and the
// language mask (the third CFGCONST word): the masked value divided by the
// mask's lowest set bit, as 16-bit integers. nullopt when the mask has no set
// bit among bits 0 to 14.
std::optional<int16_t> f_Int_LanguageOf(int16_t dispMode, int16_t mask);

// An item's line fitted to 18 characters: padded with blanks, or cut after
// a warning box (critical, under the window title) that is also logged.
rt::Bytes f_Str_FormatPrint(const std::string& caller, const rt::Bytes& text);

// Node keys: "Root" and the group number (1 to 15) for a root, "Id_Child: "
// and the record index for an item.
std::string f_Str_RootKey(int group);
std::string f_Str_ItemKey(int record);
// The record index of an item key; nullopt for a root or another key.
std::optional<int16_t> f_Int_RecordOfKey(const std::string& key);

class MenuTrees {
 public:
  // The trees are made inside `frame` (the window's menu frame); tree 0
  // exists from the start, hidden; the trees of the other groups are made by
  // each build. The model, image and identity are read at every build.
  MenuTrees(ui::Frame& frame, DisplayFunction display, const MddModel& model = v_Mdd,
            const rt::Bytes& image = v_Str_WorkMem,
            const ConvIdentity& identity = v_Rec_ConvIdentity);
  ~MenuTrees();
  MenuTrees(const MenuTrees&) = delete;
  MenuTrees& operator=(const MenuTrees&) = delete;

  // Builds all trees anew with the hardware sets given; sets v_Int_Language.
  // A failure is reported under the window title and ends the program.
  void build(int32_t hardwareSets);

  // ---- what the build left
  int16_t numTrees() const { return numTrees_; }
  // The groups that have a tree, in order (0 to numTrees() - 1 unless the
  // MDD file leaves a group without records between others).
  const std::vector<int>& builtGroups() const { return builtGroups_; }
  // The tree of a group; nullptr when the group has none.
  ui::TreeView* tree(int group) const;
  // Column and left edge (at scroll value 0) of a group's tree.
  int32_t column(int group) const { return column_.at(static_cast<size_t>(group)); }
  int32_t left(int group) const { return left_.at(static_cast<size_t>(group)); }
  // The entry of a record (empty when the record was not shown).
  const NodeEntry& node(int record) const;
  const MenuReport& report() const { return report_; }

  // The group a record belongs to; -1 outside the groups 0 to 14.
  int groupOf(int record) const;
  // Selects the item node of a record in its tree, without a click event,
  // and clears the selection of the other trees. False when the record has
  // no node.
  bool select(int record);
  // Clears the selection of every tree but the group's: one node of all
  // the trees is selected at a time.
  void keepSelectionIn(int group);

  // Record index and tree (group) of the item node last clicked: the edit
  // cycle sets them; a build sets both to 0.
  int16_t curRecord = 0;
  int16_t curTree = 0;

  // Node events of every tree, with the tree's group.
  std::function<void(int group, const std::string& key)> onNodeClick;
  std::function<void(int group)> onDblClick;

 private:
  void clear();
  ui::TreeView& makeTree(int group);
  rt::Bytes itemName(int record) const;
  rt::Bytes displayItem(int group, int record, ui::TreeView& tree);
  void setLanguage();

  ui::Frame& frame_;
  DisplayFunction display_;
  const MddModel& model_;
  const rt::Bytes& image_;
  const ConvIdentity& identity_;

  std::array<std::unique_ptr<ui::TreeView>, kTreeGroups> trees_;
  std::vector<int> builtGroups_;
  int16_t numTrees_ = 0;
  std::array<int32_t, kMaxGroups> column_{};
  std::array<int32_t, kMaxGroups> left_{};
  std::vector<NodeEntry> nodes_;
  MenuReport report_;
};

}  // namespace teska
