// Tests: what a program does to the files of a folder, as the system sees it.
// While a FileWrites lives, every write(), fsync() and fdatasync() on a file
// of its folder, or on the folder itself, is noted with the moment it
// returned on the steady clock (the clock of the simulator's request log), so
// that a test can tell whether a file's new bytes went out in one write and
// reached the disk before a request went to the converter.
//
// It can also play a folder that fails: a full disk (every write to its
// files fails, or fails once some more bytes are taken), a folder that may not be written (every
// open of one of its files for writing fails), one that takes no new file, or files that cannot
// be cut shorter (ftruncate fails), with the system error the test names; that holds for root
// too, whom the permission bits do not stop.
//
// A test program that links this takes write(), fsync(), fdatasync(), open(),
// mkstemp() and ftruncate() over for all its code; the system's own run
// underneath.
// Calls that the C library makes inside itself (stdio's buffered writes) are
// not seen: a file written that way shows no write at all.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qxtest {

struct FileCall {
  enum class Kind { Write, Sync } kind;
  std::string path;  // relative to the folder; "." for the folder itself
  size_t bytes = 0;  // written
  double time = 0;   // seconds on the steady clock
};

class FileWrites {
 public:
  explicit FileWrites(const std::filesystem::path& folder);
  ~FileWrites();
  FileWrites(const FileWrites&) = delete;
  FileWrites& operator=(const FileWrites&) = delete;

  std::vector<FileCall> calls() const;

  // From now on writes to the folder's files fail with err (ENOSPC: a full
  // disk); 0 lets them through again.
  void failWrites(int err);
  // From now on the folder's files take `bytes` more in all: the write that
  // reaches that is cut short there, the ones after it fail with ENOSPC, as
  // on a disk that fills up.
  void fillAfter(size_t bytes);
  // From now on opens of the folder's files for writing or creating fail
  // with err (EACCES: a folder that may not be written), mkstemp's too; 0
  // lets them through.
  void refuseOpens(int err);
  // From now on ftruncate() of the folder's files fails with err (EIO); 0
  // lets it through.
  void failCuts(int err);
  // From now on only files the folder holds already may be opened for
  // writing: an open that would make a new file fails with err, mkstemp's
  // too (a share that takes its files but no new one); 0 lets them through.
  void refuseNewFiles(int err);
};

// The calls as texts ("write <path> <bytes>", "sync <path>") with the events
// (moment, text) put in among them by their moments.
std::vector<std::string> timeline(const std::vector<FileCall>& calls,
                                  std::vector<std::pair<double, std::string>> events);

}  // namespace qxtest
