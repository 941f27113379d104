// The downloads of the converter's own loggers - internal data, event and
// min/max - into the logger files, as both converter windows run them from
// their polling loops; and the graphic-display window's choice of the
// data-logger download.
//
// A download that no ticked file could hold the records of (only the CSV
// file of a model whose records have no CSV line) writes and sends nothing:
// a box says which file to tick. Otherwise it settles the logger's folder
// before anything goes to the converter (a declined question ends it, the
// logger untouched), reads the report texts from the link, appends each
// chosen file (opened for appending, on the disk before the clear) and only
// then asks the converter to clear the logger - unless the logger announced
// more records than the report holds, or records were left out of it: it
// then keeps them all, and a box says so. Right before the clear, with no
// other request between, the first and last records read (the min/max
// values) are asked again: unless they come back byte for byte as the file
// holds them, the logger keeps what it holds and a box says why. The clear
// goes out once per look: when its reply is lost, the logger is looked at
// again, cleared again only when it still holds what the files hold, and a
// box says what the look found otherwise (the clear carried out and the
// records logged since, records logged meanwhile, or no answer, so that
// whether it was cleared is not known). A logger that holds no records
// gets a box saying so, and no file is written. A download that fails before
// the clear takes back what it appended (each file cut back to its size at
// open): a communication failure ends it with a box that says what the files
// hold and that the logger was not cleared; any other error shows the
// window's error box, which says that the files are as they were; the
// program goes on either way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ostrel/link/frame_exchange.h"
#include "ostrel/loggers/append_file.h"
#include "ostrel/loggers/logger_downloads.h"
#include "platform/ui/ui.h"

namespace ostrel {

// Marks a download as running for as long as it lives (no mark when given
// no flag).
class RunningMark {
 public:
  explicit RunningMark(bool* running) : running_(running) {
    if (running_) *running_ = true;
  }
  ~RunningMark() {
    if (running_) *running_ = false;
  }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;

