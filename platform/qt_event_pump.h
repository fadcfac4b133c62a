// The Qt half of the event pump: dispatches the window's queued events from inside a move.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/event_pump.h"

namespace vorlath {

// Inside the step loop (PumpSite::Step) a dispatch costs 1.7 to 3 us even when idle (a
// poll() system call and the event loop's bookkeeping), so it starts at most once per
// `stepInterval` of wall time, measured on the monotonic clock. After a program line
// (PumpSite::Line) it always dispatches. Lives in the Qt side of the build (vorlath_ui):
// vorlath_platform has no Qt.
//
// The default of 2 ms keeps idle dispatches near 0.1% of a 20 kHz step loop (every 200 us
// cost about 1%, every 1 ms about 0.25%: bench/step_timing, guiDispatchNsPerStep) while a
// click, a key or a frame still waits at most 2 ms, far below the 16 ms of a frame.
class QtEventPump final : public EventPump {
public:
    static constexpr std::chrono::microseconds kDefaultStepInterval{2000};

    explicit QtEventPump(std::chrono::microseconds stepInterval = kDefaultStepInterval);

    void processPendingEvents(PumpSite site) override;

    // How many dispatches ran (for tests and benchmarks).
    int64_t dispatchCount() const { return dispatches_; }
    // Wall time spent inside those dispatches, in nanoseconds (for benchmarks).
    int64_t dispatchNanoseconds() const { return dispatchTime_.count(); }

private:
    using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC on Linux

    std::chrono::nanoseconds stepInterval_;
    // Earliest start of the next step dispatch; the clock's epoch lets the first one run.
    Clock::time_point nextStepDispatch_{};
    int64_t dispatches_ = 0;
    std::chrono::nanoseconds dispatchTime_{0};
};

}  // namespace vorlath
