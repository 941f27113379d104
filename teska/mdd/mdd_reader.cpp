/*
 * Reads the converter's scrambled MDD file, finds it on disk whatever the case of its name,
 * descrambles it with the upper-case name and cuts it into tagged sections whose bytes fill an
 * MddModel, then sizes the zeroed working-memory image from the last configuration variable.
 * s_ReadFileMDD locates and reads the file, asking for its folder through the path dialog when
 * needed, and hands the bytes to s_LoadMDD, which descrambles, runs s_ParseMDD and assigns the
 * image only after the parse succeeded. s_ParseMDD resets the model and walks the sections
 * f_ScanSections returns in table order, handing each slot to its reader, so a section can depend
 * on what earlier slots already set. Every failure goes through mddFailed, which reports it once
 * and raises the already-reported error.
 */
#include "teska/mdd/mdd_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "teska/mdd/constant_tables.h"
#include "teska/mdd/mdd_bytes.h"
#include "teska/mdd/mdd_texts.h"
#include "teska/state/error_report.h"
#include "teska/state/path_dialogs.h"

namespace teska {

namespace {

// Descrambling keys repeat every 8 characters, so a shorter name cannot serve as a key.
constexpr size_t kKeyLength = 8;
constexpr int kKeyLevels = 6;
// CFGCONST holds six words, of which only the third is kept.
constexpr int kCfgConstWords = 6;

// A text from the file as a report may show it: control bytes as "?", at
// most 32 characters.
std::string printable(const rt::Bytes& text) {
  std::string out = text.substr(0, 32);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

void readCfgStruct(const mdd::Bytes& bytes, int d, int e, MddModel& model) {
  for (int p = d; p < e;) {
    // The limit is checked before each entry, so the 129th entry raises 9 while the 128 before it
    // stay in the model; an entry with an empty name is taken like any other.
    if (model.cfgVars.size() >= kMaxCfgVars) raiseRuntimeError(kErrSubscript);
    // The name, its zero byte, the type byte and the address.
    CfgVariable v;
    int afterName = 0;
    v.name = bytes.text(p, afterName);
    v.type = static_cast<uint8_t>(bytes.byte(afterName));
    v.address = bytes.i16(afterName + 1);
    model.cfgVars.push_back(std::move(v));
    // The type byte sits at afterName, just past the name's zero byte, so the next entry starts 3
    // bytes later.
    p = afterName + 3;
  }
}

void readFList(const rt::Bytes& text, const mdd::Bytes& bytes, int d, int e, MddModel& model) {
  // Flags take 4 bytes once VERSION gave a nonzero number, else 2; versionMDD must therefore
  // already be set when FLIST is read, which the table order of the slots has to ensure.
  const int w = model.versionMDD != 0 ? 4 : 2;
  int g = 0;
  int16_t c = 0;
  for (int p = d; p < e;) {
    // A zero byte where a keyword would start closes the current group; reaching the 32nd close
    // raises 9, so at most 31 separators fit.
    if (bytes.byte(p) == 0) {
      model.groupLen[static_cast<size_t>(g)] = c;
      if (++g >= kMaxGroups) raiseRuntimeError(kErrSubscript);
      c = 0;
      ++p;
      continue;
    }
    const int z = bytes.zeroFrom(p);
    const rt::Bytes keyword = text.substr(static_cast<size_t>(p), static_cast<size_t>(z - p));
    // The keyword is checked before the record limit, so an unsupported one raises kNotSupported
    // even when the table is full, and the records before it stay in the model.
    if (f_Int_FunctionIndex(keyword) < 0)
      rt::raise(rt::kNotSupported, "Function not supported: " + printable(keyword));
    if (model.menu.size() >= kMaxMenuRecords) raiseRuntimeError(kErrSubscript);
    MenuRecord r;
    r.FuncName.replace(0, keyword.size(), keyword);
    // With 2-byte flags the value is sign-extended: 0xFFF8 becomes -8, setting every option bit
    // above the access level.
    r.Flags = w == 4 ? bytes.i32(z + 1) : bytes.i16(z + 1);
    // Worked layout: with w = 2 and "input" at p = 0, z = 5, Flags at 6, MsgNum at 8, MsgFlags at
    // 10, Par1 at 12, Par2 at 14, Par3 at 16, and the next record at 17 = z + 11 + w.
    r.MsgNum = bytes.i16(z + 1 + w);
    r.MsgFlags = static_cast<uint16_t>(bytes.i16(z + 3 + w));
    r.Par1 = bytes.i16(z + 5 + w);
    r.Par2 = static_cast<uint16_t>(bytes.i16(z + 7 + w));
    r.Par3 = static_cast<uint16_t>(bytes.i16(z + 9 + w));
    model.menu.push_back(r);
    p = z + 11 + w;
    ++c;
  }
  // The section's end closes the last group, so a trailing zero byte leaves an empty last group
  // and an empty section gives one group of length 0.
  model.groupLen[static_cast<size_t>(g)] = c;
  model.numGroups = static_cast<int16_t>(g + 1);
}

void readMinMax(const mdd::Bytes& bytes, int d, int e, MddModel& model) {
  for (int k = 0; k < kMaxMinMax; ++k)
    for (int half = 0; half < 2; ++half) {
      // Pair k lies at d + 8k, upper value first; a value is read only when its first byte lies
      // before e, so a section of ten pairs leaves pairs 10 to 15 at the reset zero.
      const int at = d + 8 * k + 4 * half;
      if (at < e) model.minMax[static_cast<size_t>(k)][static_cast<size_t>(half)] = bytes.f32(at);
    }
}

// The whole file, refusing one longer than the reader takes.
rt::Bytes readMddFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) rt::raiseOpenError(errno, path);
  rt::Bytes content;
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    // An interrupted read is repeated; a directory reports as a path/file access error and any
    // other read error as a device error, each after the descriptor is closed.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      rt::raiseFileError(err == EISDIR ? rt::kErrPathFileAccess : rt::kErrDeviceIo);
    }
    // The sum is checked before appending, so exactly 32767 bytes are accepted and one more raises
    // 6.
    if (content.size() + static_cast<size_t>(n) > kMaxFileBytes) {
      ::close(fd);
      raiseRuntimeError(kErrOverflow);
    }
    content.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
}

