// The pictures of the main window's toolbar buttons, drawn in code (no image files).
#pragma once

#include <QIcon>

namespace vorlath {

// The pictures by toolbar button: open, save, zoom in, zoom out, port settings.
enum class ToolbarPicture { Open, Save, ZoomIn, ZoomOut, Settings };

// Side of the square pictures, in pixels: with a caption under it, a button fits the 28-pixel
// toolbar strip.
inline constexpr int kToolbarPictureSize = 14;

// A `size`-pixel square icon with a transparent background.
QIcon toolbarIcon(ToolbarPicture picture, int size = kToolbarPictureSize);

}  // namespace vorlath
