// A logger file opened for appending: created when missing, never cut below
// what it held when opened, written byte for byte (the texts carry their own
// CR LF line ends). Every logger download writes its files through it.
//
// Each write() hands over whole records (one or more, or a header or closing
// lines). They are gathered and go to the file in pieces of at most
// kAppendPieceBytes - a record longer than that goes in a piece of its own -
// so that a download holds no more than a piece in memory however many
// records it writes, and a record is never split between two writes: a
// program stopped half-way leaves whole records in the file. close() writes
// the last piece and then waits until the bytes are on the disk - and, for a
// file that was empty when opened (new, or just made by the folder
// question), its name in its folder - because a download clears the
// converter's logger right after it: records must not live only in the PC's
// memory once the converter has let them go. A piece that the disk takes
// only part of (it filled up) is cut off again, so that the file ends with
// whole records.
//
// A download that fails adds nothing to its files: restore() takes back
// everything appended since the open, closed or not - the file is cut back
// to its size at open, or removed when the open made it - and a file given
// up without close() (or whose close() failed) is taken back when it goes.
//
// A file that cannot be opened raises the runtime's error for the failed
// open (53, 76 for a missing folder, 75 otherwise, as a folder in the file's
// place or one that may not be written); one that cannot be written, synced
// or closed raises 57 "Device I/O error". The description names the file
// and the system's reason.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace ostrel {

// Whether closing a file waits until its bytes are on the disk.
enum class SyncOnClose { Yes, No };

// The most bytes of records a file gathers before it writes them.
constexpr size_t kAppendPieceBytes = 64 * 1024;

class AppendFile {
 public:
  explicit AppendFile(const std::string& path, SyncOnClose sync = SyncOnClose::Yes);
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // Adds whole records; writes the records gathered before them first when
  // the piece would grow past kAppendPieceBytes, and the piece when it has
  // reached it. Raises when a write fails.
  void write(const std::string& records);
  // Writes what is gathered, syncs (unless told not to) and closes; raises
  // when the bytes did not all reach the file (or the disk).
  void close();
  // Takes back what was appended since the open, whether the file is
  // closed or not: cuts it back to its size at open (one no longer than
  // that, shortened meanwhile, is left as it is), or removes it when the
  // open made it; nothing more is written. 0, or the system's error when
  // the file could not be cut back (it then holds more than at the open).
  int restore();

 private:
  enum class State { Open, Closed, Restored };

  void writePiece();
  // Appends the piece with one write; false, with errno set, when the disk
  // did not take it all, the file then cut back to its size before it.
  bool appendPiece(int fd);

  std::string path_;
  int fd_ = -1;
  bool sync_;
  bool created_ = false;  // the open made the file
  bool wasEmpty_ = false;
  State state_ = State::Open;
  int writeError_ = 0;  // errno of a failed write: nothing more is written
  off_t openSize_ = 0;  // the file's size at open
  off_t size_ = 0;      // the file's size after the pieces written
  std::string piece_;
};

// The files one download appends to, each known by the name its boxes give
// it. A download that fails before its files are complete takes them all
// back; once they are complete (keep()), a failure leaves them.
class DownloadFiles {
 public:
  // A file taken back: its name, and 0 or the error that left it longer.
  struct TakenBack {
    std::string name;
    int err = 0;
  };

  AppendFile& open(const std::string& path, const std::string& name,
                   SyncOnClose sync = SyncOnClose::Yes);
  // The names of the files opened, in their order.
  std::vector<std::string> names() const;
  // The files are complete: takeBack() leaves them from now on.
  void keep() { kept_ = true; }
  // Restores each file opened (none once kept), the last opened first; the
  // files come back in their order.
  std::vector<TakenBack> takeBack();

 private:
  struct Entry {
    Entry(const std::string& path, std::string n, SyncOnClose sync)
        : name(std::move(n)), file(path, sync) {}
    std::string name;
    AppendFile file;
  };
  std::list<Entry> files_;
  bool kept_ = false;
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
