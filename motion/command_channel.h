// The window's commands to the running motion, each kind carried the way its meaning needs:
// newest-value slots for settings and scale, flags for Stop, a FIFO for jogs.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/machine_state.h"
#include "motion/spsc_ring.h"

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

// One jog button click (or keyboard jog) for the running motion: jogAxis(axis, direction,
// distanceMm), nested in its next step.
struct JogCommand {
    AxisId axis = AxisId::X;
    int8_t direction = 0;
    float distanceMm = 0.0f;
};

// Written by the window thread, read by the motion thread at its step boundaries. Only the
// jogs need an order (each click is one jog): they go through a FIFO. For settings and the
// scale only the newest value counts, and Stop is a request that is either pending or not,
// so those take a slot or a flag and can never fill up. `pending` is the one flag a step
// boundary looks at when nothing was sent: one relaxed-cheap atomic load.
class CommandChannel {
public:
    // Jogs given while the job takes no step (the interpreter reading a line of megabytes)
    // wait here; each is one click, so this is far more than a hand can give meanwhile.
    static constexpr std::size_t kJogCapacity = 256;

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
    // False when the FIFO is full (the jog is dropped).
    bool sendJog(const JogCommand& jog) {
        if (!jogs_.tryPush(jog)) return false;
        raise();
        return true;
    }

    // Motion thread. The plain load keeps a step without commands cheap; the exchange then
    // takes the flag, so a command sent meanwhile leaves it set for the next boundary (a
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
    // Safe to call again while a jog taken before runs (its steps look for commands too).
    bool takeJog(JogCommand& out) { return jogs_.tryPop(out); }

    // Either thread: something sent has not been taken yet (a snapshot).
    bool anyWaiting() const {
        return settings_.fresh() || scale_.fresh() || stop_.load(std::memory_order_acquire) ||
               jogs_.size() > 0;
    }

private:
    void raise() { pending_.store(true, std::memory_order_release); }

    NewestValue<PortSettings> settings_;
    NewestValue<float> scale_;
    std::atomic<bool> stop_{false};
    SpscRing<JogCommand> jogs_{kJogCapacity};
    std::atomic<bool> pending_{false};
};

}  // namespace vorlath
