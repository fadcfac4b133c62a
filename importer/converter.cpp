// The import itself: source lines through their modes into plain moves.
//
// Within a line the words act in the order of the RS-274 standard: feed, spindle and tool
// words, then the modes (plane, units, distance, retract), then G28/G30/G92, then the
// motion, then pauses and the program end. Modal values persist from line to line.
#include "importer/converter.h"

#include <algorithm>
#include <cmath>

#include "importer/converter_state.h"
#include "platform/json_text.h"

namespace vorlath {

namespace import_detail {

namespace {

// Where the line after the one ending at `end` begins: CR LF, LF or a lone CR ends a line.
std::size_t nextLineBegin(std::string_view source, std::size_t end) {
    if (end >= source.size()) return end;
    return end +
           (source[end] == '\r' && end + 1 < source.size() && source[end + 1] == '\n' ? 2 : 1);
}

ImportNote noteOf(int64_t line, LineAction action, std::vector<NoteMessage> messages) {
    ImportNote note{line, action, std::move(messages), {}};
    note.text = englishText(note.messages);
    return note;
}

// A height as given, to its last digit ("0.00004"): the program's own rounding would hide
// what is wrong with it.
std::string exactText(double mm) {
    std::string text;
    appendJsonNumber(text, mm);
    return text;
}

}  // namespace

void Converter::refuse(ImportResult& result, int64_t line, NoteMessage message) {
    report_.notes.push_back(noteOf(line, LineAction::Refused, {message}));
    result.refusal = ImportRefusal{line, std::move(message), report_.notes.back().text};
    result.report = std::move(report_);
}

ImportResult Converter::run(std::string_view source) {
    ImportResult result;
    report_.chordMm = options_.chordMm;
    if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);  // UTF-8 mark
    if (const ToolHeights* heights = options_.toolHeights ? &*options_.toolHeights : nullptr;
        heights && toTicks(heights->upMm) == toTicks(heights->downMm)) {
        // Written as one Z, tool up would travel at the cutting depth.
        refuse(
            result, 0,
            {NoteCode::ToolHeightsOneStep, {exactText(heights->upMm), exactText(heights->downMm)}});
        return result;
    }
    int64_t number = 0;
    std::size_t begin = 0;
    bool refused = false;
    while (begin < source.size()) {
        std::size_t end = source.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) end = source.size();
        ++number;
        if (refused) {
            // The lines after a refusal are only counted.
        } else if (ended_) {
            summary_.add(report_.notes,
                         noteOf(number, LineAction::Dropped, {{NoteCode::AfterProgramEnd}}));
            ++report_.dropped;
        } else if (auto problem = convertLine(number, source.substr(begin, end - begin))) {
            refuse(result, refusalLine_ != 0 ? refusalLine_ : number, std::move(*problem));
            refused = true;
        }
        begin = nextLineBegin(source, end);
    }
    if (refused) {
        result.report.linesIn = number;
        return result;
    }
    report_.linesIn = number;
    const OutputProgram& out = path_.output();
    // Z never left the start height 0: nothing but the tool words can lift the tool, so
    // this is a laser or pen program.
    const bool zNeverMoved = out.minimum().axis[2] == 0 && out.maximum().axis[2] == 0;
    if (firstToolOn_ != 0 && cutYet_ && zNeverMoved) {
        refuse(result, firstToolOn_, {NoteCode::ToolOnWithoutZ});
        return result;
    }
    finishReport(result);
    return result;
}

Problem Converter::convertLine(int64_t number, std::string_view text) {
    LineContext ctx;
    ctx.number = number;
    const int64_t linesBefore = path_.linesWritten();
    auto read = readSourceLine(text, parameters_);
    if (auto* reason = std::get_if<NoteMessage>(&read)) return *reason;
    const SourceLine& line = std::get<SourceLine>(read);
    LineWords words;
    if (Problem p = sortWords(line, words)) return p;
    if (line.message && (options_.keepPauses || options_.keepToolChanges)) {
        if (Problem p = operatorMessage(*line.message, ctx)) return p;
    }
    if (Problem p = apply(words, ctx)) return p;
    for (const auto& [name, value] : line.assignments) {
        parameters_[name] = value;
        ctx.said.push_back({NoteCode::ParameterSet, {name, numberText(value)}});
    }
    if (line.ignored && ctx.said.empty()) ctx.said.push_back({*line.ignored});
    const int64_t written = path_.linesWritten() - linesBefore;
    LineAction action = LineAction::Dropped;
    if (written > 0) {
        action = written == 1 && !ctx.transformed ? LineAction::Kept : LineAction::Converted;
        ctx.said.push_back(written == 1
                               ? NoteMessage{NoteCode::OneLineWritten}
                               : NoteMessage{NoteCode::LinesWritten, {std::to_string(written)}});
    }
    if (ctx.said.empty()) ctx.said.push_back({NoteCode::Empty});
    (action == LineAction::Kept        ? report_.kept
     : action == LineAction::Converted ? report_.converted
                                       : report_.dropped) += 1;
    summary_.add(report_.notes, noteOf(number, action, std::move(ctx.said)));
    return std::nullopt;
}

