#include "ostrel/windows/module_download.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ostrel/link/erase_request.h"
#include "ostrel/link/module_gen2.h"
#include "ostrel/link/module_gen3.h"
#include "ostrel/loggers/append_file.h"
#include "ostrel/loggers/module_report.h"
#include "ostrel/loggers/temporary_file.h"
#include "ostrel/state/path_dialogs.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/graphic_window.h"
#include "ostrel/windows/internal_downloads.h"
#include "ostrel/windows/logger_files.h"
#include "platform/dialog/dialog_service.h"
#include "platform/runtime/text.h"

namespace ostrel {

namespace {

// The user ended the download: No to the question (generation 2), or a
// generation-3 module that sends what cannot be read; what was written so
// far stays.
struct Stopped {};
// A communication failure ended a generation-3 download: the user's No to
// going on, or the cancel button while a request kept failing.
struct CommStopped {};

// The generation-2 report's records under construction: a temporary file
// (see TemporaryFile). It is written a record at a time and notes where the
// pieces of at most kAppendPieceBytes end, so that the copy into the TXT file
// goes piece by piece, each of whole records.
class TemporaryReport {
 public:
  explicit TemporaryReport(const std::string& folder) : file_(folder) {}

  // Adds whole records.
  void write(const std::string& records) {
    const size_t size = file_.size();
    if (size > pieceStart_ && size - pieceStart_ + records.size() > kAppendPieceBytes) {
      pieceEnds_.push_back(size);
      pieceStart_ = size;
    }
    file_.write(records);
  }
  // Appends what was written to `target`, a piece at a time, serving the
  // window's events between the pieces.
  void copyTo(AppendFile& target) {
    size_t at = 0;
    pieceEnds_.push_back(file_.size());
    for (size_t end : pieceEnds_) {
      rt::doEvents();
      target.write(file_.read(at, end - at));
      at = end;
    }
  }

 private:
  TemporaryFile file_;
  size_t pieceStart_ = 0;
  std::vector<size_t> pieceEnds_;  // where each piece but the last ends
};

// The window's controls while a module download runs: the switch button
// cancels, the data logger's buttons and the exit clip rest, the progress
// shows. All is given back, and the cancel request cleared, at the end.
class RunningControls {
 public:
  explicit RunningControls(Form2& w) : w_(w) {
    w.cmdCancelDLExt.setCaption(g_strLabels[112]);
    w.cmdDownLoadDataLogger.setEnabled(false);
    w.cmdMostraFileDataLogger.setEnabled(false);
    w.AnimationExit.setVisible(false);
    w.ProgressBarNumRec.setVisible(true);
    w.lblNumRecord.setVisible(true);
    w.ProgressBarNumRec.setValue(1);
  }
  ~RunningControls() {
    w_.v_Bol_CancelDownload = false;
    w_.cmdDownLoadDataLogger.setEnabled(true);
    w_.cmdMostraFileDataLogger.setEnabled(true);
    w_.AnimationExit.setVisible(true);
    w_.ProgressBarNumRec.setVisible(false);
    w_.lblNumRecord.setVisible(false);
  }
  RunningControls(const RunningControls&) = delete;
  RunningControls& operator=(const RunningControls&) = delete;

