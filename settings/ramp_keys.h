// CNC.ini keys of the acceleration ramps: per axis an acceleration and a start speed.
#pragma once

#include <vector>

#include "settings/extra_keys.h"

namespace vorlath {

// "X加速度" (mm/s²) and "X起始速度" (mm/min) for X, Y and Z, in that order. Integers as
// the fifteen are; absent or empty is 0.
std::vector<ExtraKey> rampKeys();

}  // namespace vorlath
