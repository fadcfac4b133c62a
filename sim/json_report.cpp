// toJson: the dry-run report as the JSON object vorlath-sim prints.
#include "platform/json_text.h"
#include "sim/dry_run.h"

namespace vorlath {

namespace {

// Step counts, line numbers and times are written as plain decimal integers through
// std::to_string, with no quotes.
void appendValue(std::string& out, int64_t value) { out += std::to_string(value); }

void appendValue(std::string& out, int32_t value) { out += std::to_string(value); }

// Floats keep appendJsonNumber's default precision; only doubles are fixed to four decimals.
void appendValue(std::string& out, float value) { appendJsonNumber(out, value); }

// A simulated machine's position in mm, to the readouts' four decimals.
void appendValue(std::string& out, double value) { appendJsonNumber(out, value, 4); }

void appendValue(std::string& out, const std::string& text) { appendJsonString(out, text); }

// Writes a fixed-size array as one JSON array on the same line, with ", " between elements and
// each element written by its own overload. Three doubles become one line such as [1, 2.5, 0] in
// four-decimal form.
template <typename T, std::size_t N>
void appendValue(std::string& out, const std::array<T, N>& values) {
    out += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ", ";
        appendValue(out, values[i]);
    }
    out += ']';
}

// One `"key": value` line: the object's opening brace before the first, a comma before
// every other.
template <typename T>
void appendField(std::string& out, std::string_view key, const T& value, bool first = false) {
    out += first ? "{\n  \"" : ",\n  \"";
    out += key;
    out += "\": ";
    appendValue(out, value);
}

}  // namespace

// Builds the object one field at a time. The first call opens the brace, so backend must stay the
// first field. The groups after elapsedUs appear only when their flag is set, so a reader must
// treat those keys as optional. The closing brace and final newline are added once, after the last
// field.
std::string toJson(const DryRunReport& r) {
    std::string out;
    appendField(out, "backend", r.backend, true);
    appendField(out, "linesRun", r.linesRun);
    appendField(out, "lineNumber", r.lineNumber);
    appendField(out, "stopRequested", r.stopRequested);
    appendField(out, "position", r.position);
    appendField(out, "target", r.target);
    appendField(out, "readouts", r.readouts);
    appendField(out, "steps", r.steps);
    appendField(out, "stepDelayUs", r.stepDelayUs);
    appendField(out, "elapsedUs", r.elapsedUs);
    if (r.programPauses) appendField(out, "pauses", r.pauses);
    if (r.onMachine) appendField(out, "machineMm", r.machineMm);
    if (r.toolChangesOn) {
        appendField(out, "toolChanges", r.toolChanges);
        appendField(out, "failedToolChanges", r.failedToolChanges);
    }
    if (r.ramped) {
        appendField(out, "rampPeakStepsPerS", r.rampPeakStepsPerS);
        appendField(out, "rampReplans", r.rampReplans);
        appendField(out, "rampWorstLateUs", r.rampWorstLateUs);
    }
    if (r.backlash) appendField(out, "backlashSteps", r.backlashSteps);
    out += "\n}\n";
    return out;
}

}  // namespace vorlath
