// PpdevPort: finding /dev/parportN by its base address, claiming it, one PPWDATA a bit.
#include "platform/ppdev_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>

#if __has_include(<linux/ppdev.h>)
#include <linux/ppdev.h>
#define VORLATH_HAVE_PPDEV 1
#endif

namespace vorlath {

namespace {

std::optional<int64_t> parseBase(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    text.remove_prefix(i);
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (result.ec != std::errc() || result.ptr == text.data()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> findParportIndex(const std::string& procRoot, int32_t address) {
    if (address == 0) return std::nullopt;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::path(procRoot) / "sys/dev/parport";
    std::optional<int> best;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("parport", 0) != 0) continue;
        int portIndex = -1;
        const auto digits = std::string_view(name).substr(7);
        const auto parsed =
            std::from_chars(digits.data(), digits.data() + digits.size(), portIndex);
        if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) continue;
        std::ifstream file(entry.path() / "base-addr");
        std::string line;
        if (!std::getline(file, line)) continue;
        const auto base = parseBase(line);
        if (base && *base == address && (!best || portIndex < *best)) best = portIndex;
    }
    return best;
}

namespace {

class RealPpdevSyscalls final : public PpdevSyscalls {
public:
    int open(const char* path, int flags) override { return ::open(path, flags); }
    int ioctl(int fd, unsigned long request, void* argument) override {
        return ::ioctl(fd, request, argument);
    }
    int close(int fd) override { return ::close(fd); }
};

}  // namespace

PpdevSyscalls& realPpdevSyscalls() {
    static RealPpdevSyscalls syscalls;
    return syscalls;
}

PpdevPort::PpdevPort(const std::string& devicePath, int32_t address, PpdevSyscalls& syscalls)
    : ShadowedPortBits(address), devicePath_(devicePath), syscalls_(syscalls) {
#ifdef VORLATH_HAVE_PPDEV
    fd_ = syscalls_.open(devicePath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;
    if (syscalls_.ioctl(fd_, PPCLAIM, nullptr) != 0) {
        closeDevice();
        return;
    }
    unsigned char data = 0;
    if (syscalls_.ioctl(fd_, PPRDATA, &data) != 0) {
        syscalls_.ioctl(fd_, PPRELEASE, nullptr);
        closeDevice();
        return;
    }
    claimed(data);
#endif
}

PpdevPort::~PpdevPort() {
#ifdef VORLATH_HAVE_PPDEV
    if (isOpen()) {
        released();
        syscalls_.ioctl(fd_, PPRELEASE, nullptr);
    }
#endif
    closeDevice();
}

void PpdevPort::closeDevice() {
    if (fd_ >= 0) syscalls_.close(fd_);
    fd_ = -1;
}

// One system call per step edge; a failed write changes nothing we could repair mid-step,
// so the shadow keeps the intended value and the next write carries it again.
void PpdevPort::writeData(int32_t, uint8_t value) {
#ifdef VORLATH_HAVE_PPDEV
    unsigned char data = value;
    syscalls_.ioctl(fd_, PPWDATA, &data);
#else
    (void)value;
#endif
}

uint8_t PpdevPort::readStatus(int32_t) {
#ifdef VORLATH_HAVE_PPDEV
    unsigned char status = 0;
    if (syscalls_.ioctl(fd_, PPRSTATUS, &status) == 0) return status;
#endif
    return statusFromInputLevels(0);  // unreadable: every input low
}

}  // namespace vorlath
