// CNC.ini keys of the tool-change settings (see core/machine/tool_change_settings.h).
#pragma once

#include <span>

#include "settings/extra_keys.h"

namespace vorlath {

// 换刀 (0/1), 换刀位置X, 换刀位置Y, 换刀安全高度 (mm; absent or empty: unset), 换刀后对刀
// (0/1), 对刀位置X, 对刀位置Y (mm; absent or empty: unset).
std::span<const ExtraKey> toolChangeKeys();

}  // namespace vorlath
