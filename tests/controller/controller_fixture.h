// A controller over a motion session on the simulated port, with the sample CNC.ini in a
// folder of its own. The test thread plays the window: it hands each job end back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "controller/operator_controller.h"
#include "platform/simulated_port.h"
#include "tests/support/gated_counter.h"
#include "tests/support/job_ends.h"
#include "tests/support/temp_files.h"

namespace vorlath::test {

struct ControllerRig {
    TempFolder folder;
    SimulatedPort port;
    GatedCounter counter;
    JobEnds jobEnds;
    MotionSession session{port, counter, jobEnds.hooks()};
    SettingsFile settingsFile;
    OperatorController controller;
    const MachineState& s = session.machine().state;

    explicit ControllerRig(bool withSettings = true, bool keepPosition = false)
        : settingsFile(settingsIn(folder.path())),
          controller(session, settingsFile, keepPosition ? keptPath() : std::string()) {
        if (withSettings) {
            std::filesystem::copy_file(VORLATH_SAMPLE_INI, folder.file("CNC.ini"));
        }
        session.start();
    }

    static SettingsFile settingsIn(const std::string& folder) {
        SettingsFile file;
        file.programFolder = folder;
        return file;
    }

    std::string keptPath() const { return folder.file("position.txt"); }

    // Start-up as the window runs it, the port claim's end handed back.
    void startUp() {
        controller.startUp();
        controller.claimPort();
        finish();
    }

    // Waits for the next job end and hands it back, as the window does.
    std::optional<JobOutcome> finish() { return controller.finishJob(jobEnds.next()); }

    // Starts a motion with `start`, stands inside its step `step`, runs `act` there, lets
    // the motion go on and returns how it came back.
    template <class Start, class Act>
    std::optional<JobOutcome> whileStepping(int step, Start&& start, Act&& act) {
        counter.holdAtWait(2 * step - 1);
        start();
        EXPECT_TRUE(counter.waitUntilHeld());
        act();
        counter.release();
        return finish();
    }

    // Opens `program` (written to the folder) as the dialog's choice.
    void open(const std::string& program) {
        ChosenFile chooser(folder.file("program.GC"));
        std::ofstream(chooser.path, std::ios::binary) << program;
        OpenResult opened = OpenResult::Cancelled;
        ASSERT_EQ(controller.openProgram(chooser, opened), Refusal::None);
        ASSERT_EQ(opened, OpenResult::Opened);
    }

    void enter(const char* line) {
        controller.setEntryLine(std::make_shared<const std::string>(line));
        ASSERT_EQ(controller.enter(), Refusal::None);
        finish();
    }
};

}  // namespace vorlath::test
