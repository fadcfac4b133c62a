// CNC.ini keys of backlash compensation: per axis the play of its screw and nut.
#pragma once

#include <span>

#include "settings/extra_keys.h"

namespace vorlath {

// "X反向间隙", "Y反向间隙", "Z反向间隙": millimetres, decimals allowed, 0–10; absent, empty
// or 0 takes nothing up.
std::span<const ExtraKey> backlashKeys();

}  // namespace vorlath
