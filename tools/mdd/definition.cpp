/*
 * Reads a model definition from JSON into a `Definition`, and derives from it the version text,
 * MDD file name, image length and memory image. `parseDefinition` first rejects unknown top-level
 * keys, then fills the fields in a fixed order. Each field goes through a small validator that
 * throws `DefinitionError` with a path such as "variables[2] value". Every number passes through
 * `integer`, which bounds it before any narrowing cast, and variable values are stored as
 * big-endian bytes.
 */
#include "tools/mdd/definition.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <bit>
#include <cmath>
#include <cstdio>

#include "platform/runtime/text.h"

namespace mdd {

namespace {

constexpr std::array<int, 4> kKindSize = {1, 2, 4, 4};
constexpr std::array<const char*, 4> kKindNames = {"u8", "u16", "u32", "float"};
constexpr std::array<const char*, kFamilies> kFamilyNames = {
    "volume", "normalVolume", "mass", "normalMass", "power", "energy"};
// Every hardware-option bit: bits 3 to 31.
constexpr int32_t kAllOptions = static_cast<int32_t>(0xFFFFFFF8u);

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw DefinitionError(where + ": " + what);
}

// A text in decimal or "0x" hex as a number.
std::optional<long long> parseInteger(const QString& text) {
  // A "0x" prefix switches to base 16 for the digits after it. A sign before the prefix, as in
  // "-0x10", sends the text to the decimal parse, which refuses it.
  bool ok = false;
  const QString s = text.trimmed();
  const long long n = s.startsWith("0x", Qt::CaseInsensitive) ? s.mid(2).toLongLong(&ok, 16)
                                                              : s.toLongLong(&ok, 10);
  return ok ? std::optional<long long>(n) : std::nullopt;
}

// A whole number from a JSON number or a text in decimal or "0x" hex.
long long integer(const QJsonValue& v, const std::string& where, long long lo, long long hi) {
  long long n = 0;
  if (v.isDouble()) {
    const double d = v.toDouble();
    // The 9e15 bound keeps the value below 2^53, where every whole double is exact, so the cast
    // loses nothing; 2.5 and 1e16 are both refused.
    if (d != std::floor(d) || std::fabs(d) > 9e15) fail(where, "not a whole number");
    n = static_cast<long long>(d);
  } else if (v.isString()) {
    const std::optional<long long> parsed = parseInteger(v.toString());
    if (!parsed) fail(where, "not a number: " + v.toString().toStdString());
    n = *parsed;
  } else {
    fail(where, "a number is missing");
  }
  // Both paths meet the same range check, so the callers' narrowing casts never truncate; for
  // example, 40000 passed to `i16` fails here.
  if (n < lo || n > hi)
    fail(where,
         std::to_string(n) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
  return n;
}

int16_t i16(const QJsonValue& v, const std::string& where) {
  return static_cast<int16_t>(integer(v, where, -32768, 32767));
}

// 16 bits given signed or unsigned.
uint16_t w16(const QJsonValue& v, const std::string& where) {
  // Accepting -32768 to 65535 means -1 and 0xFFFF both give the bits 0xFFFF.
  return static_cast<uint16_t>(integer(v, where, -32768, 65535));
}

float real(const QJsonValue& v, const std::string& where) {
  if (!v.isDouble()) fail(where, "a number is missing");
  return static_cast<float>(v.toDouble());
}

// Windows-1252 bytes of a JSON text; characters the code page lacks are refused.
rt::Bytes text(const QJsonValue& v, const std::string& where) {
  if (!v.isString()) fail(where, "a text is missing");
  const std::string utf8 = v.toString().toStdString();
  rt::Bytes bytes = rt::utf8ToCp1252(utf8);
  // Converting back and comparing catches any character the conversion could not keep, since the
  // round trip then differs from the input.
  if (rt::cp1252ToUtf8(bytes) != utf8) fail(where, "a character outside Windows-1252");
  return bytes;
}

std::vector<rt::Bytes> texts(const QJsonValue& v, const std::string& where) {
  if (!v.isArray()) fail(where, "a list of texts is missing");
  std::vector<rt::Bytes> out;
  const QJsonArray a = v.toArray();
  for (qsizetype i = 0; i < a.size(); ++i)
    out.push_back(text(a[i], where + "[" + std::to_string(i) + "]"));
  return out;
}

QJsonArray array(const QJsonValue& v, const std::string& where) {
  if (!v.isArray()) fail(where, "a list is missing");
  return v.toArray();
}

void bigEndian(rt::Bytes& out, uint64_t value, int width) {
  // The most significant byte goes first: 0x1234 at width 2 gives 0x12, then 0x34.
  for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

rt::Bytes hexBytes(const QJsonValue& v, const std::string& where) {
  if (!v.isString()) fail(where, "hex bytes are missing");
  // Spaces are removed first, so "01 02" and "0102" give the same two bytes; each pair of digits
  // becomes one byte.
  const QString digits = v.toString().remove(' ');
  if (digits.size() % 2) fail(where, "an odd number of hex digits");
  rt::Bytes out;
  for (qsizetype i = 0; i < digits.size(); i += 2) {
    bool ok = false;
    const uint value = digits.mid(i, 2).toUInt(&ok, 16);
    if (!ok) fail(where, "not hex: " + digits.mid(i, 2).toStdString());
    out.push_back(static_cast<char>(value));
  }
  return out;
}

// One element's big-endian bytes.
void element(rt::Bytes& out, const QJsonValue& v, int kind, const std::string& where) {
  // Each range admits both the signed and unsigned forms of its width. The cast to uint64 keeps
  // the two's-complement bits, so -1 as a u8 writes 0xFF. Floats are written as their 32-bit
  // pattern.
  switch (kind) {
    case 0:
      bigEndian(out, static_cast<uint64_t>(integer(v, where, -128, 255)), 1);
      break;
    case 1:
      bigEndian(out, static_cast<uint64_t>(integer(v, where, -32768, 65535)), 2);
      break;
    case 2:
      bigEndian(out, static_cast<uint64_t>(integer(v, where, -2147483648LL, 4294967295LL)), 4);
      break;
    default:
      bigEndian(out, std::bit_cast<uint32_t>(real(v, where)), 4);
      break;
  }
}

Variable variable(const QJsonObject& o, int next, const std::string& where) {
  Variable var;
  var.name = text(o["name"], where + " name");
  if (var.name.find('\0') != rt::Bytes::npos) fail(where, "a zero byte in the name");
  const QString type = o["type"].toString();
  var.kind = -1;
  for (int k = 0; k < 4; ++k)
    if (type == kKindNames[static_cast<size_t>(k)]) var.kind = k;
  if (var.kind < 0) fail(where, "type is u8, u16, u32 or float");
  // Count is capped at 31 because `typeByte` shifts it into bits 3 to 7 of a single byte.
  var.count =
      o.contains("count") ? static_cast<int>(integer(o["count"], where + " count", 0, 31)) : 1;
  var.unusedBit = o["unusedBit"].toBool(false);
  var.address = o.contains("address")
                    ? static_cast<int>(integer(o["address"], where + " address", -32768, 32767))
                    : next;
  const int size = var.byteCount();
  // Only the first present source is used, in the order value, text, bytes. An absent or empty
  // value becomes zeros, and the check below then requires exactly byteCount bytes. A "text" of
  // "EUR" therefore fits a u8 of count 3 but not a u16.
  if (o.contains("value")) {
    const QJsonValue v = o["value"];
    if (v.isArray()) {
      const QJsonArray a = v.toArray();
      if (a.size() != var.count) fail(where, "one value per element");
      for (const QJsonValue& e : a) element(var.value, e, var.kind, where + " value");
    } else {
      if (var.count != 1) fail(where, "one value per element");
      element(var.value, v, var.kind, where + " value");
    }
  } else if (o.contains("text")) {
    var.value = text(o["text"], where + " text");
  } else if (o.contains("bytes")) {
    var.value = hexBytes(o["bytes"], where + " bytes");
  }
  if (var.value.empty()) var.value.assign(static_cast<size_t>(size), '\0');
  if (static_cast<int>(var.value.size()) != size)
    fail(where, "the value has " + std::to_string(var.value.size()) + " bytes, the variable " +
                    std::to_string(size));
  return var;
}

Item item(const QJsonObject& o, const Definition& def, const std::string& where) {
  Item it;
  it.function = o["function"].toString().toStdString();
  // Access fills the three low bits of flags, which is why option bits must leave bits 0 to 2
  // clear.
  const int access = static_cast<int>(integer(o["access"], where + " access", 0, 7));
  int32_t options = kAllOptions;
  // A missing "options" reads as an empty text rather than "all", so it reaches `integer` and
  // fails as a missing number.
  if (o["options"].toString() != "all") {
    options = static_cast<int32_t>(
        static_cast<uint32_t>(integer(o["options"], where + " options", 0, 0xFFFFFFFFLL)));
    if (options & 7) fail(where, "option bits are bits 3 to 31");
  }
  // With "all" and access 2, the flags are 0xFFFFFFFA.
  it.flags = options | access;
  it.msgNum = o.contains("msg") ? i16(o["msg"], where + " msg") : 0;
  it.msgFlags = o.contains("msgFlags") ? w16(o["msgFlags"], where + " msgFlags") : 0;
  const QJsonValue par1 = o["par1"];
  // A text that parses as a number, such as "0x10", is taken as that number. Any other text names
  // a variable, and if names repeat, the first variable wins.
  if (par1.isString() && !parseInteger(par1.toString())) {
    const rt::Bytes name = text(par1, where + " par1");
    const Variable* found = nullptr;
    for (const Variable& v : def.variables)
      if (v.name == name && !found) found = &v;
    if (!found) fail(where, "par1 names no variable: " + par1.toString().toStdString());
    it.par1 = static_cast<int16_t>(found->address);
  } else {
    it.par1 = o.contains("par1") ? i16(par1, where + " par1") : -1;
  }
  it.par2 = o.contains("par2") ? w16(o["par2"], where + " par2") : 0;
  it.par3 = o.contains("par3") ? w16(o["par3"], where + " par3") : 0;
  return it;
}

}  // namespace

uint8_t Variable::typeByte() const {
  // Count goes in bits 3 and up, the unused flag in bit 2 and the kind in bits 0 and 1. A float of
  // count 1 gives 0x0B, and a u8 of count 3 gives 0x18.
  return static_cast<uint8_t>((count << 3) | (unusedBit ? 4 : 0) | kind);
}

int Variable::byteCount() const {
  return count * kKindSize[static_cast<size_t>(kind)];
}

std::string Definition::firmwareText() const {
  char text[16];
  // Minor is padded to two digits, so major 3 and minor 5 give "3.05".
  std::snprintf(text, sizeof text, "%d.%02d", fwMajor, fwMinor);
  return text;
}

std::string Definition::fileName() const {
  // Drops the model's third character: "QX 741" gives "QX" + "741" = "QX741", and the trim removes
  // outer spaces. This needs a model of at least three characters, which `parseDefinition` ensures
  // by requiring six.
  const std::string shortModel = rt::trim(model.substr(0, 2) + model.substr(3, 3));
  char version[8];
  // Only the major version's first digit is kept. Major 3 with minor 5 gives "305", while majors
  // 12 and 1 both give "1".
  std::snprintf(version, sizeof version, "%c%02d", std::to_string(fwMajor)[0], fwMinor % 100);
  return rt::upperCase(shortModel + version + ".mdd");
}

int Definition::imageLength() const {
  // The last variable in list order decides, not the highest end. An earlier variable ending
  // further is not counted, and a last variable at a negative address can make the length
  // negative.
  return variables.empty() ? 0 : variables.back().address + variables.back().byteCount();
}

rt::Bytes Definition::memoryImage() const {
  // The max stops a negative length from sizing the buffer. A variable lying even partly outside
  // the image is skipped entirely, and a later variable overwrites any earlier one it overlaps.
  rt::Bytes image(static_cast<size_t>(std::max(0, imageLength())), '\0');
  for (const Variable& v : variables)
    if (v.address >= 0 && v.address + v.byteCount() <= static_cast<int>(image.size()))
      image.replace(static_cast<size_t>(v.address), v.value.size(), v.value);
  return image;
}

Definition parseDefinition(const std::string& json) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  if (error.error != QJsonParseError::NoError)
    fail("JSON at offset " + std::to_string(error.offset), error.errorString().toStdString());
  if (!doc.isObject()) fail("definition", "not a JSON object");
  const QJsonObject o = doc.object();
  // Unknown keys are refused, so a misspelt key fails instead of being silently ignored.
  static const QStringList kKeys = {
      "model",        "firmware",   "hardwareSets",   "hardwareSets32", "formatVersion",
      "keyLevels",    "variables",  "cfgConst",       "maxBufferLen",   "defMatrn",
      "units",        "menu",       "minMax",         "messages",       "commonTexts",
      "displayModes", "currencies", "groupTitleBase", "itemNameBase",   "comment"};
  for (const QString& key : o.keys())
    if (!kKeys.contains(key)) fail("definition", "unknown key " + key.toStdString());

  Definition def;
  def.model = text(o["model"], "model");
  if (def.model.size() != 6) fail("model", "six characters");
  // The minor part must be exactly two characters, so "3.05" is accepted and "3.5" is not. Each
  // part goes through `integer` as a text.
  const QStringList firmware = o["firmware"].toString().split('.');
  if (firmware.size() != 2 || firmware[1].size() != 2) fail("firmware", "M.NN");
  def.fwMajor = static_cast<int>(integer(firmware[0], "firmware", 0, 99));
  def.fwMinor = static_cast<int>(integer(firmware[1], "firmware", 0, 99));
  if (o.contains("hardwareSets")) def.hardwareSets = w16(o["hardwareSets"], "hardwareSets");
  if (o.contains("hardwareSets32"))
    def.hardwareSets32 =
        static_cast<uint32_t>(integer(o["hardwareSets32"], "hardwareSets32", 0, 0xFFFFFFFFLL));
  if (o.contains("formatVersion")) def.formatVersion = i16(o["formatVersion"], "formatVersion");

  const QJsonArray levels = array(o["keyLevels"], "keyLevels");
  if (levels.size() != 6) fail("keyLevels", "six key codes");
  // Codes are read as 16 bits and kept signed, so "0xFFFF" is stored as -1.
  for (int i = 0; i < 6; ++i)
    def.keyLevels[static_cast<size_t>(i)] =
        static_cast<int16_t>(w16(levels[i], "keyLevels[" + std::to_string(i) + "]"));

  const QJsonArray vars = array(o["variables"], "variables");
  for (qsizetype i = 0; i < vars.size(); ++i) {
    const std::string where = "variables[" + std::to_string(i) + "]";
    // This is the previous variable's end: a u16 at address 0 gives 2 for a following variable
    // that has no address.
    const int next =
        def.variables.empty() ? 0 : def.variables.back().address + def.variables.back().byteCount();
    def.variables.push_back(variable(vars[i].toObject(), next, where));
  }

  if (o.contains("cfgConst")) {
    const QJsonArray words = array(o["cfgConst"], "cfgConst");
    if (words.size() != 6) fail("cfgConst", "six words");
    std::array<int16_t, 6> c{};
    for (int i = 0; i < 6; ++i)
      c[static_cast<size_t>(i)] = static_cast<int16_t>(w16(words[i], "cfgConst"));
    def.cfgConst = c;
  }
  if (o.contains("maxBufferLen")) def.maxBufferLen = i16(o["maxBufferLen"], "maxBufferLen");
  if (o.contains("defMatrn")) def.defMatrn = hexBytes(o["defMatrn"], "defMatrn");

  // A missing "units" gives an empty object, which leaves every family unset; families absent from
  // the object also stay unset.
  const QJsonObject units = o["units"].toObject();
  for (const QString& key : units.keys()) {
    int family = -1;
    for (int f = 0; f < kFamilies; ++f)
      if (key == kFamilyNames[static_cast<size_t>(f)]) family = f;
    if (family < 0) fail("units", "unknown family " + key.toStdString());
    std::vector<Unit> list;
    const QJsonArray pairs = array(units[key], "units." + key.toStdString());
    for (qsizetype i = 0; i < pairs.size(); ++i) {
      const std::string where = "units." + key.toStdString() + "[" + std::to_string(i) + "]";
      const QJsonArray pair = array(pairs[i], where);
      if (pair.size() != 2) fail(where, "a factor and a symbol");
      list.push_back({real(pair[0], where), text(pair[1], where)});
    }
    def.units[static_cast<size_t>(family)] = std::move(list);
  }

  // Items look up variable names in def.variables, so the menu must be read after the variables.
  if (o.contains("menu")) {
    std::vector<std::vector<Item>> groups;
    const QJsonArray menu = array(o["menu"], "menu");
    for (qsizetype g = 0; g < menu.size(); ++g) {
      std::vector<Item> group;
      const QJsonArray items = array(menu[g], "menu[" + std::to_string(g) + "]");
      for (qsizetype i = 0; i < items.size(); ++i)
        group.push_back(item(items[i].toObject(), def,
                             "menu[" + std::to_string(g) + "][" + std::to_string(i) + "]"));
      groups.push_back(std::move(group));
    }
    def.menu = std::move(groups);
  }

  if (o.contains("minMax")) {
    std::vector<std::array<float, 2>> pairs;
    for (const QJsonValue& p : array(o["minMax"], "minMax")) {
      const QJsonArray pair = array(p, "minMax");
      if (pair.size() != 2) fail("minMax", "pairs of an upper and a lower limit");
      pairs.push_back({real(pair[0], "minMax"), real(pair[1], "minMax")});
    }
    def.minMax = std::move(pairs);
  }

  const QJsonObject messages = o["messages"].toObject();
  for (const QString& key : messages.keys()) {
    // The fourth character's digit, less one, is the column, so "MSG1" is column 0. "MSG0", "MSG8"
    // and non-digit keys fall outside the range and are refused.
    const int column = key.size() == 4 && key.startsWith("MSG") ? key[3].digitValue() - 1 : -1;
    if (column < 0 || column >= kLanguages) fail("messages", "keys are MSG1 to MSG7");
    def.messages[static_cast<size_t>(column)] = texts(messages[key], key.toStdString());
  }
  if (o.contains("commonTexts")) def.commonTexts = texts(o["commonTexts"], "commonTexts");
  if (o.contains("displayModes")) def.displayModes = texts(o["displayModes"], "displayModes");
  if (o.contains("currencies")) def.currencies = texts(o["currencies"], "currencies");
  if (o.contains("groupTitleBase")) def.groupTitleBase = i16(o["groupTitleBase"], "groupTitleBase");
  if (o.contains("itemNameBase")) def.itemNameBase = i16(o["itemNameBase"], "itemNameBase");
  return def;
}

Definition loadDefinition(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) throw DefinitionError(path + ": cannot be read");
  // Parse errors are rethrown with the path in front, so the message names the file as well as the
  // spot.
  try {
    return parseDefinition(file.readAll().toStdString());
  } catch (const DefinitionError& e) {
    throw DefinitionError(path + ": " + e.what());
  }
}

}  // namespace mdd
