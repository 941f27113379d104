// The typed editors of the sample models, and the numeric editor of their
// "input" items, driven as the main window drives them through the
// dispatcher: an item opens ("EDIT"), text is typed into the edit box, the
// visible arrows are pressed ("CHECKTEXT"), Apply confirms ("CONFIRM":
// accepted, the image is written and every item displayed again as the trees
// are rebuilt; refused, the panel stays open) and Cancel closes the panel.
// The image is the memory of the sample's simulated converter, with the
// bytes the editors read changed as the input says.
//
// The input: byte 0 picks the sample (modulo 3; with bit 7 set, changes of
// the converter's memory and of the MDD file follow byte 1), byte 1 the
// display column of the items' texts. The changes: a count byte n, then n % 8
// changes, each a target byte t and the bytes it takes (t % 9):
//   0 "flow_m_unit", 1 "vol_m_unit", 2 "ep_unit" (next byte)
//   3 "spec_weight" (next four bytes, a big-endian float)
//   4 "diameter" (next two bytes)
//   5 the float of an item (next byte, modulo the items; then four bytes at
//     its address)
//   6 the unit count of a table (next byte u: table u % 6 in the order
//     volume, normal volume, mass, normal mass, power, energy; count
//     (u / 6) % 11)
//   7 a unit factor (next byte u: table u % 6, unit (u / 6) % 10; next byte
//     f, f % 8: 0, -1, NaN, infinite, tiny (1e-30), huge (1e30), the next
//     four bytes as a big-endian float, 1)
//   8 the step (Par3) of the power items (next byte)
// A variable the sample lacks, or bytes past the image, take their bytes and
// change nothing. A unit a table gains has a symbol of its own. Then
// operations, each an operation byte b (kind b & 7) and the bytes it takes:
//   0 open item (next byte, modulo the items: the typed editors' in menu
//     order, then the numeric editor's; b & 0x80 names it I.Ss)
//   1 type a text (next byte n, then n % 16 bytes)
//   2 press arrow (b >> 3) % 12: UpDownUnit1 up, down, UpDownUnit2 up, down,
//     ... UpDownValue3 up, down (a hidden arrow cannot be pressed)
//   3 Apply    4 Cancel
//   5 choose a list entry (next byte, modulo the entries)
//   6 answer the next input box (next byte n: 0 cancels it, else n % 8 bytes)
//   7 type a number (next three bytes: a 16-bit number and its decimals)
//
// It fails when:
// - the program ends (a failure reaches the dispatcher's top-level handler);
//   a call that does not return (a ranging loop) is libFuzzer's time-out;
// - an editor call changes a bit of the image outside its item's field (the
//   item's own bytes and the bits of the unit and mode variables its editor
//   owns), or changes the image at all while the trees show the items, the
//   item opens or on an arrow;
// - an item shown in the trees or opened shows a number other than the one
//   the image holds, in the unit it shows (flow rate, pulse value, power,
//   unit price, coefficients, KLM coefficients, input scales), within half a
//   unit of the text's last digit (a text without decimals cuts the fraction
//   off); or shows a unit its table lacks other than as asterisks (totalizer
//   and energy units);
// - a refused entry (a confirmation that puts the mode back to "EDIT", or a
//   typed text still pending after an arrow press) changes the image;
// - Apply with nothing done since the item opened (no text typed, no arrow
//   pressed, no list entry chosen) changes the image;
// - a text that every entry check refuses (two points) changes the item's
//   value: from its typing to the next Apply the editor accepts, no other
//   text typed and the text not dropped by a refused Apply, the item's own
//   bytes stay as they were (arrows may move its unit);
// - Apply of the value the panel shows (nothing typed since) writes a value
//   that, opened again from the image it left, reads otherwise: a unit or
//   label of its own, or a number off by more than half a unit of the last
//   digit of the coarser of the two texts (a text may show fewer decimals
//   than were typed); or Apply of a typed text writes a value that, opened
//   again, shows as asterisks;
// - Apply of a number typed into an editor that converts it with a unit's
//   factor or a maximum (flow rate, pulse value, power) writes a value that,
//   opened again, shows no number, or that in the unit it was typed in is
//   not the number the entry check took from the text (after its limits).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/teska_support.h"
#include "platform/dialog/dialog_service.h"
#include "simulator/model_scenario.h"
#include "teska/editors/editor_dispatch.h"
#include "teska/editors/fake_edit_panel.h"
#include "teska/editors/number_text.h"
#include "teska/editors/unit_byte.h"
#include "teska/link/big_endian.h"
#include "teska/mdd/constant_tables.h"
#include "teska/mdd/mdd_reader.h"
#include "teska/mdd/mdd_texts.h"
#include "teska/mdd/model_lookups.h"
#include "teska/state/error_report.h"

