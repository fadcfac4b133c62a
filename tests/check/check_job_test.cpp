// The window's check job without a window: its result, the danger filter, the time table
// and the preview path it builds, cancel and an unreadable file; and the bounds of the
// path and the table for any program length.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "check/program_check_job.h"
#include "tests/support/sample_settings.h"
#include "tests/support/temp_files.h"

namespace vorlath {
namespace {

using test::sampleMachine;

// Runs one job to its end and hands back what the window would get.
struct FinishedJob {
    CheckedProgram result;
    PreviewPath preview;
    int finishedCalls = 0;
};

FinishedJob runJob(const std::string& path, const MachineState& startUp, bool cancelAtOnce) {
    FinishedJob out;
    std::promise<void> finished;
    ProgramCheckJob job(path, startUp, [&] {
        ++out.finishedCalls;
        finished.set_value();
    });
    if (cancelAtOnce) job.cancel();
    EXPECT_EQ(finished.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    out.result = job.takeResult();
    out.preview = job.takePreview();
    return out;
}

class CheckJob : public ::testing::Test {
protected:
    std::string program(const std::string& text) {
        const std::string path = folder_.file("program.GC");
        test::writeBytes(path, text);
        return path;
    }
    test::TempFolder folder_{"vorlath-check-job-"};
};

TEST_F(CheckJob, KeepsTheDangersTheTimesAndThePathOfTheRun) {
    // Line 1 has an info warning (F ignored), line 3 a danger (M30 is no end here).
    MachineState start = sampleMachine();
    start.position[0] = 40;  // the run starts where the tool stands
    start.position[1] = -80;
    const FinishedJob job =
        runJob(program("G0 X5 F100\r\nG1 Y5\r\nM30\r\nG0 X0 Y0\r\nM2\r\n"), start, false);
    const CheckedProgram& r = job.result;
    EXPECT_EQ(job.finishedCalls, 1);
    EXPECT_TRUE(r.done);
    EXPECT_FALSE(r.cancelled);
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(r.lines, 5);
    EXPECT_EQ(r.endLine, 5);
    ASSERT_EQ(r.dangers.size(), 1u);
    EXPECT_EQ(r.dangers[0].line, 3);
    EXPECT_EQ(r.dangers[0].code, WarningCode::EndCode);
    // Each step is two half-periods: 25 us at G0's 600 mm/min, 50 us at G1's 300. Line 1
    // makes 2000 X steps (G0), line 2 2000 Y steps (G1), line 4 2000 of each back (G0).
    constexpr int64_t line1Us = 2000 * 2 * 25;
    constexpr int64_t line2Us = 2000 * 2 * 50;
    constexpr int64_t line4Us = (2000 + 2000) * 2 * 25;
    EXPECT_EQ(r.totalUs, line1Us + line2Us + line4Us);
    EXPECT_EQ(r.times.before(1), 0);
    EXPECT_EQ(r.times.before(2), line1Us);
    EXPECT_EQ(r.times.before(4), line1Us + line2Us);
    EXPECT_EQ(r.times.before(6), r.totalUs);
    ASSERT_FALSE(job.preview.empty());
    EXPECT_EQ(job.preview.points().front(), (std::array<int64_t, 2>{40, -80}));
    EXPECT_EQ(job.preview.points().back(), (std::array<int64_t, 2>{40, -80}));  // back at 0 mm
    EXPECT_EQ(job.preview.maxX(), 2040);
    EXPECT_EQ(job.preview.maxY(), 1920);
}

TEST_F(CheckJob, ACancelledCheckReportsCancelledAndAnUnreadableFileItsError) {
    std::string big;
    for (int i = 0; i < 400000; ++i) big += i % 2 == 0 ? "G1 X1 M30\r\n" : "G1 X0\r\n";
    const FinishedJob cancelled = runJob(program(big), sampleMachine(), true);
    EXPECT_EQ(cancelled.finishedCalls, 1);
    EXPECT_TRUE(cancelled.result.cancelled);
    EXPECT_FALSE(cancelled.result.done);
    EXPECT_LT(cancelled.result.lines, 400000);

    const FinishedJob missing = runJob(folder_.file("missing.GC"), sampleMachine(), false);
    EXPECT_EQ(missing.finishedCalls, 1);
    EXPECT_FALSE(missing.result.done);
    EXPECT_FALSE(missing.result.error.empty());
    EXPECT_TRUE(missing.result.dangers.empty());
}

TEST(CheckJobOwner, DestroyingAJobStopsItsCheck) {
    test::TempFolder folder("vorlath-check-job-");
    std::string big;
    for (int i = 0; i < 2000000; ++i) big += "G1 X1\nG1 X0\n";
    test::writeBytes(folder.file("big.GC"), big);
    const auto begin = std::chrono::steady_clock::now();
    { ProgramCheckJob job(folder.file("big.GC"), sampleMachine(), nullptr); }
    // A full check of four million lines takes seconds; the cancel is seen within a few
    // thousand lines.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
}

// Bounded memory for any program: the path keeps at most kMaxPoints, its ends and exact
// bounds; the time table answers within its stride.
TEST(CheckJobParts, PathAndTimeTableStayBounded) {
    PreviewPath path;
    const int64_t n = 3 * int64_t(PreviewPath::kMaxPoints);
    for (int64_t i = 0; i <= n; ++i) path.add(i % 2 == 0 ? i : -i, i);
    path.finish();
    EXPECT_LE(path.points().size(), PreviewPath::kMaxPoints);
    EXPECT_EQ(path.points().front(), (std::array<int64_t, 2>{0, 0}));
    EXPECT_EQ(path.points().back(), (std::array<int64_t, 2>{n, n}));
    EXPECT_EQ(path.minX(), -(n - 1));
    EXPECT_EQ(path.maxY(), n);

    LineTimeTable small;
    small.add(1, 100);
    small.add(3, 250);
    EXPECT_EQ(small.before(1), 0);
    EXPECT_EQ(small.before(2), 100);
    EXPECT_EQ(small.before(4), 250);
    LineTimeTable big;
    for (int32_t line = 1; line <= 100000; ++line) big.add(line, line * int64_t(10));
    EXPECT_FALSE(big.exact());
    for (int32_t line : {1, 500, 77777, 100001}) {
        const int64_t exact = (line - 1) * int64_t(10);
        EXPECT_LE(big.before(line), exact);
        EXPECT_GE(big.before(line), exact - 10 * 64);
    }
}

}  // namespace
}  // namespace vorlath
