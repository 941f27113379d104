#include "teska/editors/value_editors.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/text.h"
#include "teska/editors/edit_panel_layouts.h"
#include "teska/editors/number_text.h"
#include "teska/editors/typed_editor_support.h"
#include "teska/link/big_endian.h"
#include "teska/mdd/constant_tables.h"
#include "teska/mdd/model_lookups.h"

namespace teska {

namespace {

using PC = PanelControl;

int storageBytes(int storage) {
  switch (storage) {
    case kStore1:
      return 1;
    case kStore2:
      return 2;
    default:
      return 4;
  }
}

// The value an item holds in the image, scaled to what it shows.
double readValue(const EditorContext& ctx, int16_t par1, const NumberFormat& f, double scale) {
  const rt::Bytes b = f_Str_ImageBytes(ctx, par1, storageBytes(f.storage));
  switch (f.storage) {
    case kStore4: {
      // Signed with the sign flag, as a confirmation writes a negative value.
      const int32_t raw = f_Lng_StrToLongBigEndian(b);
      return (f.sign ? static_cast<double>(raw) : static_cast<double>(static_cast<uint32_t>(raw))) /
             scale;
    }
    case kStore2: {
      const int16_t raw = f_Int_StrToShortBigEndian(b);
      return (f.sign ? raw : static_cast<uint16_t>(raw)) / scale;
    }
    case kStore1: {
      const uint8_t raw = static_cast<uint8_t>(b[0]);
      return (f.sign ? static_cast<int8_t>(raw) : raw) / scale;
    }
    default:
      return f_Sng_StrToFloatBigEndian(b);
  }
}

// The whole numbers an integer storage holds: signed with the sign flag,
// else from 0. Four bytes stop below 2^31, where the conversion ends.
std::pair<double, double> storageRange(const NumberFormat& f) {
  switch (f.storage) {
    case kStore1:
      return f.sign ? std::pair{-128.0, 127.0} : std::pair{0.0, 255.0};
    case kStore2:
      return f.sign ? std::pair{-32768.0, 32767.0} : std::pair{0.0, 65535.0};
    default:
      return f.sign ? std::pair{-2147483648.0, 2147483647.0} : std::pair{0.0, 2147483647.0};
  }
}

// Writes an accepted value; false when it does not fit its storage.
bool writeValue(EditorContext& ctx, int16_t par1, const NumberFormat& f, double v, double scale) {
  if (f.storage == kStoreFloat) {
    s_SetImageFloat(ctx, par1, static_cast<float>(v));
    return true;
  }
  const double whole = std::nearbyint(v * scale);  // ties to even
  const auto [low, high] = storageRange(f);
  if (whole < low || whole > high) return false;
  const auto n = static_cast<int32_t>(whole);
  switch (f.storage) {
    case kStore1:
      s_SetImageByte(ctx, par1, n);
      break;
    case kStore2:
      s_SetImageBytes(ctx, par1, f_Str_ShortToStrBigEndian(static_cast<int16_t>(n)));
      break;
    default:
      s_SetImageBytes(ctx, par1, f_Str_LongToStrBigEndian(n));
  }
  return true;
}

// The limit rule: a magnitude above the upper limit becomes it, below the
// lower limit becomes that, each with the value's sign; 0 becomes the lower.
double limited(const EditorContext& ctx, double v) {
  const double sign = v < 0 ? -1.0 : 1.0;
  if (std::fabs(v) > ctx.v_Dbl_MaxValue) return sign * ctx.v_Dbl_MaxValue;
  if (std::fabs(v) < ctx.v_Dbl_MinValue) return sign * ctx.v_Dbl_MinValue;
  return v;
}

}  // namespace

double NumberFormat::largest() const {
  return decimals > 0 ? std::pow(10.0, digits - decimals) - f_Dbl_Pow10(-decimals)
                      : std::pow(10.0, digits) - 1;
}

NumberFormat f_NumberFormat(uint16_t par2) {
  NumberFormat f;
  f.digits = ((par2 >> 3) & 7) + 1;
  const int d = par2 & 7;
  f.decimals = d > f.digits ? f.digits - d : d;
  f.fixedRange = (par2 & 0x40) != 0;
  f.sign = (par2 & 0x80) != 0;
  f.storage = par2 & 0x300;
  f.limitPair = (par2 >> 11) & 0x0F;
  return f;
}

int f_Int_LabelBlanks(const EditorContext& ctx, int w, bool endEarly, int labelLength) {
  const int c = ctx.v_Int_DispColumn;
  const int end = c - c % 19 + 18 - (endEarly ? 4 : 0);
  const int start = end - w;
  if (start <= c) return 0;
  return std::max(0, start - (c + static_cast<int>(ctx.v_Str_MsgText.size()) + labelLength));
}

rt::Bytes f_Str_EditorMsg(const EditorContext& ctx, const std::string& caller, int16_t n,
                          int msgFlagBit) {
  if (ctx.layout350()) {
    const int16_t flag = (ctx.v_Int_MsgFlags >> msgFlagBit) & 1 ? -1 : 0;
    return f_Str_GetMsg350(caller, n, flag, ctx.mdd());
  }
  return f_Str_GetMsg(caller, n, ctx.mdd());
}

namespace {

// The numeric editor. With ownField the caller shows the value in a field of
// its own (whose decimals follow the value) and checks that field itself;
// else a confirmed value of the image that the format word's field cannot
// show is refused.
std::string inputVar(EditorContext& ctx, const std::string& caller, int16_t par1, uint16_t par2,
                     uint16_t par3, bool ownField) {
  return trapErrors(caller, "Function f_Str_InputVar", [&]() -> std::string {
    const NumberFormat f = f_NumberFormat(par2);
    if (f.limitPair != 0) {
      const auto& pair = ctx.mdd().minMax.at(static_cast<size_t>(f.limitPair - 1));
      ctx.v_Dbl_MaxValue = pair[0];
      ctx.v_Dbl_MinValue = pair[1];
    } else if (par1 >= 0) {
      // An item of the image without limits of its own: the field's range,
      // not what the last item left.
      ctx.v_Dbl_MaxValue = f.largest();
      ctx.v_Dbl_MinValue = 0;
    }

    rt::Bytes label;
    if (par3 & 0x100) {
      label = ctx.v_Str_UnitLabel;
    } else if ((par3 & 0xFF) != 0) {
      ctx.v_Str_MsgText = f_Str_EditorMsg(ctx, caller, static_cast<int16_t>(par3 & 0xFF), 6);
    }
    const int w = f.width();
    const double scale = f_Dbl_Pow10(f.decimals);
    const double v = par1 < 0 ? ctx.v_Dbl_Value : readValue(ctx, par1, f, scale);
    // A value the field cannot show (more integer digits than it has, or a
    // sign it has no room for) shows its asterisks, as no value does.
    const int shownDecimals = std::max(f.decimals, 0);
    const std::string valueText =
        par1 == -1 ? std::string(static_cast<size_t>(w), '*')
                   : f_Str_FieldText(caller, v, w, shownDecimals, f.sign ? 1 : 0);
    ctx.v_Int_FieldWidth = static_cast<int16_t>(w);
    label.append(static_cast<size_t>(f_Int_LabelBlanks(ctx, w, (par3 & 0x200) != 0,
                                                       static_cast<int>(label.size()))),
                 ' ');

    auto validated = [&] {
      return f_Str_CheckTxtValue(caller, rt::trim(ctx.editPanel().text(PC::Text)), f.sign ? 1 : 0,
                                 static_cast<int16_t>(w), static_cast<int16_t>(f.decimals),
                                 ctx.v_Dbl_MaxValue, ctx.v_Dbl_MinValue, 0, -1);
    };

    if (ctx.modeIs(kModePassword)) {
      ctx.editPanel().setMaxLength(w);
      s_ShowEditTxt(ctx, caller);
      return {};
    }
    if (ctx.modeIs(kModeDisplayOnly) || par1 == -1) {
      if (ctx.panel) ctx.panel->setMaxLength(w);
      ctx.v_Str_ValueText = valueText;
      // An item without a value has nothing to edit: no panel opens for it
      // and nothing is written.
      ctx.v_Str_EditMode = kModeDisplayOnly;
      return ctx.v_Str_MsgText + label + valueText;
    }
    if (ctx.modeIs(kModeEdit)) {
      EditPanel& panel = ctx.editPanel();
      panel.setMaxLength(w);
      panel.setText(PC::Text, valueText);
      s_ShowEditTxt(ctx, caller);
      return {};
    }
    if (ctx.modeIs(kModeCheckText)) {
      const std::string text = validated();
      // A refused text stays in the box for the user to mend, and the value
      // stays what it was: a refusal is no number.
      if (text.empty()) return {};
      ctx.v_Dbl_Value = f_Dbl_TextValue(text);
      ctx.editPanel().setText(PC::Text, text);
      return text;
    }
    if (ctx.modeIs(kModeConfirm)) {
      // The text the item opened with stands for the value the image holds
      // (asterisks, digits rounded to the field, a value beyond the limits):
      // Apply of it writes nothing.
      if (par1 >= 0 && rt::trim(ctx.editPanel().text(PC::Text)) == valueText) return valueText;
      if (f.fixedRange) {
        ctx.v_Dbl_MinValue = f_Dbl_Pow10(-f.decimals);
        ctx.v_Dbl_MaxValue = 1000000;
      }
      const std::string text = validated();
      if (text.empty()) {
        ctx.v_Str_EditMode = kModeEdit;
        return {};
      }
      const double accepted = limited(ctx, f_Dbl_TextValue(text));
      if (par1 < 0) {
        ctx.v_Dbl_Value = accepted;
        return f_Str_PlainNumber(accepted);
      }
      // A value the field would show as asterisks is not written unseen.
      if ((!ownField && !f_Bol_FitsField(accepted, w, shownDecimals, f.sign ? 1 : 0)) ||
          !writeValue(ctx, par1, f, accepted, scale)) {
        s_ShowRefusal("Value out of range !");
        ctx.v_Str_EditMode = kModeEdit;
        return {};
      }
      return text;
    }
    return {};
  });
}

}  // namespace

std::string f_Str_InputVar(EditorContext& ctx, const std::string& caller, int16_t par1,
                           uint16_t par2, uint16_t par3) {
  return inputVar(ctx, caller, par1, par2, par3, false);
}

std::string f_Str_InputVarOwnField(EditorContext& ctx, const std::string& caller, int16_t par1,
                                   uint16_t par2, uint16_t par3) {
  return inputVar(ctx, caller, par1, par2, par3, true);
}

std::string f_Str_SetFlag(EditorContext& ctx, const std::string& caller, int16_t par1,
                          uint16_t par2, uint16_t par3) {
  return trapErrors(caller, "Function f_Str_SetFlag", [&]() -> std::string {
    const int highest = par2 & 0xFF;
    const int mask = par2 >> 8;
    int base = par3 & 0xFF;
    const int title = par3 >> 8;
    if (title == 255) base += 256;  // the display modes
    if (title != 0 && title != 128 && title != 255)
      ctx.v_Str_MsgText = f_Str_EditorMsg(ctx, caller, static_cast<int16_t>(title), 6);
    const int unit = mask == 0 ? 256 : (mask & -mask);
    const bool modeBitBefore = base == 259;

    // The option the field's bytes hold (with the display modes' bit 2 in
    // bit 7 of the byte before).
    const auto held = [&](int byte, int before) {
      return (byte & mask) / unit + (modeBitBefore && (before & 0x80) ? 4 : 0);
    };
    int v = 0;
    if (par1 < 0) {
      v = ctx.v_Int_FlagValue;
    } else {
      v = held(f_Int_ImageByte(ctx, par1), modeBitBefore ? f_Int_ImageByte(ctx, par1 - 1) : 0);
    }
    auto name = [&](int i) -> std::string {
      if (base == 0) return std::to_string(i);
      return rt::trim(f_Str_EditorMsg(ctx, caller, static_cast<int16_t>(base + i), 7));
    };

    // A stored choice past the list names no option: asterisks as wide as
    // its widest option, as for any value its field cannot show.
    std::string valueName;
    if (v <= highest) {
      valueName = name(v);
    } else {
      size_t widest = 1;
      for (int i = 0; i <= highest; ++i) widest = std::max(widest, name(i).size());
      valueName = std::string(widest, '*');
    }
    std::string display;
    if (base >= 256 && base <= 270) {
      display = valueName;
    } else {
      const int room =
          std::max(0, 18 - ctx.v_Int_DispColumn % 19 - static_cast<int>(ctx.v_Str_MsgText.size()));
      const std::string right = std::string(15, ' ') + valueName;
      display = right.substr(right.size() - std::min<size_t>(right.size(), room));
    }
    ctx.v_Str_ValueText = valueName;

    if (ctx.modeIs(kModeDisplayOnly)) return ctx.v_Str_MsgText + display;
    if (ctx.modeIs(kModeEdit)) {
      EditPanel& panel = ctx.editPanel();
      panel.clearItems();
      for (int i = 0; i <= highest; ++i) panel.addItem(name(i));
      s_ShowEditCombo(ctx, caller);
      // The stored option stands chosen, so Apply without a change keeps it.
      panel.setListIndex(v <= highest ? v : -1);
      panel.setFocus(PC::Combo);
      return {};
    }
    if (ctx.modeIs(kModeConfirm)) {
      EditPanel& panel = ctx.editPanel();
      const int k = panel.listIndex();
      if (k < 0 || k >= panel.itemCount()) return {};  // nothing chosen: nothing changes
      if (unit * k > 32767) raiseRuntimeError(kErrOverflow);
      if (par1 >= 0) {
        // The display modes keep bit 2 in the byte before, not in the field.
        const int field = modeBitBefore ? (k & ~4) : k;
        const int byte = (f_Int_ImageByte(ctx, par1) & (mask ^ 255)) | ((unit * field) & mask);
        const int before =
            modeBitBefore ? (f_Int_ImageByte(ctx, par1 - 1) & 127) | (k & 4 ? 128 : 0) : 0;
        // An option the field cannot hold (a list longer than its mask) is
        // not written as another one.
        if (held(byte, before) != k) {
          s_ShowRefusal("Value out of range !");
          ctx.v_Str_EditMode = kModeEdit;
          return {};
        }
        s_SetImageByte(ctx, par1, byte);
        if (modeBitBefore) s_SetImageByte(ctx, par1 - 1, before);
      } else {
        ctx.v_Int_FlagValue =
            static_cast<int16_t>((k * unit) | ((mask ^ 255) & ctx.v_Int_FlagValue));
      }
      return panel.item(k);
    }
    return {};
  });
}

}  // namespace teska
