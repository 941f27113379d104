/*
 * Reads and rewrites single values in a settings key file and tests whether a file or folder
 * exists, turning each failure into a report. A report is a head of lines (program name in
 * capitals, caller, procedure, file, key) followed by lines for the case. These are joined, handed
 * to s_ReportError, and then base + 513 is raised through raiseAlreadyReported. Errors thrown by
 * the platform calls go through passOn with a similar head and the error's own lines. Parsing and
 * rewriting the key file are done by keyfile::lookUp and keyfile::modify; this code maps their
 * results to report texts.
 */
#include "teska/state/settings_store.h"

#include <vector>

#include "platform/dialog/dialog_service.h"
#include "platform/keyfile/key_file.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "teska/state/error_report.h"

namespace teska {

namespace {

using Lines = std::vector<std::string>;

// tail is appended after head; head is taken by value, so the caller's list is left as it was.
Lines operator+(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The default procedure text ends with a blank and is used for reports raised by the checks. The
// catch below passes the name without it, so the two kinds of report differ by that blank.
Lines readHead(const std::string& caller, const std::string& path, const std::string& key,
               const std::string& procedure = "Function f_Str_ReadDataFromFile ") {
  return {rt::programNameCaps(), caller, procedure, "File: " + path, "", "Key: " + key, ""};
}

// The head of the reports on the file as it was found.
Lines modifyHead(const std::string& caller, const std::string& operation, const std::string& path,
                 const std::string& key) {
  // Unlike operationHead, no blank lines separate the procedure, operation and file lines.
  return {rt::programNameCaps(),
          caller,
          "Sub s_ModifyDataOnFile ",
          "Operation Type: " + operation,
          "File: " + path,
          "",
          "Key: " + key,
          ""};
}

// The head of the reports on the operation itself.
Lines operationHead(const std::string& caller, const std::string& operation,
                    const std::string& path, const std::string& key) {
  return {rt::programNameCaps(),
          caller,
          "Sub s_ModifyDataOnFile ",
          "",
          "Operation Type: " + operation,
          "",
          "File: " + path,
          "",
          "Key: " + key,
          ""};
}

// Shared by the read and the modify reports; the trailing blank is part of the text.
std::string duplicateLine(const std::string& key) {
  return "There are others occurence of the key " + key + " in the file ! ";
}

// Failures the store names as a missing file: file not found, path or file
// access error, path not found.
bool isMissingFile(const rt::Error& e) {
  return e.number == rt::kErrFileNotFound || e.number == rt::kErrPathFileAccess ||
         e.number == rt::kErrPathNotFound;
}

}  // namespace

// Only the first occurrence of the key gives the value; later lines matter only to find a
// duplicate.
std::string f_Str_ReadDataFromFile(const std::string& caller, const std::string& filePath,
                                   const std::string& key) {
  auto report = [&](const Lines& tail) {
    s_ReportError(caller, joinLines(readHead(caller, filePath, key) + tail));
  };
  try {
    const keyfile::Lookup found = keyfile::lookUp(filePath, key);
    // A file with no lines, an empty one included, raises input past end inside the try, so the
    // catch reports it with the error's number and description.
    if (found.lines.empty()) rt::raiseFileError(rt::kErrInputPastEnd);
    if (found.keyLines.empty()) {
      report({"Key not found in the file !"});
      // The raise here is caught below, and passOn carries base + 513 on without a second report,
      // as the tests' single box shows.
      raiseAlreadyReported();
    }
    const size_t first = found.keyLines.front();
    // The key on the last line has no value line, so "" is returned before any other check.
    if (found.isLast(first)) return {};
    const std::string value = found.valueAfter(first);
    // The marker is only reported; the value is still returned unless a duplicate follows, which
    // then gives a second report.
    if (keyfile::holdsKeyMarker(value))
      report(
          {"Error format file ! ", "",
           "There is the control word: [Key] in the line of the information for the key " + key});
    if (found.keyLines.size() > 1) {
      // A second occurrence on the last line is let pass, and "" is returned rather than the first
      // value.
      if (found.isLast(found.keyLines[1])) return {};
      report({"Error format file ! ", "", duplicateLine(key)});
      raiseAlreadyReported();
    }
    return value;
  } catch (const rt::Error& e) {
    passOn(caller, e,
           joinLines(readHead(caller, filePath, key, "Function f_Str_ReadDataFromFile") +
                     Lines{rt::errorLines(e)}));
  }
}

void s_ModifyDataOnFile(const std::string& caller, const std::string& operation,
                        const std::string& filePath, const std::string& key,
                        const std::string& value) {
  using keyfile::Outcome;
  // An empty settings file is one without keys: an update finds none to change.
  const keyfile::Change change =
      keyfile::modify(operation, filePath, key, value, keyfile::EmptyFile::NoSettings);
  // fileHead goes with problems of the file or value as found (read-only, marker in the value);
  // head goes with problems of the operation itself.
  const Lines fileHead = modifyHead(caller, operation, filePath, key);
  const Lines head = operationHead(caller, operation, filePath, key);
  const std::string failed = operation + " operation failed.";
  Lines report;
  // Every outcome but Done falls through to the single report and raise after the switch.
  switch (change.outcome) {
    case Outcome::Done:
      return;
    case Outcome::ReadOnly:
      report = fileHead + Lines{"File " + filePath + " protected with Attribute Only Read ! ", "",
                                "Program terminated."};
      break;
    case Outcome::ValueHoldsMarker:
      report = fileHead + Lines{"Error Integrity file !", "", failed};
      break;
    case Outcome::KeyTwice:
      report = head + Lines{"Error Integrity file !", "", duplicateLine(key), "", failed};
      break;
    case Outcome::KeyMissing:
      report = head + Lines{"Key not found !", failed};
      break;
    case Outcome::BadOperation:
      report = head + Lines{"Error on string Operation type !"};
      break;
    case Outcome::Missing:
    case Outcome::Unreadable:
    case Outcome::Failed:
      // These three outcomes dereference change.error, so they are relied on to carry one.
      // Missing-file numbers read as "not found"; any other error lists its own lines.
      report = head + (isMissingFile(*change.error) ? Lines{"File " + filePath + " not found !"}
                                                    : Lines{rt::errorLines(*change.error)});
      break;
  }
  s_ReportError(caller, joinLines(report));
  raiseAlreadyReported();
}

bool f_Bol_CheckExist(const std::string& caller, const std::string& folder,
                      const std::string& fileName, int16_t attributes) {
  try {
    return rt::entryExists(folder, fileName, attributes);
  } catch (const rt::Error& e) {
    // A name the system cannot take shows only a warning box; s_ReportError is not called, so no
    // log entry is written and v_Str_LastError is left unchanged.
    if (e.number == rt::kErrBadFileName) {
      dlg::msgBox(
          joinLines({"ATTENTION !!!", "", "",
                     "Possible errors during the search of the files in the net...", "", "",
                     "File searched: ", "", "", "Name:      " + fileName, "", "Path:  " + folder}),
          dlg::Buttons::OK, dlg::Icon::Critical, f_Str_BoxTitle());
      raiseAlreadyReported();
    }
    // Any other error is reported with folder and name and raised as base + 513.
    passOn(caller, e,
           joinLines({rt::programNameCaps(), caller, "Function f_Bol_CheckExist",
                      "Path File: " + folder, "Name File: " + fileName, "", rt::errorLines(e)}));
  }
}

}  // namespace teska
