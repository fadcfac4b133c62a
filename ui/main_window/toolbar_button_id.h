// The main window's toolbar buttons by name. The values are the buttons' 0-based positions
// on the toolbar, separators included; a click reports its button's position.
#pragma once

namespace vorlath {

enum class ToolbarButtonId : int {
    Open = 0,  // 打开: open a program
    Save = 1,  // 保存: no action
    FileSeparator = 2,
    ZoomIn = 3,   // 放大
    ZoomOut = 4,  // 缩小
    ViewSeparator = 5,
    Settings = 6,  // 设置: the settings window
};

inline constexpr int kToolbarButtonCount = 7;

}  // namespace vorlath
