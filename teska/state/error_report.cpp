/*
 * Builds Teska's report texts and box titles, reports trapped failures and keeps the error log.
 * The handlers that report go through s_ReportError or s_ReportInWindow, which keep the text in
 * v_Str_LastError, show it and pass it to s_PrintErrorString. That function applies the size
 * policy from v_Str_LogMode, then appends one dated entry to the file named by the two log path
 * variables. When the log cannot be written, it shows its own box and raises the already-reported
 * error, which the handlers either let through or swallow.
 */
#include "teska/state/error_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>
#include <cerrno>
#include <optional>

#include "platform/dialog/dialog_service.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/system/system.h"

namespace teska {

std::string f_Str_BoxTitle() {
  return v_Str_PCName + " - " + rt::programNameCaps();
}

std::string f_Str_WindowTitle() {
  return f_Str_BoxTitle() + " - Ver. " + kProgramVersion;
}

// The separator goes before every line but the first, so there is no trailing CR LF, and an empty
// list gives "".
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// Short drops the program name and caller. Window adds an empty line after the caller and after
// the procedure, e.g. TESKA, Form2, "", Sub Form_Load, "", then the error lines.
std::string f_Str_ErrorReport(Layout layout, const std::string& caller,
                              const std::string& procedure, const rt::Error& e) {
  std::vector<std::string> lines;
  if (layout != Layout::Short) lines = {rt::programNameCaps(), caller};
  if (layout == Layout::Window) lines.push_back("");
  lines.push_back(procedure);
  if (layout == Layout::Window) lines.push_back("");
  lines.push_back(rt::errorLines(e));
  return joinLines(lines);
}

// ---- Reporting and the handler kinds -------------------------------------------

void s_ReportError(const std::string& caller, const std::string& text) {
  // The text is kept before the box and the log, so it stays even when logging fails; a log
  // failure propagates from here as the already-reported error.
  v_Str_LastError = text;
  dlg::msgBox(v_Str_LastError, dlg::Buttons::OK, dlg::Icon::Critical, f_Str_BoxTitle());
  s_PrintErrorString(caller, v_Str_LastError);
}

void raiseAlreadyReported() {
  rt::raise(rt::kAlreadyReported, "Error already reported");
}

void passOn(const std::string& caller, const rt::Error& e, const std::string& report) {
  if (!isAlreadyReported(e)) s_ReportError(caller, report);
  raiseAlreadyReported();
}

void endAtTopLevel(const std::string& caller, const std::string& procedure, const rt::Error& e) {
  if (!isAlreadyReported(e)) {
    try {
      // A log failure inside the report is swallowed so that the program still reaches endProgram.
      s_ReportError(caller, f_Str_ErrorReport(Layout::Window, caller, procedure, e));
    } catch (const rt::Error&) {
      // The log's own box has been shown: the program ends all the same.
    }
  }
  rt::endProgram();
}

void s_ReportInWindow(const std::string& caller, const std::string& procedure, const rt::Error& e) {
  v_Str_LastError = f_Str_ErrorReport(Layout::Window, caller, procedure, e);
  dlg::msgBox(v_Str_LastError, dlg::Buttons::OK, dlg::Icon::Critical, f_Str_WindowTitle());
  try {
    s_PrintErrorString(caller, v_Str_LastError);
  } catch (const rt::Error&) {
    // The log's own box has been shown.
  }
}

void endInWindow(const std::string& caller, const std::string& procedure, const rt::Error& e) {
  if (!isAlreadyReported(e)) s_ReportInWindow(caller, procedure, e);
  rt::endProgram();
}

void identificationFailed(const std::string& caller, const std::string& procedure,
                          const rt::Error& e) {
  // An already-reported failure ends the program here instead of going on, unlike passOn.
  if (isAlreadyReported(e)) rt::endProgram();
  s_ReportError(caller, f_Str_ErrorReport(Layout::Window, caller, procedure, e));
  raiseAlreadyReported();
}

void communicationFailed(const std::string& caller, const std::string& procedure,
                         const rt::Error& e) {
  // The report is made even for an already-reported failure; only the communication error is
  // rethrown as it came, keeping its number and description.
  s_ReportError(caller, f_Str_ErrorReport(Layout::Short, caller, procedure, e));
  if (rt::isCommError(e)) throw rt::Error(e);
  raiseAlreadyReported();
}

// ---- Error log ---------------------------------------------------------------

namespace {

// Each limit is passed only by a strictly larger length: under CyclicKill a log of 1000 bytes is
// kept and one of 1001 is deleted.
constexpr off_t kCyclicLimit = 1000;
constexpr off_t kAskLimit = 1000000;
const std::string kRule(45, '-');

// A function-local static, so the hook exists before its first use; an empty function means the
// real clock.
std::function<QDateTime()>& logClock() {
  static std::function<QDateTime()> clock;
  return clock;
}

// The log's length; a missing log is empty.
off_t logLength(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return 0;
    rt::raiseOpenError(errno, path);
  }
  // A path that is not a regular file raises the path/file access error; an empty file name leaves
  // the folder itself as the path, so it ends here.
  if (!S_ISREG(st.st_mode)) rt::raiseFileError(rt::kErrPathFileAccess);
  return st.st_size;
}

void deleteLog(const std::string& path) {
  if (::unlink(path.c_str()) != 0) rt::raiseOpenError(errno, path);
}

// O_APPEND with O_CREAT creates a missing log and adds to an existing one. The loop resumes
// partial writes and retries on EINTR, and a zero or failed write closes the descriptor before
// raising.
void appendToLog(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) rt::raiseOpenError(errno, path);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      rt::raiseFileError(rt::kErrDeviceIo);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) rt::raiseFileError(rt::kErrDeviceIo);
}

