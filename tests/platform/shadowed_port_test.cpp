// The hardware backends against fakes of their system calls: one read of the data register
// at the claim, then exactly one write of the whole byte per bit operation.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/direct_io_port.h"
#include "platform/ppdev_port.h"

#if __has_include(<linux/ppdev.h>)
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#define VORLATH_TEST_PPDEV 1
#endif

namespace vorlath {
namespace {

// One bit operation and the byte the register must hold after it, starting from 0xA5.
struct BitStep {
    enum Op { Set, Clear, Toggle } op;
    int32_t bit;
    uint8_t expected;
};

// From 0xA5 (bits 0, 2, 5, 7): each step must keep every other bit as the device had it.
const BitStep kSteps[] = {
    {BitStep::Set, 1, 0xA7},    {BitStep::Set, 1, 0xA7},    {BitStep::Clear, 7, 0x27},
    {BitStep::Clear, 7, 0x27},  {BitStep::Toggle, 0, 0x26}, {BitStep::Toggle, 6, 0x66},
    {BitStep::Toggle, 6, 0x26}, {BitStep::Set, 7, 0xA6},
};

void apply(ParallelPortBits& port, int32_t address, const BitStep& step) {
    switch (step.op) {
        case BitStep::Set:
            port.SetPortBit(address, step.bit);
            break;
        case BitStep::Clear:
            port.ClrPortBit(address, step.bit);
            break;
        case BitStep::Toggle:
            port.NotPortBit(address, step.bit);
            break;
    }
}

// Calls that must write nothing to a backend claimed at 888.
void applyForbidden(ParallelPortBits& port) {
    for (const int32_t bit : {-1, 8, 255, INT32_MIN, INT32_MAX}) {
        port.SetPortBit(888, bit);
        port.ClrPortBit(888, bit);
        port.NotPortBit(888, bit);
    }
    for (const int32_t address : {0, 889, 956, -888}) {
        port.SetPortBit(address, 1);
        port.NotPortBit(address, 0);
    }
}

#ifdef VORLATH_TEST_PPDEV

// A parport device in memory that logs every call.
class FakePpdev final : public PpdevSyscalls {
public:
    int open(const char* path, int) override {
        openedPath = path;
        return openFails ? (errno = EACCES, -1) : kFd;
    }
    int ioctl(int fd, unsigned long request, void* argument) override {
        EXPECT_EQ(fd, kFd);
        requests.push_back(request);
        auto* data = static_cast<unsigned char*>(argument);
        if (request == PPCLAIM) return claimFails ? -1 : 0;
        if (request == PPRDATA) {
            if (readFails) return -1;
            *data = device;
        }
        if (request == PPRSTATUS) *data = status;
        if (request == PPWDATA) {
            device = *data;
            written.push_back(*data);
        }
        return 0;
    }
    int close(int fd) override {
        EXPECT_EQ(fd, kFd);
        ++closes;
        return 0;
    }

    static constexpr int kFd = 42;
    bool openFails = false;
    bool claimFails = false;
    bool readFails = false;
    uint8_t device = 0xA5;
    uint8_t status = 0x80;  // every input low
    std::string openedPath;
    std::vector<unsigned long> requests;
    std::vector<uint8_t> written;
    int closes = 0;
};

TEST(PpdevPort, ClaimReadsOnceThenEachBitIsOneWriteOfTheWholeByte) {
    FakePpdev fake;
    {
        PpdevPort port("/dev/parport1", 888, fake);
        ASSERT_TRUE(port.isOpen());
        EXPECT_EQ(fake.openedPath, "/dev/parport1");
        EXPECT_EQ(port.name(), "ppdev /dev/parport1");
        EXPECT_EQ(fake.requests, (std::vector<unsigned long>{PPCLAIM, PPRDATA}));
        fake.requests.clear();
        for (const BitStep& step : kSteps) {
            apply(port, 888, step);
            EXPECT_EQ(fake.device, step.expected) << "bit " << step.bit;
        }
        EXPECT_EQ(fake.written.size(), std::size(kSteps));
        applyForbidden(port);
        EXPECT_EQ(fake.written.size(), std::size(kSteps));
        EXPECT_EQ(fake.requests, std::vector<unsigned long>(std::size(kSteps), PPWDATA));
        fake.requests.clear();
    }
    EXPECT_EQ(fake.requests, (std::vector<unsigned long>{PPRELEASE}));
    EXPECT_EQ(fake.closes, 1);
}

TEST(PpdevPort, ADeviceThatCannotBeClaimedOrReadIsClosedAndWritesNothing) {
    for (const int failing : {0, 1, 2}) {
        FakePpdev fake;
        fake.openFails = failing == 0;
        fake.claimFails = failing == 1;
        fake.readFails = failing == 2;
        {
            PpdevPort port("/dev/parport0", 888, fake);
            EXPECT_FALSE(port.isOpen()) << failing;
            port.SetPortBit(888, 0);
            port.NotPortBit(888, 3);
        }
        EXPECT_TRUE(fake.written.empty()) << failing;
        EXPECT_EQ(fake.closes, failing == 0 ? 0 : 1) << failing;
        // A claimed device is released before it is closed; an unclaimed one never is.
        const bool released =
            !fake.requests.empty() && fake.requests.back() == static_cast<unsigned long>(PPRELEASE);
        EXPECT_EQ(released, failing == 2) << failing;
    }
}

// The inputs are one PPRSTATUS each, with BUSY's inversion undone; other addresses read 0.
TEST(PpdevPort, EachInputReadIsOnePprstatus) {
    FakePpdev fake;
    PpdevPort port("/dev/parport0", 888, fake);
    fake.requests.clear();
    fake.status = 0x48;  // nAck high, nError high, BUSY bit 0 (pin 11 high)
    EXPECT_EQ(port.ReadInputPins(888), 0b10011);
    EXPECT_EQ(port.ReadInputPins(889), 0);
    EXPECT_EQ(fake.requests, (std::vector<unsigned long>{PPRSTATUS}));
}

#endif  // VORLATH_TEST_PPDEV

// An I/O space of 64 K bytes that logs every access.
class FakePortIo final : public PortIoSyscalls {
public:
    int ioperm(unsigned long from, unsigned long count, int turnOn) override {
        permissions.push_back({from, count, turnOn});
        return denied ? (errno = EPERM, -1) : 0;
    }
    uint8_t inb(uint16_t port) override {
        ++reads;
        return space[port];
    }
    void outb(uint8_t value, uint16_t port) override {
        space[port] = value;
        writes.push_back(port);
    }