namespace {

using teska::PanelControl;
using PC = PanelControl;

struct Sample {
  const char* definition;
  const char* file;
  const char* model;
  const char* version;
};
constexpr std::array<Sample, 3> kSamples = {{
    {"qx731_120.json", "QX731120.MDD", "QX 731", "1.20"},
    {"qx741_305.json", "QX741305.MDD", "QX 741", "3.05"},
    {"qx741_350.json", "QX741350.MDD", "QX 741", "3.50"},
}};

// The typed editors: every keyword with an editor but the numeric and the
// option editor.
bool typedKeyword(const std::string& k) {
  for (const teska::EditorRow& row : teska::f_EditorTable())
    if (row.editor && row.keyword == k) return k != "input" && k != "setflag";
  return false;
}

// The numeric editor's items, which follow the typed ones.
bool numericKeyword(const std::string& k) {
  return k == "input";
}

// Editors that take a typed number in a unit and store it converted, with
// the unit's factor or as a fraction of a maximum.
bool convertsWithAFactor(const std::string& k) {
  return k == "set_flowrate" || k == "set_pulse_unit" || k == "set_en_pwr";
}

// Editors whose panel, opened again, shows what it showed before Apply: not
// those that open on their first coefficient or byte whichever one was shown.
bool reopensOnItsValue(const std::string& k) {
  return k != "set_coefs" && k != "set_kls" && k != "set_minmax";
}

// The bits of the unit and mode variables that an editor owns besides its
// item's own bytes (the power field and the analog input's unit are the
// item's, below).
struct OwnedBits {
  const char* keyword;
  const char* variable;
  int offset;
  int count;
  int mask;
};
constexpr OwnedBits kOwnedBits[] = {
    {"set_flowrate", "flow_m_unit", 0, 1, 0xFF}, {"set_pulse_unit", "vol_m_unit", 0, 1, 0xFC},
    {"set_tot_unit", "vol_m_unit", 0, 1, 0xFC},  {"set_tot_unit", "disp_mode", 1, 1, 0x03},
    {"set_nrg_unit", "ep_unit", 0, 1, 0x38},     {"set_nrg_unit", "disp_mode", 0, 1, 0x60},
    {"set_temp", "ep_unit", 0, 1, 0x40},         {"set_val_unit", "uv_mode", 0, 1, 0x1C},
    {"set_val_unit", "uvmsg", 0, 3, 0xFF},       {"set_iscale", "auxin_um", 0, 1, 0x1F},
    {"set_iscale", "auxin_msg", 0, 3, 0xFF},
};

// The bits of the image an item's editor may change.
std::vector<uint8_t> writableBits(const teska::MddModel& m, const teska::MenuRecord& r) {
  std::vector<uint8_t> bits(static_cast<size_t>(m.lenWorkMem), 0);
  auto allow = [&](int address, int count, int mask) {
    for (int a = address; a < address + count; ++a)
      if (a >= 0 && a < m.lenWorkMem) bits[static_cast<size_t>(a)] |= static_cast<uint8_t>(mask);
  };
  auto var = [&](const char* name, int offset, int count, int mask) {
    const int16_t address = teska::f_Int_GetVarAddr("Form1", name, m);
    if (address >= 0) allow(address + offset, count, mask);
  };
  const std::string k = r.keyword();
  if (k == "set_mAout") {
    allow(r.Par1, 1, static_cast<int16_t>(r.Par2) > 0 ? 0xF0 : 0x0F);
  } else if (const auto span = teska::f_EditorImageSpan(r)) {
    allow(r.Par1 + span->from, span->count, 0xFF);
  }
  for (const OwnedBits& o : kOwnedBits)
    if (k == o.keyword) var(o.variable, o.offset, o.count, o.mask);
  if (k == "set_en_pwr") var("ep_unit", 0, 1, ((r.Par2 & 0xFF) ^ 0x3F) & 0xFF);
  if (k == "set_ainscale") var(r.Par3 == 0 ? "ain_msg1" : "ain_msg2", 0, 3, 0xFF);
  return bits;
}

// A sample as the start-up leaves it: the model, the converter's identity
// and memory, the typed items and what each may write; the unit tables and
// the power items' steps as the MDD file gives them, which a run may change.
struct Loaded {
  teska::MddModel model;
  teska::ConvIdentity identity;
  rt::Bytes image;
  std::vector<int16_t> items;
  std::vector<std::vector<uint8_t>> writable;  // per menu record
  std::array<teska::UnitFamily, teska::kUnitFamilies> units;
  std::vector<std::pair<size_t, uint16_t>> powerSteps;  // record, Par3
};

rt::Bytes fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::abort();
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<Loaded> load(const Sample& s) {
  auto loaded = std::make_unique<Loaded>();
  loaded->identity.Model = s.model;
  loaded->identity.Version = s.version;
  rt::Bytes image;
  dlg::ScopedScriptedDialogs dialogs;
  teska::s_LoadMDD("Form1", s.file, fileBytes(std::string(QX_MDD_FILES_DIR "/") + s.file),
                   teska::f_Bol_Layout350(s.model, s.version), loaded->model, image);
  const sim::Scenario scenario =
      sim::loadModelScenario(std::string(QX_MDD_MODELS_DIR "/") + s.definition);
  loaded->image = scenario.memory.substr(0, image.size());
  loaded->image.resize(image.size(), '\0');
  for (size_t r = 0; r < loaded->model.menu.size(); ++r) {
    const teska::MenuRecord& record = loaded->model.menu[r];
    if (typedKeyword(record.keyword())) loaded->items.push_back(static_cast<int16_t>(r));
    if (record.keyword() == "set_en_pwr") loaded->powerSteps.emplace_back(r, record.Par3);
    loaded->writable.push_back(writableBits(loaded->model, record));
  }
  for (size_t r = 0; r < loaded->model.menu.size(); ++r)
    if (numericKeyword(loaded->model.menu[r].keyword()) && loaded->model.menu[r].Par1 >= 0)
      loaded->items.push_back(static_cast<int16_t>(r));
  // A unit a table gains has a symbol no other unit has.
  for (size_t t = 0; t < loaded->model.units.size(); ++t) {
    teska::UnitFamily& table = loaded->model.units[t];
    for (size_t i = static_cast<size_t>(std::max<int16_t>(table.count, 0));
         i < table.symbols.size(); ++i)
      table.symbols[i] = {'#', static_cast<char>('a' + t), static_cast<char>('0' + i)};
  }
  loaded->units = loaded->model.units;
  return loaded;
}

std::vector<std::unique_ptr<Loaded>>& samples() {
  static std::vector<std::unique_ptr<Loaded>> loaded;
  return loaded;
}

// The controls a panel shows its value in, compared before Apply and after
// the item opens again.
constexpr std::array<PC, 7> kValueControls = {PC::Text,        PC::Combo,       PC::LabelUnitSx,
                                              PC::LabelUnitDx, PC::LabelValue1, PC::LabelValue2,
                                              PC::LabelValue3};
constexpr std::array<PC, 6> kArrows = {PC::UpDownUnit1,  PC::UpDownUnit2,  PC::UpDownUnit3,
                                       PC::UpDownValue1, PC::UpDownValue2, PC::UpDownValue3};

using Shown = std::array<std::optional<std::string>, kValueControls.size()>;

// Half a unit of the last digit of a number text (0.5 without a point).
double halfUnit(const std::string& text) {
  const size_t point = text.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  return 0.5 * std::pow(10.0, -decimals);
}

// The number a text shows, read as the editors read a typed text: blanks
// inside it left out (the input scales read "  . 2" as 0.2).
double textNumber(std::string text) {
  std::erase(text, ' ');
  return teska::f_Dbl_TextValue(text);
}

// The value text at the end of a display line: its digits, points or
// asterisks, and the sign in front of them.
std::string trailingValue(const std::string& line) {
  const size_t last = line.find_last_not_of("0123456789.*");
  size_t start = last == std::string::npos ? 0 : last + 1;
  if (start > 0 && (line[start - 1] == '+' || line[start - 1] == '-')) --start;
  return line.substr(start);
}

// Editors whose item shows one number the image holds (in a unit of the
// tables for those that convert it with a unit's factor).
bool showsANumber(const std::string& k) {
  return k == "set_flowrate" || k == "set_pulse_unit" || k == "set_en_pwr" || k == "set_val_unit" ||
         k == "set_kls" || k == "set_coefs" || k == "set_iscale" || k == "set_ainscale";
}

bool usableFactor(double factor) {
  return std::isfinite(factor) && factor > 0;
}

class Session {
 public:
  Session(Loaded& sample, const rt::Bytes& image, int dispColumn)
      : s_(sample), image_(image), column_(dispColumn) {
    ctx_.workMem = &image_;
    ctx_.model = &s_.model;
    ctx_.identity = &s_.identity;
    ctx_.panel = &panel_;
    nodes_.resize(s_.model.menu.size());
    rebuild();
  }