// The reader's handler: base + 513 goes on at once; an unsupported function
// has its own report; any other failure is reported naming the file.
[[noreturn]] void mddFailed(const std::string& caller, const std::string& fileName,
                            const rt::Error& e) {
  // An error that was already reported is passed on without a second box.
  if (isAlreadyReported(e)) raiseAlreadyReported();
  if (e.number == rt::kNotSupported)
    s_ReportError(caller, joinLines({"Function not supported for this MDD file !", "", caller,
                                     "Sub s_ReadFileMDD", rt::errorLines(e)}));
  else
    s_ReportError(caller, joinLines({rt::programNameCaps(), caller, "Sub s_ReadFileMDD", "",
                                     "v_Str_NameFileMDD: " + fileName, "", rt::errorLines(e)}));
  // Both layouts end here, so the caller always gets the already-reported error after exactly one
  // report.
  raiseAlreadyReported();
}

bool sameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  // The four-iterator std::equal also demands equal lengths; only a to z are folded, every other
  // byte must match exactly.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; };
    return up(x) == up(y);
  });
}

}  // namespace

rt::Bytes f_Str_Descramble(const rt::Bytes& bytes, const std::string& key) {
  // Only the first 8 characters of the key are used: with "QX741350.MDD" byte 0 takes 'X', byte 6
  // takes '0', byte 7 takes 'Q' and byte 8 takes 'X' again.
  if (key.size() < kKeyLength) raiseRuntimeError(kErrInvalidCall);
  rt::Bytes out = bytes;
  for (size_t p = 0; p < out.size(); ++p)
    out[p] = static_cast<char>(out[p] ^ key[(p + 1) % kKeyLength]);
  return out;
}

