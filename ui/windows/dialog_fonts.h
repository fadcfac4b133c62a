// Fonts of the settings, start-up, about and support windows.
#pragma once

#include <QFont>
#include <QString>

namespace vorlath {

// The family the forms were laid out with: SimSun (宋体) when installed, otherwise another
// Chinese serif, otherwise any installed family that covers Simplified Chinese (on Debian
// that is usually WenQuanYi Zen Hei), otherwise the application's default family.
QString cjkSerifFamily();

// cjkSerifFamily() at a size in pixels (the forms give heights in pixels: 12 px is the
// 9-point dialog font at 96 dpi).
QFont dialogFont(int pixelSize, bool bold = false);

}  // namespace vorlath
