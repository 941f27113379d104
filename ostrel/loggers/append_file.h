// A logger file opened for appending: created when missing, never truncated,
// written byte for byte (the texts carry their own CR LF line ends). Every
// logger download writes its files through it.
//
// The text written is kept and goes to the file with one write when the file
// is closed, so that a program stopped half-way through leaves no piece of a
// download in the file. close() then waits until the bytes are on the disk -
// and, for a file that was empty when opened (new, or just made by the folder
// question), its name in its folder - because a download clears the
// converter's logger right after it: records must not live only in the PC's
// memory once the converter has let them go. A file given up without close()
// (a download that failed) still gets what was written, with one write.
//
// A file that cannot be opened raises the runtime's error for the failed
// open (53, 76 for a missing folder, 75 otherwise, as a folder in the file's
// place); one that cannot be written, synced or closed raises 57 "Device I/O
// error".
#pragma once

#include <string>

namespace ostrel {

// Whether closing a file waits until its bytes are on the disk.
enum class SyncOnClose { Yes, No };

class AppendFile {
 public:
  explicit AppendFile(const std::string& path, SyncOnClose sync = SyncOnClose::Yes);
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Adds to the text that close() appends.
  void write(const std::string& bytes);
  // Appends the text with one write, syncs (unless told not to) and closes;
  // raises when the bytes did not all reach the file (or the disk).
  void close();

 private:
  std::string path_;
  int fd_ = -1;
  bool sync_;
  bool wasEmpty_ = false;
  std::string text_;
};

// Opens the file, appends the text and a CR LF with one write, syncs it
// (unless told not to) and closes it.
void s_AppendLine(const std::string& path, const std::string& line,
                  SyncOnClose sync = SyncOnClose::Yes);

// Waits until the file's bytes and its name in its folder are on the disk:
// for a file appended line by line, unsynced, before the records it holds are
// erased in the converter.
void s_SyncFile(const std::string& path);

}  // namespace ostrel
