// The termination signals' handler: it sets the stop flag and wakes the window's pipe.
#include "platform/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace vorlath {

namespace {

// The handler touches only these lock-free atomics and write(2): async-signal-safe.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

std::atomic<bool> requested{false};
std::atomic<int> firstSignal{0};
std::atomic<int> pipeWriteFd{-1};
std::atomic<std::atomic<bool>*> raisedFlag{nullptr};
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free);

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previousActions[std::size(kSignals)];
int pipeReadFd = -1;  // install/restore thread only

// Saves errno on entry and puts it back on exit, because write(2) below may change it while the
// interrupted code is between a call and its check of errno.
extern "C" void onTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    int none = 0;
    // The exchange succeeds only while the value is still 0, so a later signal never overwrites
    // the first: SIGTERM followed by SIGINT leaves the SIGTERM number.
    firstSignal.compare_exchange_strong(none, signalNumber);
    requested.store(true);
    // Loads the caller's flag once, so a flag withdrawn (nullptr) after the load is still the one
    // written this time.
    if (std::atomic<bool>* flag = raisedFlag.load()) flag->store(true);
    // -1 means no pipe is open; the handler then sets only the flags.
    const int fd = pipeWriteFd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // The write end is non-blocking, so a full pipe makes write fail at once and the handler
        // never waits; the result is deliberately not checked.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

// Puts back the saved actions of the first `count` signals only: if the sigaction for index 2
// fails, indices 0 and 1 are restored and index 2, never changed, is left alone.
void restoreFirst(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) ::sigaction(kSignals[i], &previousActions[i], nullptr);
}

void closePipe() {
    // The exchange takes the descriptor and stores -1 in one step, so a handler that starts after
    // it skips the write.
    const int writeFd = pipeWriteFd.exchange(-1);
    if (writeFd >= 0) ::close(writeFd);
    if (pipeReadFd >= 0) ::close(pipeReadFd);
    pipeReadFd = -1;
}

}  // namespace

int installTerminationSignals() {
    // Installing again while the pipe is open changes nothing and hands back the same read end.
    if (pipeReadFd >= 0) return pipeReadFd;
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
    pipeReadFd = fds[0];
    // The flags are cleared before the write end is published and before any handler is set, so a
    // signal arriving during install is kept.
    requested.store(false);
    firstSignal.store(0);
    pipeWriteFd.store(fds[1]);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    // SA_RESTART makes interrupted system calls resume instead of failing with EINTR; SA_RESETHAND
    // puts back the default action once the handler runs, which gives the one-shot behaviour.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (::sigaction(kSignals[i], &action, &previousActions[i]) != 0) {
            // Kept because restoreFirst and closePipe make system calls that may overwrite errno
            // before the caller reads it.
            const int error = errno;
            restoreFirst(i);
            closePipe();
            errno = error;
            return -1;
        }
    }
    return pipeReadFd;
}

void restoreTerminationSignals() {
    if (pipeReadFd < 0) return;
    restoreFirst(std::size(kSignals));
    closePipe();
    // Cleared so the caller's flag may be destroyed after restore without the handler storing into
    // it.
    raisedFlag.store(nullptr);
}

void raiseOnTermination(std::atomic<bool>* flag) { raisedFlag.store(flag); }

bool terminationRequested() { return requested.load(); }

int terminationSignal() { return firstSignal.load(); }

int drainTerminationPipe() {
    if (pipeReadFd < 0) return 0;
    int last = 0;
    unsigned char bytes[64];
    ssize_t count = 0;
    // Repeats while read returns data or fails with EINTR; it stops at end of file or at EAGAIN,
    // which the non-blocking pipe gives once it is empty. Only the last byte of each chunk is
    // kept: if the pipe holds the bytes 15 and 2, last ends as 2.
    while ((count = ::read(pipeReadFd, bytes, sizeof bytes)) > 0 || (count < 0 && errno == EINTR)) {
        if (count > 0) last = bytes[count - 1];
    }
    return last;
}

}  // namespace vorlath
