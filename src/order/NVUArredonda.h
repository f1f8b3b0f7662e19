#pragma once
// The roundings of the order's rules: money to 2 decimals; prices, percentages and comparisons
// to 4.

#include "foundation/NVUFuncoes.h"

namespace Arredonda {

inline double R2(double v) {
    return ArredondaDecimais(v, 2);
}
inline double R4(double v) {
    return ArredondaDecimais(v, 4);
}

} // namespace Arredonda
