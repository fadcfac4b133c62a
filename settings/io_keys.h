// CNC.ini keys of the switches, homing, the touch-off and the output pin.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "settings/extra_keys.h"

namespace vorlath {

// The keys in the order they follow the fifteen. Absent keys: no input assigned, no output.
std::vector<ExtraKey> ioKeys();

// The text of an input role in CNC.ini ("none", "estop", "limit-x", "home-x",
// "home-limit-x", "probe", ...), and back; nothing for an unknown text.
std::string_view inputRoleText(InputRole role);
std::optional<InputRole> inputRoleFromText(std::string_view text);

}  // namespace vorlath