  void open(size_t item, bool namedISs) {
    if (s_.items.empty()) return;
    current_ = s_.items[item % s_.items.size()];
    refusedOver_.reset();
    changed_ = false;
    const teska::MenuRecord& r = record();
    trace("open " + r.keyword());
    for (int c = 0; c < teska::kPanelControls; ++c) panel_.setVisible(static_cast<PC>(c), false);
    panel_.setText(PC::LabelUnitName, nodes_[static_cast<size_t>(current_)].msgText);
    panel_.setText(PC::Text, nodes_[static_cast<size_t>(current_)].valueText);
    ctx_.v_Str_EditFuncName = namedISs && r.keyword() == "set_iscale" ? "I.Ss" : "";
    ctx_.v_Int_DispColumn = 0;
    openAndCheck();
    // An item the dispatcher cannot edit leaves the panel closed.
    open_ = ctx_.modeIs(teska::kModeEdit);
  }

  void type(std::string text) {
    if (!open_ || !panel_.visible(PC::Text)) return;
    if (panel_.maxLength() > 0 && static_cast<int>(text.size()) > panel_.maxLength())
      text.resize(static_cast<size_t>(panel_.maxLength()));
    trace("type \"" + text + "\"");
    changed_ = true;
    panel_.setText(PC::Text, text);
    ctx_.v_Bol_TextTyped = true;
    refusedOver_.reset();
    // Two points, or no "." and two ",": every entry check refuses such a text
    // (the numeric check reads "," as a point, the input scales need a ".").
    const auto points = std::count(text.begin(), text.end(), '.');
    if (points >= 2 || (points == 0 && std::count(text.begin(), text.end(), ',') >= 2))
      refusedOver_ = valueBytes();
  }

