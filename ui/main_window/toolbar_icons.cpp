// Toolbar pictures painted with QPainter on a 16 x 16 grid, scaled to the icon size: a folder, a
// diskette, two magnifiers and a DB-25 connector for the port settings.
#include "ui/main_window/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vorlath {
namespace {

const QColor kOutline(60, 60, 60);

void drawFolder(QPainter& p) {
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));  // body
    p.drawRect(QRectF(1.5, 2.5, 5, 2));   // tab
    p.setBrush(QColor(255, 225, 120));
    QPainterPath flap;  // open front flap
    flap.moveTo(1.5, 13.5);
    flap.lineTo(4.5, 7.5);
    flap.lineTo(15.5, 7.5);
    flap.lineTo(12.5, 13.5);
    flap.closeSubpath();
    p.drawPath(flap);
}

void drawDiskette(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(40, 80, 170));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(4.5, 1.5, 7, 5));  // shutter
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 8.5, 9, 6));  // label
    p.setPen(QPen(QColor(40, 80, 170), 1));
    p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, 5.5));
}

void drawMagnifier(QPainter& p, bool plus) {
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(120, 70, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
    if (plus) p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
}

// The face of a DB-25 plug: a trapezoid shell with a row of 13 and a row of 12 contacts.
void drawConnector(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(200, 200, 210));
    QPainterPath shell;
    shell.moveTo(0.5, 4.5);
    shell.lineTo(15.5, 4.5);
    shell.lineTo(13.5, 11.5);
    shell.lineTo(2.5, 11.5);
    shell.closeSubpath();
    p.drawPath(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    for (int i = 0; i < 7; ++i) p.drawRect(QRectF(2 + i * 2, 6, 1, 1));
    for (int i = 0; i < 6; ++i) p.drawRect(QRectF(3 + i * 2, 9, 1, 1));
}

}  // namespace

QIcon toolbarIcon(ToolbarPicture picture, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);  // the drawings below use a 16 x 16 grid
    switch (picture) {
        case ToolbarPicture::Open:
            drawFolder(p);
            break;
        case ToolbarPicture::Save:
            drawDiskette(p);
            break;
        case ToolbarPicture::ZoomIn:
            drawMagnifier(p, true);
            break;
        case ToolbarPicture::ZoomOut:
            drawMagnifier(p, false);
            break;
        case ToolbarPicture::Settings:
            drawConnector(p);
            break;
    }
    p.end();
    return QIcon(pixmap);
}

}  // namespace vorlath
