// The Z sprite's picture: a spindle with the cutter at its lower end, three frames.
#pragma once

#include <QImage>

namespace vorlath {

inline constexpr int kSpindleWidth = 15;   // pixels
inline constexpr int kSpindleHeight = 32;  // pixels; the cutter tip is the bottom row
inline constexpr int kSpindleFrameCount = 3;
inline constexpr int kSpindleFrameIntervalMs = 330;

// Frame 0..2 of the spinning spindle, drawn with QPainter on a transparent background
// (Format_ARGB32_Premultiplied, 15 x 32). Successive frames turn the cutter's flute.
QImage drawSpindleFrame(int frame);

}  // namespace vorlath
