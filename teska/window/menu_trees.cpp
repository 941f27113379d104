/*
 * Builds a column of tree views from an MDD menu model, with one tree for each group that has
 * records. Each tree holds the group's visible items, and a printable report of lines is kept for
 * each group. build clears the previous state and reads the language from the image. It then walks
 * the records in group order: each shown record passes through displayItem, which renders its text
 * with the display function made by f_EditorDisplay and stores a NodeEntry for it. Trees, node
 * entries and the list of built groups are shared state that select, tree and node read after a
 * build.
 */
#include "teska/window/menu_trees.h"

#include <algorithm>

#include "platform/dialog/dialog_service.h"
#include "platform/runtime/text.h"
#include "teska/link/big_endian.h"
#include "teska/mdd/mdd_texts.h"
#include "teska/mdd/model_lookups.h"
#include "teska/state/error_report.h"

namespace teska {

namespace {

// Caller name passed to the model lookups and to error reporting.
constexpr const char* kCaller = "Form1";
constexpr const char* kItemKeyPrefix = "Id_Child: ";
// Bits 0 to 2 take no part in the hardware test.
constexpr uint32_t kOptionBits = ~uint32_t{7};  // bits 3 to 31 of an item's flags
// An MDD file with this many records or more hides the items whose address
// is negative.
constexpr int kHideSpecialItemsFrom = 120;

// Design position of tree 0 inside the menu frame, hidden until a build.
constexpr double kDesignLeft = 480, kDesignTop = 840, kDesignWidth = 2580, kDesignHeight = 1455;

// Groups are numbered from one for display, so group 0 gives "1".
std::string groupNumber(int group) {
  return std::to_string(group + 1);
}

// An item is shown when one of its option bits is among hardwareSets, or when all of its option
// bits are set, which matches any hardware. With flags 0x18 and hardwareSets 0x10 the item shows;
// with hardwareSets 0x20 it does not.
bool shown(const MenuRecord& record, uint32_t hardwareSets, int numMenuRec) {
  const auto flags = static_cast<uint32_t>(record.Flags);
  const bool hardware =
      (flags & hardwareSets & kOptionBits) != 0 || (flags & kOptionBits) == kOptionBits;
  return hardware && (numMenuRec < kHideSpecialItemsFrom || record.Par1 >= 0);
}

}  // namespace

// The closure keeps ctx and table by reference, so both must outlive every call. Each call resets
// ctx to display-only and returns whatever message and value text f_Str_ListFunctions left in ctx.
DisplayFunction f_EditorDisplay(EditorContext& ctx, const EditorTable& table) {
  return [&ctx, &table](const DisplayRequest& request) {
    ctx.v_Str_EditMode = kModeDisplayOnly;
    ctx.v_Str_MsgText.clear();
    ctx.v_Str_ValueText.clear();
    ctx.v_Int_FieldWidth = 0;
    ctx.v_Int_DispColumn = request.dispColumn;
    // Without msgFlags, ctx keeps the value from an earlier call.
    if (request.msgFlags) ctx.v_Int_MsgFlags = *request.msgFlags;
    ItemDisplay shown;
    shown.text =
        f_Str_ListFunctions(ctx, ctx.mdd().menu.at(static_cast<size_t>(request.record)), table);
    shown.msgText = ctx.v_Str_MsgText;
    shown.valueText = ctx.v_Str_ValueText;
    return shown;
  };
}

// The lowest set bit of mask among bits 0 to 14 gives the shift. With mask 0x0C and dispMode 0x08
// the bit is 4, so the result is 8/4 = 2. A mask with none of those bits gives nullopt.
std::optional<int16_t> f_Int_LanguageOf(int16_t dispMode, int16_t mask) {
  for (int bit = 1; bit <= 16384; bit *= 2)
    if (mask & bit) return static_cast<int16_t>(static_cast<int16_t>(dispMode & mask) / bit);
  return std::nullopt;
}

// Pads text with spaces to the report width. Longer text is reported in a critical message box and
// in the error log, and only its first width bytes are returned.
rt::Bytes f_Str_FormatPrint(const std::string& caller, const rt::Bytes& text) {
  try {
    const size_t width = kReportLineWidth;
    if (text.size() <= width) return text + std::string(width - text.size(), ' ');
    v_Str_LastError =
        joinLines({"ATTENTION !", "", "The text of the menu:", "", text, "", "is too long.", "",
                   "The max number of characters for then text is:  " + std::to_string(width)});
    dlg::msgBox(v_Str_LastError, dlg::Buttons::OK, dlg::Icon::Critical, f_Str_WindowTitle());
    s_PrintErrorString(caller, v_Str_LastError);
    return text.substr(0, width);
  } catch (const rt::Error& e) {
    endInWindow(caller, "Function f_Str_FormatPrint", e);
  }
}

std::string f_Str_RootKey(int group) {
  return "Root" + groupNumber(group);
}

std::string f_Str_ItemKey(int record) {
  return kItemKeyPrefix + std::to_string(record);
}

// Reverses f_Str_ItemKey and accepts only the prefix followed by one to five digits up to 32767.
// "Id_Child: 42" gives 42, while "Id_Child: 40000" and "Id_Child: -1" give nullopt.
std::optional<int16_t> f_Int_RecordOfKey(const std::string& key) {
  const std::string prefix = kItemKeyPrefix;
  if (key.compare(0, prefix.size(), prefix) != 0 || key.size() == prefix.size() ||
      key.size() > prefix.size() + 5)
    return std::nullopt;
  int value = 0;
  for (size_t i = prefix.size(); i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return std::nullopt;
    value = value * 10 + (key[i] - '0');
  }
  if (value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(value);
}

// Tree 0 is made at once and stays for the object's lifetime; the other trees are made only by
// build.
MenuTrees::MenuTrees(ui::Frame& frame, DisplayFunction display, const MddModel& model,
                     const rt::Bytes& image, const ConvIdentity& identity)
    : frame_(frame),
      display_(std::move(display)),
      model_(model),
      image_(image),
      identity_(identity) {
  ui::TreeView& first = makeTree(0);
  first.move(kDesignLeft, kDesignTop, kDesignWidth, kDesignHeight);
  first.setVisible(false);
}

MenuTrees::~MenuTrees() = default;

// Replaces any tree already in the group's slot. Its callbacks add the group number, so one
// handler serves every tree.
ui::TreeView& MenuTrees::makeTree(int group) {
  auto tree = std::make_unique<ui::TreeView>(frame_, "TreeView");
  tree->setFont("Monospace", 9);
  tree->setRowHeight(kNodeHeight);  // each item adds this much to the tree's height
  tree->onNodeClick = [this, group](const std::string& key) {
    if (onNodeClick) onNodeClick(group, key);
  };
  tree->onDblClick = [this, group] {
    if (onDblClick) onDblClick(group);
  };
  trees_[static_cast<size_t>(group)] = std::move(tree);
  return *trees_[static_cast<size_t>(group)];
}

// Returns null for any group not built by the last build, including the -1 that groupOf gives for
// unknown records.
ui::TreeView* MenuTrees::tree(int group) const {
  if (std::find(builtGroups_.begin(), builtGroups_.end(), group) == builtGroups_.end())
    return nullptr;
  return trees_[static_cast<size_t>(group)].get();
}

// An out-of-range record gets a shared default-constructed entry instead of an error.
const NodeEntry& MenuTrees::node(int record) const {
  static const NodeEntry none;
  if (record < 0 || static_cast<size_t>(record) >= nodes_.size()) return none;
  return nodes_[static_cast<size_t>(record)];
}

// Groups hold consecutive record ranges. With groupLen {3, 0, 2}, the running totals are 3, 3, 5,
// so record 3 is in group 2 and record 5 gives -1.
int MenuTrees::groupOf(int record) const {
  if (record < 0) return -1;
  int first = 0;
  for (int g = 0; g < kTreeGroups; ++g) {
    first += model_.groupLen[static_cast<size_t>(g)];
    if (record < first) return g;
  }
  return -1;
}

// Fails for records outside a built group or never added as a node. Clearing the other trees
// leaves only one selection on screen.
bool MenuTrees::select(int record) {
  ui::TreeView* t = tree(groupOf(record));
  if (!t || !node(record).editable) return false;
  t->selectNode(f_Str_ItemKey(record));
  keepSelectionIn(groupOf(record));
  return true;
}

void MenuTrees::keepSelectionIn(int group) {
  for (int g : builtGroups_)
    if (g != group) trees_[static_cast<size_t>(g)]->clearSelection();
}

void MenuTrees::clear() {
  curRecord = 0;
  curTree = 0;
  // Sized to the record count so that displayItem can index entries by record number.
  nodes_.assign(static_cast<size_t>(model_.numMenuRec()), NodeEntry{});
  for (auto& lines : report_) lines.clear();
  // Tree 0 stays made; it shows again only when group 0 has records.
  trees_[0]->clear();
  trees_[0]->setVisible(false);
  for (size_t i = 1; i < trees_.size(); ++i) trees_[i].reset();
  builtGroups_.clear();
  numTrees_ = 0;
}

void MenuTrees::setLanguage() {
  // The language is the display-mode setting's field that the model's
  // language mask selects. A model without a display mode or without a
  // mask keeps the first language.
  const int16_t address = f_Int_GetVarAddr(kCaller, "disp_mode", model_);
  std::optional<int16_t> language;
  // An address of -1 or one whose two bytes pass the image's end keeps language 0.
  if (address >= 0 && static_cast<size_t>(address) + 2 <= image_.size())
    language =
        f_Int_LanguageOf(f_Int_StrToShortBigEndian(image_.substr(static_cast<size_t>(address), 2)),
                         model_.cfgConst3);
  v_Int_Language = language.value_or(0);
}

rt::Bytes MenuTrees::itemName(int record) const {
  const MenuRecord& item = model_.menu[static_cast<size_t>(record)];
  const double version = f_Dbl_VersionNumber(identity_.Version);
  // Before version 2.0, menu messages are numbered by record from msgBaseMenu rather than by the
  // item's MsgNum.
  if (version < 2.0)
    return f_Str_GetMsg(kCaller, static_cast<int16_t>(model_.msgBaseMenu + record), model_);
  if (f_Bol_Layout350(identity_.Model, identity_.Version))
    return f_Str_GetMsg350(kCaller, item.MsgNum, (item.MsgFlags & 0x20) ? -1 : 0, model_);
  return f_Str_GetMsg(kCaller, item.MsgNum, model_);
}

rt::Bytes MenuTrees::displayItem(int group, int record, ui::TreeView& tree) {
  try {
    const MenuRecord& item = model_.menu[static_cast<size_t>(record)];
    rt::Bytes name = itemName(record);
    // A name of exactly "O" is shown as "Date".
    if (name == "O") name = "Date";

    // An item whose editor takes its value from the image at Par1 shows as
    // a value, "=" and a node, also when the file puts it before the image's
    // start: its asterisks then show, and opening it says why it stays
    // closed, as for bytes past the image's end.
    const bool imageValue = item.Par1 >= 0 || f_EditorImageSpan(item).has_value();
    rt::Bytes namePart;
    if (item.MsgNum != 0) {
      namePart = name;
      // Items with no image value and a Par1 of -2 or less get their name padded to the full
      // report width with no "=". Every other named item gets "=" appended.
      if (!imageValue && item.Par1 <= -2) {
        if (namePart.size() < kReportLineWidth) namePart.resize(kReportLineWidth, ' ');
      } else {
        namePart += "=";
      }
    }

    DisplayRequest request;
    request.record = static_cast<int16_t>(record);
    // The editor's text starts right after the name part.
    request.dispColumn = static_cast<int16_t>(namePart.size());
    if (f_Dbl_VersionNumber(identity_.Version) >= 2.0 &&
        f_Bol_Layout350(identity_.Model, identity_.Version))
      request.msgFlags = item.MsgFlags;
    const ItemDisplay shownValue = display_(request);
    const rt::Bytes line = namePart + shownValue.text;

    NodeEntry& entry = nodes_[static_cast<size_t>(record)];
    entry = {rt::trim(name), shownValue.msgText, shownValue.valueText, false};
    // Items missing message or value text and having no image value are stored as not editable and
    // appear only in the report, not in the tree.
    if ((shownValue.msgText.empty() || shownValue.valueText.empty()) && !imageValue) return line;

    entry.editable = true;
    const std::string key = f_Str_ItemKey(record);
    tree.addNode(f_Str_RootKey(group), key, line);
    tree.ensureVisible(key);
    // Each node adds one row of height, and build uses the total height to lay out the columns.
    tree.setHeight(tree.height() + kNodeHeight);
    return line;
  } catch (const rt::Error& e) {
    endInWindow(kCaller, "Function f_Str_DispFunc", e);
  }
}

// Trees are stacked down a column. When a tree's bottom plus the gap passes the frame height, that
// tree moves to the top of the next column. For example, with a frame height of 6000, a top of
// 5000 and a tree height of 1500, nextTop exceeds 6000, so the tree moves to kTreeTop one column
// pitch to the right.
void MenuTrees::build(int32_t hardwareSets) {
  try {
    clear();
    double columnLeft = kFirstColumnLeft;
    double nextTop = kTreeTop;
    int32_t columnIndex = 0;
    setLanguage();

    // The record counter runs across all groups, matching the ranges used by groupOf.
    int record = 0;
    for (int g = 0; g < kTreeGroups; ++g) {
      const int length = model_.groupLen[static_cast<size_t>(g)];
      // Empty groups get no tree, no report title and no column entry.
      if (length <= 0) continue;
      ++numTrees_;
      builtGroups_.push_back(g);

      const int16_t message = static_cast<int16_t>(model_.msgBaseGroup + g);
      // Checks the language and message index before indexing the message table.
      if (v_Int_Language < 0 || v_Int_Language >= kLanguages || message < 0 ||
          message >= kMaxMessages)
        raiseRuntimeError(kErrSubscript);
      // For example, group 0 gives "1-" followed by its message, uppercased and cut to 16 bytes.
      const rt::Bytes title =
          rt::upperCase(
              groupNumber(g) + "-" +
              model_.msg[static_cast<size_t>(v_Int_Language)][static_cast<size_t>(message)])
              .substr(0, 16);
      std::vector<rt::Bytes>& lines = report_[static_cast<size_t>(g)];
      lines.push_back(title);

      // Group 0 reuses the tree from the constructor, because clear destroyed every other tree.
      ui::TreeView& tree = g > 0 ? makeTree(g) : *trees_[0];
      tree.clear();
      tree.setVisible(true);
      tree.move(columnLeft, nextTop, kTreeWidth, kEmptyTreeHeight);
      tree.addNode("", f_Str_RootKey(g), title);

      for (int i = 0; i < length; ++i, ++record) {
        // Stops with an error when the group lengths add up to more than the record count.
        if (record >= model_.numMenuRec()) raiseRuntimeError(kErrSubscript);
        if (!shown(model_.menu[static_cast<size_t>(record)], static_cast<uint32_t>(hardwareSets),
                   model_.numMenuRec()))
          continue;
        const rt::Bytes line = displayItem(g, record, tree);
        if (!line.empty()) lines.push_back(f_Str_FormatPrint(kCaller, line));
      }

      nextTop = tree.height() + nextTop + kTreeGap;
      if (frame_.height() < nextTop) {
        ++columnIndex;
        columnLeft += kColumnPitch;
        tree.setLeft(columnLeft);
        tree.setTop(kTreeTop);
        nextTop = tree.height() + kTreeTop + kTreeGap;
      }
      // Records the final column and left edge for each built group, after any move.
      column_[static_cast<size_t>(g)] = columnIndex;
      left_[static_cast<size_t>(g)] = static_cast<int32_t>(columnLeft);
    }
  } catch (const rt::Error& e) {
    endInWindow(kCaller, "Sub s_SetMenuFunction", e);
  }
}

}  // namespace teska