 private:
  Form2& w_;
};

// The error box, saying what became of the files the download took back.
void errorBox(Form2& w, const std::string& place, const rt::Error& e,
              const std::vector<DownloadFiles::TakenBack>& takenBack = {}) {
  dlg::msgBox(f_Str_WithTakenBack(rt::errorBoxText(place, e, w.name()), takenBack),
              dlg::Buttons::OK, dlg::Icon::Exclamation);
}

// The first line of the module downloads' communication boxes.
constexpr const char* kModuleCommFailure = "Downloading Data Logger Ext.  Comunication Error ! ";

// Yes: go on (the failed request is sent again); No: stop.
bool continueAfterCommFailure() {
  return dlg::msgBox(std::string(kModuleCommFailure) + "\r\n\r\nContinue the Download ?",
                     dlg::Buttons::YesNo, dlg::Icon::Exclamation) == dlg::Answer::Yes;
}

// Runs a step of requests until it goes through; after a communication
// failure the user says whether to try again (Yes) or to stop (No).
template <class F>
void askingOnFailure(F&& requests) {
  for (;;) {
    try {
      requests();
      return;
    } catch (const rt::Error& e) {
      if (!rt::isCommError(e)) throw;
    }
    if (!continueAfterCommFailure()) throw Stopped{};
  }
}

// The data logger's folder, settled before anything is sent: the one stored
// in the settings when the file looked for is in it, else the user's choice.
// nullopt when the user declines.
std::optional<std::string> dataLoggerFolder(Form2& w, bool lookForTxt) {
  const std::string& file =
      lookForTxt ? w.v_Str_NameFileDataLoggerTXT : w.v_Str_NameFileDataLoggerCSV;
  if (!f_Bol_SettleFolder(
          w.name(), w.v_Str_PathFileDataLogger, kDataLoggerKeys.folder, file,
          f_Str_FolderQuestion(w.v_Str_NameFileDataLoggerTXT, &w.v_Str_NameFileDataLoggerCSV),
          lookForTxt ? ".txt" : ".CSV",
          lookForTxt ? "Data Logger File|*.txt" : "Data Logger File|*.CSV"))
    return std::nullopt;
  return w.v_Str_PathFileDataLogger;
}

std::string samplesCaption(int32_t done, int32_t total) {
  return "Samples downloaded:\r\n" + std::to_string(done) + " / " + std::to_string(total);
}

// ---- Generation 3 ----------------------------------------------------------------

// One generation-3 download: the files chosen and what runs through it.
class Dorn3Download {
 public:
  Dorn3Download(Form2& w, bool txt, bool csv) : w_(w), wantTxt_(txt), wantCsv_(csv) {}

  void run() {
    counts_ = decodeGen3RecordCounts(
        retrying([&] { return f_Str_ReadNumRecChannelDataLogExtDorn3(w_.MSComm1); }));
    for (int32_t c : counts_) total_ += c;
    channels_ = gen3ChannelCount(g_udtExtDorn3Config.ChannelCountCode);
    w_.ProgressBarNumRec.setValue(0);
    w_.ProgressBarNumRec.setMax(total_ / 2 + 1);
    w_.lblNumRecord.setCaption("");

    const std::optional<std::string> folder = dataLoggerFolder(w_, wantTxt_);
    if (!folder) return;
    w_.lblPath.setCaption(*folder + w_.v_Str_NameFileDataLoggerTXT);
    RunningControls running(w_);
    const std::string header = moduleReportHeader(pcNow(), w_.v_Int_ConvLanguage);
    if (wantTxt_)
      txt_ = &files_.open(fileSystemPath(*folder, w_.v_Str_NameFileDataLoggerTXT),
                          w_.v_Str_NameFileDataLoggerTXT);
    if (wantCsv_)
      csv_ = &files_.open(fileSystemPath(*folder, w_.v_Str_NameFileDataLoggerCSV),
                          w_.v_Str_NameFileDataLoggerCSV);
    write(header, header);

    try {
      for (at_ = 0; at_ < channels_; ++at_) {
        readChannel(at_, counts_[static_cast<size_t>(at_)]);
        if (w_.v_Bol_CancelDownload) break;
      }
    } catch (const Stopped&) {
    }
    write(gen3ReportEnd(), gen3ReportEnd());
    if (txt_) txt_->close();
    if (csv_) csv_->close();
    files_.keep();
    if (!pastCount_.empty()) tellPastCount();
    if (!missing_.empty())
      tellMissing(missing_, "No reply of the module brought them; it keeps its records.");
    if (!movedOn_.empty())
      tellMissing(movedOn_,
                  "Read again after a lost reply, " +
                      std::string(movedOn_.size() == 1 ? "the channel holds"
                                                       : "each of these channels holds") +
                      " another record in the place of the last one written (a full channel "
                      "drops its oldest record for each one it logs): the records after it do "
                      "not follow on from the files and are not written. The module keeps its "
                      "records.");
  }

