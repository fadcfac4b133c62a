// Background load for the latency test: threads that keep the caches and the memory bus
// busy, as a browser or a compile would, to show the latency under work.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace vorlath {

// Starts `threads` threads that each stream through their own 16 MiB buffer until stop()
// (or destruction). Not for the motion thread: the window owns it for the test's length.
class LoadGenerator {
public:
    LoadGenerator() = default;
    ~LoadGenerator() { stop(); }
    LoadGenerator(const LoadGenerator&) = delete;
    LoadGenerator& operator=(const LoadGenerator&) = delete;

    void start(int threads);
    void stop();

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

}  // namespace vorlath
