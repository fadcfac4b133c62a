// Real-time options. applyRealtime runs on a thread of its own in each test, so the test
// process keeps its affinity and policy whatever the kernel grants.
#include "platform/realtime.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <cerrno>
#include <string>
#include <thread>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

template <typename Body>
void onOwnThread(Body body) {
    std::thread thread(body);
    thread.join();
}

int firstAllowedCpu() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) return cpu;
    }
    return -1;
}

TEST(ApplyRealtime, PinsTheCallingThreadToAnAllowedCpu) {
    const int cpu = firstAllowedCpu();
    ASSERT_GE(cpu, 0);
    onOwnThread([cpu] {
        const RealtimeGrant grant = applyRealtime({.cpu = cpu});
        EXPECT_TRUE(grant.cpuPinned) << grant.cpuErrorText;
        EXPECT_EQ(::sched_getcpu(), cpu);
        EXPECT_EQ(grant.description, "实时：CPU " + std::to_string(cpu));
        EXPECT_FALSE(grant.fifoRequested);
    });
}

TEST(ApplyRealtime, ACpuThatDoesNotExistIsRefusedAndTheAffinityKept) {
    for (const int cpu : {CPU_SETSIZE - 1, CPU_SETSIZE, 1 << 30}) {
        onOwnThread([cpu] {
            cpu_set_t before;
            ASSERT_EQ(::pthread_getaffinity_np(::pthread_self(), sizeof before, &before), 0);
            const RealtimeGrant grant = applyRealtime({.cpu = cpu});
            EXPECT_FALSE(grant.cpuPinned) << cpu;
            EXPECT_EQ(grant.cpuError, EINVAL) << cpu;
            EXPECT_FALSE(grant.cpuErrorText.empty());
            cpu_set_t after;
            ASSERT_EQ(::pthread_getaffinity_np(::pthread_self(), sizeof after, &after), 0);
            EXPECT_TRUE(CPU_EQUAL(&before, &after)) << cpu;
        });
    }
}

// Granted only with CAP_SYS_NICE or an RLIMIT_RTPRIO; either way the report matches the
// thread's actual policy.
TEST(ApplyRealtime, FifoReportsWhatTheKernelGranted) {
    onOwnThread([] {
        const RealtimeGrant grant = applyRealtime({.fifo = true});
        EXPECT_EQ(grant.fifoPriority, kDefaultFifoPriority);
        int policy = -1;
        sched_param param{};
        ASSERT_EQ(::pthread_getschedparam(::pthread_self(), &policy, &param), 0);
        if (grant.fifoGranted) {
            EXPECT_EQ(policy, SCHED_FIFO);
            EXPECT_EQ(param.sched_priority, kDefaultFifoPriority);
            EXPECT_EQ(grant.description, "实时：SCHED_FIFO 50");
        } else {
            EXPECT_NE(policy, SCHED_FIFO);
            EXPECT_NE(grant.fifoError, 0);
            EXPECT_FALSE(grant.fifoErrorText.empty());
        }
    });
}

TEST(ApplyRealtime, AnEmptyRequestChangesNothingAndSaysNothing) {
    onOwnThread([] {
        const RealtimeGrant grant = applyRealtime({});
        EXPECT_FALSE(grant.cpuRequested || grant.fifoRequested);
        EXPECT_EQ(grant.description, "");
    });
}

TEST(DescribeRealtime, NamesWhatWasGrantedAndWhyTheRestWasNot) {
    struct Case {
        RealtimeGrant grant;
        const char* expected;
    };
    const Case cases[] = {
        {{.cpuRequested = true, .cpuPinned = true, .cpu = 1}, "实时：CPU 1"},
        {{.cpuRequested = true,
          .cpuPinned = true,
          .cpu = 1,
          .fifoRequested = true,
          .fifoGranted = true,
          .fifoPriority = 50},
         "实时：CPU 1，SCHED_FIFO 50"},
        {{.fifoRequested = true, .fifoPriority = 50, .fifoError = EPERM},
         "实时：未获准 SCHED_FIFO（权限不足）"},
        {{.cpuRequested = true,
          .cpu = 7,
          .cpuError = EINVAL,
          .fifoRequested = true,
          .fifoGranted = true,
          .fifoPriority = 80},
         "实时：未能绑定 CPU 7（参数无效），SCHED_FIFO 80"},
        {{.fifoRequested = true, .fifoPriority = 50, .fifoError = ESRCH},
         "实时：未获准 SCHED_FIFO（错误 3）"},
        // The defaults are named when granted, and only then.
        {{.memory = MemoryLock::All, .cpuLatencyHeld = true}, "实时：内存已锁定，CPU 延迟 0"},
        {{.memory = MemoryLock::StackOnly, .cpuLatencyError = EACCES}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(describeRealtime(c.grant), c.expected);
}

// The latency request is the 32-bit 0 written to the file, held while it is open; a refusal
// is remembered, so a motion never waits for a second open that would fail the same way.
TEST(CpuLatencyHold, WritesZeroHoldsAndReleasesOrIsRefusedOnce) {
    const test::TempFolder folder;
    const std::string path = folder.file("cpu_dma_latency");
    test::writeBytes(path, "");
    {
        CpuLatencyHold hold(path);
        ASSERT_TRUE(hold.acquire());
        EXPECT_TRUE(hold.held());
        EXPECT_TRUE(hold.acquire());  // already held: nothing more written
        EXPECT_EQ(test::readBytes(path), std::string(4, '\0'));
        hold.release();
        EXPECT_FALSE(hold.held());
    }
    CpuLatencyHold refused(folder.file("missing"));
    EXPECT_FALSE(refused.acquire());
    EXPECT_EQ(refused.error(), ENOENT);
    test::writeBytes(folder.file("missing"), "");
    EXPECT_FALSE(refused.acquire());
}

}  // namespace
}  // namespace vorlath
