// What ramped motion carries from one move to the next, and the timing figures of a run.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlath {

// How late the rising edges of ramped steps came against their planned times. Written by
// the thread that steps; read by others only between runs.
struct TimingHealth {
    // Lateness buckets: < 10 us, < 100 us, < 1 ms, < 10 ms, >= 10 ms.
    static constexpr int kBuckets = 5;
    std::array<int64_t, kBuckets> lateness{};
    int64_t steps = 0;            // ramped steps recorded
    int64_t worstLateUs = 0;      // the latest edge, microseconds after its planned time
    int64_t pausesOverMs = 0;     // edges that came more than 1 ms late
    int64_t replans = 0;          // stalls: the rest of a move ramped again from the start speed
    int64_t shortestStallUs = 0;  // the shortest pause that made a move ramp again
    int64_t minIntervalViolations = 0;  // rising edges closer than the profile allows (must stay 0)
    // The highest planned rate of the X/Y interpolation [0] and of Z [1], steps/s.
    std::array<double, 2> peakStepsPerS{};

    void record(int64_t lateUs);
    // A step that never came at its time because the rest of its move was planned again.
    void notePause(int64_t lateUs);
    void reset() { *this = TimingHealth{}; }
};

// Every ramped rising edge's lateness in counts, for measurements (the step-timing
// benchmark): written into storage reserved up front, nothing is allocated while stepping;
// edges beyond it are not kept.
struct LatenessLog {
    std::vector<int64_t> counts;  // sized by the caller
    std::size_t size = 0;
    void add(int64_t late) {
        if (size < counts.size()) counts[size++] = late;
    }
};

// Hand-over between moves and the request to slow to a stop. Speeds are along the X/Y path,
// in mm/s.
struct RampRun {
    // Set before a move by whoever knows what follows it (the program runner's look-ahead);
    // executeMove uses them once and clears them, so a move nobody planned starts and ends
    // at its start speed.
    double entrySpeed = 0.0;
    double exitSpeed = 0.0;
    // The speed the last move's X/Y part ended at when it ended chained (ramped, no Z after,
    // not cut short); 0 otherwise.
    double lastExitSpeed = 0.0;
    int64_t lastRise = -1;      // the counter at that part's last rising edge; -1 otherwise
    int64_t lastInterval = -1;  // and that edge's interval from the one before
    // Decelerate to a stop: at its next step the running move slows along its path to the
    // start speed and ends there (at once when unramped); executeMove then returns
    // MoveResult::Held with the rest of the move in remaining / zStepsRemaining. Cleared
    // when the move ends. May be set from another thread.
    std::atomic<bool> slowToStop{false};
    TimingHealth health;
    LatenessLog* latenessLog = nullptr;  // set only by measurements
};

}  // namespace vorlath
