// Real-time options for the thread that steps: pinning to one CPU and SCHED_FIFO. Both are
// opt-in for a dedicated machine; a busy-waiting SCHED_FIFO thread is throttled by the
// kernel's real-time bandwidth limit unless that limit is lifted.
#pragma once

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
    std::string description{};    // describeRealtime() of this grant, for the status bar
};

// Applies `request` to the calling thread (pthread_setaffinity_np, pthread_setschedparam) and
// says what the kernel granted. Call it on the thread to configure, before it steps.
RealtimeGrant applyRealtime(const RealtimeRequest& request);

// One short line for the status bar, e.g. "实时：CPU 1，SCHED_FIFO 50" or
// "实时：未获准 SCHED_FIFO（权限不足）"; empty when nothing was requested.
std::string describeRealtime(const RealtimeGrant& grant);

}  // namespace vorlath
