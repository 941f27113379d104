/*
 * Builds the settings report and shows it. f_Str_GroupText turns one menu group into text, and
 * f_ReportTexts pairs each template bookmark with its text. s_CreaReportDOC fills a copy of the
 * template with those texts, saves it as the report and starts the viewer. cmdReport_Click first
 * settles the paths, then shows WaitBox while the report is made.
 */
#include "teska/window/settings_report.h"

#include "platform/report/rtf_document.h"
#include "platform/runtime/files.h"
#include "teska/state/error_report.h"
#include "teska/state/settings_store.h"

namespace teska {

namespace {

constexpr int kGroupLines = 50;   // the title and 49 items
constexpr int kLastPrinted = 10;  // groups after it are not printed
// Passed to f_Bol_CheckExist: kFile for the viewer's file, kFolder for the report folder.
constexpr int16_t kFile = 0;
constexpr int16_t kFolder = 16;

}  // namespace

rt::Bytes f_Str_GroupText(const MenuReport& lines, int group) {
  const std::vector<rt::Bytes>& group_lines = lines.at(static_cast<size_t>(group));
  rt::Bytes text;
  // Copying stops at the first empty line or after 50 lines. A group of a title and 60 items gives
  // the title and items 1 to 49.
  for (size_t i = 0; i < group_lines.size() && i < kGroupLines && !group_lines[i].empty(); ++i)
    text += group_lines[i] + "\r\n";
  // A group without lines, or starting with an empty one, gives one blank.
  return text.empty() ? " " : text;
}

std::vector<std::pair<std::string, rt::Bytes>> f_ReportTexts(const ReportInputs& inputs,
                                                             const QDateTime& when) {
  std::vector<std::pair<std::string, rt::Bytes>> texts = {
      {"Model", "Converter Model:   " + inputs.convVersion},
      {"ConnDetails", inputs.port + "\r\n" + inputs.speed + "\r\n" + inputs.connDetails},
  };
  // Groups 0 to 9 fill Menu0 to Menu9 in turn.
  for (int g = 0; g < kLastPrinted; ++g)
    texts.emplace_back("Menu" + std::to_string(g), f_Str_GroupText(inputs.lines, g));
  // Group 10 stands at the bookmark of the last column's first place.
  texts.emplace_back("Menu10", " ");
  texts.emplace_back("Menu11", " ");
  texts.emplace_back("Menu12", " ");
  texts.emplace_back("Menu13", f_Str_GroupText(inputs.lines, kLastPrinted));
  texts.emplace_back("Menu14", " ");
  texts.emplace_back(
      "Date", "Date:   " + f_Str_ShortDate(when.date()) + " - " + f_Str_TimeText(when.time()));
  return texts;
}

bool s_CreaReportDOC(const std::string& caller, const ReportInputs& inputs,
                     const SettingsPaths& paths) {
  try {
    // The viewer is checked first, so a missing viewer returns false before the folder is looked
    // at; neither case shows a box.
    if (!f_Bol_CheckExist(caller, paths.pathProgramWord, paths.nameProgramWord, kFile) ||
        !f_Bol_CheckExist(caller, paths.pathDirReportDOC, "", kFolder))
      return false;
    {
      // The block ends the busy pointer and the document before the viewer is started.
      ui::BusyPointer busy;
      report::RtfDocument document =
          report::RtfDocument::copyOf(rt::joinPath(rt::programFolder(), kReportTemplate));
      for (const auto& [bookmark, text] : f_ReportTexts(inputs, f_Dtm_Now()))
        document.insertAt(bookmark, text);
      document.saveAs(paths.pathDirReportDOC + paths.nameFileReportDOC);
    }
    // A viewer that cannot start becomes a file-not-found error; the saved report is kept.
    if (!f_Bol_ShowReport(paths)) rt::raiseFileError(rt::kErrFileNotFound);
    return true;
  } catch (const rt::Error& e) {
    // An error already reported earlier gets no second box.
    if (!isAlreadyReported(e)) s_ReportInWindow(caller, "Sub s_CreaReportDOC", e);
    return false;
  }
}

WaitBox::WaitBox() {
  form_.setBorderStyle(ui::BorderStyle::FixedSingle);
  form_.setWidth(5400);
  form_.setHeight(1500);
  lblTitle_.move(240, 120, 4800, 600);
  lblTitle_.setFont("Impact", 20);
  lblTitle_.setAlignment(ui::Alignment::Center);
  lblMessage_.move(240, 840, 4800, 360);
  lblMessage_.setFont("Tahoma", 9.75);
  lblMessage_.setAlignment(ui::Alignment::Center);
  form_.onLoad = [this] { load(); };
}

WaitBox::~WaitBox() {
  form_.unload();
}

void WaitBox::load() {
  try {
    form_.setCaption(f_Str_WindowTitle());
    lblTitle_.setCaption(rt::programTitle());
    lblMessage_.setCaption(v_Str_WaitMessage);
    // The box grows by the message label's height, 1500 plus that height.
    form_.setHeight(form_.height() + lblMessage_.height());
    form_.move((ui::screenWidth() - form_.width()) / 2, (ui::screenHeight() - form_.height()) / 2);
  } catch (const rt::Error& e) {
    // Per the header, a load failure ends the program.
    endInWindow("Form2", "Sub Form_Load", e);
  }
}

void cmdReport_Click(SettingsPaths& paths, const ReportInputs& inputs) {
  // When a question is cancelled, no wait box shows and the wait message keeps its old value.
  if (!f_Bol_CheckPathReport(paths, false, false, false)) return;
  v_Str_WaitMessage = "wait, the process is running...";
  // The box unloads when this function returns, after the viewer is started.
  WaitBox box;
  box.form().show();
  rt::doEvents();  // lets the wait box paint
  s_CreaReportDOC("Form1", inputs, paths);
}

}  // namespace teska
