// The window's commands to the running motion, each kind carried the way its meaning needs:
// newest-value slots for settings and scale, a flag for Stop.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/machine/machine_state.h"

namespace vorlath {

// The newest of a value written by one thread and taken by another: a triple buffer. The
// writer fills its own buffer and swaps it with the middle one; the reader swaps the middle
// one with its own when it is fresh. Neither side waits or allocates, and a take always
// sees a whole value (the newest one published before it), never a half-written one.
template <class T>
class NewestValue {
public:
    // Writer thread only.
    void publish(const T& value) {
        buffers_[back_] = value;
        const uint8_t old = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel);
        back_ = old & kIndex;
    }
    // Reader thread only: the newest value published since the last take, if any.
    bool take(T& out) {
        if (!fresh()) return false;
        const uint8_t old = middle_.exchange(front_, std::memory_order_acq_rel);
        front_ = old & kIndex;
        out = buffers_[front_];
        return true;
    }
    // Either thread: a value waits to be taken (a snapshot).
    bool fresh() const { return (middle_.load(std::memory_order_acquire) & kFresh) != 0; }

private:
    static constexpr uint8_t kIndex = 3;
    static constexpr uint8_t kFresh = 4;
    T buffers_[3]{};
    std::atomic<uint8_t> middle_{1};
    uint8_t back_ = 0;   // writer's buffer
    uint8_t front_ = 2;  // reader's buffer
};

// Written by the window thread, read by the motion thread between a program's lines (Stop)
// and at a job's end (settings, scale): never inside a step. Only the newest settings and
// scale count, and Stop is a request that is either pending or not, so each takes a slot or
// a flag and can never fill up. `pending` is the one flag a line boundary looks at when
// nothing was sent: one cheap atomic load.
class CommandChannel {
public:
    // Window thread.
    void sendSettings(const PortSettings& settings) {
        settings_.publish(settings);
        raise();
    }
    void sendScale(float scale) {
        scale_.publish(scale);
        raise();
    }
    void sendStop() {
        stop_.store(true, std::memory_order_release);
        raise();
    }

    // Motion thread. The plain load keeps a boundary without commands cheap; the exchange
    // then takes the flag, so a command sent meanwhile leaves it set for the next boundary (a
    // store of false could overwrite the sender's true and strand that command).
    bool takePending() {
        if (!pending_.load(std::memory_order_acquire)) return false;
        return pending_.exchange(false, std::memory_order_acq_rel);
    }
    bool takeSettings(PortSettings& out) { return settings_.take(out); }
    bool takeScale(float& out) { return scale_.take(out); }
    bool takeStop() {
        return stop_.load(std::memory_order_acquire) &&
               stop_.exchange(false, std::memory_order_acq_rel);
    }

    // Either thread: something sent has not been taken yet (a snapshot).
    bool anyWaiting() const {
        return settings_.fresh() || scale_.fresh() || stop_.load(std::memory_order_acquire);
    }

private:
    void raise() { pending_.store(true, std::memory_order_release); }

    NewestValue<PortSettings> settings_;
    NewestValue<float> scale_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> pending_{false};
};

}  // namespace vorlath
