// The runner's controls while a run or a direct-entry line executes on the motion thread.
#pragma once

#include <memory>
#include <string>

#include "gcode/runner_controls.h"
#include "motion/published_display.h"

namespace vorlath {

// Holds the entry box's and the file-name box's texts for the job (the window hands them
// over when it submits the job) and publishes what the runner writes: the entry box and
// the line-number box once per line, the readouts through the display's newest-value
// slots. The entry text is shared with the window, never copied: each change makes a new
// text, so one that has been published never changes under its reader. Opening a program (caption,
// canvas, file dialog) is the window's and never happens on the motion thread, so those calls do
// nothing here.
class MotionRunnerControls final : public RunnerControls {
public:
    explicit MotionRunnerControls(PublishedDisplay& display) : display_(display) {}

    // Window thread, before the job is submitted.
    void load(std::shared_ptr<const std::string> entryText, std::string fileNameText) {
        entry_ = entryText ? std::move(entryText) : std::make_shared<const std::string>();
        fileName_ = std::move(fileNameText);
    }

    std::string_view entryText() const override { return *entry_; }
    void setEntryText(std::string_view text) override {
        entry_ = std::make_shared<const std::string>(text);
    }
    void appendEntryText(std::string_view text) override { replaceEntryText(*entry_, text); }
    void replaceEntryText(std::string_view line, std::string_view ending) override {
        auto text = std::make_shared<std::string>();
        text->reserve(line.size() + ending.size());
        text->append(line).append(ending);
        entry_ = std::move(text);
        display_.entryText.publish(entry_);
    }
    void setLineNumberText(std::string_view text) override {
        display_.lineNumberText.publish(text);
    }
    std::string_view fileNameText() const override { return fileName_; }
    void setFileNameText(std::string_view text) override { fileName_.assign(text); }
    void showReadout(AxisId axis, double mm) override { display_.showReadout(axis, mm); }
    void clearCanvas() override {}
    std::optional<std::string> chooseProgramFile() override { return std::nullopt; }

private:
    PublishedDisplay& display_;
    std::shared_ptr<const std::string> entry_ = std::make_shared<const std::string>();
    std::string fileName_;
};

}  // namespace vorlath
