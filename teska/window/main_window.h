// Teska's main window Form1, the program's one window and its start.
//
// Its load runs the whole start-up in one fixed order: the PC name and the
// settings keys, the window shown, the converter searched on the serial
// ports, identified, its MDD file loaded, its working memory read and its
// hardware sets taken, then the menu trees built. Any failure on the way
// ends the program. Once ready, the trees show the converter's menu with the
// values of the memory image; a double-click on an item opens the edit
// panel, where the item's editor takes the entry, and an accepted entry is
// written to the converter, read back where it went in two frames, and shown.
// Just before each write the converter is identified and its memory read:
// the image goes out only to the converter Teska read (model, version and
// serial number), holding what Teska last read from it or wrote to it.
// After a communication failure, or when the identification before or after
// a write finds another converter, the window identifies the converter found
// (after a search, when the link was lost) and reads its working memory
// again, through that converter's own MDD file when it is another model or
// version, so that what it shows and writes next is what the converter
// holds, in its layout. Settings changed meanwhile at the converter are
// shown and not written over.
//
// Layout: frames and controls in twips on a sizable window; the menu frame,
// report frame, scroll bar and MDD-folder label follow the window's size
// once it is at least 9000 x 5000 twips; the scroll bar slides the side by
// side trees through the menu frame. Closing the window ends the program.
//
// The edit cycle keeps whether the panel is open in a flag of its own (a
// resize cannot close it behind the user's back), holds off every input
// while a write, a read-back or a reconnection waits for the converter, and
// asks key codes in a masked entry that is emptied after each try. Key codes
// are compared exactly and never shown or logged.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/runtime.h"
#include "platform/serial/serial_control.h"
#include "platform/ui/ui.h"
#include "teska/editors/editor_dispatch.h"
#include "teska/window/edit_panel.h"
#include "teska/window/menu_trees.h"
#include "teska/window/settings_paths.h"

namespace teska {

// The window's name: the caller name of every report made on its behalf.
inline constexpr const char* kForm1 = "Form1";

// The hardware-set bits that filter the menu records: the identity's
// 16 bits widened with their sign, or the 32-bit query's.
inline int32_t v_Lng_HdwSets = 0;

// The two heights of the menu frame: browsing, and with the edit panel open.
inline constexpr double kMenuHeightBrowse = 5985;
inline constexpr double kMenuHeightEdit = 5500;

// The box of a communication failure during the edit cycle, and the
// sentence it adds when the change did not reach the converter whole.
inline constexpr const char* kCommErrorText =
    "Comunication Error !\r\n\r\nCheck the connection with the Converter...";
inline constexpr const char* kNotWrittenText =
    "The change may not have been written: the values are read again from the Converter.";

// The key-code entry: the numeric format of a 5-digit unsigned number
// without limits, and the value travelling through the context (Par1 -3).
inline constexpr int16_t kKeyCodePar1 = -3;
inline constexpr uint16_t kKeyCodeFormat = 22816;

class Form1 : public ui::Form {
 public:
  // table: the editors the menu keywords call (tests give their own).
  explicit Form1(const EditorTable& table = f_EditorTable());
  ~Form1() override;

  // The main window that exists (the program has one), or nullptr.
  static Form1* current();

  ui::Image Image1;
  ui::Label lblTitle;
  ui::Frame frmConnDetails;
  ui::Label lblPort;
  ui::Label lblSpeed;
  ui::Label lblConnDetails;
  ui::Frame frmMenu;
  ui::Frame frmEditMenu;
  ui::ScrollBar HScroll1;
  ui::Label lblPathDirMDD;
  ui::Frame frmReport;
  ui::Label lblPathWinWord;
  ui::Label lblPathReportDOC;
  ui::CommandButton cmdReport;
  serial::SerialControl MSComm1;
  FormEditPanel panel;   // the edit panel's controls, inside frmEditMenu
  EditorContext editor;  // what the window and the editors exchange
  MenuTrees trees;       // the menu trees, inside frmMenu

  // The current access level: 2 from the start, raised by a matching key
  // code, never lowered during a run.
  int16_t accessLevel() const { return v_Int_AccessLevel; }
  // The edit panel is open (edit layout).
  bool panelOpen() const { return v_Bol_PanelOpen; }
  // A write, read-back or reconnection waits for the converter: input is
  // held off.
  bool busy() const { return v_Bol_Busy; }
  // The program has gone through its whole start-up.
  bool ready() const { return v_Bol_Ready; }
  // The settings and the path labels as the start-up read them.
  const SettingsPaths& paths() const { return paths_; }

  // The layout that follows the window's size (resize event).
  void s_ResizeControls();
  // Slides the trees to the scroll bar's value (change event).
  void HScroll1_Change();

  // ---- the edit cycle's events
  void TreeView_NodeClick(int group, const std::string& key);
  void TreeView_DblClick(int group);
  void cmdApply_Click();
  void cmdCancel_Click();
  void Form_KeyPress(int keyAscii);
  void cmdReport_Click();
  // An arrow of the panel: "Up1" .. "Up6", "Down1" .. "Down6".
  void s_Arrow(const std::string& key);

 private:
  void Form_Load();
  void s_StartSequence();
  void s_SetCaptions();
  void s_ShowIcon();
  void s_ShowConverter();
  void s_LoadFileMDD();
  void s_ShowPathLabels();
  void s_TakeHardwareSets();
  void s_SetMenuFunction();
  void s_EditLayout();
  void s_BrowseLayout();
  void s_ModifyParms();
  bool f_Bol_KeyCodeEntry(int level);
  void s_ClosePanel();
  // What the look just before a write finds on the line.
  enum class Found {
    AsRead,   // the converter Teska read, holding what Teska read
    Changed,  // the same converter, holding other settings
    Another,  // another model, version or serial number
  };
  Found f_Found_BeforeWrite(rt::Bytes& held);
  void s_WriteBack();
  void s_Reconnect(bool written);
  bool f_Bol_ReadFoundConverter();
  void s_TakeFoundConverter();
  rt::Bytes f_Str_ReadImage();
  bool f_Bol_MddIsConverters() const;

  int16_t v_Int_AccessLevel = 2;
  bool v_Bol_PanelOpen = false;
  bool v_Bol_Busy = false;
  bool v_Bol_Ready = false;
  SettingsPaths paths_;
  // The model and version text of the converter the loaded MDD file is for.
  std::string v_Str_MddModel, v_Str_MddVersion;
  // The converter's memory as Teska last read or wrote it, apart from the
  // image, which the editors change: the look before a write compares the
  // converter's memory with it.
  rt::Bytes v_Str_WorkMemHeld;
  const EditorTable& table_;
  int v_Int_EditTree = 0;  // the group of the tree of the item opened last
  std::string v_Str_SavedNameFunc, v_Str_SavedUnitName, v_Str_SavedText;
};

}  // namespace teska
