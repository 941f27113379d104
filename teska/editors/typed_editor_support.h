// What the parameter editors share: checked access to the working-memory
// image, the variables they find by name, the display line, the
// decimals of a value shown in a unit, the unit arrows of a measure-unit
// byte, the ranging that keeps a shown value inside its window by moving to
// another unit, the arrows of a fixed-or-custom choice, their message and
// input boxes and the filter of a typed unit text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "teska/editors/editor_context.h"

namespace teska {

// Bytes an item needs that lie outside the image: the MDD file puts a
// variable or an editor's value beyond the memory it gives the converter (or
// before its start). Not a run-time error: the editors' handlers let it pass
// untouched, and the dispatcher shows the item as asterisks and refuses to
// edit it (editor_dispatch.h).
struct ImageOutside {
  int address = 0;
  int count = 0;
  int length = 0;  // of the image
};
// Throws ImageOutside unless count bytes from address lie inside the image.
void s_RequireInImage(const EditorContext& ctx, int address, int count);

// Image access. A negative address is a variable the model lacks (the
// lookup's -1): run-time error 9, reported by the editor like any failure.
// Bytes from an address of 0 or more that run past the image's end throw
// ImageOutside: nothing is read or written there.
// The image byte at address.
int f_Int_ImageByte(const EditorContext& ctx, int address);
void s_SetImageByte(EditorContext& ctx, int address, int value);
// count image bytes from address.
rt::Bytes f_Str_ImageBytes(const EditorContext& ctx, int address, int count);
// Replaces image bytes in place, with the same checks.
void s_SetImageBytes(EditorContext& ctx, int address, const rt::Bytes& bytes);
// The big-endian single float at address.
float f_Sng_ImageFloat(const EditorContext& ctx, int address);
void s_SetImageFloat(EditorContext& ctx, int address, float value);

// The address of a configuration variable of the loaded model (-1: none). A
// variable the file puts at a negative address throws ImageOutside.
int16_t f_Int_EditorVarAddr(const EditorContext& ctx, const std::string& caller,
                            const rt::Bytes& name);
// The address of a byte `offset` bytes into a configuration variable that the
// editor cannot do without: a model that lacks the variable is error 9, rather
// than an offset from -1 landing on the image's first bytes.
int f_Int_EditorVarField(const EditorContext& ctx, const std::string& caller, const rt::Bytes& name,
                         int offset);

// left, blanks, right: as many blanks as make the line 18 - v_Int_DispColumn
// characters long; none when the texts already fill it.
std::string f_Str_TypedDisplayLine(const EditorContext& ctx, const std::string& left,
                                   const std::string& right);

// Decimals of a value shown in six digits: 4 - floor(log10(v) + nudge),
// limited to 0 ... 4; 4 for a value of 0 or less (it has no logarithm).
int f_Int_RangeDecimals(double v, double nudge);

// The diameter and specific weight that decide how a flow or volume unit
// reads: a diameter of 0 measures velocity; without "spec_weight" the weight
// is 1 and the mass tables are out of reach (table mask 0x83, else 0xC3).
struct UnitGeometry {
  int16_t diameter = 0;
  float specWeight = 1.0f;
  int mask = 0x83;
};
UnitGeometry f_UnitGeometry(const EditorContext& ctx, const std::string& caller);

// A unit byte whose unit index lies past the ten units any table has room
// for (10-15 in the four bits of a measure-unit byte, or more in a wider
// field). Not a run-time error: the editors' handlers let it pass untouched,
// and the dispatcher shows the item as asterisks and refuses to edit it
// (editor_dispatch.h).
struct UnitOutsideTables {
  int index = 0;
};

// Why a unit has no factor that converts a value: the MDD file gives the
// unit none (an index past the table's units, a table without units, or a
// factor that is 0, negative or no number), or a mass unit meets a specific
// weight that is 0 or no positive number.
enum class NoFactor { None, InFile, Weight };

// One unit of a table: its index, the table's highest index (its count - 1),
// factor and symbol. A table has room for ten units: an index of 10 or more
// throws UnitOutsideTables; an index the table has room for but no unit at
// (any index of a table the file gives no units) has the factor 0 and no
// symbol. A unit whose factor is not usable says why in noFactor.
struct UnitChoice {
  int index = 0;
  int maxIndex = 0;
  double factor = 1.0;
  rt::Bytes symbol;
  NoFactor noFactor = NoFactor::None;
  bool usable() const { return noFactor == NoFactor::None; }
};
UnitChoice f_UnitOfTable(const UnitFamily& table, int index);
// The unit of a measure-unit byte, the mass tables' factors per specific
// weight; a weight that is 0 or no positive number leaves a mass unit
// without a factor.
UnitChoice f_UnitOfByte(const MddModel& model, int unitByte, float specWeight);

// The box of an entry refused because its unit has no factor: the reason in
// the user's terms (the specific weight, or the MDD file) and "Value not
// inserted.".
void s_ShowNoFactor(const EditorContext& ctx, NoFactor why, float specWeight);

// What stands for the symbol of a unit its table lacks.
inline constexpr const char* kNoUnitSymbol = "***";

// "Up1"/"Down1" on a unit field of byte b whose index counts in units of
// step: the next/previous unit, wrapping to the first (b & keep, the bits
// outside the field) or the last (maxIndex). An index past the last unit
// (a unit the table lacks) counts as the last, so that the arrows lead only
// to units the table has. Another key leaves b as it is.
int f_Int_UnitFieldArrow(const std::string& key, int b, int index, int maxIndex, int step,
                         int keep);
// "Up2"/"Down2" on the table of a measure-unit byte (bits 6-7) with the table
// mask: the next/previous table that has units (all four with the mass
// tables, else volume and normal volume), unit 0, the time base kept; b
// itself when no other table has units. Another key leaves b.
int f_Int_UnitTableArrow(const MddModel& model, const std::string& key, int b, int mask);

// The unit arrows of a measure-unit byte b (index in bits 2-5, table in bits
// 6-7) with the table mask: the field arrows on the index, wrapping to the
// first/last (maxIndex), and the table arrows.
int f_Int_UnitArrow(const MddModel& model, const std::string& key, int b, int maxIndex, int mask);

// Ranging of a value shown in a unit: while the shown value (stored / factor)
// is 99999.95 or more (its seven-character text would read 100000.0) the
// unit byte steps up by `step` to the next unit; while it is below 0.00001
// and not at the first unit, the byte steps down. Units without a factor on
// the way are stepped over. The stored value never changes: ranging only
// picks the unit the value shows in. The ranging ends, and the value shows
// as no number (asterisks) in the unit byte as it came, when no unit holds
// it in the window: at the last unit, at a step that leaves the unit index
// where it is, changes a bit of keep (the bits outside the unit field) or
// leads past the tables, at a unit byte met before (a table whose units skip
// over the window), after as many steps as a table has units. A unit without a factor, a value with
// a sign and one that is no number are not ranged: the unit byte stays and the value shows
// asterisks. unitOf decodes a byte.
struct RangedValue {
  int unitByte = 0;
  UnitChoice unit;
  double stored = 0;
  double shown = 0;
};
RangedValue f_RangeShownValue(int unitByte, double stored, int step, int keep,
                              const std::function<UnitChoice(int)>& unitOf);

// The seven-character text of a ranged value: one decimal more than
// f_Int_RangeDecimals gives, asterisks for a value it cannot show.
std::string f_Str_RangedText(const std::string& caller, double shown);

// The number typed into Text, in "CHECKTEXT" and "CONFIRM" while
// v_Bol_TextTyped, checked by the numeric editor (Par1 -3, format word
// `format`, within the limits the context holds; shown is the value it
// replaces). Taken: value is the accepted number and the typed flag is
// cleared. Refused: nothing changes, the text stays in the box and the typed
// flag stays set (a refused confirmation has put the mode back to "EDIT");
// the caller then drops the arrow press or the confirmation, so that a
// refusal never moves a unit or writes a value. None: nothing to take.
enum class TypedEntry { None, Taken, Refused };
TypedEntry f_TakeTypedValue(EditorContext& ctx, const std::string& caller, uint16_t format,
                            double shown, double& value);

// What an edit of a value shown in a unit (flow rate, pulse value, power) has
// changed since the item opened: a typed value taken, an arrow pressed.
struct EditChanges {
  bool valueTyped = false;
  bool arrowPressed = false;
};

// The confirmation of such an edit: the value (as a single float at
// valueAddr) only when one was typed, the unit byte (the unit the value
// shows in) only when a value was typed or an arrow pressed. Apply alone
// leaves the bytes as the converter holds them, the unit the ranging shows
// the value in and a float that is no number included.
void s_WriteEditChanges(EditorContext& ctx, const EditChanges& changes, int valueAddr, double value,
                        int unitAddr, int unitByte);

// A value typed in a ranged unit (pulse value, power), taken as above: on an
// arrow press it meets the limits a confirmation applies, 10^-(decimals + 1)
// to 1000000; the input check reads it as seven digits with decimals + 1
// decimals (shown is the value it replaces). An accepted value becomes
// stored (typed value x the factor of unit, the unit it was typed in,
// rounded to single precision as the image holds it). When the unit has no
// factor, the product is no single float that reads back as the value typed,
// or the ranging from the unit it was typed in (range) finds no unit whose
// text shows it, a box says why and stored stays (f_Bol_GoOnAfterRefusal):
// a typed value is never written as another. False when the call ends
// there: the input check refused the text, or a confirmation was refused.
// A value taken is marked in changes.
bool f_Bol_TakeTypedRangedValue(EditorContext& ctx, const std::string& caller, int decimals,
                                double shown, const UnitChoice& unit, float specWeight,
                                const std::function<RangedValue(double)>& range, double& stored,
                                EditChanges& changes);

// A confirmation in a unit without a factor (why): the box says why and the
// mode is "EDIT" again. True when it was refused so (the caller writes nothing and
// returns "").
bool f_Bol_RefuseWithoutFactor(EditorContext& ctx, NoFactor why, float specWeight);

// The box of a typed value that cannot be stored or shown in the unit it was
// typed in.
void s_ShowOutOfRange(const EditorContext& ctx);

// After the box of a typed value that the input check took but the unit
// cannot: on a confirmation the text stays in the box, still to be taken (so
// that Apply refuses it again rather than write the value before it), the
// mode is "EDIT" again and the call ends (false); on an arrow press the text
// is dropped and the press goes on (true), the box showing the value again.
bool f_Bol_GoOnAfterRefusal(EditorContext& ctx);

// The value v in a field of w characters with d decimals, as
// f_Str_FormatString writes it, with its sign in front when sign is 1 (the
// sign takes one of the w characters). The field's asterisks instead for a
// value it cannot show: one whose integer digits do not all fit (they would
// drop off the left), a negative value in a field without a sign, and one
// that is no number.
std::string f_Str_FieldText(const std::string& caller, double v, int w, int d, int sign = 0);
// v shows in such a field.
bool f_Bol_FitsField(double v, int w, int d, int sign = 0);

// The arrows of a choice among seven fixed entries (0-6) and a custom one
// (kCustomChoice): Up1/Down1 step through the fixed ones without wrapping
// (nothing while the custom one is chosen), Up2 picks the custom one, Down2
// the first fixed one.
inline constexpr int16_t kCustomChoice = 7;
void s_StepFixedOrCustom(const std::string& key, int16_t& choice);

// n blanks, none when n is not above 0 (a prefix that already reaches the
// value field).
std::string blanks(int n);

// The first `count` characters of text (all of it when shorter).
std::string leftChars(const std::string& text, size_t count);

// A message box with the exclamation icon and the box title: the lines
// joined by CR LF.
void s_ShowExclamation(const EditorContext& ctx, const std::vector<std::string>& lines);

// The input box of a custom unit: prompt lines joined by CR LF, no default
// answer; "" when the user cancels.
std::string f_Str_AskUnit(const EditorContext& ctx, const std::vector<std::string>& lines,
                          const std::string& title);

// A typed unit as the converter stores it: trimmed, cut to three characters
// ("" when nothing is left), filled with blanks to three, and every
// character but "A"-"Z", "0"-"9" (and "a"-"z" with lowerCase) made a blank.
std::string f_Str_FilterUnit(const std::string& answer, bool lowerCase);

}  // namespace teska
