// The latency test's histogram as a small bar chart.
#pragma once

#include <QWidget>

#include "motion/latency_probe.h"

namespace vorlath {

// One bar per 1 us bin (0..99 us) and a red bar for 100 us and later. Heights are
// logarithmic (a rare late wake-up stays visible beside millions of punctual ones).
class LatencyPlot final : public QWidget {
public:
    explicit LatencyPlot(QWidget* parent = nullptr);
    void setHistogram(const LatencyHistogram& bins);
    const LatencyHistogram& histogram() const { return bins_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LatencyHistogram bins_{};
};

}  // namespace vorlath