  void press(int arrow) {
    const PC control = kArrows[static_cast<size_t>(arrow / 2) % kArrows.size()];
    if (!open_ || !panel_.visible(control)) return;
    const std::string key = (arrow % 2 ? "Down" : "Up") + std::to_string(arrow / 2 % 6 + 1);
    trace("press " + key);
    changed_ = true;
    const bool typed = ctx_.v_Bol_TextTyped;
    const rt::Bytes before = image_;
    ctx_.v_Str_UpDownKey = key;
    call(teska::kModeCheckText, false);
    if (typed && ctx_.v_Bol_TextTyped && image_ != before)
      fault("a refused text changed the image on an arrow press");
  }

  void apply() {
    if (!open_) return;
    trace("apply");
    const bool standing = !ctx_.v_Bol_TextTyped;
    const Shown before = shown();
    const std::string unitTyped = ctx_.v_Str_MsgText;
    const rt::Bytes image = image_;
    call(teska::kModeConfirm, true);
    if (!ctx_.modeIs(teska::kModeConfirm)) {
      if (image_ != image) fault("a refused confirmation changed the image");
      // An editor that drops the refused text (the temperature's) shows its
      // working value again, which the next Apply writes.
      if (!ctx_.v_Bol_TextTyped) refusedOver_.reset();
      return;  // the panel stays open
    }
    if (refusedOver_ && valueBytes() != *refusedOver_)
      fault("a refused text changed the value " + record().keyword() + " wrote");
    refusedOver_.reset();
    open_ = false;
    if (!changed_ && image_ != image)
      fault("Apply of " + record().keyword() + " with nothing done since it opened" +
            firstChange(image, image_));
    const bool valueWritten = valueBytes(image) != valueBytes();
    // What the confirmation wrote, opened again from the image it left.
    if (standing && reopensOnItsValue(record().keyword())) {
      trace("open again");
      ctx_.v_Int_DispColumn = 0;
      openAndCheck();
      compare(before, shown());
    } else if (!standing && convertsWithAFactor(record().keyword())) {
      const double taken = ctx_.v_Dbl_Value;
      trace("open again");
      ctx_.v_Int_DispColumn = 0;
      openAndCheck();
      compareTyped(taken, unitTyped);
    } else if (!standing && valueWritten && reopensOnItsValue(record().keyword())) {
      trace("open again");
      ctx_.v_Int_DispColumn = 0;
      openAndCheck();
      const std::string text = panel_.text(PC::Text);
      if (panel_.visible(PC::Text) && !text.empty() &&
          text.find_first_not_of('*') == std::string::npos)
        fault(record().keyword() + " wrote a typed value that shows as \"" + text + "\"");
    }
    // Written: the converter's echo is the image; the trees are built again
    // and the panel closes.
    rebuild();
  }

  void cancel() {
    if (!open_) return;
    trace("cancel");
    ctx_.v_Str_EditMode = teska::kModeDisplayOnly;
    open_ = false;
    refusedOver_.reset();
  }

