// Real-time options: CPU pinning and SCHED_FIFO for the calling thread, and what was granted.
#include "platform/realtime.h"

#include <pthread.h>
#include <sched.h>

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

// Why the kernel said no, in the operator's words.
std::string reason(int error) {
    if (error == EPERM || error == EACCES) return "权限不足";
    if (error == EINVAL) return "参数无效";
    return "错误 " + std::to_string(error);
}

}  // namespace

RealtimeGrant applyRealtime(const RealtimeRequest& request) {
    RealtimeGrant grant;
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
    return parts;
}

}  // namespace vorlath
