// The settings report: an RTF document made from the template
// "ReportMaster.doc" beside the program, with the converter's model, the
// connection details, the report lines of the menu groups (as the last tree
// build collected them) and the date, saved in the report folder under the
// report's name and opened in the viewer the settings name. While it is made
// a small wait box (Form2) shows.
#pragma once

#include <QDateTime>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/ui/ui.h"
#include "teska/window/menu_trees.h"
#include "teska/window/settings_paths.h"

namespace teska {

inline constexpr const char* kReportTemplate = "ReportMaster.doc";

// The message of the wait box.
inline std::string v_Str_WaitMessage;

// What the report shows besides the menu: the converter's model and version
// text, and the captions of the window's port, speed and connection labels.
struct ReportInputs {
  MenuReport lines;
  std::string convVersion;
  std::string port;
  std::string speed;
  std::string connDetails;
};

// The text of a group: its lines 1 to 50 (the title and 49 items at most),
// each followed by CR LF; a single blank for a group without lines.
rt::Bytes f_Str_GroupText(const MenuReport& lines, int group);

// The template's bookmarks and their texts, in the order they are filled:
// Model, ConnDetails, Menu0 to Menu9 with groups 0 to 9, Menu10 to Menu12
// and Menu14 with a blank and Menu13 with group 10 (groups 11 to 14 are not
// printed), Date with the moment given.
std::vector<std::pair<std::string, rt::Bytes>> f_ReportTexts(const ReportInputs& inputs,
                                                             const QDateTime& when);

// Makes the report and starts the viewer on it (its path the one argument).
// Nothing, silently, while the viewer or the report folder does not exist.
// A failure (the template missing or without a bookmark, the save, the
// viewer's start) is reported under the window title and logged, no report
// file is written when the document could not be made, and the program goes
// on. True when the report was saved and the viewer started.
bool s_CreaReportDOC(const std::string& caller, const ReportInputs& inputs,
                     const SettingsPaths& paths);

// The wait box: the program's name and the wait message, under the window
// title. Loading it with a failure ends the program.
class WaitBox {
 public:
  WaitBox();
  ~WaitBox();
  ui::Form& form() { return form_; }
  ui::Label& title() { return lblTitle_; }
  ui::Label& message() { return lblMessage_; }

 private:
  void load();
  ui::Form form_{"Form2"};
  ui::Label lblTitle_{form_, "lblTitle"};
  ui::Label lblMessage_{form_, "lblMessage"};
};

// The report button: settles the viewer and the report folder (asking only
// for what is missing), then makes the report behind the wait box.
void cmdReport_Click(SettingsPaths& paths, const ReportInputs& inputs);

}  // namespace teska
