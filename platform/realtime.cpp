// Real-time options: CPU pinning and SCHED_FIFO for the calling thread, and what was granted.
#include "platform/realtime.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace vorlath {

namespace {

std::string errorText(int error) { return std::generic_category().message(error); }

// pthread_* report the error as their result, not in errno.
int pinToCpu(int cpu) {
    if (cpu >= CPU_SETSIZE) return EINVAL;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return ::pthread_setaffinity_np(::pthread_self(), sizeof set, &set);
}

int switchToFifo(int priority) {
    sched_param param{};
    param.sched_priority = priority;
    return ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &param);
}

// Locks the top kLockedStackBytes of the calling thread's stack (it grows down from there);
// mlock faults the pages in. An errno value, 0 when locked.
int lockOwnStack() {
    pthread_attr_t attr;
    if (::pthread_getattr_np(::pthread_self(), &attr) != 0) return EINVAL;
    void* base = nullptr;
    std::size_t size = 0;
    const int result = ::pthread_attr_getstack(&attr, &base, &size);
    ::pthread_attr_destroy(&attr);
    if (result != 0) return result;
    const std::size_t bytes = std::min(size, kLockedStackBytes);
    char* top = static_cast<char*>(base) + size;
    return ::mlock(top - bytes, bytes) == 0 ? 0 : errno;
}

// Everything may be locked: no limit, or the privilege that ignores it.
bool mayLockAll() {
    rlimit limit{};
    return ::geteuid() == 0 ||
           (::getrlimit(RLIMIT_MEMLOCK, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY);
}

// Why the kernel said no, in the operator's words.
std::string reason(int error) {
    if (error == EPERM || error == EACCES) return "权限不足";
    if (error == EINVAL) return "参数无效";
    return "错误 " + std::to_string(error);
}

}  // namespace

MemoryLock lockMemory(int& error) {
    error = 0;
    if (mayLockAll()) {
        if (::mlockall(MCL_CURRENT | MCL_FUTURE) == 0) return MemoryLock::All;
        error = errno;
    }
    const int stackError = lockOwnStack();
    if (stackError == 0) return MemoryLock::StackOnly;
    error = stackError;
    return MemoryLock::Refused;
}

bool CpuLatencyHold::acquire() {
    if (fd_ >= 0) return true;
    if (error_ != 0) return false;
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    const int32_t latencyUs = 0;
    if (::write(fd, &latencyUs, sizeof latencyUs) != static_cast<ssize_t>(sizeof latencyUs)) {
        error_ = errno != 0 ? errno : EIO;
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

// Closing the file withdraws the request.
void CpuLatencyHold::release() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

RealtimeGrant applyRealtime(const RealtimeRequest& request) {
    RealtimeGrant grant;
    if (request.lockMemory) grant.memory = lockMemory(grant.memoryError);
    if (request.cpu >= 0) {
        grant.cpuRequested = true;
        grant.cpu = request.cpu;
        grant.cpuError = pinToCpu(request.cpu);
        grant.cpuPinned = grant.cpuError == 0;
        if (!grant.cpuPinned) grant.cpuErrorText = errorText(grant.cpuError);
    }
    if (request.fifo) {
        grant.fifoRequested = true;
        grant.fifoPriority =
            request.fifoPriority == 0 ? kDefaultFifoPriority : request.fifoPriority;
        grant.fifoError = switchToFifo(grant.fifoPriority);
        grant.fifoGranted = grant.fifoError == 0;
        if (!grant.fifoGranted) grant.fifoErrorText = errorText(grant.fifoError);
    }
    grant.description = describeRealtime(grant);
    return grant;
}

std::string describeRealtime(const RealtimeGrant& grant) {
    std::string parts;
    const auto add = [&parts](const std::string& part) {
        parts += parts.empty() ? "实时：" : "，";
        parts += part;
    };
    const std::string cpu = "CPU " + std::to_string(grant.cpu);
    if (grant.cpuRequested) {
        add(grant.cpuPinned ? cpu : "未能绑定 " + cpu + "（" + reason(grant.cpuError) + "）");
    }
    if (grant.fifoRequested) {
        add(grant.fifoGranted ? "SCHED_FIFO " + std::to_string(grant.fifoPriority)
                              : "未获准 SCHED_FIFO（" + reason(grant.fifoError) + "）");
    }
    // What is on by default is named when granted; a plain desktop account is refused the
    // full lock as a matter of course, which the README explains.
    if (grant.memory == MemoryLock::All) add("内存已锁定");
    if (grant.cpuLatencyHeld) add("CPU 延迟 0");
    return parts;
}

}  // namespace vorlath