  void choose(int entry) {
    if (!open_ || !panel_.visible(PC::Combo) || panel_.itemCount() == 0) return;
    trace("choose " + std::to_string(entry % panel_.itemCount()));
    changed_ = true;
    panel_.setListIndex(entry % panel_.itemCount());
  }

  void answerNextBox(std::optional<std::string> answer) {
    trace(answer ? "answer \"" + *answer + "\"" : "cancel the input box");
    dialogs_.typeText(std::move(answer));
  }

 private:
  struct Node {
    rt::Bytes msgText;
    rt::Bytes valueText;
  };

  const teska::MenuRecord& record() const { return s_.model.menu[static_cast<size_t>(current_)]; }

  // The current item's own bytes (not its unit's), in the image or another.
  rt::Bytes valueBytes() const { return valueBytes(image_); }
  rt::Bytes valueBytes(const rt::Bytes& image) const {
    const auto span = teska::f_EditorImageSpan(record());
    if (!span) return {};
    return image.substr(static_cast<size_t>(record().Par1 + span->from),
                        static_cast<size_t>(span->count));
  }

  // The first byte that differs, said as " changed the image byte ...".
  static std::string firstChange(const rt::Bytes& before, const rt::Bytes& after) {
    for (size_t a = 0; a < before.size() && a < after.size(); ++a) {
      if (before[a] == after[a]) continue;
      char detail[96];
      std::snprintf(detail, sizeof detail, " changed the image byte %zu from 0x%02X to 0x%02X", a,
                    static_cast<uint8_t>(before[a]), static_cast<uint8_t>(after[a]));
      return detail;
    }
    return " changed the image";
  }

  // A step of the run, its bytes outside printable ASCII as \xHH.
  void trace(const std::string& step) {
    steps_ += "  ";
    for (const char c : step) {
      const auto u = static_cast<unsigned char>(c);
      if (u >= 0x20 && u < 0x7F) {
        steps_ += c;
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", u);
        steps_ += hex;
      }
    }
    steps_ += "\n";
  }

  [[noreturn]] void fault(const std::string& what) const {
    std::fprintf(stderr, "%s\nafter:\n%s", what.c_str(), steps_.c_str());
    if (!teska::v_Str_LastError.empty())
      std::fprintf(stderr, "last error:\n%s\n", teska::v_Str_LastError.c_str());
    __builtin_trap();
  }

  // One dispatcher call for the current item (or record) in mode, checked
  // for a program end and for what it wrote; the editor's text.
  std::string call(std::string_view mode, bool mayWrite, int16_t r = -1) {
    if (r < 0) r = current_;
    const rt::Bytes before = image_;
    ctx_.v_Str_EditMode = mode;
    std::string text;
    try {
      text = teska::f_Str_ListFunctions(ctx_, r);
    } catch (const rt::ProgramEnded&) {
      fault("the program ended in " + std::string(mode) + " of " +
            s_.model.menu[static_cast<size_t>(r)].keyword());
    }
    const std::vector<uint8_t>& writable = s_.writable[static_cast<size_t>(r)];
    for (size_t a = 0; a < image_.size(); ++a) {
      const int changed = static_cast<uint8_t>(image_[a] ^ before[a]);
      if (changed == 0) continue;
      char detail[160];
      std::snprintf(detail, sizeof detail, " changed the image byte %zu from 0x%02X to 0x%02X", a,
                    static_cast<uint8_t>(before[a]), static_cast<uint8_t>(image_[a]));
      const std::string who =
          std::string(mode) + " of " + s_.model.menu[static_cast<size_t>(r)].keyword();
      if (changed & ~writable[a]) fault(who + detail + ", outside its field");
      if (!mayWrite) fault(who + detail);
    }
    return text;
  }

  // The current item opened ("EDIT"), and what its panel shows checked
  // against the image.
  void openAndCheck() {
    call(teska::kModeEdit, false);
    if (ctx_.modeIs(teska::kModeEdit)) checkShown(current_, panel_.text(PC::Text));
  }

  // count image bytes from address; nullopt past the image.
  std::optional<rt::Bytes> imageBytes(int address, int count) const {
    if (address < 0 || static_cast<size_t>(address) + static_cast<size_t>(count) > image_.size())
      return std::nullopt;
    return image_.substr(static_cast<size_t>(address), static_cast<size_t>(count));
  }
  std::optional<double> imageFloat(int address) const {
    const auto bytes = imageBytes(address, 4);
    if (!bytes) return std::nullopt;
    return teska::f_Sng_StrToFloatBigEndian(*bytes);
  }

