// Values of the keys after the fifteen that are each usable but cannot go together, or
// that the machine's other settings make unsafe.
#pragma once

#include <optional>

#include "core/machine/machine_state.h"
#include "settings/settings_file.h"

namespace vorlath {

// The first of: the output pin on a step or direction pin of an axis (its edges would step
// that axis); a role on two inputs (the second would never be read); a homing back-off
// longer than the maximum travel of an axis of the homing order; a touch-off retract longer
// than Z's maximum travel. The refusal names the later key of the pair.
std::optional<SettingsRefusal> settingsConflict(const PortSettings& settings);

}  // namespace vorlath
