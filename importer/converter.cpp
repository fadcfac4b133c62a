// The import itself: source lines through their modes into plain moves.
//
// Within a line the words act in the order of the RS-274 standard: feed, spindle and tool
// words, then the modes (plane, units, distance, retract), then G28/G30/G92, then the
// motion, then pauses and the program end. Modal values persist from line to line.
#include "importer/converter.h"

#include <algorithm>
#include <cmath>

#include "importer/converter_state.h"

namespace vorlath {

namespace import_detail {

ImportResult Converter::run(std::string_view source) {
    ImportResult result;
    if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);  // UTF-8 mark
    int64_t number = 0;
    std::size_t begin = 0;
    while (begin < source.size()) {
        std::size_t end = source.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) end = source.size();
        ++number;
        if (ended_) {
            report_.notes.push_back({number, LineAction::Dropped, "after the program end"});
            ++report_.dropped;
        } else if (!convertLine(number, source.substr(begin, end - begin))) {
            report_.linesIn = number;
            result.refusal = ImportRefusal{report_.notes.back().line, report_.notes.back().text};
            result.report = std::move(report_);
            return result;
        }
        begin = end;
        if (begin < source.size()) {  // CR LF, LF or a lone CR ends a line
            begin += source[begin] == '\r' && begin + 1 < source.size() && source[begin + 1] == '\n'
                         ? 2
                         : 1;
        }
    }
    report_.linesIn = number;
    const OutputProgram& out = path_.output();
    // Z never left the start height 0: nothing but the tool words can lift the tool, so
    // this is a laser or pen program.
    const bool zNeverMoved = out.minimum().axis[2] == 0 && out.maximum().axis[2] == 0;
    if (firstToolOn_ != 0 && cutYet_ && zNeverMoved) {
        report_.notes.push_back(
            {firstToolOn_, LineAction::Refused,
             "the program switches a tool on but never moves Z (a laser or "
             "pen program); give tool-up and tool-down Z heights to convert it"});
        result.refusal = ImportRefusal{firstToolOn_, report_.notes.back().text};
        result.report = std::move(report_);
        return result;
    }
    finishReport(result);
    return result;
}

bool Converter::convertLine(int64_t number, std::string_view text) {
    LineContext ctx;
    ctx.number = number;
    const int64_t linesBefore = path_.linesWritten();
    auto read = readSourceLine(text, parameters_);
    Problem problem;
    if (auto* reason = std::get_if<std::string>(&read)) {
        problem = *reason;
    } else {
        const SourceLine& line = std::get<SourceLine>(read);
        LineWords words;
        problem = sortWords(line, words);
        if (!problem) problem = apply(words, ctx);
        if (!problem) {
            for (const auto& [name, value] : line.assignments) {
                parameters_[name] = value;
                ctx.said.push_back("#<" + name + "> = " + numberText(value));
            }
            if (!line.ignored.empty() && ctx.said.empty()) ctx.said.push_back(line.ignored);
        }
    }
    if (problem) {
        const int64_t line = refusalLine_ != 0 ? refusalLine_ : number;
        report_.notes.push_back({line, LineAction::Refused, *problem});
        return false;
    }
    const int64_t written = path_.linesWritten() - linesBefore;
    ImportNote note{number, LineAction::Dropped, ""};
    if (written > 0) {
        note.action = written == 1 && !ctx.transformed ? LineAction::Kept : LineAction::Converted;
        ctx.said.push_back(std::to_string(written) + (written == 1 ? " line" : " lines"));
    }
    if (ctx.said.empty()) ctx.said.push_back("empty");
    for (std::size_t i = 0; i < ctx.said.size(); ++i) note.text += (i ? "; " : "") + ctx.said[i];
    (note.action == LineAction::Kept        ? report_.kept
     : note.action == LineAction::Converted ? report_.converted
                                            : report_.dropped) += 1;
    report_.notes.push_back(std::move(note));
    return true;
}