  // Each value the image holds for record r in a unit whose label (as its
  // editor shows the unit) is label, one for an item without a unit; none
  // when no unit of the tables has that label. nullopt when the bytes lie
  // past the image.
  std::optional<std::vector<double>> heldValues(const teska::MenuRecord& r,
                                                const std::string& label) const {
    const std::string k = r.keyword();
    const std::optional<double> stored = imageFloat(r.Par1);
    if (!stored) return std::nullopt;
    if (!convertsWithAFactor(k)) return std::vector<double>{*stored};
    std::vector<double> values;
    if (k == "set_en_pwr") {
      const teska::UnitFamily& t =
          s_.model.units[static_cast<size_t>((r.Par2 >> 8) > 0 ? teska::kEnergy : teska::kPower)];
      for (int i = 0; i < std::min<int>(t.count, teska::kMaxUnits); ++i)
        if (t.symbols[static_cast<size_t>(i)] == label &&
            usableFactor(t.factors[static_cast<size_t>(i)]))
          values.push_back(*stored / t.factors[static_cast<size_t>(i)]);
      return values;
    }
    const auto diameterBytes =
        imageBytes(teska::f_Int_GetVarAddr("Form1", "diameter", s_.model), 2);
    if (!diameterBytes) return std::nullopt;
    const int16_t diameter = teska::f_Int_StrToShortBigEndian(*diameterBytes);
    if (k == "set_flowrate" && diameter == 0) {
      if (label == "m/s") values.push_back(*stored * 10.18592);
      return values;
    }
    double weight = 1.0;
    const int16_t weightAt = teska::f_Int_GetVarAddr("Form1", "spec_weight", s_.model);
    if (weightAt > 0) {
      const std::optional<double> w = imageFloat(weightAt);
      if (!w) return std::nullopt;
      weight = static_cast<float>(*w);
    }
    for (const int tableValue : {0, 64, 128, 192}) {
      const teska::UnitFamily& t = teska::f_UnitTable(s_.model, tableValue);
      const bool mass = tableValue == 64 || tableValue == 192;
      for (int i = 0; i < std::min<int>(t.count, teska::kMaxUnits); ++i) {
        double factor = t.factors[static_cast<size_t>(i)];
        if (mass) factor = usableFactor(weight) ? factor / weight : 0;
        if (!usableFactor(factor)) continue;
        const std::string symbol = t.symbols[static_cast<size_t>(i)].substr(0, 3);
        if (k == "set_pulse_unit") {
          if (symbol == label) values.push_back(*stored / factor);
          continue;
        }
        for (size_t time = 0; time < teska::v_Sng_TimeDiv.size(); ++time)
          if (symbol + "/" + std::string(teska::v_Str_TimeLetter[time]) == label)
            values.push_back(*stored * diameter * diameter * 0.008 /
                             (factor / teska::v_Sng_TimeDiv[time]));
      }
    }
    return values;
  }

  // The number an item shows (in the trees or its panel) is the one the
  // image holds in the unit it shows; asterisks claim nothing.
  void checkShown(int16_t r, const std::string& text) const {
    const teska::MenuRecord& record = s_.model.menu[static_cast<size_t>(r)];
    const std::string k = record.keyword();
    checkUnit(record);
    if (!showsANumber(k) || text.find_first_not_of('*') == std::string::npos) return;
    const std::string label = ctx_.v_Str_MsgText;
    const auto values = heldValues(record, label);
    if (!values) return;
    const double shownValue = textNumber(text);
    // A text without decimals cuts the fraction off; the sign is the
    // value's, and a text without one holds no negative value.
    const bool cut = text.find('.') == std::string::npos;
    const bool negative = text.find('-') != std::string::npos;
    if (text.find_first_not_of("+-0123456789. ") == std::string::npos)
      for (const double v : *values) {
        if ((v < 0) != negative) continue;
        const double off = cut ? std::fabs(v) - std::fabs(shownValue) : std::fabs(shownValue - v);
        const double room = cut ? 1 : halfUnit(text);
        if (off >= -1e-6 * std::fabs(v) && off <= room * (1 + 1e-9) + 1e-6 * std::fabs(v)) return;
      }
    std::string held;
    for (const double v : *values) held += " " + teska::f_Str_PlainNumber(v);
    fault(k + " shows \"" + text + "\" in \"" + label + "\" but the image holds" +
          (held.empty() ? " no value in that unit" : held));
  }

