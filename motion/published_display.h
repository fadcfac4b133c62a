// What the motion thread reports for the screen, published for the window thread to replay.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/machine/step_display.h"
#include "core/millimetre_text.h"
#include "gcode/run_display.h"
#include "motion/spsc_ring.h"

namespace vorlath {

// One X/Y step for the tool-path view: the machine position after the step, in steps.
// Z rides along because the path dot's colour is the sign of the Z counter.
struct PlotRecord {
    int32_t xSteps;
    int32_t ySteps;
    int32_t zSteps;
};

// The newest text of one readout, written by one thread and read by another without a
// lock: a sequence lock over atomic words, so a reader sees either a whole old text or a
// whole new one and never blocks the writer. Texts longer than the millimetre text
// capacity are cut.
class PublishedText {
public:
    void publish(std::string_view text);
    // Copies the text (at most the capacity) to `out` when it changed since the reader's
    // last successful take; false when unchanged (or, rarely, when the writer kept it
    // busy: the next frame tries again).
    bool takeIfChanged(std::string& out);

private:
    static constexpr std::size_t kWords = (kMillimetreTextCapacity + 7) / 8;
    std::atomic<uint32_t> sequence_{0};  // odd while a write is in progress
    std::atomic<uint32_t> length_{0};
    std::atomic<uint64_t> words_[kWords]{};
    uint32_t seen_ = 0;  // reader only
};

// The newest value of a number (the Z slider, the sprite).
class PublishedValue {
public:
    void publish(double value);
    bool takeIfChanged(double& out);

private:
    std::atomic<double> value_{0.0};
    std::atomic<uint32_t> version_{0};
    uint32_t seen_ = 0;  // reader only
};

// The entry box's text, published once per program line: the mutex is held only to swap a
// pointer, and never inside a step. The text is shared, never copied, between the motion
// thread and the window (a program line may be megabytes long); a published text never
// changes.
class PublishedLine {
public:
    void publish(std::string_view text);
    void publish(std::shared_ptr<const std::string> text);
    bool takeIfChanged(std::shared_ptr<const std::string>& out);

private:
    std::mutex mutex_;
    std::shared_ptr<const std::string> text_;
    uint64_t version_ = 0;
    uint64_t seen_ = 0;  // reader only, under the mutex
};

// The motion thread's StepDisplay. Inside a step it only records: a plot record into a
// single-producer/single-consumer ring, the readout values, slider and sprite into
// newest-value slots. It never waits for the window. The window thread drains the ring in order at
// frame rate and replays each record into the tool-path view, so the canvas gets exactly
// the pixel operations it would have got had it drawn inside the step.
//
// Ring size and overflow: 2^20 records (12 MiB) hold 52 s of X/Y stepping at 20 kHz; the
// window replays a record in 10 ns to 2 us (an unchanged pixel is skipped), so while it is
// alive and painting the ring does not fill. If it does (the window stalled for many
// seconds, or a step delay of 0 at a zoom where every step moves a pixel), the motion
// thread drops the newest records rather than wait, and counts them: droppedPlots().
//
// It is also the runner's display on the motion thread: the entry line and the line number,
// once per line; the readouts through the same slots as the step routine's.
class PublishedDisplay final : public StepDisplay, public RunDisplay {
public:
    static constexpr std::size_t kPlotCapacity = std::size_t{1} << 20;

    PublishedDisplay() : plots_(kPlotCapacity) {}

    // Motion thread.
    void toolAtSteps(int32_t xSteps, int32_t ySteps, int32_t zSteps) override;
    void zAtMm(double zMm) override { z_.publish(zMm); }
    void axisAtMm(AxisId axis, double mm) override { readouts_[index(axis)].publish(mm); }
    // The runner's targets after a line go to the same readouts.
    void showReadout(AxisId axis, double mm) override { axisAtMm(axis, mm); }

    // Window thread.
    template <class Consume>
    std::size_t replayPlots(Consume&& consume, std::size_t limit = SIZE_MAX) {
        return plots_.drain(consume, limit);
    }
    std::size_t pendingPlots() const { return plots_.size(); }
    bool takeReadout(AxisId axis, double& mm) { return readouts_[index(axis)].takeIfChanged(mm); }
    bool takeZ(double& zMm) { return z_.takeIfChanged(zMm); }
    uint64_t droppedPlots() const { return dropped_.load(std::memory_order_relaxed); }

    // RunDisplay, motion thread, once per line.
    void showEntryLine(const std::shared_ptr<const std::string>& line) override {
        entryText.publish(line);
    }
    void showLineNumber(std::string_view text) override { lineNumberText.publish(text); }
    void showOperatorMessage(std::string_view text) override { operatorMessage.publish(text); }

    // The runner's texts, once per line (motion thread) and per frame (window thread).
    PublishedLine entryText;
    PublishedText lineNumberText;   // a line number: short, and published without a lock
    PublishedLine operatorMessage;  // the last "(MSG, text)" the run reached

private:
    SpscRing<PlotRecord> plots_;
    std::atomic<uint64_t> dropped_{0};
    PublishedValue readouts_[kAxisCount];
    PublishedValue z_;
};

}  // namespace vorlath
