// CNC.ini keys of the pause settings (see core/machine/pause_settings.h).
#pragma once

#include <span>

#include "settings/extra_keys.h"

namespace vorlath {

// 程序暂停 (0/1), 选择停 (0/1), 安全高度 (mm; absent or empty: unset).
std::span<const ExtraKey> pauseKeys();

}  // namespace vorlath