  // A totalizer or energy unit shows the symbol of the unit its byte holds,
  // asterisks for a unit its table lacks.
  void checkUnit(const teska::MenuRecord& r) const {
    const std::string k = r.keyword();
    if (k != "set_tot_unit" && k != "set_nrg_unit") return;
    const bool totalizer = k == "set_tot_unit";
    const auto byte = imageBytes(
        teska::f_Int_GetVarAddr("Form1", totalizer ? "vol_m_unit" : "ep_unit", s_.model), 1);
    // The dispatcher shows an item it cannot edit as asterisks alone.
    if (!byte || ctx_.v_Str_MsgText.empty()) return;
    const int b = static_cast<uint8_t>((*byte)[0]);
    const teska::UnitFamily& t =
        totalizer ? teska::f_UnitTable(s_.model, b & 0xC0) : s_.model.units[teska::kEnergy];
    const int i = totalizer ? (b >> 2) & 0x0F : (b >> 3) & 0x07;
    const std::string expected =
        i < t.count ? t.symbols[static_cast<size_t>(i)].substr(0, 3) : std::string("***");
    if (ctx_.v_Str_MsgText != expected)
      fault(k + " shows the unit \"" + ctx_.v_Str_MsgText + "\" for the unit byte " +
            std::to_string(b) + " (\"" + expected + "\")");
  }

  // Every item displayed, as the trees are built; its texts kept for the
  // next opening.
  void rebuild() {
    for (size_t r = 0; r < s_.model.menu.size(); ++r) {
      ctx_.v_Str_MsgText.clear();
      ctx_.v_Str_ValueText.clear();
      ctx_.v_Int_FieldWidth = 0;
      ctx_.v_Int_DispColumn = static_cast<int16_t>(column_);
      if (ctx_.layout350()) ctx_.v_Int_MsgFlags = s_.model.menu[r].MsgFlags;
      const std::string line = call(teska::kModeDisplayOnly, false, static_cast<int16_t>(r));
      checkShown(static_cast<int16_t>(r),
                 ctx_.v_Str_ValueText.empty() ? trailingValue(line) : ctx_.v_Str_ValueText);
      nodes_[r] = {ctx_.v_Str_MsgText, ctx_.v_Str_ValueText};
    }
  }

  Shown shown() const {
    Shown s;
    for (size_t i = 0; i < kValueControls.size(); ++i)
      if (panel_.visible(kValueControls[i])) s[i] = panel_.text(kValueControls[i]);
    return s;
  }

  // A number typed in a unit and taken (after the entry check's limits) is
  // written as that number in that unit: opened again the item shows a
  // number, and the image holds the number typed in the unit typed in.
  void compareTyped(double taken, const std::string& unitTyped) const {
    const std::string text = panel_.text(PC::Text);
    const std::string k = record().keyword();
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
      fault(k + " took " + teska::f_Str_PlainNumber(taken) + " but wrote what shows as \"" + text +
            "\"");
    const auto values = heldValues(record(), unitTyped);
    if (!values) return;
    std::string held;
    for (const double v : *values) {
      if (std::fabs(v - taken) <= 1e-6 * std::fabs(taken)) return;
      held += " " + teska::f_Str_PlainNumber(v);
    }
    fault(k + " took " + teska::f_Str_PlainNumber(taken) + " in \"" + unitTyped +
          "\" but the image holds" + (held.empty() ? " no value in that unit" : held));
  }

  void compare(const Shown& before, const Shown& after) const {
    for (size_t i = 0; i < kValueControls.size(); ++i) {
      if (!before[i] || !after[i]) continue;
      const std::string& b = *before[i];
      const std::string& a = *after[i];
      bool same = a == b;
      if (!same && kValueControls[i] == PC::Text) {
        const double tolerance = std::max(halfUnit(a), halfUnit(b));
        same = std::fabs(textNumber(a) - textNumber(b)) <= tolerance * (1 + 1e-9);
      }
      if (!same)
        fault(record().keyword() + " showed \"" + b + "\" in " +
              std::string(teska::panelControlName(kValueControls[i])) +
              " but wrote what shows as \"" + a + "\"");
    }
  }