Problem Converter::checkWords(const LineWords& w) {
    int motions = 0, axisUsers = 0;
    for (int g : w.g) {
        motions += isMotionCode(g) ? 1 : 0;
        axisUsers += g == 280 || g == 300 || g == 920 ? 1 : 0;
    }
    if (motions > 1) return std::string("two motion G words on one line");
    if (axisUsers > 1 || (axisUsers == 1 && motions == 1 && w.hasAxis())) {
        return std::string("two G words on one line both use the axis words");
    }
    // With tool heights the tool words alone set Z; a G92 Z offset moves nothing.
    const bool offsetOnly = std::find(w.g.begin(), w.g.end(), 920) != w.g.end();
    if (options_.toolHeights && w.has('Z') && !offsetOnly) {
        return std::string("Z word in a program converted with tool-up/down heights");
    }
    return std::nullopt;
}

Problem Converter::apply(const LineWords& w, LineContext& ctx) {
    if (Problem p = checkWords(w)) return p;
    if (w.has('F')) {
        ctx.use('F');
        ctx.said.push_back(joined("F", numberText(w.value('F'))) + ": feed not kept (two speeds)");
    }
    if (Problem p = toolWords(w, ctx)) return p;
    for (int g : w.g) {
        if (Problem p = modeCode(g, w, ctx)) return p;
    }
    for (int g : w.g) {
        if (Problem p = homeOrOffset(g, w, ctx)) return p;
    }
    if (Problem p = motion(w, ctx)) return p;
    for (int m : w.m) {
        if (m == 0 || m == 1) stopEvent(mName(m) + " pause", ctx);
        if (m == 2 || m == 30) {
            ended_ = true;
            ctx.said.push_back(mName(m) + ": program end");
        }
    }
    for (char c : {'I', 'J', 'K', 'R', 'P', 'Q', 'L'}) {
        if (w.has(c) && !(ctx.used & (1u << (c - 'A')))) {
            return std::string(1, c) + " word is not used by anything on this line";
        }
    }
    return std::nullopt;
}

Problem Converter::modeCode(int g, const LineWords& w, LineContext& ctx) {
    const std::string name = gName(g);
    switch (g) {
        case 170:
        case 180:
        case 190:
            plane_ = g;
            break;
        case 200:
        case 210:
            unitMm_ = g == 200 ? kMmPerInch : 1.0;
            unitsStated_ = true;
            ctx.said.push_back(g == 200 ? "G20: inches" : "G21: millimetres");
            return std::nullopt;
        case 900:
        case 910:
            absolute_ = g == 900;
            break;
        case 901:
        case 911:
            arcCentreAbsolute_ = g == 901;
            break;
        case 980:
        case 990:
            returnToOldZ_ = g == 980;
            break;
        case 40:
            ctx.use('P');
            ctx.said.push_back("G4 P" + numberText(w.value('P')) + ": dwell not kept");
            return std::nullopt;
        case 400:
        case 490:
        case 540:
        case 610:
        case 611:
        case 640:
        case 940:
            ctx.said.push_back(name + ": nothing to do");
            return std::nullopt;
        case 410:
        case 411:
        case 420:
        case 421:
            return name + " cutter compensation depends on the tool's radius";
        case 430:
        case 431:
        case 432:
        case 433:
            return name + " tool length offset comes from a tool table this machine does not have";
        case 530:
            return name + " machine coordinates are not known to the program";
        case 550:
        case 560:
        case 570:
        case 580:
        case 590:
        case 591:
        case 592:
        case 593:
            return name + " work offset is not known to the program (G54 is the only one)";
        default:
            if (isMotionCode(g) || g == 280 || g == 300 || g == 920 || g == 921)
                return std::nullopt;
            return name + " is not supported";
    }
    ctx.said.push_back(name);
    return std::nullopt;
}

void Converter::finishReport(ImportResult& result) {
    const std::string tolerance = numberText(options_.chordMm);
    if (!ended_) report_.notes.push_back({0, LineAction::Converted, "no M2 or M30: M2 added"});
    if (!unitsStated_) {
        report_.notes.push_back(
            {0, LineAction::Converted,
             std::string("no G20 or G21: read as ") +
                 (options_.unitsWithoutStatement == SourceUnits::Inches ? "inches"
                                                                        : "millimetres")});
    }
    report_.notes.push_back(
        {0, LineAction::Converted,
         "tool starts at X0 Y0 Z0; Z rises before X/Y travel and falls after it; arcs and ramps "
         "within " +
             tolerance + " mm"});
    report_.chordMm = options_.chordMm;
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
