// Looking up the inputs by what they are wired to.
#include "core/switches/io_settings.h"

namespace vorlath {

namespace {

// This relies on the X, Y and Z members of each role group being consecutive: HomeX plus 1 is
// HomeY and LimitX plus 2 is LimitZ. `axis` must be 0..2.
InputRole axisRole(InputRole x, int axis) {
    return static_cast<InputRole>(static_cast<int>(x) + axis);
}

}  // namespace

// The first pin with the role wins; a second pin given the same role is never found.
int inputWithRole(const IoSettings& io, InputRole role) {
    for (int i = 0; i < kInputPinCount; ++i) {
        if (io.inputs[i].role == role) return i;
    }
    return -1;
}

// A dedicated home role takes precedence over a shared home-and-limit pin.
int homeInputOf(const IoSettings& io, int axis) {
    const int home = inputWithRole(io, axisRole(InputRole::HomeX, axis));
    return home >= 0 ? home : inputWithRole(io, axisRole(InputRole::HomeLimitX, axis));
}

int limitInputOf(const IoSettings& io, int axis) {
    const int limit = inputWithRole(io, axisRole(InputRole::LimitX, axis));
    return limit >= 0 ? limit : inputWithRole(io, axisRole(InputRole::HomeLimitX, axis));
}

bool anyInputAssigned(const IoSettings& io) {
    for (const InputPinSettings& pin : io.inputs) {
        if (pin.role != InputRole::None) return true;
    }
    return false;
}

}  // namespace vorlath
