// The twelve arrangements of the edit panel. Each sets the visibility of all
// twenty controls (so the last call wins) and puts cmdApply at width 4740,
// left 4455; none sets a caption or a value. A failure (no panel) is reported
// with the layout's own name and raises base + 513.
#pragma once

#include <array>
#include <string>

#include "teska/editors/editor_context.h"

namespace teska {

void s_ShowEditTxt(EditorContext& ctx, const std::string& caller);     // numeric value
void s_ShowEditCombo(EditorContext& ctx, const std::string& caller);   // option list
void s_ShowEditmAOut(EditorContext& ctx, const std::string& caller);   // mA output
void s_ShowEditFSTxt(EditorContext& ctx, const std::string& caller);   // flow rate
void s_ShowEditImpTxt(EditorContext& ctx, const std::string& caller);  // pulse value
void s_ShowEditEnPwr(EditorContext& ctx,
                     const std::string& caller);  // power, temperature, min/max, coefficients
void s_ShowEditTotUnitDec(EditorContext& ctx, const std::string& caller);        // totalizer unit
void s_ShowEditEnergyTotUnitDec(EditorContext& ctx, const std::string& caller);  // energy unit
void s_ShowEditValuta(EditorContext& ctx, const std::string& caller);            // unit price
void s_ShowEditSetKls(EditorContext& ctx, const std::string& caller);            // KLM coefficients
void s_ShowEditSetIScale(EditorContext& ctx, const std::string& caller);    // current-input scale
void s_ShowEditSetAInScale(EditorContext& ctx, const std::string& caller);  // analog-input scale

inline constexpr int kApplyWidth = 4740;
inline constexpr int kApplyLeft = 4455;

}  // namespace teska
