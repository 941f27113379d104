#include "ostrel/windows/internal_downloads.h"

#include <cstring>

#include "ostrel/loggers/append_file.h"
#include "ostrel/loggers/logger_downloads.h"
#include "ostrel/state/path_dialogs.h"
#include "ostrel/state/program_state.h"
#include "ostrel/windows/converter_procedures.h"
#include "ostrel/windows/logger_files.h"
#include "platform/dialog/dialog_service.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace ostrel {

namespace {

// How far a download got: its step, and the files it has written.
struct DownloadProgress {
  FailedStep step = FailedStep::Reading;
  DownloadFiles files;

  // Appends the text and a line end to the file `name` of the folder.
  void append(const std::string& folder, const std::string& name, const std::string& text) {
    AppendFile& file = files.open(fileSystemPath(folder, name), name);
    file.write(text + "\r\n");
    file.close();
  }
};

// Runs a download under its trap: a communication failure shows the box of
// `failure` for the step the download was at, any other error the window's
// error box; a failure before the clear first takes back what the files got.
// The download ends and the program goes on.
template <class F>
void trappedDownload(const DownloadPlace& at, const std::string& place, const std::string& failure,
                     F&& body) {
  RunningMark mark(at.running);
  DownloadProgress progress;
  try {
    body(progress);
  } catch (const rt::Error& e) {
    std::vector<DownloadFiles::TakenBack> takenBack;
    if (progress.step == FailedStep::Reading) takenBack = progress.files.takeBack();
    const std::string box =
        rt::isCommError(e) ? f_Str_CommFailureText(failure, progress.step, progress.files.names())
                           : rt::errorBoxText(place, e, at.window.name());
    dlg::msgBox(f_Str_WithTakenBack(box, takenBack), dlg::Buttons::OK, dlg::Icon::Exclamation);
  }
}

// True when the report holds every record the logger announced, none left
// out and its count never fell, so that its clear erases none unsaved;
// otherwise a box says which are not in the files and that the logger keeps
// them.
bool everyRecordRead(const LoggerRecordCount& counted, int32_t most) {
  if (counted.fellFrom > 0)
    dlg::msgBox(f_Str_CountFellText(counted.fellFrom, counted.announced), dlg::Buttons::OK,
                dlg::Icon::Exclamation);
  if (!counted.leftOut.empty())
    dlg::msgBox(f_Str_LeftOutRecordsText(counted.leftOut, counted.read), dlg::Buttons::OK,
                dlg::Icon::Exclamation);
  const int32_t asked = counted.read + static_cast<int32_t>(counted.leftOut.size());
  if (asked < counted.announced)
    dlg::msgBox(
        f_Str_UnreadRecordsText(asked + 1, f_Str_MoreAnnouncedText(counted.announced, most)),
        dlg::Buttons::OK, dlg::Icon::Exclamation);
  return counted.fellFrom == 0 && counted.leftOut.empty() && asked >= counted.announced;
}

// Says how the clear went, unless it went as planned. No clear went out: the
// last look found other min/max values (`values`: the min/max logger), or
// another record in the first one's place (a full logger that dropped its
// oldest, or one cleared and refilled), records logged since (its count
// grew), a clear at the converter (its count fell), or another record in the
// last one's place at the same count. The clear went out but its reply was
// lost: what the look after it found, or, when the logger did not answer it,
// the box of `failure` that says the files are complete and whether the
// logger was cleared is not known.
void tellTheClear(const LoggerRecordCount& counted, bool values, int32_t most,
                  const std::string& failure, const std::vector<std::string>& files) {
  const LastLook& look = counted.look;
  // The count the latest reply of a look that was answered carried (the last
  // record is asked only once the first one is the one written).
  const auto countNow = [&look] {
    return static_cast<int32_t>(rt::byteAt(look.now.empty() ? look.firstNow : look.now, 6));
  };
  switch (look.clear) {
    case EraseOutcome::Confirmed:
      return;
    case EraseOutcome::LostThenChanged:
      exclaim(values ? kMinMaxClearUnansweredText
                     : f_Str_ClearUnansweredText(counted.announced, countNow(), look.inPlace));
      return;
    case EraseOutcome::LostThenSilent:
      exclaim(f_Str_CommFailureText(failure, FailedStep::ClearUnanswered, files));
      return;
    case EraseOutcome::None:
      break;
  }
  const int32_t now = values || look.now.empty() ? 0 : countNow();
  if (values)
    exclaim(kMinMaxChangedText);
  else if (look.now.empty())
    exclaim(f_Str_OtherRecordText(1));
  else if (now > counted.announced)
    exclaim(f_Str_UnreadRecordsText(counted.announced + 1, f_Str_MoreAnnouncedText(now, most)));
  else if (now < counted.announced)
    exclaim(f_Str_CountFellText(counted.announced, now));
  else
    exclaim(f_Str_OtherRecordText(counted.announced));
}

// True when the logger said it holds no records: a box says so, and the
// download writes nothing and clears nothing.
bool loggerEmpty(const LoggerRecordCount& counted) {
  if (counted.empty) dlg::msgBox(kEmptyLoggerText, dlg::Buttons::OK, dlg::Icon::Exclamation);
  return counted.empty;
}

// "a", "a and b", "a, b and c".
std::string listText(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

}  // namespace

void exclaim(const std::string& text) {
  dlg::msgBox(text, dlg::Buttons::OK, dlg::Icon::Exclamation);
}

std::string f_Str_CommFailureText(const std::string& failure, FailedStep step,
                                  const std::vector<std::string>& files) {
  return failure + "\r\n\r\n" + f_Str_FilesAtFailureText(step, files) +
         "\r\n\r\nCheck the comunication with the device and restart the Download.";
}

std::string f_Str_FilesAtFailureText(FailedStep step, const std::vector<std::string>& files) {
  if (step == FailedStep::Reading || files.empty())
    return "The communication failed while the records were read: no file is written and the "
           "logger is not cleared.";
  const std::string complete = files.size() == 1 ? "The file " + files[0] + " is complete"
                                                 : "The files " + listText(files) + " are complete";
  if (step == FailedStep::ClearUnanswered)
    return complete +
           ". The clear request went out, but its reply was lost and the logger's replies, asked "
           "again, could not be read: whether it was cleared is not known, and the next download "
           "shows what it holds.";
  return complete +
         ", but the logger could not be cleared: it keeps its records, and the next download "
         "writes them again.";
}

std::string f_Str_ClearUnansweredText(int32_t written, int32_t now, bool inPlace) {
  const auto records = [](int32_t n) {
    return n == 0 ? std::string("no records")
                  : std::to_string(n) + (n == 1 ? " record" : " records");
  };
  const std::string lost = "The reply to the clear request was lost. Asked again, the logger ";
  const std::string kept =
      ", so the clear is not sent again.\r\nThe records read are written; the logger keeps what "
      "it holds now for the next download.";
  if (now < 0)
    return lost + "announces " + std::to_string(now) + " records, a count that no logger holds" +
           kept;
  // A count that fell while the records asked again are still the ones
  // written tells of no clear that the look can be sure of.
  if (now > 0 && now < written && inPlace)
    return lost + "holds " + records(now) + ", not the " + std::to_string(written) +
           " written, yet the records asked again are still the ones written: whether the clear "
           "was carried out is not known" +
           kept;
  if (now < written)
    return lost + "holds " + records(now) + ", not the " + std::to_string(written) +
           " written: the clear was carried out" +
           (now > 0 ? ", and the logger keeps the " + records(now) +
                          " logged since for the next download."
                    : ".");
  return lost +
         (now == written
              ? "holds other records than the " + std::to_string(written) + " written"
              : "holds " + records(now) + ", not the " + std::to_string(written) + " written") +
         ": it logged meanwhile" + kept;
}

std::string f_Str_WithTakenBack(const std::string& box,
                                const std::vector<DownloadFiles::TakenBack>& files) {
  std::vector<std::string> restored;
  std::string longer;
  for (const DownloadFiles::TakenBack& f : files) {
    if (f.err == 0) {
      restored.push_back(f.name);
      continue;
    }
    longer += "\r\nThe file " + f.name +
              " could not be cut back to what it held before the download (" +
              rt::utf8ToCp1252(std::strerror(f.err)) + "): it keeps what this download appended.";
  }
  std::string text;
  if (!restored.empty())
    text = restored.size() == 1
               ? "The file " + restored[0] + " is as it was before the download."
               : "The files " + listText(restored) + " are as they were before the download.";
  if (!longer.empty()) text += text.empty() ? longer.substr(2) : longer;
  return text.empty() ? box : box + "\r\n\r\n" + text;
}

bool f_Bol_FileForTheRecords(bool wantTxt, bool wantCsv, bool csvHoldsRecords) {
  if (wantTxt || (wantCsv && csvHoldsRecords)) return true;
  const std::string tick =
      wantCsv ? "The records of the " + g_strModel +
                    " go to the TXT file only, not to the CSV file: tick \"Make TXT Version of "
                    "the file\""
              : "Neither the TXT nor the CSV version of the file is ticked: tick \"Make TXT "
                "Version of the file\" or \"Make CSV Version of the file for Microsoft Excel\"";
  dlg::msgBox(tick +
                  " and start the download again.\r\nNo file is written; the logger keeps its "
                  "records.",
              dlg::Buttons::OK, dlg::Icon::Exclamation);
  return false;
}

std::string f_Str_UnreadRecordsText(int32_t firstUnread, const std::string& why) {
  return "Record " + std::to_string(firstUnread) + " and the ones after it are not read: " + why +
         ".\r\nThe records before it are written; the logger keeps its records.";
}

std::string f_Str_CountFellText(int32_t from, int32_t to) {
  return "The logger's count fell from " + std::to_string(from) + " to " + std::to_string(to) +
         " while its records were read: it was cleared meanwhile, and records it logged since "
         "may not be read.\r\nThe records read are written; the logger keeps its records.";
}

std::string f_Str_ImpossibleCountText(int32_t count, bool someRead) {
  return "The logger announced " + std::to_string(count) +
         " records, a count that no logger holds: its replies cannot be trusted.\r\n" +
         (someRead ? "The records read before it are written" : "No record is written") +
         "; the logger keeps its records.";
}

std::string f_Str_OtherRecordText(int32_t number) {
  return "Record " + std::to_string(number) +
         " is not the one written: the logger holds another record in its place now (a full "
         "logger drops its oldest record for each one it logs, and a logger cleared meanwhile "
         "logs anew).\r\nThe records read are written; the logger keeps its records.";
}

std::string f_Str_LeftOutRecordsText(const std::vector<LeftOutRecord>& leftOut, int32_t read) {
  // A sentence for the records whose replies have neither record length, one
  // for those whose replies named another record.
  const auto sentence = [&](bool stale) {
    std::vector<std::string> numbers, details;
    for (const LeftOutRecord& r : leftOut) {
      if ((r.named != 0) != stale) continue;
      numbers.push_back(std::to_string(r.number));
      details.push_back(stale ? std::to_string(r.named) : std::to_string(r.replyLength));
    }
    if (numbers.empty()) return std::string();
    const bool one = numbers.size() == 1;
    const std::string which =
        (one ? "Record " : "Records ") + listText(numbers) + (one ? " is" : " are") + " left out: ";
    if (stale)
      return which +
             (one ? "the replies to its request name record "
                  : "the replies to their requests name records ") +
             listText(details) + ".\r\n";
    return which + (one ? "its reply is " : "their replies are ") + listText(details) +
           " bytes long, not the " + std::to_string(kFlowRecordReply) + " or " +
           std::to_string(kInputRecordReply) + " bytes of a record.\r\n";
  };
  return sentence(false) + sentence(true) +
         (read > 0 ? "The other records are written" : "No record is written") +
         "; the logger keeps its records.";
}

std::string f_Str_MoreAnnouncedText(int32_t announced, int32_t most) {
  std::string why = "the logger announces " + std::to_string(announced) + " records";
  if (announced > most) why += " and a download reads at most " + std::to_string(most);
  return why;
}

void s_DownloadDataLoggerFiles(const DownloadPlace& at, const DataLoggerFiles& files, bool wantTxt,
                               bool wantCsv, const std::function<bool()>& tidemap,
                               const std::string& place) {
  if (!f_Bol_FileForTheRecords(wantTxt, wantCsv, f_Bol_DataLoggerCsvHoldsRecords(g_strModel)))
    return;
  trappedDownload(at, place, kDataLoggerCommFailure, [&](DownloadProgress& progress) {
    at.lblNumRecord.setCaption("");
    // The TXT file is the one looked for while it is written, else the CSV file.
    const std::string& lookFor = wantTxt ? files.txtName : files.csvName;
    if (!f_Bol_SettleFolder(at.window.name(), files.folder, kDataLoggerKeys.folder, lookFor,
                            f_Str_FolderQuestion(files.txtName, &files.csvName),
                            wantTxt ? ".txt" : ".CSV",
                            wantTxt ? "Data Logger File|*.txt" : "Data Logger File|*.CSV"))
      return;
    at.lblPath.setCaption(files.folder + files.txtName);

    std::string csv;
    LoggerRecordCount counted;
    const std::string txt = f_Str_DownDataLoggerInt(at.comm, tidemap(), false, csv, &counted);
    if (loggerEmpty(counted)) return;
    if (wantTxt) progress.append(files.folder, files.txtName, txt);
    if (wantCsv) progress.append(files.folder, files.csvName, csv);
    // A model whose records the link does not read has nothing to clear.
    if (!everyRecordRead(counted, kInternalLoggerRecords) || counted.read == 0) return;
    progress.step = FailedStep::Clearing;
    f_Str_DownDataLoggerInt(at.comm, tidemap(), true, csv, &counted);
    tellTheClear(counted, false, kInternalLoggerRecords, kDataLoggerCommFailure,
                 progress.files.names());
  });
}

void s_DownloadOneFileLogger(const DownloadPlace& at, OneFileLogger logger, std::string& name,
                             std::string& folder, const std::string& place,
                             const std::function<bool()>& divert) {
  const bool events = logger == OneFileLogger::Event;
  // The event download's box names the data logger, as it always has.
  const char* failure = events ? kDataLoggerCommFailure : kMinMaxLoggerCommFailure;
  trappedDownload(at, place, failure, [&](DownloadProgress& progress) {
    if (!f_Bol_SettleFolder(at.window.name(), folder,
                            events ? kEventLoggerKeys.folder : kMinMaxLoggerKeys.folder, name,
                            f_Str_FolderQuestion(name, nullptr), ".txt",
                            events ? "Event Logger File|*.txt" : "MinMax Logger File|*.txt"))
      return;
    at.lblPath.setCaption(folder + name);
    if (divert && divert()) return;

    // The min/max logger holds its values, not records: nothing to count.
    LoggerRecordCount counted;
    auto report = [&](bool clear) {
      return events ? f_Str_DownloadEventLoggerInt(at.comm, clear, &counted)
                    : f_Str_DownloadMinMaxLogger(at.comm, clear, &counted.look);
    };
    const std::string text = report(false);
    if (loggerEmpty(counted)) return;
    progress.append(folder, name, text);
    if (!everyRecordRead(counted, kEventLoggerRecords)) return;
    if (!events && counted.look.read.empty()) return;  // no values read: nothing to clear
    progress.step = FailedStep::Clearing;
    report(true);
    tellTheClear(counted, !events, kEventLoggerRecords, failure, progress.files.names());
  });
}

DataLoggerRoute f_DataLoggerRoute(const std::string& model, int frameAddr1, int frameAddr2,
                                  float moduleVersion, const std::function<bool()>& batchActive) {
  if (!isOneOf(model, {"ZQ 731", "QX 731", "QX 732", "QX 733", "QX 741", "QX 742", "QX 743"}))
    return DataLoggerRoute::Wait;
  if (frameAddr1 == 0xFF && frameAddr2 == 0xFF)
    return moduleVersion < 3.0f ? DataLoggerRoute::Module2 : DataLoggerRoute::Module3;
  if (batchActive()) return DataLoggerRoute::Batch;
  return DataLoggerRoute::Converter;
}

}  // namespace ostrel
