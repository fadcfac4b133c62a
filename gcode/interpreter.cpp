// Word-by-word reading of one G-code line into the machine record and its move record.
#include "gcode/interpreter.h"

#include <algorithm>
#include <cmath>

#include "core/machine/step_delay.h"
#include "core/numbers.h"

namespace vorlath {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// What the words of a line asked of the run, beside what they left in the record.
struct RunWords {
    bool endsRun = false;
    bool hasM0 = false;
    bool hasM1 = false;
    bool changesTool = false;
};

constexpr std::string_view kMessageStart = "(MSG,";

// target[axis] = the number after the first `letter` of `word`, when the word has one.
void readCoordinate(MachineState& state, std::string_view word, char letter, AxisId axis) {
    const std::size_t at = word.find(letter);
    if (at == std::string_view::npos) return;
    state.target[index(axis)] = toStoredFloat(toNumber(word.substr(at + 1)));
}

// M3 and M4 (spindle or laser on) and M5 (off), by the number after the M: "M03" is M3,
// "M30" is not. Read only on a machine with an output pin; elsewhere they stay ignored.
void readOutputWord(MachineState& state, std::string_view w) {
    if (!isOutputPin(state.settings.io.outputPin) || !w.starts_with('M')) return;
    int number = 0;
    std::size_t i = 1;
    for (; i < w.size() && w[i] >= '0' && w[i] <= '9' && number < 100; ++i) {
        number = number * 10 + (w[i] - '0');
    }
    if (i == 1) return;
    if (number == 3 || number == 4) state.outputWanted = true;
    if (number == 5) state.outputWanted = false;
}

// M0 and M1 are whole words: "M0" and "M00", not "M02" or "m0".
void readPauseWord(RunWords& words, std::string_view w) {
    if (w.size() < 2 || w.size() > 3 || w[0] != 'M') return;
    if (w == "M0" || w == "M00") words.hasM0 = true;
    if (w == "M1" || w == "M01") words.hasM1 = true;
}

// With tool change on: M6 and M06 are whole words; "T" and one to five digits chooses a tool.
void readToolWord(MachineState& state, RunWords& words, std::string_view w) {
    if (!state.settings.toolChange.enabled || w.size() < 2) return;
    if (w == "M6" || w == "M06") words.changesTool = true;
    if (w[0] != 'T' || w.size() > 6) return;
    int32_t tool = 0;
    for (const char c : w.substr(1)) {
        if (c < '0' || c > '9') return;
        tool = tool * 10 + (c - '0');
    }
    state.tool = tool;
}

void examineWord(MachineState& state, RunWords& words, std::string_view w) {
    readOutputWord(state, w);
    readPauseWord(words, w);
    readToolWord(state, words, w);
    if (w.starts_with("M2")) {
        state.lineNumber = 1;
        state.stopRequested = 1;
        words.endsRun = true;
    }
    if (w.find("G1") != std::string_view::npos) {
        state.stepDelayUs = stepDelayFor(state.settings, state.settings.maxMillingSpeed);
    }
    if (w.find("G0") != std::string_view::npos) {
        state.stepDelayUs = stepDelayFor(state.settings, state.settings.maxFeedSpeed);
    }
    readCoordinate(state, w, 'X', AxisId::X);
    readCoordinate(state, w, 'Y', AxisId::Y);
    readCoordinate(state, w, 'Z', AxisId::Z);
}

// Examines the words of `text` in turn; false when one was the line end "\r\n", where
// reading stops. The text does not change while it is read, so one pass over it sees the
// same words as splitting it afresh for every word would, in linear time.
bool examineWords(MachineState& state, RunWords& words, std::string_view text) {
    std::size_t begin = 0;
    for (;;) {
        const std::size_t space = text.find(' ', begin);
        const std::size_t length = space == std::string_view::npos ? space : space - begin;
        // Words are examined exactly as written: the letter tests are case-sensitive, so
        // lower-case text (comments such as "(zero)") never turns into a coordinate.
        const std::string_view w = text.substr(begin, length);
        examineWord(state, words, w);
        if (w == kLineEnd) return false;
        if (space == std::string_view::npos) return true;
        begin = space + 1;
    }
}

}  // namespace

void interpretEntryLine(MachineState& state, std::string_view entryText) {
    RunWords words;
    examineWords(state, words, entryText);
}

MoveRecord interpretLine(MachineState& state, int32_t lineNumber, std::string_view line) {
    std::copy(state.target, state.target + kAxisCount, state.start);
    RunWords words;
    if (examineWords(state, words, line)) examineWord(state, words, kLineEnd);
    MoveRecord record;
    record.line = lineNumber;
    std::copy(state.start, state.start + kAxisCount, record.start);
    std::copy(state.target, state.target + kAxisCount, record.target);
    record.stepDelayUs = state.stepDelayUs;
    record.outputWanted = state.outputWanted;
    record.endsRun = words.endsRun;
    record.hasM0 = words.hasM0;
    record.hasM1 = words.hasM1;
    record.changesTool = words.changesTool;
    record.tool = state.tool;
    const PortSettings& settings = state.settings;
    record.hasMessage = (settings.pauses.programPauses || settings.toolChange.enabled) &&
                        operatorMessageOf(line).has_value();
    return record;
}

void applyMoveRecord(MachineState& state, const MoveRecord& record) {
    std::copy(record.start, record.start + kAxisCount, state.start);
    std::copy(record.target, record.target + kAxisCount, state.target);
    state.stepDelayUs = record.stepDelayUs;
    state.outputWanted = record.outputWanted;
    state.tool = record.tool;
    if (record.endsRun) {
        state.lineNumber = 1;
        state.stopRequested = 1;
    }
}

std::optional<std::string_view> operatorMessageOf(std::string_view line) {
    std::size_t at = line.find(kMessageStart);
    while (at != std::string_view::npos && at != 0 && line[at - 1] != ' ') {
        at = line.find(kMessageStart, at + 1);
    }
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view text = line.substr(at + kMessageStart.size());
    text = text.substr(0, text.find(')'));
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string_view();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace vorlath
