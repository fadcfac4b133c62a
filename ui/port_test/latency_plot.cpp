// LatencyPlot: bars over a scale of microseconds.
#include "ui/port_test/latency_plot.h"

#include <QPainter>
#include <cmath>

namespace vorlath {

namespace {
// Draws the latency histogram as bars on a white panel. setHistogram stores new bins and asks for
// a repaint only when they differ. paintEvent scales each bar by log10(count + 1) against the
// tallest bin, leaves empty bins out and writes a microsecond scale below.
constexpr int kAxisHeight = 14;  // room for the microsecond labels
}

LatencyPlot::LatencyPlot(QWidget* parent) : QWidget(parent) {
    setMinimumSize(2 * kLatencyBinCount + 40, 80);
}

void LatencyPlot::setHistogram(const LatencyHistogram& bins) {
    if (bins == bins_) return;
    bins_ = bins;
    update();
}

void LatencyPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const int plotHeight = height() - kAxisHeight - 4;
    const double barWidth = (width() - 8) / static_cast<double>(kLatencyBinCount + 2);
    // Never below 1, so there is no division by zero; with a top bin of 1,000,000 the log is about
    // 6, and a bin holding 1 gets 0.301 / 6, about 5% of plotHeight.
    double top = 1.0;
    for (uint64_t count : bins_) top = std::max(top, std::log10(static_cast<double>(count) + 1.0));
    for (int b = 0; b < kLatencyBinCount; ++b) {
        if (bins_[b] == 0) continue;
        const double h = std::log10(static_cast<double>(bins_[b]) + 1.0) / top * plotHeight;
        // The overflow bin stands apart, one bar's width to the right.
        const double x = 4 + barWidth * (b == kLatencyBins ? b + 1 : b);
        const QRectF bar(x, 4 + plotHeight - h, std::max(barWidth - 0.5, 1.0), h);
        painter.fillRect(bar, b == kLatencyBins ? QColor(200, 40, 40) : QColor(40, 90, 180));
    }

    painter.setPen(Qt::black);
    const int labelY = height() - kAxisHeight;
    // Bin b sits at 4 + b × barWidth, so the label for us microseconds lands under bin us.
    for (int us : {0, 25, 50, 75}) {
        painter.drawText(QRectF(4 + barWidth * us, labelY, 40, kAxisHeight), Qt::AlignLeft,
                         QString::number(us));
    }
    painter.drawText(QRectF(width() - 64, labelY, 60, kAxisHeight), Qt::AlignRight,
                     QStringLiteral("≥100 µs"));
}

}  // namespace vorlath
