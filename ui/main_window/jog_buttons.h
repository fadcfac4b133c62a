// The six jog buttons of the main window's control group: form name, text, geometry and
// the jog each one asks for.
#pragma once

#include <QRect>
#include <array>

#include "core/machine/machine_state.h"

namespace vorlath {

struct JogButton {
    const char* formName;  // object name, 按钮1..按钮6
    const char* text;
    QRect geometry;  // in the control group's coordinates
    AxisId axis;
    int direction;  // +1 or -1
};

inline constexpr std::array<JogButton, 6> kJogButtons = {{
    {"按钮1", "-Y", {54, 80, 50, 25}, AxisId::Y, -1},
    {"按钮2", "+Y", {55, 16, 50, 25}, AxisId::Y, +1},
    {"按钮3", "-X", {5, 48, 50, 25}, AxisId::X, -1},
    {"按钮4", "+X", {104, 48, 50, 25}, AxisId::X, +1},
    {"按钮5", "-Z", {8, 128, 50, 25}, AxisId::Z, -1},
    {"按钮6", "+Z", {104, 128, 50, 25}, AxisId::Z, +1},
}};

}  // namespace vorlath
