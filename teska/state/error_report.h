// Teska's error reports and error log.
//
// Teska traps run-time failures in nearly every procedure and turns each into
// one report: a text naming the program, the window on whose behalf the work
// runs (the caller name, "Form1" for the main window, "Form2" for the
// report's wait box, handed on unchanged through every call), the procedure
// and the failure's source, number and description. The report is shown in a
// critical box, kept in v_Str_LastError and appended to the error log; then
// the failure goes on as already reported (rt::kAlreadyReported, base + 513)
// so that no caller reports it again, or, at the top of a window's event, the
// program ends.
//
// Reports never hold a key code, an access code or bytes of the converter's
// memory: the texts name files, keys and procedures only.
#pragma once

#include <QDateTime>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"

namespace teska {

// ---- Program-wide values -----------------------------------------------------
// The text of the last report.
inline std::string v_Str_LastError;
// The PC's name; empty until start-up sets it from f_Str_ReadComputerName.
inline std::string v_Str_PCName;
// File name and folder (ending with "/") of the error log; its path is the
// two joined as they are.
inline std::string v_Str_NameFileErrorLog;
inline std::string v_Str_PathFileErrorLog;
// Size policy of the log: "CyclicKill" deletes a log longer than 1000 bytes
// before the next entry, "NoCyclicKill" asks before deleting a log longer than
// 1000000 bytes; any other value keeps the log whatever its size.
inline std::string v_Str_LogMode = "CyclicKill";

// The program's title: the source of the errors it raises, the title label
// and, in capitals, the window and box titles. The program sets it at its
// start.
inline constexpr const char* kProgramTitle = "Teska";
// The program's version: the window title's "Ver. 1.0.4".
inline constexpr const char* kProgramVersion = "1.0.4";

// PC name, " - ", the program name in capitals: the title of the report boxes
// and of the other boxes of the link, the model and the main window's events.
std::string f_Str_BoxTitle();
// The box title, " - Ver. " and the version: the main window's caption and
// the title of the windows' start-up and private procedures' reports.
std::string f_Str_WindowTitle();

// ---- Report texts -----------------------------------------------------------
// The lines joined by CR LF, no break after the last.
std::string joinLines(const std::vector<std::string>& lines);

enum class Layout {
  Procedure,  // program, caller, procedure line, source, number, description
  Window,     // the same with an empty line after the caller and after the procedure line
  Short,      // procedure line, source, number, description
};
// procedure: "Sub s_X" or "Function f_X" as the procedure quotes itself.
std::string f_Str_ErrorReport(Layout layout, const std::string& caller,
                              const std::string& procedure, const rt::Error& e);

// ---- Reporting and the handler kinds -------------------------------------------
// The reporting step: keeps the text in v_Str_LastError, shows it in a
// critical box with the box title and appends it to the error log. Raises
// base + 513 when the log cannot be written (after its own box).
void s_ReportError(const std::string& caller, const std::string& text);

// Raises base + 513, "already reported".
[[noreturn]] void raiseAlreadyReported();
inline bool isAlreadyReported(const rt::Error& e) {
  return e.number == rt::kAlreadyReported;
}

// The handler kinds, each for the catch block of a procedure that traps
// failures. They never return.
//
// Pass-on: base + 513 goes on at once; any other failure is reported with
// `report` (the procedure's own text) and goes on as base + 513.
[[noreturn]] void passOn(const std::string& caller, const rt::Error& e, const std::string& report);
// Top level (a window's event or start-up): base + 513 ends the program
// without a box; any other failure is reported in the window layout, then the
// program ends.
[[noreturn]] void endAtTopLevel(const std::string& caller, const std::string& procedure,
                                const rt::Error& e);
// The main window's private procedures and the wait box's load: the report
// in the window layout under the window title text, kept in
// v_Str_LastError, shown and logged (a log that cannot be written has shown
// its own box, and the report goes on as made).
void s_ReportInWindow(const std::string& caller, const std::string& procedure, const rt::Error& e);
// The same, then the program ends; base + 513 ends it without a box.
[[noreturn]] void endInWindow(const std::string& caller, const std::string& procedure,
                              const rt::Error& e);
// Identification: base + 513 ends the program without a box; any other
// failure is reported in the window layout and goes on as base + 513.
[[noreturn]] void identificationFailed(const std::string& caller, const std::string& procedure,
                                       const rt::Error& e);
// Communication (the converter queries and memory commands): every failure
// is reported in the short layout; the communication error (base + 1000) goes
// on as it came, any other failure as base + 513.
[[noreturn]] void communicationFailed(const std::string& caller, const std::string& procedure,
                                      const rt::Error& e);

// ---- Error log ---------------------------------------------------------------
// Applies the size policy, then appends one entry of 15 lines to the log
// (Windows-1252, every line ended by CR LF): 45 hyphens, empty, date and
// time, empty, "PC Name: " and the name, empty, empty, "Error String:",
// empty, the report text, empty, 45 hyphens, empty, empty, empty. A missing
// log counts as empty and is created. When the log cannot be measured,
// deleted or written, a critical box says so and base + 513 is raised.
void s_PrintErrorString(const std::string& caller, const std::string& text);

// The date and time of the entries: the user's short date format, two
// blanks, the time as hours, minutes and seconds (24 hours).
std::string f_Str_LogTimeStamp(const QDateTime& when);
// The date in the user's short date format; the time as hours, minutes and
// seconds (24 hours).
std::string f_Str_ShortDate(const QDate& date);
std::string f_Str_TimeText(const QTime& time);
// The moment the log entries and the reports are dated by.
QDateTime f_Dtm_Now();
// Tests: the clock the entries and reports are dated by (nullptr: the real one).
void setLogClockForTest(std::function<QDateTime()> clock);

// ---- PC name -----------------------------------------------------------------
// The computer's name, or "" when the system cannot give it or it does not
// fit a 32-character buffer (31 characters and the end mark). A trapped
// failure shows its report box and keeps its text in v_Str_LastError; it is
// neither logged nor raised.
std::string f_Str_ReadComputerName(const std::string& caller);

}  // namespace teska
