// Termination signals raised in the test process itself: each test installs the handlers and
// restores the previous actions before it ends.
#include "platform/termination_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <cstdlib>

namespace vorlath {
namespace {

using Handler = void (*)(int);

// Passing a null new action only queries the installed one, so the test can compare handlers
// before and after without changing them.
Handler currentHandler(int signalNumber) {
    struct sigaction action {};
    ::sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

// A zero timeout makes poll report at once whether a byte waits in the pipe, without ever blocking
// the test.
bool readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

class TerminationSignals : public ::testing::TestWithParam<int> {
protected:
    // TearDown runs even when an assertion ends a test early, so handlers and the pipe installed
    // for one signal never carry over to the next parameter.
    void TearDown() override { restoreTerminationSignals(); }
};

TEST_P(TerminationSignals, ASignalSetsTheFlagAndWakesThePipe) {
    const int signalNumber = GetParam();
    const Handler before = currentHandler(signalNumber);
    const int fd = installTerminationSignals();
    ASSERT_GE(fd, 0);
    // Installing again while installed hands back the same pipe descriptor rather than opening a
    // second pipe.
    EXPECT_EQ(installTerminationSignals(), fd);
    std::atomic<bool> stepLoopStop{false};  // what a running step loop reads
    raiseOnTermination(&stepLoopStop);
    EXPECT_FALSE(terminationRequested());
    EXPECT_FALSE(readable(fd));

    // raise delivers the signal to the calling thread before it returns, so every check below
    // already sees what the handler did.
    ASSERT_EQ(::raise(signalNumber), 0);
    EXPECT_TRUE(terminationRequested());
    EXPECT_TRUE(stepLoopStop.load());
    EXPECT_EQ(terminationSignal(), signalNumber);
    EXPECT_TRUE(readable(fd));
    // Draining reads the signal number out of the pipe and empties it, which is why the next drain
    // returns 0.
    EXPECT_EQ(drainTerminationPipe(), signalNumber);
    EXPECT_FALSE(readable(fd));
    EXPECT_EQ(drainTerminationPipe(), 0);

    // One-shot: a second one would take the default action.
    EXPECT_EQ(currentHandler(signalNumber), SIG_DFL);
    // Restoring puts back the action saved at install, the one captured in before.
    restoreTerminationSignals();
    EXPECT_EQ(currentHandler(signalNumber), before);
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // the pipe is closed
}

INSTANTIATE_TEST_SUITE_P(EachSignal, TerminationSignals,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(TerminationSignalsPipe, IsNonBlockingAndClosedOnExec) {
    const int fd = installTerminationSignals();
    ASSERT_GE(fd, 0);
    // The pipe must be non-blocking so that draining an empty pipe returns instead of waiting.
    EXPECT_NE(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(drainTerminationPipe(), 0);  // empty: returns at once
    restoreTerminationSignals();
}

// The request flag outlives restoreTerminationSignals and is cleared only by the next install.
TEST(TerminationSignalsPipe, ANewInstallClearsTheEarlierRequest) {
    installTerminationSignals();
    ::raise(SIGHUP);
    restoreTerminationSignals();
    EXPECT_TRUE(terminationRequested());
    installTerminationSignals();
    EXPECT_FALSE(terminationRequested());
    EXPECT_EQ(terminationSignal(), 0);
    restoreTerminationSignals();
}

TEST(TerminationSignalsDeathTest, ASecondSignalEndsAStuckProcess) {
    // The block runs in a child process: exit 3 would mean the first SIGTERM was not caught, and
    // exit 0 that the second did not kill it, so only the default action taking the second signal
    // passes.
    EXPECT_EXIT(
        {
            installTerminationSignals();
            ::raise(SIGTERM);
            if (!terminationRequested()) std::_Exit(3);
            ::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace vorlath
