// The latency test's background load.
#include "motion/load_generator.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace vorlath {

namespace {

void churn(const std::atomic<bool>& stop) {
    constexpr std::size_t kBytes = std::size_t{16} << 20;  // well beyond the last-level cache
    constexpr std::size_t kHalf = kBytes / 2;
    const auto buffer = std::make_unique<uint8_t[]>(kBytes);
    uint8_t value = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        // Each pass fills the first half with a new byte value and copies it into the second half,
        // so the whole buffer is read or written every pass until `stop` is seen.
        std::memset(buffer.get(), ++value, kHalf);
        std::memcpy(buffer.get() + kHalf, buffer.get(), kHalf);
    }
}

}  // namespace

void LoadGenerator::start(int threads) {
    // Joins the threads of any earlier start before clearing the flag, so old and new threads
    // never share one run.
    stop();
    stop_.store(false);
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { churn(stop_); });
}

void LoadGenerator::stop() {
    // With no threads running, this only sets the flag and clears an empty list.
    stop_.store(true);
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

}  // namespace vorlath