// With tool heights the tool words alone set Z. A Z word that leaves the source's Z where it
// is (a closing "G1 Z0") says nothing and goes; one that moves Z is refused, and so is one
// of G28/G30 (a named Z homes). G92's sets an offset. Read after the line's modes: units,
// distance mode and offsets of the same line apply to it.
Problem Converter::toolHeightsZ(LineWords& w, LineContext& ctx) {
    if (!options_.toolHeights || !w.has('Z')) return std::nullopt;
    bool homes = false;
    for (int g : w.g) {
        if (g == gcodes::kSetOffsets) return std::nullopt;
        homes = homes || g == gcodes::kHome || g == gcodes::kSecondHome;
    }
    const double mm = w.value('Z') * unitMm_;
    const double z = absolute_ ? mm + offsetMm_[2] : kSourceZ + mm;
    if (homes || toTicks(z) != toTicks(kSourceZ)) return NoteMessage{NoteCode::ZWithToolHeights};
    ctx.said.push_back({NoteCode::UnchangedZDropped, {joined("Z", numberText(w.value('Z')))}});
    w.letter['Z' - 'A'].reset();
    return std::nullopt;
}

Problem Converter::checkWords(const LineWords& w) {
    int motions = 0, axisUsers = 0;
    for (int g : w.g) {
        motions += isMotionCode(g) ? 1 : 0;
        axisUsers +=
            g == gcodes::kHome || g == gcodes::kSecondHome || g == gcodes::kSetOffsets ? 1 : 0;
    }
    if (motions > 1) return NoteMessage{NoteCode::TwoMotionWords};
    if (axisUsers > 1 || (axisUsers == 1 && motions == 1 && w.hasAxis())) {
        return NoteMessage{NoteCode::TwoAxisUsers};
    }
    return std::nullopt;
}

Problem Converter::apply(LineWords& w, LineContext& ctx) {
    if (Problem p = checkWords(w)) return p;
    if (w.has('F')) {
        ctx.use('F');
        ctx.said.push_back({NoteCode::FeedNotKept, {joined("F", numberText(w.value('F')))}});
    }
    // A tool length offset's number alone: like G43 Hn, read as no offset.
    if (w.has('H') && std::find(w.g.begin(), w.g.end(), gcodes::kToolLengthOffset) == w.g.end()) {
        ctx.use('H');
        ctx.said.push_back(
            {NoteCode::ToolLengthOffsetNone, {joined("H", numberText(w.value('H')))}});
    }
    if (Problem p = toolWords(w, ctx)) return p;
    for (int g : w.g) {
        if (Problem p = modeCode(g, w, ctx)) return p;
    }
    if (Problem p = toolHeightsZ(w, ctx)) return p;
    for (int g : w.g) {
        if (Problem p = homeOrOffset(g, w, ctx)) return p;
    }
    if (Problem p = motion(w, ctx)) return p;
    for (int m : w.m) {
        if (m == mcodes::kPause || m == mcodes::kOptionalPause) {
            if (Problem p = pauseWord(m, ctx)) return p;
        }
        if (m == mcodes::kEnd || m == mcodes::kEndRewind) {
            ended_ = true;
            ctx.said.push_back({NoteCode::ProgramEnd, {mName(m)}});
        }
    }
    for (char c : {'I', 'J', 'K', 'R', 'P', 'Q', 'L'}) {
        if (w.has(c) && !(ctx.used & (1u << (c - 'A')))) {
            return NoteMessage{NoteCode::WordNotUsed, {std::string(1, c)}};
        }
    }
    return std::nullopt;
}