  // After a failure: what the files got is taken back.
  std::vector<DownloadFiles::TakenBack> takeBack() { return files_.takeBack(); }

  // The box of a download that a communication failure ended: the channel
  // it ended at and the channels with records from there on are not read.
  std::string commStoppedText() const {
    std::string text = std::string(kModuleCommFailure) + "\r\n\r\n";
    if (at_ < 0)
      return text +
             "The download ended before the record counts were read: no channel is read. The "
             "module keeps its records.";
    std::vector<int> notRead = {at_};
    for (int ch = at_ + 1; ch < channels_; ++ch)
      if (counts_[static_cast<size_t>(ch)] > 0) notRead.push_back(ch);
    return text + "The download ended at channel " + std::to_string(at_) +
           ". Channels not read: " + channelList(notRead) + ". The module keeps its records.";
  }

 private:
  // A channel that ended short of its count: the records written of it.
  struct Gap {
    int ch;
    int32_t written, count;
  };

  // A request, sent again after a communication failure up to the attempts'
  // bound, then as often as the user wants; the cancel button stops it.
  template <class F>
  auto retrying(F&& request) -> decltype(request()) {
    for (;;) {
      for (int attempt = 1;; ++attempt) {
        try {
          return request();
        } catch (const rt::Error& e) {
          if (!rt::isCommError(e)) throw;
        }
        if (w_.v_Bol_CancelDownload) throw CommStopped{};
        if (attempt >= kModuleAttempts) break;
      }
      if (!continueAfterCommFailure()) throw CommStopped{};
    }
  }

  void write(const std::string& toTxt, const std::string& toCsv) {
    if (txt_) txt_->write(toTxt);
    if (csv_) csv_->write(toCsv);
  }

  void readChannel(int ch, int32_t count) {
    const Gen3Channel c = decodeGen3Channel(ch, retrying([&] {
                                              return f_Str_ReadConfigChannelDataLogExtDorn3(
                                                  w_.MSComm1, static_cast<uint8_t>(ch));
                                            }));
    channelRecords_ = 0;
    lastWritten_.clear();
    if (count == 0) return;
    write(gen3ChannelLines(c), gen3CsvColumns());
    Pass pass = Pass::Lost;
    try {
      // After a lost next block the channel is read again from its start;
      // passes that bring no record are failed attempts of the request.
      for (int fruitless = 0; (pass = readPass(c, count)) == Pass::Lost;) {
        if (w_.v_Bol_CancelDownload) throw CommStopped{};
        fruitless = channelRecords_ > passStart_ ? 0 : fruitless + 1;
        if (fruitless < kModuleAttempts) continue;
        if (!continueAfterCommFailure()) throw CommStopped{};
        fruitless = 0;
      }
    } catch (const Stopped&) {
      write(gen3TxtChannelEnd(), gen3CsvChannelEnd());
      throw;
    }
    write(gen3TxtChannelEnd(), gen3CsvChannelEnd());
    if (channelRecords_ < count && !w_.v_Bol_CancelDownload)
      (pass == Pass::MovedOn ? movedOn_ : missing_).push_back({c.ch, channelRecords_, count});
  }

  // How a pass over a channel ended: at the channel's end (or the cancel);
  // at a next block whose reply was lost, the module moved on past records
  // not written; or at a record skipped that is not the one written there.
  enum class Pass { Done, Lost, MovedOn };
  // How a block's records went: written as far as the count (Within), some
  // past the count left out (PastCount), or none as the block holds another
  // record in the place of the last one written (MovedOn).
  enum class Block { Within, PastCount, MovedOn };