  Loaded& s_;
  rt::Bytes image_;
  int column_;
  teska::EditorContext ctx_;
  teska::testing::FakeEditPanel panel_;
  dlg::ScopedScriptedDialogs dialogs_;
  std::vector<Node> nodes_;
  int16_t current_ = 0;
  bool open_ = false;
  // The item's bytes when a text that every check refuses was typed.
  std::optional<rt::Bytes> refusedOver_;
  // Since the item opened: a text typed, an arrow pressed or a list entry
  // chosen.
  bool changed_ = false;
  std::string steps_;
};

// The input, byte by byte; 0 past its end.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  int next() { return at_ < size_ ? data_[at_++] : 0; }
  std::string text(size_t n) {
    std::string t;
    while (t.size() < n && more()) t += static_cast<char>(next());
    return t;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A unit factor the input picks (see the top).
float pickedFactor(Reader& in) {
  switch (in.next() % 8) {
    case 0:
      return 0.0f;
    case 1:
      return -1.0f;
    case 2:
      return std::numeric_limits<float>::quiet_NaN();
    case 3:
      return std::numeric_limits<float>::infinity();
    case 4:
      return 1e-30f;
    case 5:
      return 1e30f;
    case 6: {
      rt::Bytes bytes = in.text(4);
      bytes.resize(4, '\0');
      return teska::f_Sng_StrToFloatBigEndian(bytes);
    }
    default:
      return 1.0f;
  }
}

// The converter's memory with the changes the input gives (see the top); the
// changes of the MDD file go into the sample's model, which starts each run
// as the file gives it.
rt::Bytes changedMemory(Loaded& sample, Reader& in) {
  // The variables of targets 0 to 4 and their sizes.
  constexpr std::pair<const char*, size_t> kVariables[] = {
      {"flow_m_unit", 1}, {"vol_m_unit", 1}, {"ep_unit", 1}, {"spec_weight", 4}, {"diameter", 2}};
  rt::Bytes image = sample.image;
  const auto put = [&](int address, const rt::Bytes& bytes) {
    if (address >= 0 && address + bytes.size() <= image.size())
      image.replace(static_cast<size_t>(address), bytes.size(), bytes);
  };
  const int changes = in.next() % 8;
  for (int i = 0; i < changes && in.more(); ++i) {
    const auto target = static_cast<size_t>(in.next() % 9);
    if (target < std::size(kVariables)) {
      const auto& [name, size] = kVariables[target];
      put(teska::f_Int_GetVarAddr("Form1", name, sample.model), in.text(size));
    } else if (target == 5) {
      const int item = in.next();
      const rt::Bytes bytes = in.text(4);
      if (!sample.items.empty())
        put(sample.model.menu[static_cast<size_t>(sample.items[item % sample.items.size()])].Par1,
            bytes);
    } else if (target == 6) {
      const int u = in.next();
      sample.model.units[static_cast<size_t>(u % 6)].count = static_cast<int16_t>(u / 6 % 11);
    } else if (target == 7) {
      const int u = in.next();
      sample.model.units[static_cast<size_t>(u % 6)].factors[static_cast<size_t>(u / 6 % 10)] =
          pickedFactor(in);
    } else {
      const auto step = static_cast<uint16_t>(in.next());
      for (const auto& [record, par3] : sample.powerSteps) sample.model.menu[record].Par3 = step;
    }
  }
  return image;
}

// The session of one input: its operations, at most 200.
void run(Loaded& sample, bool changes, Reader& in) {
  sample.model.units = sample.units;
  for (const auto& [record, par3] : sample.powerSteps) sample.model.menu[record].Par3 = par3;
  const int column = in.next() % 19;
  const rt::Bytes image = changes ? changedMemory(sample, in) : sample.image;
  Session session(sample, image, column);
  for (int operations = 0; in.more() && operations < 200; ++operations) {
    const int b = in.next();
    switch (b & 7) {
      case 0:
        session.open(static_cast<size_t>(in.next()), (b & 0x80) != 0);
        break;
      case 1:
        session.type(in.text(static_cast<size_t>(in.next() % 16)));
        break;
      case 2:
        session.press((b >> 3) % 12);
        break;
      case 3:
        session.apply();
        break;
      case 4:
        session.cancel();
        break;
      case 5:
        session.choose(in.next());
        break;
      case 6: {
        const int n = in.next();
        session.answerNextBox(
            n == 0 ? std::nullopt
                   : std::optional<std::string>(in.text(static_cast<size_t>(n % 8))));
        break;
      }
      default: {
        // A number of up to five digits with up to five decimals.
        const int number = in.next() * 256 + in.next();
        const int decimals = in.next() % 6;
        std::string text = std::to_string(number);
        if (decimals > 0) {
          if (static_cast<int>(text.size()) <= decimals)
            text.insert(0, static_cast<size_t>(decimals + 1) - text.size(), '0');
          text.insert(text.size() - static_cast<size_t>(decimals), ".");
        }
        session.type(text);
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpTeska();
  for (const Sample& s : kSamples) samples().push_back(load(s));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  const int first = in.next();
  Loaded& sample = *samples()[static_cast<size_t>(first & 0x7F) % samples().size()];
  run(sample, (first & 0x80) != 0, in);
  return 0;
}
