// A bounded lock-free ring for one producer thread and one consumer thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace vorlath {

// Capacity is a power of two fixed at construction; the storage is allocated once, so
// neither side ever allocates afterwards. tryPush never waits: when the ring is full it
// returns false and the caller decides (the motion thread counts a drop). The head and
// tail indices run freely and are masked on access; each lives on its own cache line so
// the two threads do not fight over one line.
template <class T>
class SpscRing {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit SpscRing(std::size_t capacityPowerOfTwo)
        : capacity_(capacityPowerOfTwo),
          mask_(capacityPowerOfTwo - 1),
          slots_(std::make_unique<T[]>(capacityPowerOfTwo)) {}

    std::size_t capacity() const { return capacity_; }

    // Producer side.
    bool tryPush(const T& value) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head - cachedTail_ == capacity_) {
            cachedTail_ = tail_.load(std::memory_order_acquire);
            if (head - cachedTail_ == capacity_) return false;
        }
        slots_[head & mask_] = value;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer side: hands up to `limit` records to `consume` in the order they were pushed
    // and returns how many it handed over.
    template <class Consume>
    std::size_t drain(Consume&& consume, std::size_t limit = SIZE_MAX) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t head = head_.load(std::memory_order_acquire);
        std::size_t n = head - tail;
        if (n > limit) n = limit;
        for (std::size_t i = 0; i < n; ++i) consume(slots_[(tail + i) & mask_]);
        tail_.store(tail + n, std::memory_order_release);
        return n;
    }

    // Consumer side: takes the oldest record, if any. Safe to call again from inside the
    // handling of a record taken before (a command that runs motion whose steps look for
    // further commands).
    bool tryPop(T& out) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        out = slots_[tail & mask_];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Either side: records pushed and not yet drained (a snapshot).
    std::size_t size() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
    }

private:
    static constexpr std::size_t kLine = 64;
    const std::size_t capacity_;
    const std::size_t mask_;
    std::unique_ptr<T[]> slots_;
    alignas(kLine) std::atomic<std::size_t> head_{0};  // written by the producer
    std::size_t cachedTail_ = 0;                       // the producer's last look at tail_
    alignas(kLine) std::atomic<std::size_t> tail_{0};  // written by the consumer
};

}  // namespace vorlath