  // One pass over the channel's blocks from its first, the records the files
  // already hold (the channel's first channelRecords_) skipped once the last
  // of them is found again in its place. The channel ends with a block
  // without records, or where the module sends records past the count it
  // announced: a module that never sends the empty block is still read to
  // its count and no further.
  Pass readPass(const Gen3Channel& c, int32_t count) {
    passStart_ = channelRecords_;
    int32_t sent = 0;  // records of this pass so far
    Block went = writeBlock(c, count, *readBlock(c, kFirstBlock), sent);
    while (went == Block::Within) {
      const std::optional<rt::Bytes> block = readBlock(c, kNextBlock);
      if (!block) return Pass::Lost;
      if (gen3BlockCount(*block) > 0) went = writeBlock(c, count, *block, sent);
      if (w_.v_Bol_CancelDownload || gen3BlockCount(*block) == 0) break;
    }
    if (went == Block::MovedOn) return Pass::MovedOn;
    if (went == Block::PastCount) pastCount_.push_back(c.ch);
    return Pass::Done;
  }

  // A channel's first block, sent again after a failure as any request; a
  // next block goes out once (the module moves on with each): nullopt when
  // it failed.
  std::optional<rt::Bytes> readBlock(const Gen3Channel& c, int16_t mode) {
    const auto request = [&] {
      return f_Str_ReadRecDataLogExtDorn3(w_.MSComm1, static_cast<int16_t>(c.ch), mode);
    };
    rt::Bytes block;
    if (mode == kFirstBlock) {
      block = retrying(request);
    } else {
      try {
        block = request();
      } catch (const rt::Error& e) {
        if (!rt::isCommError(e)) throw;
        return std::nullopt;
      }
    }
    const int n = gen3BlockCount(block);
    if (n > kGen3BlockRecords) {
      exclaim("Downloading Data Logger Ext.  Channel " + std::to_string(c.ch) + ": a block of " +
              std::to_string(n) + " records, but a block holds at most " +
              std::to_string(kGen3BlockRecords) + " ! \r\n\r\nThe download ends here.");
      throw Stopped{};
    }
    return block;
  }

  Gen3UnitTable unitTable() {
    for (int attempt = 1; attempt <= kModuleAttempts; ++attempt) {
      try {
        return decodeGen3UnitTable(f_Str_ReadTabUnitDataLogExtDorn3(w_.MSComm1));
      } catch (const rt::Error& e) {
        if (!rt::isCommError(e)) throw;
      }
    }
    return {};  // the block's records go without unit names
  }

  // Writes the block's records up to the channel's count, skipping those the
  // files already hold (`sent`: the pass's records before the block, which
  // the block's are added to). A block that holds the place of the last
  // record written must hold that record, byte for byte: otherwise the
  // channel moved on meanwhile (a full channel drops its oldest record for
  // each one it logs), and its records after that place do not follow on
  // from the files.
  Block writeBlock(const Gen3Channel& c, int32_t count, const rt::Bytes& block, int32_t& sent) {
    const int n = gen3BlockCount(block);
    const int32_t written = channelRecords_ - sent;  // of the files' records, the block's place
    const int held = static_cast<int>(std::clamp<int32_t>(written, 0, n));
    sent += n;
    if (held > 0 && written <= n && gen3BlockRecord(block, held) != lastWritten_)
      return Block::MovedOn;
    const int take = static_cast<int>(std::min<int32_t>(n - held, count - channelRecords_));
    if (take <= 0 && n > held) return Block::PastCount;
    if (held > 0 && take == 0) return Block::Within;  // every record already written
    const Gen3UnitTable units = unitTable();
    for (int k = held + 1; k <= held + take; ++k) {
      lastWritten_ = gen3BlockRecord(block, k);
      const Gen3Record r = decodeGen3Record(lastWritten_);
      Gen3Line l;
      l.count = count;
      l.dateTime = f_Str_SecondsToDateTime(r.stamp);
      l.status = r.status;
      l.sample = r.sample;
      l.value = f_Str_DecodeUvals(c.deviceModel, c.kind, r.value, r.decimals);
      if (std::optional<std::string> name = gen3UnitName(units, r.unit))
        l.unit = gen3UnitText(c, *name, r.timeLetter);
      else
        badUnit(r.unit);
      ++running_;
      l.record = ++channelRecords_;
      write(gen3TxtRecord(c, l), gen3CsvRecord(c, l));
      w_.ProgressBarNumRec.setValue(running_ / 2 + 1);
      w_.lblNumRecord.setCaption(samplesCaption(running_, total_));
    }
    return held + take == n ? Block::Within : Block::PastCount;
  }

