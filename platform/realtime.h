// Real-time options for the thread that steps. What costs nothing is on by default in the
// controller: locked memory (no page fault in the step loop) and, while motion runs, a CPU
// latency request of 0 (the CPU stays out of deep idle states between steps). Pinning to
// one CPU and SCHED_FIFO are opt-in for a dedicated machine: a busy-waiting SCHED_FIFO
// thread is throttled by the kernel's real-time bandwidth limit unless that limit is lifted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorlath {

// The priority used when a request leaves it at 0: the middle of 1..99. Threaded interrupt
// handlers also run at 50, so a busy-waiting loop delays them on its CPU: pin it to a CPU of
// its own when asking for SCHED_FIFO.
constexpr int kDefaultFifoPriority = 50;

struct RealtimeRequest {
    int cpu = -1;          // CPU to pin the calling thread to; -1: leave the affinity alone
    bool fifo = false;     // ask for SCHED_FIFO
    int fifoPriority = 0;  // 1..99; 0: kDefaultFifoPriority
    // Lock the process's memory (see lockMemory). Off here so that a test's machine locks
    // nothing; the controller's command line turns it on unless told not to.
    bool lockMemory = false;
};

// How much of the memory was locked.
enum class MemoryLock : uint8_t {
    NotRequested,
    All,        // mlockall(MCL_CURRENT | MCL_FUTURE): every page, now and later
    StackOnly,  // the locked-memory limit is too small for all: the calling thread's stack
    Refused,    // not even that (the error says why)
};

struct RealtimeGrant {
    bool cpuRequested = false;
    bool cpuPinned = false;
    int cpu = -1;      // the CPU asked for
    int cpuError = 0;  // errno value when not pinned
    bool fifoRequested = false;
    bool fifoGranted = false;
    int fifoPriority = 0;         // the priority asked for (after the default)
    int fifoError = 0;            // errno value when not granted
    std::string cpuErrorText{};   // strerror of cpuError, for a log; empty when pinned
    std::string fifoErrorText{};  // strerror of fifoError, for a log; empty when granted
    MemoryLock memory = MemoryLock::NotRequested;
    int memoryError = 0;  // errno value of the lock that failed
    // The CPU latency request as the first motion found it (see CpuLatencyHold).
    bool cpuLatencyHeld = false;
    int cpuLatencyError = 0;
    std::string description{};  // describeRealtime() of this grant, for the status bar
};

// Applies `request` to the calling thread (pthread_setaffinity_np, pthread_setschedparam) and
// says what the kernel granted. Call it on the thread to configure, before it steps.
RealtimeGrant applyRealtime(const RealtimeRequest& request);

// Locks what the motion thread touches, called on that thread. With no locked-memory limit
// (root, or the limit the package gives the lp group) everything is locked, now and in the
// future. Under a limit, locking future pages would make every allocation beyond it fail,
// so then only the calling thread's stack is faulted in and locked (kLockedStackBytes): a
// page fault there would stall a step.
inline constexpr std::size_t kLockedStackBytes = std::size_t{256} << 10;
MemoryLock lockMemory(int& error);

// The kernel's CPU latency request (/dev/cpu_dma_latency): while the file is open with 0
// written to it, no CPU enters an idle state slower to leave than 0 us. Held while motion
// runs, released when idle, so an idle controller does not keep the CPUs awake. Opening it
// needs root (or a group given the device); refused quietly otherwise.
class CpuLatencyHold {
public:
    explicit CpuLatencyHold(std::string path = "/dev/cpu_dma_latency") : path_(std::move(path)) {}
    ~CpuLatencyHold() { release(); }
    CpuLatencyHold(const CpuLatencyHold&) = delete;
    CpuLatencyHold& operator=(const CpuLatencyHold&) = delete;

    // True while held; after a refusal it is not tried again (error() says why).
    bool acquire();
    void release();
    bool held() const { return fd_ >= 0; }
    int error() const { return error_; }

private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
};

// One short line for the status bar, e.g. "实时：CPU 1，SCHED_FIFO 50" or
// "实时：未获准 SCHED_FIFO（权限不足）"; empty when nothing was requested.
std::string describeRealtime(const RealtimeGrant& grant);

}  // namespace vorlath
