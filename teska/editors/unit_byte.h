// The measure-unit byte of flow-rate, volume, mass and energy quantities:
// bits 0-1 the time base (d, h, m, s), bits 2-5 the unit index within its
// table, bits 6-7 the table (0 volume, 64 mass, 128 normal volume, 192 normal
// mass). Decoding it reads "diameter" and "spec_weight" from the image: with
// a diameter of 0 the converter measures velocity and the unit is m or ft.
#pragma once

#include <cstdint>
#include <string>

#include "teska/editors/editor_context.h"

namespace teska {

// The unit table of a table value (0, 64, 128, 192).
const UnitFamily& f_UnitTable(const MddModel& model, int tableValue);

// Decodes unitByte into ctx.uvals. An index past the table's units (below 10)
// gives the factor 0 and no symbol, and so does a mass unit with a specific
// weight that is 0 or no positive number. A unit index of 10 or more throws
// UnitOutsideTables, which the dispatcher shows (typed_editor_support.h); a
// missing image variable is reported ("Sub s_GetUvals") and raises
// base + 513.
void s_GetUvals(EditorContext& ctx, const std::string& caller, int unitByte);

}  // namespace teska
