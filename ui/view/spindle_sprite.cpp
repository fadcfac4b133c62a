// Draws the three frames of the spindle sprite.
#include "ui/view/spindle_sprite.h"

#include <QPainter>

namespace vorlath {

QImage drawSpindleFrame(int frame) {
    QImage image(kSpindleWidth, kSpindleHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int phase = ((frame % kSpindleFrameCount) + kSpindleFrameCount) % kSpindleFrameCount;
    QPainter p(&image);

    // Motor body, rows 0..15, with cooling fins that run round as the spindle turns.
    p.fillRect(1, 0, 13, 16, QColor(70, 78, 92));
    p.fillRect(2, 1, 2, 14, QColor(120, 130, 146));  // highlight on the left flank
    for (int y = 2 + phase; y < 15; y += 3) p.fillRect(5, y, 8, 1, QColor(40, 44, 52));

    // Clamp nut, rows 16..19.
    p.fillRect(3, 16, 9, 4, QColor(192, 192, 192));
    p.fillRect(3, 19, 9, 1, QColor(128, 128, 128));

    // Collet, rows 20..23, narrowing towards the tool.
    p.fillRect(4, 20, 7, 2, QColor(160, 160, 168));
    p.fillRect(5, 22, 5, 2, QColor(140, 140, 150));

    // Cutter, rows 24..31: a shank narrowing to the tip in the bottom row, with a flute
    // that moves across it from frame to frame.
    const QColor steel(90, 90, 96);
    p.fillRect(6, 24, 3, 6, steel);
    p.fillRect(7, 30, 1, 2, steel);
    p.fillRect(6 + phase, 24 + phase, 1, 4, QColor(225, 225, 235));
    return image;
}

}  // namespace vorlath