 private:
  bool* running_;
};

// Where a download runs: the window, its port and the labels it sets.
struct DownloadPlace {
  ui::Form& window;
  SerialControl& comm;
  ui::Label& lblPath;       // the path of the file written
  ui::Label& lblNumRecord;  // emptied by the data-logger download
  bool* running = nullptr;  // true while a download runs, when given
};

// The data logger's two files in their shared folder.
struct DataLoggerFiles {
  std::string& txtName;
  std::string& csvName;
  std::string& folder;
};

// The internal data logger into its TXT and/or CSV file (at least one is
// wanted). `tidemap` gives the decimal-point option of each of the two link
// calls. `place` names the procedure in the error box.
void s_DownloadDataLoggerFiles(const DownloadPlace& at, const DataLoggerFiles& files, bool wantTxt,
                               bool wantCsv, const std::function<bool()>& tidemap,
                               const std::string& place);

enum class OneFileLogger { Event, MinMax };

// The event or min/max logger into its one file. `divert`, asked once the
// folder is settled, may take the download over (the VRT event download):
// the report is then neither read nor cleared here.
void s_DownloadOneFileLogger(const DownloadPlace& at, OneFileLogger logger, std::string& name,
                             std::string& folder, const std::string& place,
                             const std::function<bool()>& divert = {});

// The first line of the box of a communication failure: the data logger's
// (which the event downloads show as well) and the min/max logger's.
inline constexpr const char* kDataLoggerCommFailure =
    "Downloading Data Logger Int.  Comunication Error !";
inline constexpr const char* kMinMaxLoggerCommFailure =
    "Sub s_DownLoadMinMaxLogger - Comunication Error ! ";

// Where a download was when the converter stopped answering.
enum class FailedStep {
  Reading,   // the records: nothing is written
  Clearing,  // the clear request, once every file was complete
  // The clear went out once every file was complete, its reply was lost, and
  // the logger did not answer the look after it: it may or may not be cleared.
  ClearUnanswered,
};
// The box of a download that the converter stopped answering: `failure` (the
// logger's first line), what the files hold (`files`: the names written,
// complete, before the clear) and that the logger was not cleared, then what
// to do.
std::string f_Str_CommFailureText(const std::string& failure, FailedStep step,
                                  const std::vector<std::string>& files);
// What that box says of the files and the logger: nothing written while the
// records were read; the files complete, the logger not cleared, after; the
// files complete and the logger maybe cleared, when the clear's reply and the
// look after it got no reply.
std::string f_Str_FilesAtFailureText(FailedStep step, const std::vector<std::string>& files);

// A failure's box followed, after an empty line, by what it says of the
// files the download took back (nothing when it opened none): that they are
// as they were before the download, or which could not be cut back and why.
std::string f_Str_WithTakenBack(const std::string& box,
                                const std::vector<DownloadFiles::TakenBack>& files);

// A box in the exclamation style with OK alone.
void exclaim(const std::string& text);

// True when a ticked file can hold the logger's records: the TXT file, or
// the CSV file when `csvHoldsRecords`. Otherwise a box says which file to
// tick; the download must then neither write a file nor clear the logger.
bool f_Bol_FileForTheRecords(bool wantTxt, bool wantCsv, bool csvHoldsRecords);

// How often a download reads the records that its logger logged while it
// ran (the external module's, the QX 784 family's) before it leaves them in
// the logger.
inline constexpr int kLoggedMeanwhileRounds = 3;

// The box of a download that read fewer records than its logger announced:
// the first record not read (as the download's report numbers it) and why;
// the records read are written and the logger keeps its records.
std::string f_Str_UnreadRecordsText(int32_t firstUnread, const std::string& why);
// The box of a download that left records out of its report: which, and
// why (the lengths of their replies, or the records their replies named);
// the others (`read` of them) are written and the logger keeps its records.
std::string f_Str_LeftOutRecordsText(const std::vector<LeftOutRecord>& leftOut, int32_t read);
// The box of a download during which the logger's count fell, `from` to
// `to`: the logger was cleared meanwhile (at the converter, or the module's
// log closed), so that records it logged since may be unread; the records
// read are written, and the logger keeps its records.
std::string f_Str_CountFellText(int32_t from, int32_t to);
// The box of a download whose logger announced a count that no logger holds
// (below 0): the records read before it are written (when `someRead`), and
// the logger keeps its records.
std::string f_Str_ImpossibleCountText(int32_t count, bool someRead);
// The box of a download whose first or last record read, asked again just
// before the clear or closing, came back other than the one written: the
// logger holds another record in its place (`number`, as the download's
// report numbers it), and keeps its records.
std::string f_Str_OtherRecordText(int32_t number);
// The box of a download whose clear's reply was lost and whose logger,
// looked at again, holds `now` records or other ones, not the `written`
// ones: the clear was carried out when the count fell, and the logger keeps
// the records logged since - unless the records asked again are still the
// ones written (`inPlace`), so that whether it was is not known; otherwise it
// logged meanwhile. Either way the clear is not sent again.
std::string f_Str_ClearUnansweredText(int32_t written, int32_t now, bool inPlace);
// The same box of a min/max download, whose values read again are not the
// ones written.
inline constexpr const char* kMinMaxClearUnansweredText =
    "The reply to the clear request was lost. Read again, the min/max values are not the ones "
    "written: the clear was carried out, or a new maximum or minimum was reached meanwhile. The "
    "clear is not sent again.\r\nThe values read are written; the logger keeps the values it "
    "holds now for the next download.";
// The box of a min/max download whose values, read again just before the
// clear, are not the ones written.
inline constexpr const char* kMinMaxChangedText =
    "The min/max values the logger holds now are not the ones read (a new maximum or minimum "
    "was reached meanwhile, or the logger was cleared at the converter).\r\nThe values read are "
    "written; the logger keeps its values.";
// The box of a download whose logger holds no records.
inline constexpr const char* kEmptyLoggerText =
    "The logger holds no records: no file is written and the logger is not cleared.";
// Why, for a logger that announced more records than a download reads
// (`most`) or, when it announced no more than that, than this one read.
std::string f_Str_MoreAnnouncedText(int32_t announced, int32_t most);

// What the graphic-display window does with a data-logger request.
enum class DataLoggerRoute {
  Wait,       // the model has no such download: the request stays set
  Module2,    // the external module, generation 2 (version below 3.0)
  Module3,    // the external module, generation 3
  Batch,      // the converter's batch function is active: refused
  Converter,  // the converter's internal data logger
};
// Asks `batchActive` (one request to the converter) only when the converter
// is addressed and the model has the download.
DataLoggerRoute f_DataLoggerRoute(const std::string& model, int frameAddr1, int frameAddr2,
                                  float moduleVersion, const std::function<bool()>& batchActive);

}  // namespace ostrel