std::vector<SectionSpan> f_ScanSections(const rt::Bytes& text) {
  // Every occurrence of every tag, in order.
  std::vector<std::vector<int>> found(v_Str_Sections.size());
  for (size_t k = 0; k < v_Str_Sections.size(); ++k) {
    const std::string tag = sectionTag(static_cast<int>(k));
    // Searching again from at + 1 finds every occurrence in ascending order, so each list is
    // sorted for the upper_bound below.
    for (size_t at = text.find(tag); at != rt::Bytes::npos; at = text.find(tag, at + 1))
      found[k].push_back(static_cast<int>(at));
  }
  std::vector<SectionSpan> spans;
  for (size_t j = 0; j < v_Str_Sections.size(); ++j) {
    if (found[j].empty()) continue;
    SectionSpan span;
    span.slot = static_cast<int>(j);
    // Only the first occurrence of a tag opens a section; later ones only serve as ends of
    // sections.
    span.tag = found[j].front();
    // The data start skips "<", the name and ">": VERSION at 18 gives 18 + 7 + 2 = 27.
    span.data = span.tag + static_cast<int>(v_Str_Sections[j].size()) + 2;
    // Without a later tag the span stops one byte short of the text's end: "<MMSG>ab" ends at 7.
    span.end = static_cast<int>(text.size()) - 1;
    // Tags are tried in table order, the section's own tag included, and the first slot with any
    // occurrence after this tag decides even when another tag lies nearer: in
    // "<MMSG>ab<STMMSG>cd<VERSION>ef" MMSG ends at VERSION's 18, not at STMMSG's 8.
    for (const std::vector<int>& k : found) {
      auto after = std::upper_bound(k.begin(), k.end(), span.tag);
      if (after != k.end()) {
        span.end = *after;
        break;
      }
    }
    spans.push_back(span);
  }
  return spans;
}

int16_t f_Int_ImageLength(const MddModel& model) {
  // A missing or empty CFGSTRUCT leaves no variable and raises 9.
  if (model.cfgVars.empty()) raiseRuntimeError(kErrSubscript);
  const CfgVariable& last = model.cfgVars.back();
  // (type & 0xF8) / 8 is the element count, so the length is address + count * element size; only
  // the last variable in file order counts, even when an earlier one reaches further. Type 0x22 at
  // 100 gives 100 + 32 * size / 8, which the tests show as 116.
  const int length = last.address + (last.type & 0xF8) * v_Int_TypeSize[last.type & 3] / 8;
  // 32767 is the largest length accepted; a negative address can give a negative length, refused
  // with 5.
  if (length > kMaxFileBytes) raiseRuntimeError(kErrOverflow);
  if (length < 0) raiseRuntimeError(kErrInvalidCall);
  return static_cast<int16_t>(length);
}

void s_ParseMDD(const std::string& caller, const rt::Bytes& text, bool layout350, MddModel& model) {
  // No value of a previous file survives the reset, while on a failure the sections already
  // handled stay filled.
  model = MddModel{};
  const mdd::Bytes bytes(text);
  for (const SectionSpan& s : f_ScanSections(text)) {
    const int d = s.data;
    const int e = s.end;
    switch (s.slot) {
      case kSecVersion:
        model.versionMDD = bytes.i16(d);
        break;
      case kSecKeyLevels:
        for (int level = 1; level <= kKeyLevels; ++level)
          model.keyLevels[static_cast<size_t>(level)] = bytes.i16(d + 2 * (level - 1));
        break;
      case kSecCfgStruct:
        readCfgStruct(bytes, d, e, model);
        break;
      case kSecCfgConst:
        for (int word = 0; word < kCfgConstWords; ++word) {
          const int16_t value = bytes.i16(d + 2 * word);
          if (word == 2) model.cfgConst3 = value;
        }
        break;
      case kSecFList:
        readFList(text, bytes, d, e, model);
        break;
      case kSecMinMax:
        readMinMax(bytes, d, e, model);
        break;
      case kSecCMsg:
        readCommonTexts(text, d, e, layout350, model);
        break;
      case kSecDModes:
        readDisplayModes(text, d, e, model);
        break;
      case kSecStmMsg:
        model.msgBaseGroup = bytes.i16(d);
        break;
      case kSecMMsg:
        model.msgBaseMenu = bytes.i16(d);
        break;
      case kSecValuMsg:
        readCurrencies(text, d, e, model);
        break;
      default:
        // Each unit family has a factor slot and a symbol slot, offset from their first slots by
        // the family's index.
        if (s.slot >= kSecFirstUnits && s.slot < kSecFirstUnits + kUnitFamilies) {
          UnitFamily& family = model.units[static_cast<size_t>(s.slot - kSecFirstUnits)];
          family.count = f_Int_GetUnitVals(caller, family.factors, text, d, e);
        } else if (s.slot >= kSecFirstSymbols && s.slot < kSecFirstSymbols + kUnitFamilies) {
          UnitFamily& family = model.units[static_cast<size_t>(s.slot - kSecFirstSymbols)];
          // Symbols are read up to the count the family's factor section stored; without that
          // section the count is the reset 0.
          s_GetUnitSymb(caller, family.symbols, text, d, family.count);
        } else if (s.slot >= kSecFirstMsg && s.slot < kSecFirstMsg + kLanguages) {
          // The language index is the slot's distance from the first message slot, 0 to 6.
          s_GetTextMsg(caller, model.msg, text, d, e, s.slot - kSecFirstMsg);
        }
        // MAXBUFFERLEN, DEFMATRN and the end marker carry nothing Teska uses.
        break;
    }
  }
  // Computed last, once every variable is in; this raises when the file has none.
  model.lenWorkMem = f_Int_ImageLength(model);
}

