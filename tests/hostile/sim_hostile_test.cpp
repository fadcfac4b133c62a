// Hostile program files and settings files through vorlath-sim, run as the operator would
// run it. Every case has a defined outcome: exit status 0 with exactly the motion the
// program's coordinates ask for, or exit status 2 with a message; never a crash, a
// sanitizer report or a hang (each run has a deadline; ctest adds a timeout on top).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hostile/hostile_files.h"

namespace vorlath::hostile {
namespace {

using Triple = std::array<int64_t, 3>;

struct SimCase {
    const char* name;
    Content program;             // bytes of program.GC
    std::optional<Content> ini;  // bytes of CNC.ini; the sample machine when absent
    int exitStatus = 0;
    Triple position{};  // machine position in steps at the end
    Triple steps{};     // rising edges of each axis's step line
    std::optional<int64_t> stepDelayUs{};
};

std::ostream& operator<<(std::ostream& out, const SimCase& c) { return out << c.name; }

// Runs vorlath-sim as the operator would: the settings "CNC.ini" of `folder`, then
// `options`, then the program "program.GC" of `folder`.
ProcessResult runSim(const TempFolder& folder, const std::vector<std::string>& options = {},
                     std::chrono::seconds deadline = std::chrono::seconds(60)) {
    std::vector<std::string> args = {"--settings", folder.file("CNC.ini")};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(folder.file("program.GC"));
    return runProcess(VORLATH_SIM_PATH, args, folder, deadline);
}

// The options that add a VCD trace of the port, written to "trace.vcd" of `folder`.
std::vector<std::string> traceInto(const TempFolder& folder) {
    return {"--trace", folder.file("trace.vcd")};
}

SettingsTexts sampleWith(std::initializer_list<std::pair<int, const char*>> changes) {
    SettingsTexts texts = kSampleTexts;
    for (const auto& [key, value] : changes) texts[static_cast<std::size_t>(key)] = value;
    return texts;
}

// Key numbers of the settings texts.
// clang-format off
enum Key { Port, XStep, XDir, XInv, XPulses, YStep, YDir, YInv, YPulses,
           ZStep, ZDir, ZInv, ZPulses, Feed, Milling };
// clang-format on

std::vector<SimCase> simCases() {
    return {
        // Program files. The sample machine: 400 steps per mm on every axis.
        {"BinaryWithoutAxisLetters", bytesWithout("XYZ", 16), {}, 0, {0, 0, 0}, {0, 0, 0}},
        {"NulBytesInsideWords",
         std::string("G0 X2\0Y5\r\nG0 Z\0 3\r\nM2\r\n", 21),
         {},
         0,
         {800, 2000, 0},
         {800, 2000, 0}},
        {"TenMegabyteLineOfFiller",
         Content("G0 X1 ", kHugeLine, 'A', "\r\nG0 Y1\r\nM2\r\n"),
         {},
         0,
         {400, 400, 0},
         {400, 400, 0}},
        {"TenMegabyteNumberIsRefused",
         Content("G0 Y1\r\nG0 X", kHugeLine, '1', "\r\nG0 Y2\r\n"),
         {},
         0,
         {0, 400, 0},
         {0, 400, 0}},
        {"LfOnlyLineEndings",
         "G0 Z5\nG0 X10 Y10\nG1 Z-1\nG1 X20\nG0 Z5\n",
         {},
         0,
         {8000, 4000, 2000},
         {8000, 4000, 6800}},
        {"EndsMidLineOnABareLetter", "G0 X1\r\nG0 Y2 Z", {}, 0, {400, 800, 0}, {400, 800, 0}},
        {"EndsMidNumber", "G0 X1\r\nG1 Y2.5", {}, 0, {400, 1000, 0}, {400, 1000, 0}},
        {"OverflowingCoordinateIsRefused", "G0 X1e309\r\nG0 Y1\r\n", {}, 0, {0, 0, 0}, {0, 0, 0}},
        {"NegativeZeroNanAndInfAreNumbersOrZero",
         "G0 X-0 Y2\r\nG0 Xnan Zinf\r\nM2\r\n",
         {},
         0,
         {0, 800, 0},
         {0, 800, 0}},
        {"CoordinateBeyond32BitStepsEndsTheRun",
         "G0 X1\r\nG0 X2147483648\r\nG0 Y1\r\n",
         {},
         0,
         {400, 0, 0},
         {400, 0, 0}},
        {"EmptyProgram", "", {}, 0, {0, 0, 0}, {0, 0, 0}},

        // Settings files, with a program that moves every axis by 1 mm.
        {"PinsAndInvertFlagsOutOfRange",
         "G0 X1 Y1 Z1\r\n",
         cncIni(sampleWith({{XStep, "10"},
                            {XDir, "1"},
                            {XInv, "2"},
                            {YStep, "-1"},
                            {YDir, "2147483647"},
                            {YInv, "-1"},
                            {ZStep, "-2147483648"},
                            {ZDir, "0"},
                            {ZInv, "2147483647"}})),
         0,
         {400, 400, 400},
         {0, 0, 0}},
        {"PortAddressOverflowsToZero",
         "G0 X1 Y1 Z1\r\n",
         cncIni(sampleWith({{Port, "1e309"}})),
         0,
         {400, 400, 400},
         {0, 0, 0}},
        {"PulsesThatMakeNoUsableAxis",
         "G0 X1 Y1 Z1\r\n",
         cncIni(sampleWith({{XPulses, "2147483648"}, {YPulses, "nan"}, {ZPulses, "1e309"}})),
         0,
         {0, 0, 0},
         {0, 0, 0}},
        {"PulsesKeepTheLow32Bits",
         "G0 X1\r\n",
         cncIni(sampleWith({{XPulses, "4294967696"}})),
         0,
         {400, 0, 0},
         {400, 0, 0}},
        {"UnusableSpeedsGiveTheLongestDelay",
         "G0 X0.01\r\n",
         cncIni(sampleWith({{Feed, "-0"}, {Milling, "inf"}})),
         0,
         {4, 0, 0},
         {4, 0, 0},
         100000},
        {"EmptyAndAbsentKeysMakeNoMotion",
         "G0 X1 Y1 Z1\r\n",
         sectionHeader() + itemLine(Port, "") + itemLine(XStep, ""),
         0,
         {0, 0, 0},
         {0, 0, 0}},
        {"TenMegabyteLineBeforeTheSection",
         "G0 X1\r\n",
         Content("; ", kHugeLine, 'x', "\r\n" + cncIni(kSampleTexts)),
         0,
         {400, 0, 0},
         {400, 0, 0}},
        {"SettingsWithoutTheSection", "G0 X1\r\n", "[other]\r\nX=1\r\n", 2},
        {"BinarySettings", "G0 X1\r\n", bytesWithout("", 8), 2},
    };
}

class SimHostileTable : public ::testing::TestWithParam<SimCase> {};

TEST_P(SimHostileTable, EndsAsDefined) {
    const SimCase& c = GetParam();
    TempFolder folder;
    writeBytes(folder.file("program.GC"), c.program.bytes());
    writeBytes(folder.file("CNC.ini"), c.ini ? c.ini->bytes() : cncIni(kSampleTexts));
    const std::string iniBefore = readBytes(folder.file("CNC.ini"));

    const ProcessResult run = runSim(folder);

    ASSERT_FALSE(run.timedOut) << "vorlath-sim did not finish";
    ASSERT_TRUE(run.exited) << "vorlath-sim died of signal " << run.signal << ": " << run.err;
    ASSERT_EQ(run.exitStatus, c.exitStatus) << run.err;
    EXPECT_EQ(readBytes(folder.file("CNC.ini")), iniBefore);  // a dry run never writes it
    if (c.exitStatus != 0) {
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find("vorlath-sim: "), std::string::npos);
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        return;
    }
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_EQ(jsonTriple(run.out, "position"), c.position) << run.out;
    EXPECT_EQ(jsonTriple(run.out, "steps"), c.steps) << run.out;
    if (c.stepDelayUs) {
        EXPECT_EQ(jsonInteger(run.out, "stepDelayUs"), c.stepDelayUs);
    }
}

// The program check on the same bytes: it ends, and where the dry run runs it reports the
// same position and steps, with its warnings; where the dry run refuses, so does it.
TEST_P(SimHostileTable, TheCheckEndsAndAgrees) {
    const SimCase& c = GetParam();
    TempFolder folder;
    writeBytes(folder.file("program.GC"), c.program.bytes());
    writeBytes(folder.file("CNC.ini"), c.ini ? c.ini->bytes() : cncIni(kSampleTexts));

    const ProcessResult run = runSim(folder, {"--check"});

    ASSERT_FALSE(run.timedOut) << "vorlath-sim --check did not finish";
    ASSERT_TRUE(run.exited) << "vorlath-sim --check died of signal " << run.signal;
    ASSERT_EQ(run.exitStatus, c.exitStatus) << run.err;
    if (c.exitStatus != 0) return;
    EXPECT_EQ(jsonTriple(run.out, "position"), c.position) << run.out;
    EXPECT_EQ(jsonTriple(run.out, "steps"), c.steps) << run.out;
    EXPECT_NE(run.out.find("\"warnings\": ["), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimHostileTable, ::testing::ValuesIn(simCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the files themselves are not files: each gets exit status 2 and a message.
TEST(SimHostileFiles, FoldersInPlaceOfFilesAreRefused) {
    TempFolder folder;
    writeBytes(folder.file("CNC.ini"), cncIni(kSampleTexts));
    std::filesystem::create_directory(folder.file("program.GC"));
    const ProcessResult programIsFolder = runSim(folder);
    EXPECT_TRUE(programIsFolder.exited);
    EXPECT_EQ(programIsFolder.exitStatus, 2) << programIsFolder.err;

    const ProcessResult settingsIsFolder =
        runProcess(VORLATH_SIM_PATH, {"--settings", folder.path(), "--entry", "G0 X1"}, folder);
    EXPECT_TRUE(settingsIsFolder.exited);
    EXPECT_EQ(settingsIsFolder.exitStatus, 2) << settingsIsFolder.err;
}

// A named pipe that nobody writes to, given as the program: opening it for reading
// blocks until a writer appears, so a reader that opens it blindly hangs for ever.
TEST(SimHostileFiles, ANamedPipeAsTheProgramDoesNotHang) {
    TempFolder folder;
    writeBytes(folder.file("CNC.ini"), cncIni(kSampleTexts));
    ASSERT_EQ(::mkfifo(folder.file("program.GC").c_str(), 0600), 0);
    const ProcessResult run = runSim(folder, {}, std::chrono::seconds(5));
    EXPECT_FALSE(run.timedOut) << "vorlath-sim blocked on the pipe";
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 2) << run.err;
}

// The data-line levels of a VCD trace replayed into axis positions, for checks on the
// path rather than on where it ends.
class TraceReplay {
public:
    // Step and direction bits of X, Y, Z (the sample wiring: pins 2..7 are bits 0..5).
    static constexpr int kStepBit[3] = {0, 2, 4};
    static constexpr int kDirBit[3] = {1, 3, 5};

    // Calls `onStep(axis, positionsAfter)` for every rising edge of a step line.
    template <typename OnStep>
    static void replay(const std::string& vcd, OnStep onStep) {
        std::istringstream in(vcd);
        std::string line;
        bool inBody = false;
        int dumpEnds = 0;
        unsigned level = 0;
        Triple position{};
        while (std::getline(in, line)) {
            if (!inBody) {
                if (line == "$end" && ++dumpEnds == 1) inBody = true;  // end of $dumpvars
                continue;
            }
            if (line.size() != 2 || (line[0] != '0' && line[0] != '1')) continue;
            const int bit = line[1] - '!';
            const bool high = line[0] == '1';
            const bool rose = high && !((level >> bit) & 1u);
            level = high ? level | (1u << bit) : level & ~(1u << bit);
            for (int axis = 0; axis < 3; ++axis) {
                if (!rose || bit != kStepBit[axis]) continue;
                // Invert 0: a positive X step drives its direction line low, Y and Z high.
                const bool dirHigh = (level >> kDirBit[axis]) & 1u;
                const bool positive = axis == 0 ? !dirHigh : dirHigh;
                position[static_cast<std::size_t>(axis)] += positive ? 1 : -1;
                onStep(axis, position);
            }
        }
    }
};

// A program whose lines end in a carriage return alone (an old Mac editor's file). Its
// lines lift the tool to Z5, cross to (10, 10), plunge, cut to X20 and lift again: the
// tool must never cross in X or Y below Z5 except on the cutting line after the plunge.
// Whether the lines run one by one or the file is refused, nothing else may move.
TEST(SimHostileFiles, CarriageReturnOnlyLinesNeverMoveXYAtTheWrongHeight) {
    TempFolder folder;
    writeBytes(folder.file("CNC.ini"), cncIni(kSampleTexts));
    writeBytes(folder.file("program.GC"), "G0 Z5\rG0 X10 Y10\rG1 Z-1\rG1 X20\rG0 Z5\r");
    const ProcessResult run = runSim(folder, traceInto(folder));
    ASSERT_TRUE(run.exited);
    // Each carriage return ends a line, as a line feed does: the five lines run.
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string vcd = readBytes(folder.file("trace.vcd"));
    constexpr int64_t kSafeZ = 5 * 400;
    constexpr int64_t kCutZ = -1 * 400;
    int64_t xySteps = 0;
    int64_t stepsAtWrongHeight = 0;
    Triple end{};
    TraceReplay::replay(vcd, [&](int axis, const Triple& p) {
        end = p;
        if (axis == 2) return;
        ++xySteps;
        // Allowed: the rapid to (10, 10) at Z5, and the cut along Y10 at Z-1.
        const bool rapidAtSafeHeight = p[2] == kSafeZ;
        const bool cutAtDepth = p[2] == kCutZ && p[1] == 4000 && axis == 0;
        if (!rapidAtSafeHeight && !cutAtDepth) ++stepsAtWrongHeight;
    });
    EXPECT_EQ(stepsAtWrongHeight, 0)
        << "X/Y steps with the tool neither at the safe height nor on the cutting line: "
        << run.out;
    EXPECT_EQ(xySteps, 8000 + 4000);  // X 10 and Y 10 on the rapid, X 10 on the cut
    EXPECT_EQ(end, (Triple{8000, 4000, kSafeZ}));
}

// The same program with LF endings: the replay above sees the path the program draws
// (this keeps the replay itself honest).
TEST(SimHostileFiles, TheReplayAcceptsTheIntendedPath) {
    TempFolder folder;
    writeBytes(folder.file("CNC.ini"), cncIni(kSampleTexts));
    writeBytes(folder.file("program.GC"), "G0 Z5\nG0 X10 Y10\nG1 Z-1\nG1 X20\nG0 Z5\n");
    const ProcessResult run = runSim(folder, traceInto(folder));
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    int64_t xySteps = 0;
    int64_t wrongHeight = 0;
    TraceReplay::replay(readBytes(folder.file("trace.vcd")), [&](int axis, const Triple& p) {
        if (axis == 2) return;
        ++xySteps;
        if (!(p[2] == 2000 || (p[2] == -400 && p[1] == 4000 && axis == 0))) ++wrongHeight;
    });
    EXPECT_EQ(xySteps, 8000 + 4000);
    EXPECT_EQ(wrongHeight, 0);
}

// Pins all outside the data lines: the trace of the port shows no change at all, only the
// end of the run (2400 steps of 2 x 25 us).
TEST(SimHostileFiles, PinsOutsideTheDataLinesWriteNothing) {
    TempFolder folder;
    writeBytes(folder.file("CNC.ini"), cncIni(sampleWith({{XStep, "1"},
                                                          {XDir, "10"},
                                                          {YStep, "0"},
                                                          {YDir, "-2"},
                                                          {ZStep, "2147483647"},
                                                          {ZDir, "-2147483648"}})));
    writeBytes(folder.file("program.GC"), "G0 X1 Y-1 Z1\r\nG0 X0 Y0 Z0\r\n");
    const ProcessResult run = runSim(folder, traceInto(folder));
    ASSERT_TRUE(run.exited) << run.err;
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string vcd = readBytes(folder.file("trace.vcd"));
    const std::size_t body = vcd.find("$end\n", vcd.find("$dumpvars"));
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(vcd.substr(body + 5), "#120000\n") << "the port changed";
}

}  // namespace
}  // namespace vorlath::hostile
