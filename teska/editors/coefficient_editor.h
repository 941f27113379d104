// The editor of a group of three coefficients ("set_coefs"): single floats
// at Par1, Par1 + 4 and Par1 + 8. The menu shows the first; the panel steps
// through the three with the Up1/Down1 arrows and the numeric editor takes
// the number typed for the one shown, with as many decimals as fit eight
// characters: four below 10, one fewer for each further power of ten.
#pragma once

#include <cstdint>

namespace teska {

// Decimals of a coefficient: 4 - floor(log10 |v| + 0.000005), limited to
// 0..4, so that a value just below a power of ten counts as the next decade.
// Zero and values that are no finite number get 4.
int16_t f_Int_CoefDecimals(double v);

}  // namespace teska
