// Teska's settings key file store: "TeskaSettings.txt" in the program folder,
// in the settings key file format both programs share (platform/keyfile).
// The store never ends the program: each failure is reported (box, log entry,
// v_Str_LastError) and goes on as base + 513. The caller name is the first
// argument of each procedure and the second line of its reports.
#pragma once

#include <cstdint>
#include <string>

namespace teska {

// The value line after the key line. "" when the key line is the file's last
// line (even after an earlier occurrence). A value holding "[Key]" is
// reported and still returned; a second occurrence of the key, a missing key
// and a file that cannot be read (a missing or empty one included) are
// reported and raise base + 513.
std::string f_Str_ReadDataFromFile(const std::string& caller, const std::string& filePath,
                                   const std::string& key);

// operation "Update" (the key line is rewritten as the caller's key text and
// the value line as the new value), "Insert" (key and value are appended) or
// "Delete" (both lines go), compared exactly. The file is replaced through
// its temporary file, keeping its permissions; on failure it stays as it was.
// A read-only file, a value holding "[Key]" or a line break, a key present
// twice (for Insert: at all), a missing key, another operation word and a
// file that cannot be read or replaced are reported and raise base + 513.
void s_ModifyDataOnFile(const std::string& caller, const std::string& operation,
                        const std::string& filePath, const std::string& key,
                        const std::string& value);

// True when folder + fileName (joined as they are) exists: a regular file
// for attributes 0, a file or a folder for attributes 16 (an empty name then
// tests the folder itself). The name is taken literally. False for a blank
// folder, or a blank name with attributes 0. A name the system cannot take
// shows a warning about searching files (no log entry); any other failure is
// reported; both raise base + 513.
bool f_Bol_CheckExist(const std::string& caller, const std::string& folder,
                      const std::string& fileName, int16_t attributes);

}  // namespace teska
