#include "ostrel/state/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "ostrel/state/program_state.h"
#include "platform/dialog/dialog_service.h"
#include "platform/runtime/text.h"

namespace ostrel {

namespace {

// Run-time errors of the file operations, numbered as the language runtime
// numbered them.
constexpr int32_t kBadFileName = 52;
constexpr int32_t kFileNotFound = 53;
constexpr int32_t kDeviceIoError = 57;
constexpr int32_t kInputPastEnd = 62;
constexpr int32_t kPathFileAccess = 75;
constexpr int32_t kPathNotFound = 76;
constexpr int32_t kTypeMismatch = 13;
constexpr int32_t kOverflow = 6;

[[noreturn]] void fail(int32_t number, const std::string& description) {
  throw rt::Error(number, rt::programTitle(), description);
}

void exclaim(const std::string& text) {
  dlg::msgBox(text, dlg::Buttons::OK, dlg::Icon::Exclamation);
}

std::string parentFolder(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The whole file; raises the runtime's error when it cannot be read.
rt::Bytes readWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    struct stat st;
    if (err == ENOENT && ::stat(parentFolder(path).c_str(), &st) == 0)
      fail(kFileNotFound, "File not found");
    if (err == ENOENT || err == ENOTDIR) fail(kPathNotFound, "Path not found");
    fail(kPathFileAccess, "Path/File access error");
  }
  rt::Bytes content;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      if (err == EISDIR) fail(kPathFileAccess, "Path/File access error");
      fail(kDeviceIoError, "Device I/O error");
    }
    content.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
}

// One line of the file with the line break that ended it (CR LF, CR or LF;
// empty for a last line without one).
struct Line {
  std::string text;
  std::string end;
};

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

std::function<int(const std::string&, const std::string&)>& renameHook() {
  static std::function<int(const std::string&, const std::string&)> hook;
  return hook;
}

void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes the new contents to the temporary file, flushes it to disk and
// renames it over the settings file: a crash at any moment leaves either the
// old file or the new one, whole. A leftover temporary file is replaced.
void replaceFile(const std::string& path, const std::string& tempPath, const rt::Bytes& content,
                 mode_t mode) {
  ::unlink(tempPath.c_str());
  int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) fail(kPathFileAccess, "Path/File access error");
  size_t done = 0;
  bool ok = true;
  while (ok && done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && ::fchmod(fd, mode & 07777) == 0 && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(tempPath.c_str());
    fail(kDeviceIoError, "Device I/O error");
  }
  int renamed =
      renameHook() ? renameHook()(tempPath, path) : ::rename(tempPath.c_str(), path.c_str());
  if (renamed != 0) {
    ::unlink(tempPath.c_str());
    fail(kPathFileAccess, "Path/File access error");
  }
  syncFolder(parentFolder(path));
}

std::string integrityMessage(const std::string& operation, const std::string& key) {
  return "Sub s_ModifyDataOnFile - Operation " + operation + "\r\nError Integrity file \r\n" +
         "There are others occurence of the key " + key + " in the file ! \r\n" + operation +
         " operation failed. ";
}

}  // namespace

void setSettingsRenameForTest(std::function<int(const std::string&, const std::string&)> rename) {
  renameHook() = std::move(rename);
}

std::string f_Str_ReadDataFromFile(const std::string& filePath, const std::string& key) {
  try {
    std::vector<Line> lines = splitLines(readWholeFile(filePath));
    bool found = false;
    std::string value;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!matchesKey(lines[i].text, key)) continue;
      bool last = i + 1 == lines.size();
      if (!found && last) return {};  // a key with no value line
      if (!found) {
        found = true;
        value = lines[++i].text;
        if (holdsKeyMarker(value))
          exclaim(
              "Function f_Str_ReadDataFromFile \r\nError format file ! \r\n"
              "There is the control word: [Key] in the line of the information for the key " +
              key);
      } else {
        exclaim(
            "Function f_Str_ReadDataFromFile \r\nError format file ! \r\n"
            "There are others occurence of the key " +
            key + " in the file ! ");
      }
    }
    if (!found) {
      dlg::msgBox("Function f_Str_ReadDataFromFile \r\nKey string : " + key +
                  "\r\nKey not found in the file: \r\n" + filePath);
      return {};
    }
    return value;
  } catch (const rt::Error& e) {
    exclaim(rt::errorBoxText(
        "Function f_Str_ReadDataFromFile\r\n\r\nFile: " + filePath + "\r\nKey: " + key, e));
    return {};
  }
}