    struct Permission {
        unsigned long from, count;
        int turnOn;
        bool operator==(const Permission&) const = default;
    };
    bool denied = false;
    std::vector<uint8_t> space = std::vector<uint8_t>(0x10000, 0);
    std::vector<Permission> permissions;
    std::vector<uint16_t> writes;
    int reads = 0;
};

TEST(DirectIoPort, ClaimReadsOnceThenEachBitIsOneOutbAtTheAddress) {
    FakePortIo fake;
    fake.space[888] = 0xA5;
    {
        DirectIoPort port(888, fake);
        ASSERT_TRUE(port.isOpen());
        EXPECT_EQ(port.name(), "direct I/O");
        EXPECT_EQ(fake.permissions, (std::vector<FakePortIo::Permission>{{888, 1, 1}}));
        for (const BitStep& step : kSteps) {
            apply(port, 888, step);
            EXPECT_EQ(fake.space[888], step.expected) << "bit " << step.bit;
        }
        applyForbidden(port);
        EXPECT_EQ(fake.reads, 1);
        EXPECT_EQ(fake.writes, std::vector<uint16_t>(std::size(kSteps), 888));
    }
    EXPECT_EQ(fake.permissions.back(), (FakePortIo::Permission{888, 1, 0}));
}

TEST(DirectIoPort, WithoutPermissionNothingIsReadOrWritten) {
    FakePortIo fake;
    fake.denied = true;
    {
        DirectIoPort port(888, fake);
        EXPECT_FALSE(port.isOpen());
        port.SetPortBit(888, 0);
    }
    EXPECT_EQ(fake.reads, 0);
    EXPECT_TRUE(fake.writes.empty());
    EXPECT_EQ(fake.permissions.size(), 1u);  // nothing to give back
}

// The status register is base + 1. Access to it is asked for once, at the first read, so a
// machine that never reads its inputs asks for nothing more than before.
TEST(DirectIoPort, InputsAreOneInbAtBasePlusOneAskedForAtTheFirstRead) {
    FakePortIo fake;
    fake.space[889] = 0x78;  // every pin high: BUSY's bit reads 0
    {
        DirectIoPort port(888, fake);
        EXPECT_EQ(fake.permissions.size(), 1u);
        EXPECT_EQ(port.ReadInputPins(888), 0x1F);
        fake.space[889] = 0x80;
        EXPECT_EQ(port.ReadInputPins(888), 0);
        EXPECT_EQ(fake.reads, 3);  // the claim, then one per read
        EXPECT_EQ(fake.permissions,
                  (std::vector<FakePortIo::Permission>{{888, 1, 1}, {889, 1, 1}}));
    }
    EXPECT_EQ(fake.permissions.back(), (FakePortIo::Permission{889, 1, 0}));
}

// An address outside the 16-bit I/O space is refused before any permission is asked for, so
// no port is read or written (0x10378 must not reach 0x378 through a 16-bit port number).
TEST(DirectIoPort, RefusesAddressesOutsideTheIoSpace) {
    for (const int32_t address : {0, -888, 0x10000, 0x10378}) {
        FakePortIo fake;
        {
            DirectIoPort port(address, fake);
            EXPECT_FALSE(port.isOpen()) << address;
            port.SetPortBit(address, 0);
            port.NotPortBit(address, 3);
        }
        EXPECT_TRUE(fake.permissions.empty()) << address;
        EXPECT_EQ(fake.reads, 0) << address;
        EXPECT_TRUE(fake.writes.empty()) << address;
    }
}

}  // namespace
}  // namespace vorlath
