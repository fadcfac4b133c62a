// What a program run or a typed line shows while it runs: the line, its number, the readouts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/machine/machine_state.h"

namespace vorlath {

// Called on the thread that runs the line (the motion thread in the controller), once per
// line: implementations record what they are told for the window to show at frame rate.
// They only show; the runner never reads anything back from them.
class RunDisplay {
public:
    virtual ~RunDisplay() = default;

    // The line being interpreted, with its ending, byte for byte as read from the file (the
    // window shows it in its current-line box). Shared and never changed once shown: a
    // program line may be megabytes long, so it is handed on, not copied.
    virtual void showEntryLine(const std::shared_ptr<const std::string>& line) = 0;

    // The number of the line being run, in decimal.
    virtual void showLineNumber(std::string_view text) = 0;

    // The program's point on `axis` once a line has run, in millimetres (the window's
    // readouts show it with four decimals, "12.5000").
    virtual void showReadout(AxisId axis, double mm) = 0;

    // The text of an operator message "(MSG, text)" the run has reached, as written in the
    // program. Nothing to show by default.
    virtual void showOperatorMessage(std::string_view text) { (void)text; }
};

}  // namespace vorlath