void s_LoadMDD(const std::string& caller, const std::string& fileName, const rt::Bytes& stored,
               bool layout350, MddModel& model, rt::Bytes& image) {
  try {
    // Bytes handed in directly get the same limit readMddFile applies.
    if (stored.size() > kMaxFileBytes) raiseRuntimeError(kErrOverflow);
    // The key is the upper-cased name given, not the name found on disk, so a file stored as
    // qx741305.mdd still decodes with QX741305.MDD.
    s_ParseMDD(caller, f_Str_Descramble(stored, rt::upperCase(fileName)), layout350, model);
    // Reached only after a successful parse: a failure leaves the image as it was, although the
    // model keeps what it had filled.
    image.assign(static_cast<size_t>(model.lenWorkMem), '\0');
  } catch (const rt::Error& e) {
    mddFailed(caller, fileName, e);
  }
}

std::string f_Str_FindFileAnyCase(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  // Blank means empty after trimming; either blank returns "" without touching the disk.
  if (rt::trim(folder).empty() || rt::trim(name).empty()) return {};
  // A name is looked for in the folder, never in another one.
  if (name.find('/') != std::string::npos) rt::raiseFileError(rt::kErrBadFileName);
  // The exact name wins over any case variant.
  if (rt::entryExists(folder, name, 0)) return name;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    // A missing folder or a file in its place means no file, not an error; any other listing
    // failure raises 75.
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return {};
    rt::raiseFileError(rt::kErrPathFileAccess);
  }
  std::string best;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // Only regular files count; a directory of a matching name is skipped.
    if (!sameIgnoringAsciiCase(entry, name) || !it->is_regular_file(ec)) continue;
    // Several case variants resolve to the smallest in byte order, so the choice does not depend
    // on listing order.
    if (best.empty() || entry < best) best = entry;
  }
  if (ec) rt::raiseFileError(rt::kErrPathFileAccess);
  return best;
}

void s_ReadFileMDD(const std::string& caller, const std::string& fileName,
                   const std::string& settingsFileName, std::string& pathDirMDD, bool layout350,
                   MddModel& model, rt::Bytes& image) {
  rt::Bytes stored;
  try {
    // pathDirMDD must end with "/", since it is joined to the name by plain concatenation below.
    std::string onDisk = f_Str_FindFileAnyCase(pathDirMDD, fileName);
    if (onDisk.empty()) {
      pathDirMDD = f_Str_SetPath(
          caller, fileName, "Set Path File:  " + fileName, ".MDD", "File |*.MDD",
          rt::joinPath(rt::programFolder(), settingsFileName), "[Key] PathDirMDD", "FILE",
          "Indicate the path of the file " + fileName + " with the Open window ! ", "ShowOpen");
      // A cancelled dialog returns with pathDirMDD empty and leaves model and image untouched,
      // raising nothing.
      if (pathDirMDD.empty()) return;
      onDisk = f_Str_FindFileAnyCase(pathDirMDD, fileName);
      // A folder chosen in the dialog that still lacks the file raises the file-not-found error.
      if (onDisk.empty()) rt::raiseFileError(rt::kErrFileNotFound);
    }
    stored = readMddFile(pathDirMDD + onDisk);
  } catch (const rt::Error& e) {
    mddFailed(caller, fileName, e);
  }
  // Called outside the try, since s_LoadMDD reports its own failures.
  s_LoadMDD(caller, fileName, stored, layout350, model, image);
}

}  // namespace teska
