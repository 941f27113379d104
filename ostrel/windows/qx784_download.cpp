// The QX 784 family's RAM (512 records) and EEPROM (65535 records) logger
// downloads of the alphanumeric-display window, run by its loop.
//
// A run settles the folder, reads the records one request at a time (each
// request's wait serves the window's events, so the cancel button and F10
// work) until the count the replies carry is reached or the logger's table
// ends, keeping the replies in a temporary file (nameless, so that none is
// left however the run ends), and only then opens the TXT and CSV files,
// appends the header and a block or line per record (in pieces of whole
// records), closes them (on the disk) and clears the logger - once the count,
// asked again just before the clear, shows no record logged since; the
// clear goes out once per look, and a lost reply is followed by the look
// again, never by the clear sent blind. Records logged meanwhile (before the
// clear, or after one whose reply was lost and that the look shows not
// carried out) are read and appended too, a report of their own, for a few
// rounds; a logger that keeps logging past them is not cleared, and a box
// says how many records it keeps. A count that falls, while the run reads or
// when asked again, tells of a clear at the converter meanwhile: the logger,
// whose slots may hold records logged since, is not cleared, and a box says
// why. Only the records read are written; an empty logger gets its box and
// nothing more. A temporary file that cannot be made or written ends the run
// with the error box before any file is opened. A count that falls to 0, or
// a count below 0, which no logger holds, is no empty logger: the records read
// are written, the logger kept, and a box says why. A logger that announces more
// records than the run read - more than the RAM logger's 512, or the EEPROM
// record whose read request is the clear request, which is never sent - is
// not cleared: the download writes what it read, keeps the logger's records
// and says so. A converter that stops answering ends the run with a box that
// says what the files hold and that the logger was not cleared (a QX 784 at
// firmware 3.19 that answers no record at all has an empty RAM logger). A run
// that fails before the clear takes back what the files got (each cut back
// to its size at open) and its box says so; one with neither file ticked
// reads nothing. The controls are given back on every way out.
#include "ostrel/link/converter_queries.h"
#include "ostrel/link/erase_request.h"
#include "ostrel/loggers/append_file.h"
#include "ostrel/loggers/logger_downloads.h"
#include "ostrel/loggers/qx784_report.h"
#include "ostrel/loggers/report_text.h"
#include "ostrel/state/path_dialogs.h"
#include "ostrel/state/program_state.h"
#include "ostrel/state/settings_store.h"
#include "ostrel/state/text_tables.h"
#include "ostrel/windows/alphanumeric_window.h"
#include "ostrel/windows/internal_downloads.h"
#include "ostrel/windows/logger_files.h"
#include "platform/dialog/dialog_service.h"
#include "platform/runtime/text.h"

namespace ostrel {

// What tells the two downloads apart.
struct Form3::Qx784Logger {
  bool eeprom;
  const char* place;  // of the error box
  ui::Menu& txtItem;
  ui::Menu& csvItem;
  std::string& txtName;
  std::string& csvName;
  std::string& folder;
  const LoggerKeys& keys;
  const char* filter;     // of the folder dialog
  const char* csvPrefix;  // of the TIDEMAP CSV name
  int closingRow;         // the TXT file's last line
  int32_t lastIndex;
  const char* commFailure;  // the first line of the communication failure's box
};

namespace {

constexpr double kProgressInterval = 0.1;

// The download's hold on the window's controls: the run's controls while it
// lasts, the window's own back when it ends, however it ends.
class DownloadControls {
 public:
  DownloadControls(Form3& window, bool ramButtonOnFailure)
      : window_(window), ramButtonOnFailure_(ramButtonOnFailure) {
    window_.v_Bol_DownloadRunning = true;
    window_.ProgressBarNumRec.setValue(1);
  }
  ~DownloadControls() {
    window_.v_Bol_DownloadRunning = false;
    window_.v_Bol_CancelDownload = false;  // a cancel ends with its run, failed or not
    window_.s_RestoreLoggerControls(completed_, ramButtonOnFailure_);
  }
  DownloadControls(const DownloadControls&) = delete;
  DownloadControls& operator=(const DownloadControls&) = delete;
  // The run ended as planned (completed, cancelled or nothing to read).
  void completed() { completed_ = true; }

