#include "teska/model/unit_byte.h"

namespace teska {

const UnitFamily& f_UnitTable(const MddModel& model, int) {
  return model.units[kVolume];
}
void s_GetUvals(EditorContext&, const std::string&, int) {}

}  // namespace teska
