/*
 * Looks up powers of ten in a fixed table at exponent + 5, so -5 maps to slot 0 and 5 to slot 10.
 */
#include "teska/mdd/constant_tables.h"

#include "teska/mdd/mdd_model.h"

namespace teska {

double f_Dbl_Pow10(int exponent) {
  static constexpr std::array<double, 11> kPow10 = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                                                    1e1,  1e2,  1e3,  1e4,  1e5};
  if (exponent < -5 || exponent > 5) raiseRuntimeError(kErrSubscript);
  return kPow10[static_cast<size_t>(exponent + 5)];
}

}  // namespace teska