Problem Converter::modeCode(int g, const LineWords& w, LineContext& ctx) {
    const std::string name = gName(g);
    switch (g) {
        case gcodes::kPlaneXY:
        case gcodes::kPlaneXZ:
        case gcodes::kPlaneYZ:
            plane_ = g;
            break;
        case gcodes::kInches:
        case gcodes::kMillimetres:
            unitMm_ = g == gcodes::kInches ? kMmPerInch : 1.0;
            report_.unitsStated = true;
            ctx.said.push_back(
                {g == gcodes::kInches ? NoteCode::UnitsInches : NoteCode::UnitsMillimetres});
            return std::nullopt;
        case gcodes::kAbsolute:
        case gcodes::kIncremental:
            absolute_ = g == gcodes::kAbsolute;
            break;
        case gcodes::kArcCentreAbsolute:
        case gcodes::kArcCentreIncremental:
            arcCentreAbsolute_ = g == gcodes::kArcCentreAbsolute;
            break;
        case gcodes::kReturnToOldZ:
        case gcodes::kReturnToR:
            returnToOldZ_ = g == gcodes::kReturnToOldZ;
            break;
        case gcodes::kDwell:
            ctx.use('P');
            ctx.said.push_back({NoteCode::DwellNotKept, {"G4 P" + numberText(w.value('P'))}});
            return std::nullopt;
        case gcodes::kCutterCompensationOff:
        case gcodes::kWorkOffset1:
        case gcodes::kFeedPerMinute:
            ctx.said.push_back({NoteCode::NothingToDo, {name}});
            return std::nullopt;
        case gcodes::kToolLengthOffset:
        case gcodes::kToolLengthCancel: {
            // No tool table: Z zero is set at the tool's tip, so every offset is none.
            std::string word = name;
            if (g == gcodes::kToolLengthOffset && w.has('H')) {
                ctx.use('H');
                word += joined(" H", numberText(w.value('H')));
            }
            ctx.said.push_back({NoteCode::ToolLengthOffsetNone, {word}});
            return std::nullopt;
        }
        case gcodes::kExactPath:
        case gcodes::kExactStop:
        case gcodes::kBlending: {
            // Path blending and exact stop: the controller stops at every corner anyway.
            std::string word = name;
            for (char c : {'P', 'Q'}) {
                if (g != gcodes::kBlending || !w.has(c)) continue;
                ctx.use(c);
                word += joined(c == 'P' ? " P" : " Q", numberText(w.value(c)));
            }
            ctx.said.push_back({NoteCode::PathControlDropped, {word}});
            return std::nullopt;
        }
        case gcodes::kCutterLeft:
        case gcodes::kCutterLeftDynamic:
        case gcodes::kCutterRight:
        case gcodes::kCutterRightDynamic:
            return NoteMessage{NoteCode::CutterCompensation, {name}};
        case gcodes::kToolLengthDynamic:
        case gcodes::kToolLengthAdditional:
        case gcodes::kToolLengthVariant:
            return NoteMessage{NoteCode::ToolLengthOffsetTable, {name}};
        case gcodes::kMachineCoordinates:
            return NoteMessage{NoteCode::MachineCoordinates, {name}};
        case gcodes::kWorkOffset2:
        case gcodes::kWorkOffset3:
        case gcodes::kWorkOffset4:
        case gcodes::kWorkOffset5:
        case gcodes::kWorkOffset6:
        case gcodes::kWorkOffset7:
        case gcodes::kWorkOffset8:
        case gcodes::kWorkOffset9:
            return NoteMessage{NoteCode::WorkOffset, {name}};
        default:
            if (isMotionCode(g) || g == gcodes::kHome || g == gcodes::kSecondHome ||
                g == gcodes::kSetOffsets || g == gcodes::kClearOffsets)
                return std::nullopt;
            return NoteMessage{NoteCode::NotSupported, {name}};
    }
    ctx.said.push_back({NoteCode::ModeSet, {name}});
    return std::nullopt;
}

void Converter::finishReport(ImportResult& result) {
    if (!ended_) report_.notes.push_back(noteOf(0, LineAction::Converted, {{NoteCode::M2Added}}));
    if (!report_.unitsStated) {
        report_.notes.push_back(noteOf(0, LineAction::Converted,
                                       {{options_.unitsWithoutStatement == SourceUnits::Inches
                                             ? NoteCode::UnitsUnstatedInches
                                             : NoteCode::UnitsUnstatedMillimetres}}));
    }
    report_.notes.push_back(
        noteOf(0, LineAction::Converted, {{NoteCode::PathRules, {numberText(options_.chordMm)}}}));
    report_.hasExtents = path_.output().hasExtents();
    for (int a = 0; a < 3; ++a) {
        report_.minMm[a] = static_cast<double>(path_.output().minimum().axis[a]) / kTicksPerMm;
        report_.maxMm[a] = static_cast<double>(path_.output().maximum().axis[a]) / kTicksPerMm;
    }
    result.program = path_.output().finish();
    report_.linesOut = path_.output().lines();
    result.report = std::move(report_);
}

}  // namespace import_detail

ImportResult convertProgram(std::string_view source, const ImportOptions& options) {
    return import_detail::Converter(options).run(source);
}

}  // namespace vorlath
