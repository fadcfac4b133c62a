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

PpdevPort::PpdevPort(const std::string& devicePath, int32_t address)
    : devicePath_(devicePath), address_(address) {
#ifdef VORLATH_HAVE_PPDEV
    fd_ = ::open(devicePath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;
    if (::ioctl(fd_, PPCLAIM) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
#endif
}

PpdevPort::~PpdevPort() {
#ifdef VORLATH_HAVE_PPDEV
    if (fd_ >= 0) {
        ::ioctl(fd_, PPRELEASE);
        ::close(fd_);
    }
#endif
}

void PpdevPort::modify(int32_t port, int32_t bit, PortBitChange change) {
    if (fd_ < 0 || port != address_ || !isWritablePortBit(port, bit)) return;
#ifdef VORLATH_HAVE_PPDEV
    unsigned char data = 0;
    if (::ioctl(fd_, PPRDATA, &data) != 0) return;
    data = changedPortByte(data, bit, change);
    ::ioctl(fd_, PPWDATA, &data);
#else
    (void)change;
#endif
}

void PpdevPort::SetPortBit(int32_t port, int32_t bit) {
    modify(port, bit, PortBitChange::Set);
}
void PpdevPort::ClrPortBit(int32_t port, int32_t bit) {
    modify(port, bit, PortBitChange::Clear);
}
void PpdevPort::NotPortBit(int32_t port, int32_t bit) {
    modify(port, bit, PortBitChange::Toggle);
}

}  // namespace vorlath
