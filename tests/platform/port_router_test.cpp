// PortRouter against a fake /proc and fake system calls: which backend claim() selects, what
// it publishes for the window thread, and when a device is released.
#include "platform/port_router.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#if __has_include(<linux/ppdev.h>)
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vorlath {
namespace {

namespace fs = std::filesystem;

// Every device opens unless told otherwise; the register starts at 0x10.
class FakePpdev final : public PpdevSyscalls {
public:
    int open(const char* path, int) override {
        opened.push_back(path);
        return works ? 7 : -1;
    }
    int ioctl(int, unsigned long request, void* argument) override {
        auto* data = static_cast<unsigned char*>(argument);
        if (request == PPRDATA) *data = device;
        if (request == PPWDATA) device = *data;
        if (request == PPRELEASE) ++releases;
        return 0;
    }
    int close(int) override { return 0; }

    bool works = true;
    uint8_t device = 0x10;
    std::vector<std::string> opened;
    int releases = 0;
};

class FakePortIo final : public PortIoSyscalls {
public:
    int ioperm(unsigned long, unsigned long, int) override { return works ? 0 : -1; }
    uint8_t inb(uint16_t) override { return 0; }
    void outb(uint8_t value, uint16_t) override { last = value; }
    bool works = true;
    uint8_t last = 0;
};

class RouterOnFakes : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vorlath-router-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        addPort(0, "956\t1468\n");
        addPort(1, "888\t1912\n");
    }
    void TearDown() override { fs::remove_all(root); }
    void addPort(int index, const std::string& baseAddr) {
        const fs::path folder = root / "sys/dev/parport" / ("parport" + std::to_string(index));
        fs::create_directories(folder);
        std::ofstream(folder / "base-addr") << baseAddr;
    }
    PortRouterOptions options() {
        return {root.string(), (root / "dev").string(), true, &ppdev, &portIo};
    }
    std::string device(int index) {
        return (root / "dev").string() + "/parport" + std::to_string(index);
    }
    fs::path root;
    FakePpdev ppdev;
    FakePortIo portIo;
};

TEST_F(RouterOnFakes, ClaimFallsBackFromPpdevToDirectIoToSimulated) {
    struct Case {
        bool ppdevWorks, directIoWorks;
        PortBackendKind expected;
    };
    for (const Case c :
         {Case{true, true, PortBackendKind::Ppdev}, Case{false, true, PortBackendKind::DirectIo},
          Case{false, false, PortBackendKind::Simulated}}) {
        ppdev.works = c.ppdevWorks;
        portIo.works = c.directIoWorks;
        PortRouter router(options());
        EXPECT_EQ(router.claim(888), c.expected);
        const std::string name = c.expected == PortBackendKind::Ppdev      ? "ppdev " + device(1)
                                 : c.expected == PortBackendKind::DirectIo ? "direct I/O"
                                                                           : "simulated";
        EXPECT_EQ(router.publishedBackend(), (PublishedPortBackend{888, c.expected, name}));
        EXPECT_EQ(router.backendName(888), name);
    }
}

TEST_F(RouterOnFakes, WritesGoToTheClaimedDeviceFromItsShadow) {
    PortRouter router(options());
    ASSERT_EQ(router.claim(888), PortBackendKind::Ppdev);
    router.SetPortBit(888, 0);
    router.NotPortBit(888, 4);
    EXPECT_EQ(ppdev.device, 0x01);  // 0x10 read at the claim, bit 4 toggled off
    EXPECT_EQ(router.simulated().dataRegister(888), 0);
}

TEST_F(RouterOnFakes, TheSameAddressKeepsItsClaimAndAnotherReleasesIt) {
    PortRouter router(options());
    router.claim(888);
    router.claim(888);
    router.SetPortBit(888, 1);
    EXPECT_EQ(ppdev.opened, std::vector<std::string>{device(1)});
    EXPECT_EQ(ppdev.releases, 0);

    router.claim(956);  // a settings reload moved the port
    EXPECT_EQ(ppdev.opened, (std::vector<std::string>{device(1), device(0)}));
    EXPECT_EQ(ppdev.releases, 1);
    EXPECT_EQ(router.publishedBackend().name, "ppdev " + device(0));

    router.claim(0);
    EXPECT_EQ(ppdev.releases, 2);
    EXPECT_EQ(router.publishedBackend(), (PublishedPortBackend{0, PortBackendKind::None, "none"}));
}

TEST_F(RouterOnFakes, AWriteBeforeAnyClaimSelectsAndPublishes) {
    PortRouter router(options());
    EXPECT_EQ(router.publishedBackend(), PublishedPortBackend{});
    router.SetPortBit(956, 2);
    EXPECT_EQ(router.publishedBackend(),
              (PublishedPortBackend{956, PortBackendKind::Ppdev, "ppdev " + device(0)}));
}

// The window thread reads while the writing thread re-selects; run under TSan to see races.
TEST_F(RouterOnFakes, ThePublishedBackendIsReadableFromAnotherThread) {
    PortRouter router(options());
    std::thread writer([&] {
        for (int i = 0; i < 200; ++i) router.claim(i % 2 == 0 ? 888 : 956);
    });
    for (int i = 0; i < 200; ++i) {
        const PublishedPortBackend seen = router.publishedBackend();
        const std::string expected = seen.address == 888   ? "ppdev " + device(1)
                                     : seen.address == 956 ? "ppdev " + device(0)
                                                           : "none";
        EXPECT_EQ(seen.name, expected);
    }
    writer.join();
    EXPECT_EQ(router.publishedBackend().address, 956);
}

}  // namespace
}  // namespace vorlath

#endif  // linux/ppdev.h