  // Channels named together: "1, 5".
  static std::string channelList(const std::vector<int>& channels) {
    std::string list;
    for (int ch : channels) list += (list.empty() ? "" : ", ") + std::to_string(ch);
    return list;
  }

  // The records channels lack at their ends, by channel, and why.
  static void tellMissing(const std::vector<Gap>& gaps, const std::string& why) {
    std::string channels;
    for (const Gap& g : gaps) {
      const int32_t first = g.written + 1;
      channels += "\r\nChannel " + std::to_string(g.ch) + ": record" +
                  (first == g.count ? " " : "s " + std::to_string(first) + " to ") +
                  std::to_string(g.count) + " of " + std::to_string(g.count);
    }
    exclaim("Downloading Data Logger Ext.  Records missing from the files ! \r\n" + channels +
            "\r\n\r\n" + why);
  }

  void tellPastCount() {
    exclaim("Downloading Data Logger Ext.  Channel " + channelList(pastCount_) +
            ": the module sends more records than it announced ! \r\n\r\n"
            "The records past the count announced are not read.");
  }

  // Named once a download: its records are written without a unit.
  void badUnit(int unit) {
    if (badUnitShown_) return;
    badUnitShown_ = true;
    exclaim("Downloading Data Logger Ext.  Unit index " + std::to_string(unit) +
            " outside the unit table (0-" + std::to_string(kGen3Units - 1) +
            ") ! \r\n\r\nIts records are written without a unit.");
  }