bool askToReset(const std::string& path) {
  const std::string text = joinLines(
      {"NOTE:", "", "", "Log File for the errors of the program " + rt::programNameCaps(), "", path,
       "", "", "The file has reached the max lenght: " + std::to_string(kAskLimit) + " characters.",
       "", "", "Reset the file ?"});
  return dlg::msgBox(text, dlg::Buttons::YesNo, dlg::Icon::Question, f_Str_BoxTitle()) ==
         dlg::Answer::Yes;
}

}  // namespace

std::string f_Str_ShortDate(const QDate& date) {
  return rt::toCp1252(QLocale().toString(date, QLocale::ShortFormat));
}

std::string f_Str_TimeText(const QTime& time) {
  return rt::toCp1252(time.toString("HH:mm:ss"));
}

std::string f_Str_LogTimeStamp(const QDateTime& when) {
  return f_Str_ShortDate(when.date()) + "  " + f_Str_TimeText(when.time());
}

QDateTime f_Dtm_Now() {
  return logClock() ? logClock()() : QDateTime::currentDateTime();
}

void setLogClockForTest(std::function<QDateTime()> clock) {
  logClock() = std::move(clock);
}

void s_PrintErrorString(const std::string& caller, const std::string& text) {
  const std::string path = v_Str_PathFileErrorLog + v_Str_NameFileErrorLog;
  try {
    // The size policy runs before the entry is built, so a deleted log is recreated holding only
    // the new entry.
    if (v_Str_LogMode == "NoCyclicKill") {
      if (logLength(path) > kAskLimit && askToReset(path)) deleteLog(path);
    } else if (v_Str_LogMode == "CyclicKill") {
      if (logLength(path) > kCyclicLimit) deleteLog(path);
    }
    const QDateTime when = f_Dtm_Now();
    // Fifteen lines joined, plus a final CR LF so that the last line is ended too.
    const std::string entry =
        joinLines({kRule, "", f_Str_LogTimeStamp(when), "", "PC Name: " + v_Str_PCName, "", "",
                   "Error String:", "", text, "", kRule, "", "", ""}) +
        "\r\n";
    appendToLog(path, entry);
  } catch (const rt::Error& e) {
    // A failure to measure, delete or write the log gets this box, then the already-reported
    // error.
    dlg::msgBox(joinLines({"ATTENTION !  This error does not printed in the file ErrorLog !", "",
                           rt::programNameCaps(), caller, "Sub s_PrintErrorString", "",
                           "Name File Log:  " + v_Str_NameFileErrorLog,
                           "Path File Log:  " + v_Str_PathFileErrorLog, "", rt::errorLines(e)}),
                dlg::Buttons::OK, dlg::Icon::Critical, f_Str_BoxTitle());
    raiseAlreadyReported();
  }
}

// ---- PC name -----------------------------------------------------------------

std::string f_Str_ReadComputerName(const std::string& caller) {
  // Once converted to Windows-1252, the name must fit 31 characters plus the end mark; a
  // 32-character name gives "".
  constexpr size_t kBuffer = 32;
  std::string name;
  try {
    std::optional<std::string> system = sys::computerName();
    if (system) {
      std::string cp1252 = rt::utf8ToCp1252(*system);
      if (cp1252.size() < kBuffer) name = cp1252;
    }
  } catch (const rt::Error& e) {
    // The failure is boxed and kept but neither logged nor raised, and the name stays "".
    v_Str_LastError =
        f_Str_ErrorReport(Layout::Procedure, caller, "Function f_Str_ReadComputerName", e);
    dlg::msgBox(v_Str_LastError, dlg::Buttons::OK, dlg::Icon::Critical, f_Str_BoxTitle());
  }
  return name;
}

}  // namespace teska
