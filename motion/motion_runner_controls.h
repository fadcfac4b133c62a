// The runner's controls while a run or a direct-entry line executes on the motion thread.
#pragma once

#include <string>

#include "gcode/runner_controls.h"
#include "motion/published_display.h"

namespace vorlath {

// Holds the entry box's and the file-name box's texts for the job (the window hands them
// over when it submits the job) and publishes what the runner writes: the entry box and
// the line-number box once per line, the readouts through the display's newest-value
// slots. Opening a program (caption, canvas, file dialog) is the window's and never
// happens on the motion thread, so those calls do nothing here.
class MotionRunnerControls final : public RunnerControls {
public:
    explicit MotionRunnerControls(PublishedDisplay& display) : display_(display) {}

    // Window thread, before the job is submitted.
    void load(std::string entryText, std::string fileNameText) {
        entry_ = std::move(entryText);
        fileName_ = std::move(fileNameText);
    }

    std::string entryText() const override { return entry_; }
    void setEntryText(std::string_view text) override { entry_.assign(text); }
    void appendEntryText(std::string_view text) override {
        entry_.append(text);
        display_.entryText.publish(entry_);
    }
    void setLineNumberText(std::string_view text) override {
        display_.lineNumberText.publish(text);
    }
    std::string fileNameText() const override { return fileName_; }
    void setFileNameText(std::string_view text) override { fileName_.assign(text); }
    void setReadoutText(AxisId axis, std::string_view text) override {
        display_.showReadout(axis, text);
    }
    void clearCanvas() override {}
    std::optional<std::string> chooseProgramFile() override { return std::nullopt; }

private:
    PublishedDisplay& display_;
    std::string entry_;
    std::string fileName_;
};

}  // namespace vorlath