 private:
  Form3& window_;
  bool ramButtonOnFailure_;
  bool completed_ = false;
};

std::string emptyText(bool eeprom) {
  std::string text = g_strLabels[126];  // the RAM logger's in every language
  const size_t ram = text.find("Ram");
  if (eeprom && ram != std::string::npos) text.replace(ram, 3, "Eeprom");
  return text;
}

}  // namespace

void Form3::s_DownLoadDataLoggerQX784Ram(bool tidemap) {
  s_DownLoadDataLoggerQX784(
      {false, "Sub s_DownLoadDataLoggerQX784Ram", mnuMakeFileVersionQX784RamTXT,
       mnuMakeFileVersionQX784RamCSV, v_Str_NameFileQX784RamTXT, v_Str_NameFileQX784RamCSV,
       v_Str_PathFileQX784Ram, kRamLoggerKeys, "Data Logger File Ram QX 784|*.txt", "DD", 124, 511,
       "Downloading Data Logger Ram.  Comunication Error !"},
      [tidemap] { return tidemap; });
}

void Form3::s_DownLoadDataLoggerQX784Eeprom() {
  s_DownLoadDataLoggerQX784(
      {true, "Sub s_DownLoadDataLoggerQX784Eeprom", mnuMakeFileVersionQX784EepromTXT,
       mnuMakeFileVersionQX784EepromCSV, v_Str_NameFileQX784EepromTXT, v_Str_NameFileQX784EepromCSV,
       v_Str_PathFileQX784Eeprom, kEepromLoggerKeys, "Data Logger File Eeprom QX 784|*.txt", "SD",
       125, 65534, "Downloading Data Logger Eeprom.  Comunication Error !"},
      [this] { return mnuTIDEMAPInteraceFormatFileCSV.checked(); });
}

void Form3::s_DownLoadDataLoggerQX784(const Qx784Logger& logger,
                                      const std::function<bool()>& decimalPoint) {
  const bool wantTxt = logger.txtItem.checked(), wantCsv = logger.csvItem.checked();
  const bool at319 = g_strModel == "QX 784" && g_sngVersion == 3.19f;
  if (!f_Bol_FileForTheRecords(wantTxt, wantCsv, true)) return;
  lblNumRecord.setCaption("");

  // The folder: asked when it is not set or the TXT file is not in it.
  try {
    if (!f_Bol_SettleFolder(name(), logger.folder, logger.keys.folder, logger.txtName,
                            f_Str_FolderQuestion(logger.txtName, &logger.csvName), ".txt",
                            logger.filter))
      return;
    lblPath.setCaption(logger.folder + logger.txtName);
  } catch (const rt::Error& e) {
    dlg::msgBox(rt::errorBoxText(logger.place, e, name()), dlg::Buttons::OK,
                dlg::Icon::Exclamation);
    return;
  }

  DownloadControls controls(*this, !logger.eeprom && at319);
  s_ShowDownloadControls();
  // The counter is redrawn at most every 0.1 s: a redraw per record would
  // cost the line a good part of its pace.
  double shownAt = -1;
  const auto progress = [&](int32_t i, int32_t n) {
    if (rt::now() - shownAt < kProgressInterval && i + 1 < n) return;
    shownAt = rt::now();
    if (n > 0) ProgressBarNumRec.setMax(n / 2 + 1);
    ProgressBarNumRec.setValue(i / 2 + 1);
    lblNumRecord.setCaption("Samples downloaded:\r\n" + std::to_string(i) + " / " +
                            std::to_string(n));
  };
  FailedStep step = FailedStep::Reading;
  std::vector<std::string> written;
  // What the files got: from the records read first, and from the records
  // logged meanwhile in the round being written.
  DownloadFiles files;
  std::optional<DownloadFiles> round;
  int32_t answered = 0;  // record replies
  try {
    const std::string header = reportHeader(pcNow(), f_Int_GetLanguage(MSComm1), 4);

    // The records, kept in a temporary file until the files are written.
    const auto read = [&](int32_t i) {
      rt::Bytes reply =
          logger.eeprom ? f_Str_ReadRecDataLoggerQX784Eeprom(MSComm1, i, false)
                        : f_Str_ReadRecDataLoggerQX784Ram(MSComm1, static_cast<int16_t>(i), false);
      ++answered;
      return reply;
    };
    Qx784Reading reading = f_Qx784ReadRecords(
        logger.folder, logger.eeprom, read, [&] { return v_Bol_CancelDownload; }, progress);
    if (reading.cancelled) {
      controls.completed();
      return;
    }
    const int32_t records = reading.records();
    // A count that fell to 0, or one no logger holds, is no empty logger.
    if (records == 0 && reading.fellFrom == 0 && !reading.impossibleCount) {
      dlg::msgBox(emptyText(logger.eeprom), dlg::Buttons::OK, dlg::Icon::Information);
      controls.completed();
      return;
    }

    // The files, opened only now: the folder and names as they are now.
    std::string txtPath, csvPath;
    if (wantTxt) txtPath = fileSystemPath(logger.folder, logger.txtName);
    if (wantCsv) {
      if (f_Bol_TidemapOn()) {
        sVRTreadDateTime();
        logger.csvName = logger.csvPrefix + g_strSerialNumber + "_" + v_Str_VRTDateTime + ".CSV";
      }
      csvPath = fileSystemPath(logger.folder, logger.csvName);
    }
    // Appends records from..to - 1 of n: to the report with its header and
    // closing lines, to the table a line each; both on the disk at the end.
    const auto writeRecords = [&](DownloadFiles& into, int32_t from, int32_t to, int32_t n) {
      AppendFile* txt = wantTxt ? &into.open(txtPath, logger.txtName) : nullptr;
      if (txt) txt->write(header + kCrLf + kCrLf);
      AppendFile* csv = wantCsv ? &into.open(csvPath, logger.csvName) : nullptr;
      for (int32_t i = from; i < to; ++i) {
        const Qx784RecordTexts texts = f_Qx784RecordTexts(reading.replies[i], decimalPoint());
        if (txt) txt->write(f_Str_Qx784ReportBlock(texts, i, n, g_bolBatchFunction));
        if (csv) csv->write(f_Str_Qx784CsvLine(texts, i, g_bolBatchFunction));
        progress(i, n);
      }
      if (txt) {
        txt->write(g_strLabels[logger.closingRow] + " " + kCrLf + " " + kCrLf + kCrLf);
        txt->close();
      }
      if (csv) csv->close();
    };
    if (records > 0) {
      writeRecords(files, 0, records, reading.countRead());
      files.keep();
      if (wantTxt) written.push_back(logger.txtName);
      if (wantCsv) written.push_back(logger.csvName);
    }

    // The clear erases what the logger holds when it goes out, records it
    // logged while the files were written included: right before it, with
    // nothing between, the last record read and the first are asked again;
    // the clear goes out only when they come back byte for byte as read (the
    // count they carry aside), the last at the count read.
    // Records logged meanwhile are read and appended as a report of their
    // own, for a few rounds.
    step = FailedStep::Clearing;
    for (int32_t done = records, rounds = 0;; ++rounds) {
      if (reading.impossibleCount) {
        dlg::msgBox(f_Str_ImpossibleCountText(*reading.impossibleCount, done > 0), dlg::Buttons::OK,
                    dlg::Icon::Exclamation);
        break;
      }
      // A count that fell tells of a clear at the converter while the run
      // read: records logged since may sit in slots read before it.
      if (reading.fellFrom > 0) {
        dlg::msgBox(f_Str_CountFellText(reading.fellFrom, reading.count), dlg::Buttons::OK,
                    dlg::Icon::Exclamation);
        break;
      }
      // Records the logger announced but the run could not read are not in
      // the files: the clear would erase them.
      if (reading.records() < reading.count) {
        dlg::msgBox(f_Str_UnreadRecordsText(
                        reading.records(),
                        reading.stoppedAtClear
                            ? "the request of that record is the one that clears the logger"
                            : f_Str_MoreAnnouncedText(reading.count, logger.lastIndex + 1)),
                    dlg::Buttons::OK, dlg::Icon::Exclamation);
        break;
      }
      // The look at the logger right before its clear: the last record read,
      // asked again, must be the one written, its count aside, at the count
      // read or above it (a full logger drops its oldest record for each one
      // it logs, and one cleared and refilled holds others); at the count
      // read, so must the first one (a full logger that logged while the
      // records were read dropped its oldest then, and one record never
      // reached the files), and its count is the latest: a record logged
      // since the last one was asked shows there, and only there.
      struct Look {
        int32_t count = 0;
        bool lastSame = false, firstSame = true;
      };
      const auto look = [&] {
        Look l;
        const rt::Bytes last = read(done - 1);
        l.count = f_Lng_Qx784RecordCount(last, logger.eeprom);
        l.lastSame = f_Bol_Qx784SameRecord(reading.replies[static_cast<size_t>(done - 1)], last);
        if (l.count != done || !l.lastSame || done == 1) return l;
        const rt::Bytes first = read(0);
        l.firstSame = f_Bol_Qx784SameRecord(reading.replies[0], first);
        if (l.firstSame) l.count = std::max(l.count, f_Lng_Qx784RecordCount(first, logger.eeprom));
        return l;
      };
      Look now = look();
      if (now.count < 0) {
        reading.impossibleCount = now.count;
        continue;
      }
      if (now.count < done) {
        reading.fellFrom = done;
        reading.count = now.count;
        continue;
      }
      if (!now.lastSame || !now.firstSame) {
        dlg::msgBox(f_Str_OtherRecordText(now.lastSame ? 0 : done - 1), dlg::Buttons::OK,
                    dlg::Icon::Exclamation);
        break;
      }
      if (now.count == done) {
        // The clear goes out once per look: a lost reply is followed by the
        // same look, and the clear again only while the logger holds what
        // the files hold.
        const EraseOutcome clear = eraseAfterTheLook(
            [&] {
              if (logger.eeprom)
                f_Str_ReadRecDataLoggerQX784Eeprom(MSComm1, 0, true);
              else
                f_Str_ReadRecDataLoggerQX784Ram(MSComm1, 0, true);
            },
            [&] {
              now = look();
              return now.count == done && now.lastSame && now.firstSame;
            });
        // After a lost reply, a logger that holds the records written in
        // place and records logged since after them did not get the clear:
        // those are read on as a round of their own, then looked at again.
        const bool loggedOn =
            clear == EraseOutcome::LostThenChanged && now.count > done && now.lastSame;
        if (!loggedOn) {
          if (clear == EraseOutcome::LostThenChanged)
            exclaim(f_Str_ClearUnansweredText(done, now.count, now.lastSame && now.firstSame));
          else if (clear == EraseOutcome::LostThenSilent)
            exclaim(
                f_Str_CommFailureText(logger.commFailure, FailedStep::ClearUnanswered, written));
          break;
        }
      }
      const int32_t count = now.count;
      if (rounds == kLoggedMeanwhileRounds) {
        dlg::msgBox(
            f_Str_UnreadRecordsText(done, f_Str_MoreAnnouncedText(count, logger.lastIndex + 1)),
            dlg::Buttons::OK, dlg::Icon::Exclamation);
        break;
      }
      reading.count = count;
      f_Qx784ReadOn(reading, logger.eeprom, read, progress);
      if (reading.records() > done) {
        writeRecords(round.emplace(), done, reading.records(), reading.countRead());
        round->keep();
        done = reading.records();
      }
    }
    controls.completed();
  } catch (const rt::Error& e) {
    // Files that are not complete give back what they got: before the clear
    // every file, after it only a round of records logged meanwhile, whose
    // files the box calls complete with the records read first.
    std::vector<DownloadFiles::TakenBack> takenBack;
    if (step == FailedStep::Reading) {
      takenBack = files.takeBack();
    } else if (round) {
      for (const DownloadFiles::TakenBack& t : round->takeBack())
        if (t.err != 0) takenBack.push_back(t);
    }
    if (rt::isCommError(e)) {
      if (!logger.eeprom && at319 && answered == 0)
        dlg::msgBox(g_strLabels[126], dlg::Buttons::OK, dlg::Icon::Information);
      else
        dlg::msgBox(f_Str_WithTakenBack(f_Str_CommFailureText(logger.commFailure, step, written),
                                        takenBack),
                    dlg::Buttons::OK, dlg::Icon::Exclamation);
    } else {
      // Once the files are complete, the box says that they are and that the
      // logger keeps its records.
      std::string box = rt::errorBoxText(logger.place, e, name());
      if (step == FailedStep::Clearing) box += "\r\n\r\n" + f_Str_FilesAtFailureText(step, written);
      dlg::msgBox(f_Str_WithTakenBack(box, takenBack), dlg::Buttons::OK, dlg::Icon::Exclamation);
    }
  }
}

// The run's controls: the logger buttons disabled, the cancel button, the
// progress bar and the counter shown in the exit clip's place.
void Form3::s_ShowDownloadControls() {
  for (ui::CommandButton* b :
       {&cmdDownLoadDataLoggerRAM, &cmdMostraFileRAM, &cmdDownloadDataLoggerEEPROM,
        &cmdMostraFileEEPROM, &cmdDownLoadEvent, &cmdMostraFileEvent, &cmdDownLoadMinMax,
        &cmdMostraFileMinMax})
    b->setEnabled(false);
  cmdCancel.setVisible(true);
  AnimationExit.setVisible(false);
  ProgressBarNumRec.setVisible(true);
  lblNumRecord.setVisible(true);
}

// The window's controls after a run. After a completed (or cancelled) run
// the RAM and EEPROM buttons follow the model and firmware as the window's
// set-up has them; after a failure the EEPROM buttons are left as they are
// and the RAM download button is enabled when `ramButton` says so. The
// download buttons left disabled come back with the loop's presence checks.
void Form3::s_RestoreLoggerControls(bool completed, bool ramButton) {
  const bool qx784 = g_strModel == "QX 784";
  if (completed) {
    if (qx784 && g_sngVersion == 3.19f) {
      cmdDownLoadDataLoggerRAM.setEnabled(true);
      cmdDownloadDataLoggerEEPROM.setVisible(false);
      cmdMostraFileEEPROM.setVisible(false);
    } else if (!qx784 || g_sngVersion >= 3.2f) {
      cmdDownloadDataLoggerEEPROM.setVisible(true);
      cmdMostraFileEEPROM.setVisible(true);
      cmdMostraFileEEPROM.setEnabled(true);
    }
  } else {
    cmdMostraFileEEPROM.setEnabled(true);
    if (ramButton) cmdDownLoadDataLoggerRAM.setEnabled(true);
  }
  for (ui::CommandButton* b :
       {&cmdMostraFileRAM, &cmdMostraFileEvent, &cmdDownLoadMinMax, &cmdMostraFileMinMax})
    b->setEnabled(true);
  cmdCancel.setVisible(false);
  AnimationExit.setVisible(true);
  ProgressBarNumRec.setVisible(false);
  lblNumRecord.setVisible(false);
}

}  // namespace ostrel
