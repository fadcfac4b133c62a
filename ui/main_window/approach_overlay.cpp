// The approach drawn over the canvas.
#include "ui/main_window/approach_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

#include "ui/view/toolpath_view.h"

namespace vorlath {

namespace {

const QColor kPathColour(230, 120, 0);  // orange: apart from the path dots and the preview

}  // namespace

ApproachOverlay::ApproachOverlay(ToolpathView& view, QWidget* canvas)
    : QWidget(canvas), view_(&view) {
    setObjectName(QStringLiteral("approachOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(canvas->rect());
    canvas->installEventFilter(this);
    connect(&view, &ToolpathView::cleared, this, qOverload<>(&QWidget::update));
    hide();
}

void ApproachOverlay::showPicture(ApproachPicture picture) {
    picture_ = std::move(picture);
    show();
    raise();
    update();
}

void ApproachOverlay::hidePicture() {
    picture_ = {};
    hide();
}

bool ApproachOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

// The path dots' own mapping: x * ratio + originX, height - originY - y * ratio.
QPointF ApproachOverlay::pixelOf(const std::array<int32_t, kAxisCount>& p) const {
    const ToolpathViewState& v = view_->state();
    const double ratio = v.displayRatio;
    return {p[0] * ratio + v.viewOriginX, height() - v.viewOriginY - p[1] * ratio};
}

void ApproachOverlay::paintEvent(QPaintEvent*) {
    if (view_ == nullptr || picture_.points.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(kPathColour, 2, Qt::DashLine);
    painter.setPen(pen);
    for (std::size_t i = 1; i < picture_.points.size(); ++i) {
        painter.drawLine(pixelOf(picture_.points[i - 1]), pixelOf(picture_.points[i]));
    }
    painter.setPen(QPen(kPathColour, 2));
    painter.drawEllipse(pixelOf(picture_.points.back()), 6, 6);  // where the program resumes
    painter.drawRect(QRectF(pixelOf(picture_.points.front()) - QPointF(3, 3), QSizeF(6, 6)));
    // The caption wraps and takes as many lines as it needs: none of it is cut.
    const QRect box(6, 6, width() - 12, height() - 12);
    painter.setPen(Qt::black);
    painter.fillRect(
        painter.boundingRect(box, Qt::TextWordWrap, picture_.caption).adjusted(-3, -2, 3, 2),
        QColor(255, 245, 225, 230));
    painter.drawText(box, Qt::TextWordWrap, picture_.caption);
}

}  // namespace vorlath
