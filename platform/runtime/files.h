// The runtime's file services as the programs' error paths expect them: a
// failing file operation raises rt::Error with the number and text the
// language runtime gave it (53 "File not found", 75 "Path/File access error",
// ...), the program's title as source, so that the reports name the same
// numbers and the settings stores can tell a missing file from other failures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/runtime.h"

namespace rt {

constexpr int32_t kErrBadFileName = 52;     // "Bad file name or number"
constexpr int32_t kErrFileNotFound = 53;    // "File not found"
constexpr int32_t kErrDeviceIo = 57;        // "Device I/O error"
constexpr int32_t kErrInputPastEnd = 62;    // "Input past end of file"
constexpr int32_t kErrPathFileAccess = 75;  // "Path/File access error"
constexpr int32_t kErrPathNotFound = 76;    // "Path not found"

// Raises the runtime error of one of the numbers above.
[[noreturn]] void raiseFileError(int32_t number);
// The same error with a description that also names the file (a path as
// the file system names it) and the system's reason for the failure err, as
// "Device I/O error: <path>: No space left on device", in Windows-1252.
[[noreturn]] void raiseFileError(int32_t number, const std::string& path, int err);
// The number of a failed open, stat or unlink of path with the system error
// err: a missing file in an existing folder is 53, a missing folder 76,
// anything else 75.
int32_t openErrorNumber(int err, const std::string& path);
// Raises the runtime error of openErrorNumber, with the description alone.
[[noreturn]] void raiseOpenError(int err, const std::string& path);
// The same error, its description naming the file and the system's reason.
[[noreturn]] void raiseNamedOpenError(int err, const std::string& path);

// The folder part of a path ("." for a bare name, "/" for the root).
std::string parentFolder(const std::string& path);

// Writes the bytes to the descriptor with one write; more writes follow only
// when the system takes part of them (a signal, a full disk). False, with
// errno set, when the bytes could not all be written.
bool writeAll(int fd, const Bytes& bytes);
// Waits until the folder's entries (the name of a file made in it) are on
// the disk. False, with errno set, on failure.
bool syncFolder(const std::string& folder);

// The whole file as bytes.
Bytes readFile(const std::string& path);

// The runtime's directory search for one literal name (no wildcards) in a
// folder, the two joined as they are: true when they name a regular file,
// or, with the folder bit (16) in attributes, a folder (an empty name then
// tests the folder itself). False without looking for a blank folder, or a
// blank name with attributes 0. A name the system cannot take (a NUL
// byte, too long) raises 52; a lookup that fails otherwise than by absence
// raises 75.
bool entryExists(const std::string& folder, const std::string& name, int attributes);

}  // namespace rt
