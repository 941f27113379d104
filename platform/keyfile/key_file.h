// The settings key file format that both programs keep their settings in,
// and the reading and rewriting of such a file. Each program's store words
// and acts on the failures in its own way (Ostrel ends the program, Teska
// reports, logs and passes the failure on): this code finds and names them,
// the stores decide.
//
// The file is text, one byte per character (Windows-1252), lines ended by
// CR LF (CR or LF alone are read as line ends too, and copied as they are).
// A setting is two lines: a key line, "[Key]" and the key's words, and the
// value line right after it, taken unchanged (blanks included). A line
// matches a key when both, with blanks removed at either end, are equal
// regardless of letter case; the whole line is compared. A value line
// holding "[Key]" in any letter case, and a key on two lines, are format
// errors.
//
// Updates, deletes and inserts write the new contents to the temporary file
// <path without its last four characters>_Temp.txt in the same folder, flush
// it to disk, give it the settings file's permissions and rename it over the
// settings file: at any moment the file is the old one or the new one,
// whole, even if the program is killed in the middle.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"

namespace keyfile {

// One line with the line break that ended it (empty for a last line without one).
struct Line {
  std::string text;
  std::string end;
};
std::vector<Line> splitLines(const rt::Bytes& content);

bool matchesKey(const std::string& line, const std::string& key);
// True when the text holds "[Key]" in any letter case.
bool holdsKeyMarker(const std::string& text);
// The temporary file of a rewrite.
std::string tempPathOf(const std::string& path);

// ---- Reading ---------------------------------------------------------------
// The lines of a file and where the key stands in them.
struct Lookup {
  std::vector<Line> lines;
  // Every line that matches the key, in file order. The line after the first
  // match is its value and is not compared; a later match is an occurrence
  // too many.
  std::vector<size_t> keyLines;

  // True when the line at `index` is the file's last line: a key there has no value.
  bool isLast(size_t index) const { return index + 1 == lines.size(); }
  // The value line of the key line at `index` (not the last line).
  const std::string& valueAfter(size_t index) const { return lines[index + 1].text; }
};
// Reads the whole file; a file that cannot be read raises the runtime's error
// (rt::readFile).
Lookup lookUp(const std::string& path, const std::string& key);

// ---- Values ----------------------------------------------------------------
// The value of the key converted by `convert` (a number, a Boolean). An error
// of the conversion (13 "Type mismatch", 6 "Overflow") is raised again with
// its number and source, its description followed by the key, the value and
// the file, so that the box says what to mend:
// 'Type mismatch: [Key] Last Comunication Port holds "COM1" in <path>'.
rt::Error valueError(const rt::Error& e, const std::string& path, const std::string& key,
                     const std::string& value);
template <class Convert>
auto convertValue(const std::string& path, const std::string& key, const std::string& value,
                  Convert convert) -> decltype(convert(value)) {
  try {
    return convert(value);
  } catch (const rt::Error& e) {
    throw valueError(e, path, key, value);
  }
}

// ---- Changing --------------------------------------------------------------
// What a change came to. Every outcome but Done leaves the settings file as it was.
enum class Outcome {
  Done,
  Missing,           // the file is not there (error: 53, 75 or 76)
  ReadOnly,          // the file is write-protected
  ValueHoldsMarker,  // the new value holds "[Key]" or a line break
  BadOperation,      // the operation word is none of the three
  Unreadable,        // the file is there but cannot be read (error)
  KeyTwice,          // the key stands on two lines; for Insert, at all
  KeyMissing,        // Update or Delete found no key line
  Failed,            // any other failure (error), the rewrite's included
};
struct Change {
  Outcome outcome = Outcome::Done;
  std::optional<rt::Error> error;  // Missing, Unreadable and Failed
};

// What an empty file is to a change: a file that cannot be read at all (the
// change fails with 62, "Input past end of file"), or a file that holds no
// setting yet (Update and Delete find no key, Insert writes the first).
enum class EmptyFile { Unreadable, NoSettings };

// operation "Update" (the key line becomes the caller's key text and the value
// line the new value), "Delete" (both lines go) or "Insert" (key and value are
// appended), compared exactly. Every other line is kept byte for byte. The
// checks run in the order of the outcomes above: the operation word is
// checked before the file is read. Only rt::Error is turned into an outcome;
// anything else thrown (a test's interruption) passes.
Change modify(const std::string& operation, const std::string& path, const std::string& key,
              const std::string& value, EmptyFile empty = EmptyFile::Unreadable);

// Test hook: replaces the rename of the temporary file over the settings file
// (returns 0 or -1 with errno set, like rename). nullptr restores the real one.
void setRenameForTest(std::function<int(const std::string&, const std::string&)> rename);

}  // namespace keyfile
