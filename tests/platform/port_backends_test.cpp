// Port backends: the simulated register, the VCD trace, the ppdev lookup and the selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/direct_io_port.h"
#include "platform/port_router.h"
#include "platform/ppdev_port.h"
#include "platform/simulated_port.h"
#include "platform/vcd_recorder.h"

namespace vorlath {
namespace {

namespace fs = std::filesystem;

TEST(SimulatedPort, EachCallTouchesExactlyOneBit) {
    SimulatedPort port;
    port.SetPortBit(888, 0);
    port.SetPortBit(888, 7);
    EXPECT_EQ(port.dataRegister(888), 0x81);
    port.NotPortBit(888, 0);
    port.NotPortBit(888, 3);
    EXPECT_EQ(port.dataRegister(888), 0x88);
    port.ClrPortBit(888, 7);
    EXPECT_EQ(port.dataRegister(888), 0x08);
    EXPECT_EQ(port.dataRegister(956), 0x00);  // registers are per address
}

TEST(SimulatedPort, BadBitsAndAddressZeroWriteNothing) {
    SimulatedPort port;
    for (int32_t bit : {-1, 8, 255, INT32_MIN, INT32_MAX}) {
        port.SetPortBit(888, bit);
        port.NotPortBit(888, bit);
    }
    port.SetPortBit(0, 0);
    port.NotPortBit(0, 1);
    EXPECT_EQ(port.dataRegister(888), 0);
    EXPECT_EQ(port.dataRegister(0), 0);
}

class ManualCounter final : public MonotonicCounter {
public:
    int64_t frequency() override { return 1000000; }
    int64_t count() override { return now; }
    int64_t now = 0;
};

// A simulated port whose changes at address 888 a recorder traces on a clock the test sets.
class VcdRecorderTest : public ::testing::Test {
protected:
    VcdRecorderTest() { port.setObserver(&recorder); }
    std::string written() {
        std::ostringstream out;
        recorder.write(out);
        return out.str();
    }

    ManualCounter clock;
    SimulatedPort port;
    VcdRecorder recorder{clock, 888};
};

TEST_F(VcdRecorderTest, WritesOneWirePerDataPinWithMicrosecondTimes) {
    clock.now = 10;
    port.ClrPortBit(888, 0);  // no change: not recorded
    port.SetPortBit(888, 1);
    clock.now = 35;
    port.SetPortBit(888, 0);
    port.SetPortBit(956, 2);  // another address: not recorded
    const std::string vcd = written();
    EXPECT_NE(vcd.find("$timescale 1us $end"), std::string::npos);
    EXPECT_NE(vcd.find("$var wire 1 ! pin2_D0 $end"), std::string::npos);
    EXPECT_NE(vcd.find("$var wire 1 ( pin9_D7 $end"), std::string::npos);
    EXPECT_NE(vcd.find("#10\n1\"\n#35\n1!\n"), std::string::npos) << vcd;
    EXPECT_EQ(vcd.find("#0\n$dumpvars\n0!\n0\"\n"), vcd.find("#0\n"));
}

TEST_F(VcdRecorderTest, EndsAtTheMarkedEndSoTheLastChangeIsInsideTheCapture) {
    clock.now = 10;
    port.SetPortBit(888, 0);
    EXPECT_TRUE(written().ends_with("#10\n1!\n"));

    clock.now = 60;
    recorder.markEnd();
    EXPECT_TRUE(written().ends_with("#10\n1!\n#60\n")) << written();
}

class FakeProc : public ::testing::Test {
protected:
    void SetUp() override {
        root =
            fs::temp_directory_path() /
            ("vorlath-proc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void addPort(int index, const std::string& baseAddr) {
        const fs::path folder = root / "sys/dev/parport" / ("parport" + std::to_string(index));
        fs::create_directories(folder);
        std::ofstream(folder / "base-addr") << baseAddr;
    }
    fs::path root;
};

TEST_F(FakeProc, FindsTheParportWhoseBaseIsTheAddress) {
    addPort(0, "956\t1468\n");
    addPort(1, "888\t1912\n");
    addPort(2, "0x278\n");
    EXPECT_EQ(findParportIndex(root.string(), 888), 1);
    EXPECT_EQ(findParportIndex(root.string(), 956), 0);
    EXPECT_EQ(findParportIndex(root.string(), 632), 2);
    EXPECT_EQ(findParportIndex(root.string(), 1912), std::nullopt);  // base_hi is not a base
    EXPECT_EQ(findParportIndex(root.string(), 0), std::nullopt);
}

TEST_F(FakeProc, NoParportFolderMeansNoPort) {
    EXPECT_EQ(findParportIndex(root.string(), 888), std::nullopt);
}

TEST_F(FakeProc, RouterFallsBackWhenTheDeviceCannotBeOpened) {
    addPort(0, "888\t1912\n");
    PortRouter router({root.string(), (root / "dev").string(), true});
    EXPECT_NE(router.backendFor(888), PortBackendKind::Ppdev);  // no /dev/parport0 there
}

// With the kernel's own calls: a missing device is not opened, and a path that opens but is
// no parport (a regular file) is not claimed and never written.
TEST(PpdevPort, AnUnopenedDeviceWritesNothingAndDoesNotCrash) {
    {
        PpdevPort port("/nonexistent/parport0", 888);
        EXPECT_FALSE(port.isOpen());
        port.SetPortBit(888, 0);
        port.NotPortBit(888, 9);
    }
    EXPECT_FALSE(fs::exists("/nonexistent/parport0"));

    const fs::path file = fs::temp_directory_path() /
                          ("vorlath-not-a-parport-" +
                           std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::ofstream(file, std::ios::binary) << "\xA5";
    {
        PpdevPort port(file.string(), 888);
        EXPECT_FALSE(port.isOpen());
        port.SetPortBit(888, 0);
        port.NotPortBit(888, 3);
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "\xA5");
    fs::remove(file);
}

TEST(PortRouter, WithoutHardwareEveryAddressIsSimulated) {
    PortRouter router({"/nonexistent", "/nonexistent", false});
    router.SetPortBit(888, 2);
    EXPECT_EQ(router.backendFor(888), PortBackendKind::Simulated);
    EXPECT_EQ(router.backendName(888), "simulated");
    EXPECT_EQ(router.simulated().dataRegister(888), 0x04);
    router.SetPortBit(956, 1);  // a reload switched the address
    EXPECT_EQ(router.simulated().dataRegister(956), 0x02);
}

TEST(PortRouter, AddressZeroHasNoBackendAndWritesNothing) {
    PortRouter router({"/nonexistent", "/nonexistent", false});
    router.SetPortBit(0, 1);
    EXPECT_EQ(router.backendFor(0), PortBackendKind::None);
    EXPECT_EQ(router.backendName(0), "none");
    EXPECT_EQ(router.simulated().dataRegister(0), 0);
}

}  // namespace
}  // namespace vorlath