  Form2& w_;
  const bool wantTxt_, wantCsv_;
  DownloadFiles files_;
  AppendFile *txt_ = nullptr, *csv_ = nullptr;
  int32_t total_ = 0, running_ = 0, channelRecords_ = 0;
  bool badUnitShown_ = false;
  std::vector<int> pastCount_;  // channels whose module went past their count
  // Channels that ended short of their count.
  std::vector<Gap> missing_;
  // Channels that moved on while they were read, short of their count.
  std::vector<Gap> movedOn_;
  int32_t passStart_ = 0;             // the channel's records written before the pass
  rt::Bytes lastWritten_;             // the channel's last record written, as the module sent it
  std::array<int32_t, 32> counts_{};  // the record counts of the channels
  int channels_ = 0;                  // the channels the configuration gives
  int at_ = -1;                       // the channel being read; -1 before the first
};

}  // namespace

void Form2::s_DownloadExternalModule(int generation) {
  if (generation == 2)
    s_DownLoadDataLoggerExtDorn2(*this);
  else
    s_DownLoadDataLoggerExtDorn3(*this);
}

void s_DownLoadDataLoggerExtDorn2(Form2& w) {
  // The switch button leaves the link with the module from the first request
  // to the last, also before it becomes the download's cancel.
  RunningMark mark(&w.v_Bol_DownloadRunning);
  w.v_Bol_CancelDownload = false;  // a click after the last download's end
  w.lblNumRecord.setCaption("");
  DownloadFiles files;
  try {
    const std::optional<std::string> folder = dataLoggerFolder(w, true);
    if (!folder) return;
    const std::string txtPath = fileSystemPath(*folder, w.v_Str_NameFileDataLoggerTXT);
    w.lblPath.setCaption(*folder + w.v_Str_NameFileDataLoggerTXT);
    RunningControls running(w);
    const PcDateTime now = pcNow();

    int16_t channels = 0;
    int32_t n = 0, announced = 0;
    askingOnFailure([&] {
      channels = f_Int_NumChannelDataLoggerExtDorn2(w.MSComm1);
      announced = f_Lng_AnnouncedRecDataLoggerExtDorn2(w.MSComm1);
      n = std::min(announced, kMaxModuleRecord);
    });
    w.ProgressBarNumRec.setMax(n / 2 + 1);

    TemporaryReport report(*folder);
    Gen2Configuration c;
    askingOnFailure([&] {
      c.records = f_Lng_NumRecDataLoggerExtDorn2(w.MSComm1);
      c.channels = f_Int_NumChannelDataLoggerExtDorn2(w.MSComm1);
      c.identity = f_Str_VersionDataLoggerExt(w.MSComm1);
      c.address = f_Int_AddressDataLoggerExtDorn2(w.MSComm1);
      c.commChannel = f_Str_ChannelCommDataLoggerExtDorn2(w.MSComm1);
    });

    // The first record read, as the module sent it: it must be the same when
    // the log is looked at once more, right before the closing request.
    rt::Bytes firstRecord;
    // Reads records from..to of `count` into the report; false when the user
    // cancelled (the TXT file stays as it was).
    const auto readRecords = [&](int32_t from, int32_t to, int32_t count) {
      for (int32_t i = from; i <= to; ++i) {
        rt::doEvents();
        if (w.v_Bol_CancelDownload) return false;
        w.ProgressBarNumRec.setValue(i / 2 + 1);
        std::string record = gen2RecordLine(i, count);
        for (;;) {
          try {
            const rt::Bytes bytes = f_Str_ReadRecBytesDataLoggerExtDorn2(w.MSComm1, i, channels);
            if (i == 1) firstRecord = bytes;
            record += moduleRecordText(bytes) + kCrLf;
            break;
          } catch (const rt::Error& e) {
            if (!rt::isCommError(e)) throw;
          }
          if (!continueAfterCommFailure()) {
            w.v_Bol_CancelDownload = true;
            break;
          }
        }
        report.write(record + kCrLf);
        w.lblNumRecord.setCaption(samplesCaption(i, count));
      }
      rt::doEvents();
      return !w.v_Bol_CancelDownload;
    };
    // The count the module announces now, past the most a request reaches
    // included.
    const auto announcedNow = [&] {
      askingOnFailure([&] { announced = f_Lng_AnnouncedRecDataLoggerExtDorn2(w.MSComm1); });
      return announced;
    };

    if (!readRecords(1, n, n)) return;
    // A module logs on during its download: the records it logged meanwhile
    // are read too, for a few rounds. A count below the records read tells
    // of a log closed meanwhile: those logged since may sit at the addresses
    // read before.
    bool loggedMeanwhile = false;
    int32_t fellTo = -1;
    for (int round = 0; round < kLoggedMeanwhileRounds; ++round) {
      const int32_t count = announcedNow();
      if (count < n) fellTo = count;
      if (count <= n || count > kMaxModuleRecord) break;
      w.ProgressBarNumRec.setMax(count / 2 + 1);
      const int32_t from = n + 1;
      n = count;
      loggedMeanwhile = true;
      if (!readRecords(from, n, n)) return;
    }
    // The header, which goes before the records, gives the total read with
    // the records logged meanwhile.
    if (loggedMeanwhile) c.records = n;

    w.lblNumRecord.setCaption("wait for formatting data on file...");
    AppendFile& txt = files.open(txtPath, w.v_Str_NameFileDataLoggerTXT);
    txt.write(gen2ReportHeader(now, w.v_Int_ConvLanguage, c));
    report.copyTo(txt);
    txt.write(gen2ReportEnd());
    txt.close();
    files.keep();
    rt::doEvents();
    w.lblNumRecord.setCaption("");
    // The closing request ends the module's log: not while it holds records
    // that are not in the file, logged since the last look included. Right
    // before it the log is looked at once more, no other request between:
    // its first record, which must be byte for byte the one written, then,
    // last, its count, so that a record logged while the first was read
    // shows in it (a full log drops its oldest record for each one it logs, at
    // the same count, whether it logged while the records were read - one of
    // them then missing from the file - or since; a log closed and refilled
    // may reach the same count).
    // The closing request goes out once per look: a lost reply is followed
    // by the look again, and the request again only while the log holds what
    // the file holds. A try the user asks for after a failure looks again
    // too. The report is in the TXT file: No leaves it there and ends the
    // download.
    bool sameFirst = true;
    EraseOutcome closing = EraseOutcome::None;
    askingOnFailure([&] {
      if (fellTo >= 0) return;
      const auto looksSame = [&] {
        sameFirst =
            n == 0 || f_Str_ReadRecBytesDataLoggerExtDorn2(w.MSComm1, 1, channels) == firstRecord;
        announced = f_Lng_AnnouncedRecDataLoggerExtDorn2(w.MSComm1);
        return announced == n && sameFirst;
      };
      if (!looksSame()) {
        if (announced < n) fellTo = announced;
        return;
      }
      closing = eraseAfterTheLook([&] { f_Bol_ReadRecFFEEDataLoggerExtDorn2(w.MSComm1, channels); },
                                  looksSame);
    });
    if (closing == EraseOutcome::LostThenChanged)
      exclaim(f_Str_ClearUnansweredText(n, announced, sameFirst));
    else if (closing == EraseOutcome::LostThenSilent)
      exclaim(f_Str_CommFailureText(kModuleCommFailure, FailedStep::ClearUnanswered,
                                    {w.v_Str_NameFileDataLoggerTXT}));
    else if (fellTo >= 0)
      exclaim(f_Str_CountFellText(n, fellTo));
    else if (announced > n)
      exclaim(f_Str_UnreadRecordsText(n + 1, f_Str_MoreAnnouncedText(announced, kMaxModuleRecord)));
    else if (!sameFirst)
      exclaim(f_Str_OtherRecordText(1));
  } catch (const Stopped&) {
  } catch (const rt::Error& e) {
    errorBox(w, "Sub s_DownLoadDataLoggerIntExtDorn2", e, files.takeBack());
  }
}

void s_DownLoadDataLoggerExtDorn3(Form2& w) {
  RunningMark mark(&w.v_Bol_DownloadRunning);  // the link stays with the module
  w.v_Bol_CancelDownload = false;              // a click after the last download's end
  if (!w.mnuMakeFileVersionTXT.checked() && !w.mnuMakeFileVersionCSV.checked())
    w.mnuMakeFileVersionTXT.setChecked(true);
  const bool txt = w.mnuMakeFileVersionTXT.checked(), csv = w.mnuMakeFileVersionCSV.checked();

  // Without the configuration the channels are unknown: the download ends.
  try {
    rt::Bytes block;
    for (int attempt = 1;; ++attempt) {
      try {
        block = f_Str_ReadConfigDataLogExtDorn3(w.MSComm1);
        break;
      } catch (const rt::Error& e) {
        if (!rt::isCommError(e) || attempt >= kModuleAttempts) throw;
      }
    }
    g_udtExtDorn3Config = decodeExtDorn3Config(block);
  } catch (const rt::Error& e) {
    errorBox(w, "Sub s_ReadConfigDataLoggerExtDorn3", e);
    return;
  }

  Dorn3Download download(w, txt, csv);
  try {
    download.run();
  } catch (const Stopped&) {
  } catch (const CommStopped&) {
    // Its files are taken back, as those of every failed download: the next
    // download writes the channels read so far once, not twice.
    const std::vector<DownloadFiles::TakenBack> takenBack = download.takeBack();
    exclaim(f_Str_WithTakenBack(download.commStoppedText(), takenBack));
  } catch (const rt::Error& e) {
    errorBox(w, "Sub s_DownLoadDataLoggerExternDorn3File", e, download.takeBack());
  }
}

}  // namespace ostrel