void s_ModifyDataOnFile(const std::string& operation, const std::string& filePath,
                        const std::string& key, const std::string& value) {
  try {
    struct stat st;
    if (::stat(filePath.c_str(), &st) != 0) {
      exclaim("Sub s_ModifyDataOnFile - Operation " + operation + "\r\nFile " + filePath +
              " not found !");
      rt::endProgram();
    }
    // Read-only: no write permission for the owner (root writes anyway, so
    // the mode is asked, not access()).
    if ((st.st_mode & S_IWUSR) == 0 || ::access(filePath.c_str(), W_OK) != 0) {
      exclaim("File " + filePath + " protected with Attribute Only Read ! \r\nProgram terminated.");
      rt::endProgram();
    }
    // A value is one line: a line break in it would cut it and leave stray
    // lines that read as keys and values of their own.
    if (holdsKeyMarker(value) || value.find_first_of("\r\n") != std::string::npos) {
      exclaim(integrityMessage(operation, key));
      return;
    }
    rt::Bytes content;
    try {
      content = readWholeFile(filePath);
    } catch (const rt::Error&) {
      exclaim("Sub s_ModifyDataOnFile - File " + filePath + " not found !");
      rt::endProgram();
    }
    bool insert = operation == "Insert";
    if (!insert && operation != "Update" && operation != "Delete") {
      exclaim("Sub s_ModifyDataOnFile - Error on string Operation type ! ");
      rt::endProgram();
    }
    std::vector<Line> lines = splitLines(content);
    if (lines.empty()) fail(kInputPastEnd, "Input past end of file");

    int matches = 0;
    for (const Line& line : lines) matches += matchesKey(line.text, key) ? 1 : 0;
    if (matches > 1 || (insert && matches == 1)) {
      exclaim(integrityMessage(operation, key));
      return;
    }

    std::string tempPath =
        filePath.substr(0, filePath.size() < 4 ? 0 : filePath.size() - 4) + "_Temp.txt";
    rt::Bytes updated;
    bool replaced = false;
    if (insert) {
      updated = content;
      if (!lines.back().end.size()) updated += "\r\n";  // the new key starts a line of its own
      updated += key + "\r\n" + value + "\r\n";
      replaced = true;
    } else {
      for (size_t i = 0; i < lines.size(); ++i) {
        if (!matchesKey(lines[i].text, key)) {
          updated += lines[i].text + lines[i].end;
          continue;
        }
        if (operation == "Update") updated += key + "\r\n" + value + "\r\n";
        replaced = true;
        ++i;  // the old value line is dropped
      }
    }
    if (!replaced) {
      exclaim("Sub s_ModifyDataOnFile : DataKey not found !\r\n" + operation +
              " operation failed. ");
      ::unlink(tempPath.c_str());
      rt::endProgram();
    }
    replaceFile(filePath, tempPath, updated, st.st_mode);
  } catch (const rt::Error& e) {
    exclaim(rt::errorBoxText("Sub s_ModifyDataOnFile - Operation " + operation +
                                 "\r\n\r\nFile: " + filePath + "\r\nKey: " + key,
                             e));
    rt::endProgram();
  }
}

bool f_Bol_CheckExist(const std::string& caller, const std::string& folder,
                      const std::string& fileName, int16_t attributes) {
  if (rt::trim(fileName).empty() && attributes == 0) return false;
  if (rt::trim(folder).empty()) return false;
  const std::string path = folder + fileName;
  try {
    if (path.find('\0') != std::string::npos) fail(kBadFileName, "Bad file name or number");
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR || errno == EACCES) return false;
      if (errno == ENAMETOOLONG) fail(kBadFileName, "Bad file name or number");
      fail(kPathFileAccess, "Path/File access error");
    }
    if (S_ISREG(st.st_mode)) return true;
    return S_ISDIR(st.st_mode) && (attributes & 16) != 0;
  } catch (const rt::Error& e) {
    const std::string title = f_Str_ExeNameCaps();
    if (e.number == kBadFileName) {
      dlg::msgBox(
          "Errors during searching files in the net...\r\n\r\n\r\nFile searched: "
          "\r\n\r\n\r\nName:      " +
              fileName + "\r\n\r\nPath:  " + folder,
          dlg::Buttons::OK, dlg::Icon::Critical, title);
    } else {
      dlg::msgBox(title + "\r\n" + caller + "\r\nFunction f_Bol_CheckExist\r\nPath File: " +
                      folder + "\r\nName File: " + fileName + "\r\n\r\n" + rt::errorLines(e),
                  dlg::Buttons::OK, dlg::Icon::Critical, title);
    }
    rt::endProgram();
  }
}

namespace {

// A decimal number with an optional sign and fraction, spaces around it
// allowed; any other text raises 13 "Type mismatch".
double toNumber(const std::string& text) {
  const std::string t = rt::trim(text);
  const size_t start = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
  bool digit = false, point = false, valid = true;
  for (size_t k = start; k < t.size() && valid; ++k) {
    if (t[k] >= '0' && t[k] <= '9')
      digit = true;
    else if (t[k] == '.' && !point)
      point = true;
    else
      valid = false;
  }
  double value = 0;
  const char* end = t.data() + t.size();
  if (!valid || !digit || std::from_chars(t.data() + start, end, value).ptr != end)
    fail(kTypeMismatch, "Type mismatch");
  return t[0] == '-' ? -value : value;
}

}  // namespace

int32_t toLong(const std::string& text) {
  const double value = std::nearbyint(toNumber(text));
  if (value > 2147483647.0 || value < -2147483648.0) fail(kOverflow, "Overflow");
  return static_cast<int32_t>(value);
}

float toSingle(const std::string& text) {
  const double value = toNumber(text);
  if (std::fabs(value) > std::numeric_limits<float>::max()) fail(kOverflow, "Overflow");
  return static_cast<float>(value);
}

bool toBoolean(const std::string& text) {
  std::string t = rt::trim(text);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") return true;
  if (t == "false") return false;
  return toNumber(text) != 0;
}

}  // namespace ostrel
