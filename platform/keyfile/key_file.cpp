#include "platform/keyfile/key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace keyfile {

std::vector<Line> splitLines(const rt::Bytes& content) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t brk = content.find_first_of("\r\n", start);
    if (brk == std::string::npos) {
      lines.push_back({content.substr(start), ""});
      break;
    }
    size_t len =
        content[brk] == '\r' && brk + 1 < content.size() && content[brk + 1] == '\n' ? 2 : 1;
    lines.push_back({content.substr(start, brk - start), content.substr(brk, len)});
    start = brk + len;
  }
  return lines;
}

bool matchesKey(const std::string& line, const std::string& key) {
  return rt::upperCase(rt::trim(line)) == rt::upperCase(rt::trim(key));
}

bool holdsKeyMarker(const std::string& text) {
  return rt::upperCase(text).find("[KEY]") != std::string::npos;
}

std::string tempPathOf(const std::string& path) {
  return path.substr(0, path.size() < 4 ? 0 : path.size() - 4) + "_Temp.txt";
}

Lookup lookUp(const std::string& path, const std::string& key) {
  Lookup l;
  l.lines = splitLines(rt::readFile(path));
  for (size_t i = 0; i < l.lines.size(); ++i) {
    if (!matchesKey(l.lines[i].text, key)) continue;
    l.keyLines.push_back(i);
    if (l.keyLines.size() == 1) ++i;  // the value line
  }
  return l;
}

rt::Error valueError(const rt::Error& e, const std::string& path, const std::string& key,
                     const std::string& value) {
  // The box shows Windows-1252 text, as the key and the value are in the
  // file; the path is the file system's UTF-8.
  return rt::Error(e.number, e.source,
                   e.description + ": " + rt::trim(key) + " holds \"" + value + "\" in " +
                       rt::utf8ToCp1252(path));
}

namespace {

std::function<int(const std::string&, const std::string&)>& renameHook() {
  static std::function<int(const std::string&, const std::string&)> hook;
  return hook;
}

// Writes the new contents to the temporary file, flushes it to disk and
// renames it over the settings file: a crash at any moment leaves either the
// old file or the new one, whole. A leftover temporary file is replaced.
void replaceFile(const std::string& path, const std::string& tempPath, const rt::Bytes& content,
                 mode_t mode) {
  ::unlink(tempPath.c_str());
  int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) rt::raiseFileError(rt::kErrPathFileAccess);
  bool ok = rt::writeAll(fd, content);
  ok = ok && ::fchmod(fd, mode & 07777) == 0 && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(tempPath.c_str());
    rt::raiseFileError(rt::kErrDeviceIo);
  }
  int renamed =
      renameHook() ? renameHook()(tempPath, path) : ::rename(tempPath.c_str(), path.c_str());
  if (renamed != 0) {
    ::unlink(tempPath.c_str());
    rt::raiseFileError(rt::kErrPathFileAccess);
  }
  rt::syncFolder(rt::parentFolder(path));
}

Change failure(Outcome outcome, const rt::Error& e) {
  return {outcome, e};
}

}  // namespace

void setRenameForTest(std::function<int(const std::string&, const std::string&)> rename) {
  renameHook() = std::move(rename);
}

Change modify(const std::string& operation, const std::string& path, const std::string& key,
              const std::string& value, EmptyFile empty) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    try {
      rt::raiseOpenError(errno, path);
    } catch (const rt::Error& e) {
      return failure(Outcome::Missing, e);
    }
  }
  // Read-only: no write permission for the owner (root writes anyway, so the
  // mode is asked, not only access()).
  if ((st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0)
    return {Outcome::ReadOnly, {}};
  // A value is one line: a line break in it would cut it and leave stray
  // lines that read as keys and values of their own.
  if (holdsKeyMarker(value) || value.find_first_of("\r\n") != std::string::npos)
    return {Outcome::ValueHoldsMarker, {}};
  const bool insert = operation == "Insert";
  if (!insert && operation != "Update" && operation != "Delete") return {Outcome::BadOperation, {}};
  rt::Bytes content;
  try {
    content = rt::readFile(path);
  } catch (const rt::Error& e) {
    return failure(Outcome::Unreadable, e);
  }
  try {
    std::vector<Line> lines = splitLines(content);
    if (lines.empty() && empty == EmptyFile::Unreadable) rt::raiseFileError(rt::kErrInputPastEnd);

    int matches = 0;
    for (const Line& line : lines) matches += matchesKey(line.text, key) ? 1 : 0;
    if (matches > 1 || (insert && matches == 1)) return {Outcome::KeyTwice, {}};

    const std::string tempPath = tempPathOf(path);
    rt::Bytes updated;
    if (insert) {
      updated = content;
      if (!lines.empty() && lines.back().end.empty())
        updated += "\r\n";  // the new key starts a line of its own
      updated += key + "\r\n" + value + "\r\n";
    } else {
      if (matches == 0) {
        ::unlink(tempPath.c_str());  // nothing of an earlier rewrite is kept
        return {Outcome::KeyMissing, {}};
      }
      for (size_t i = 0; i < lines.size(); ++i) {
        if (!matchesKey(lines[i].text, key)) {
          updated += lines[i].text + lines[i].end;
          continue;
        }
        if (operation == "Update") updated += key + "\r\n" + value + "\r\n";
        ++i;  // the old value line is dropped
      }
    }
    replaceFile(path, tempPath, updated, st.st_mode);
    return {};
  } catch (const rt::Error& e) {
    return failure(Outcome::Failed, e);
  }
}

}  // namespace keyfile
