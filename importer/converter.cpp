// The import itself: source lines through their modes into plain moves.
//
// Within a line the words act in the order of the RS-274 standard: feed, spindle and tool
// words, then the modes (plane, units, distance, retract), then G28/G30/G92, then the
// motion, then pauses and the program end. Modal values persist from line to line.
#include "importer/converter.h"

#include <algorithm>
#include <cmath>

#include "importer/drill_cycles.h"
#include "importer/line_words.h"
#include "importer/path_writer.h"
#include "importer/source_line.h"

namespace vorlath {

namespace {

constexpr double kMmPerInch = 25.4;

enum class MotionMode { None, Rapid, Linear, ArcCw, ArcCcw, Drill };

bool isMotionCode(int g) {
    switch (g) {
        case 0:
        case 10:
        case 20:
        case 30:
        case 800:
        case 810:
        case 820:
        case 830:
        case 730:
            return true;
        default:
            return false;
    }
}

// An event (a pause, a tool change, the tool switched off) that is harmless only if no
// further move follows; the line is refused if one does.
struct Pending {
    int64_t line = 0;
    std::string reason;
};

// What one source line did, gathered while it is converted.
struct LineContext {
    int64_t number = 0;
    std::vector<std::string> said;  // fragments of the note
    bool transformed = false;       // its moves needed more than copying G0/G1 words
    unsigned used = 0;              // letters whose words something used (bit per letter)
    void use(char c) { used |= 1u << (c - 'A'); }
};

class Converter {
public:
    explicit Converter(const ImportOptions& options) : options_(options), path_(options) {
        if (options.unitsWithoutStatement == SourceUnits::Inches) unitMm_ = kMmPerInch;
    }

    ImportResult run(std::string_view source);

private:
    bool convertLine(int64_t number, std::string_view text);
    Problem apply(const LineWords& w, LineContext& ctx);
    Problem checkWords(const LineWords& w);
    Problem toolWords(const LineWords& w, LineContext& ctx);
    Problem toolSwitch(bool before, bool after, const std::string& what, LineContext& ctx);
    Problem modeCode(int g, const LineWords& w, LineContext& ctx);
    void stopEvent(const std::string& what, LineContext& ctx);
    Problem homeOrOffset(int g, const LineWords& w, LineContext& ctx);
    Problem goHome(int g, const LineWords& w, LineContext& ctx);
    Problem motion(const LineWords& w, LineContext& ctx);
    Problem straight(const LineWords& w, LineContext& ctx);
    Problem arc(const LineWords& w, LineContext& ctx);
    Problem drill(const LineWords& w, LineContext& ctx);
    Problem afterMoves(int64_t linesBefore, bool cutting);
    void finishReport(ImportResult& result);

    // The end point of a move by the axis words, in output millimetres. With tool heights,
    // Z is the tool-up height for rapids (no laser or pen program marks while it travels at
    // rapid speed; a laser in laser mode is off during G0) and the tool's height otherwise.
    Point3 targetOf(const LineWords& w, LineContext& ctx, bool rapid = false) const;
    Problem settleTool(LineContext& ctx);
    double toolZ() const {
        return toolOn() ? options_.toolHeights->downMm : options_.toolHeights->upMm;
    }
    bool toolOn() const { return penDown_ || (spindleOn_ && spindleSpeed_ != 0.0); }

    const ImportOptions& options_;
    PathWriter path_;
    ImportReport report_;
    int64_t refusalLine_ = 0;  // set when a refusal belongs to an earlier line
    bool ended_ = false;

    // Modes.
    double unitMm_ = 1.0;
    bool unitsStated_ = false;
    bool absolute_ = true;
    bool arcCentreAbsolute_ = false;
    int plane_ = 170;
    MotionMode motion_ = MotionMode::None;
    DrillKind drillKind_ = DrillKind::Plain81;
    std::optional<bool> returnToOldZ_;                // G98 true, G99 false; unset until stated
    double offsetMm_[3]{};                            // G92
    std::optional<double> cycleZ_, cycleR_, cycleQ_;  // source values, modal
    ParameterTable parameters_;

    // Tool.
    bool spindleOn_ = false, penDown_ = false;
    double spindleSpeed_ = -1.0;  // S value; negative until an S word
    bool cutYet_ = false;
    int64_t firstToolOn_ = 0;  // line that first switched a tool on (without tool heights)
    std::optional<Pending> pendingStop_, pendingOff_;
};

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
    if (firstToolOn_ != 0 && cutYet_ && out.minimum().axis[2] == out.maximum().axis[2]) {
        // Nothing but the tool words can lift it: a laser or pen program.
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

// S, T, M3/M4/M5, M6, M7-M9 and M300.
Problem Converter::toolWords(const LineWords& w, LineContext& ctx) {
    const bool before = toolOn();
    const bool pen = std::find(w.m.begin(), w.m.end(), 300) != w.m.end();
    std::string what;
    if (w.has('S') && !pen) {
        ctx.use('S');
        const double speed = w.value('S');
        what = joined("S", numberText(speed));
        if (spindleSpeed_ > 0.0 && speed > 0.0 && speed != spindleSpeed_) {
            ctx.said.push_back(what + ": spindle speed not kept");
        }
        spindleSpeed_ = speed;
    }
    for (int m : w.m) {
        if (m == 3 || m == 4) spindleOn_ = true;
        if (m == 5) spindleOn_ = false;
        if (m == 7 || m == 8 || m == 9) ctx.said.push_back(mName(m) + ": coolant not kept");
        if (m >= 3 && m <= 5) what += joined(what.empty() ? "" : " ", mName(m));
        if (m == 300) {
            ctx.use('S');
            // The pen-plotter convention: S30 lowers the pen, S50 lifts it, S255 switches the
            // servo off and leaves the pen where it is.
            const double s = w.value('S');
            if (!w.has('S') || (s != 30.0 && s != 50.0 && s != 255.0)) {
                return std::string("M300 needs S30 (pen down), S50 (pen up) or S255 (servo off)");
            }
            if (s != 255.0) penDown_ = s == 30.0;
            what = joined("M300 S", numberText(s));
        }
        if (m == 18 || m == 84) stopEvent(mName(m) + " motors off", ctx);
        if (m != 0 && m != 1 && m != 2 && m != 30 && m != 300 && m != 18 && m != 84 &&
            (m < 3 || m > 9)) {
            return mName(m) + " is not supported";
        }
    }
    const bool change = std::find(w.m.begin(), w.m.end(), 6) != w.m.end();
    if (w.has('T') || change) {
        ctx.use('T');
        std::string tool = w.has('T') ? joined("T", numberText(w.value('T'))) : "";
        if (change) tool += std::string(tool.empty() ? "" : " ") + "M6";
        stopEvent(tool + " tool change", ctx);
    }
    return toolSwitch(before, toolOn(), what, ctx);
}

Problem Converter::toolSwitch(bool before, bool after, const std::string& what, LineContext& ctx) {
    if (before == after) {
        if (!what.empty() && ctx.said.empty()) ctx.said.push_back(what + ": tool state unchanged");
        return std::nullopt;
    }
    const std::string state = after ? "tool on" : "tool off";
    if (options_.toolHeights) {
        // Off lifts at once, so the tool never stays down at the end; on lowers at the next
        // cutting move, so travel before it stays up.
        ctx.transformed = true;
        ctx.said.push_back(what + ": " + state + ", Z to " + numberText(toolZ()) +
                           (after ? " at the next cut" : ""));
        if (after) return std::nullopt;
        const int64_t linesBefore = path_.linesWritten();
        const Point3& at = path_.position();
        Problem p = path_.travel({at[0], at[1], toolZ()});
        return p ? p : afterMoves(linesBefore, false);
    }
    if (after && firstToolOn_ == 0) firstToolOn_ = ctx.number;
    if (!cutYet_) {
        ctx.said.push_back(what + ": " + state + " before the first cut, dropped");
    } else if (after) {
        return what + " switches the tool on between cuts without a Z move; give tool-up and " +
               "tool-down Z heights to convert it";
    } else {
        pendingOff_ = Pending{ctx.number, what + " switches the tool off between cuts without a " +
                                              "Z move; give tool-up and tool-down Z heights to " +
                                              "convert it"};
        ctx.said.push_back(what + ": " + state + " after the last cut, dropped");
    }
    return std::nullopt;
}

// Pauses and tool changes: dropped before the first move (the operator mounts the tool
// before starting) and after the last; refused in between.
void Converter::stopEvent(const std::string& what, LineContext& ctx) {
    if (path_.linesWritten() == 0) {
        ctx.said.push_back(what + " before the first move, dropped");
        return;
    }
    pendingStop_ = Pending{ctx.number, what + " in mid-program: the controller cannot stop for it"};
    ctx.said.push_back(what + " after the last move, dropped");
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

Point3 Converter::targetOf(const LineWords& w, LineContext& ctx, bool rapid) const {
    Point3 to = path_.position();
    for (int a = 0; a < 3; ++a) {
        const char letter = "XYZ"[a];
        if (!w.has(letter)) continue;
        ctx.use(letter);
        const double mm = w.value(letter) * unitMm_;
        to[a] = absolute_ ? mm + offsetMm_[a] : to[a] + mm;
    }
    if (options_.toolHeights) to[2] = rapid ? options_.toolHeights->upMm : toolZ();
    if (!absolute_ || unitMm_ != 1.0 || offsetMm_[0] != 0.0 || offsetMm_[1] != 0.0 ||
        offsetMm_[2] != 0.0) {
        ctx.transformed = true;
    }
    return to;
}

Problem Converter::homeOrOffset(int g, const LineWords& w, LineContext& ctx) {
    if (g == 921) {
        for (double& offset : offsetMm_) offset = 0.0;
        ctx.said.push_back("G92.1: offsets cleared");
    } else if (g == 920) {
        if (!w.hasAxis()) return std::string("G92 without axis words");
        for (int a = 0; a < 3; ++a) {
            const char letter = "XYZ"[a];
            if (!w.has(letter)) continue;
            ctx.use(letter);
            offsetMm_[a] = path_.position()[a] - w.value(letter) * unitMm_;
        }
        ctx.said.push_back("G92: offsets X" + numberText(offsetMm_[0]) + " Y" +
                           numberText(offsetMm_[1]) + " Z" + numberText(offsetMm_[2]) + " mm");
    } else if (g == 280 || g == 300) {
        return goHome(g, w, ctx);
    }
    return std::nullopt;
}

// G28/G30: the named axes (all without axis words) go through the intermediate point to
// the origin, the controller's home. Z first rises to the highest of where it is, the
// intermediate point's Z and the origin's Z, so no X/Y travel happens lower than the tool
// already was and Z never goes down on the way; at the end Z goes to the origin when it was
// named (or no axis was), else back to where it was. With tool heights Z stays up.
Problem Converter::goHome(int g, const LineWords& w, LineContext& ctx) {
    ctx.transformed = true;
    const int64_t linesBefore = path_.linesWritten();
    const Point3 from = path_.position();
    const bool all = !w.hasAxis();
    const Point3 via = all ? from : targetOf(w, ctx, true);
    Point3 home = via;
    for (int a = 0; a < 3; ++a) {
        if (all || w.has("XYZ"[a])) home[a] = 0.0;
    }
    const bool zHomes = all || w.has('Z');
    if (options_.toolHeights) home[2] = options_.toolHeights->upMm;
    const double originZ = options_.toolHeights ? options_.toolHeights->upMm : 0.0;
    const double liftZ = std::max({from[2], via[2], originZ});
    for (const Point3& point :
         {Point3{from[0], from[1], liftZ}, Point3{via[0], via[1], liftZ},
          Point3{home[0], home[1], liftZ}, Point3{home[0], home[1], zHomes ? home[2] : from[2]}}) {
        if (Problem p = path_.travel(point)) return p;
    }
    ctx.said.push_back(
        gName(g) + (all ? ": to the origin" : ": through the intermediate point to the origin") +
        ", Z up to " + numberText(liftZ) + " first");
    return afterMoves(linesBefore, false);
}

// A move was written: a pending pause or tool change, or (for a cut) a tool switched off
// between cuts, was in mid-program after all.
Problem Converter::afterMoves(int64_t linesBefore, bool cutting) {
    if (path_.linesWritten() == linesBefore) return std::nullopt;
    std::optional<Pending>& pending = pendingStop_ ? pendingStop_ : pendingOff_;
    if (pending && (pendingStop_ || cutting)) {
        refusalLine_ = pending->line;
        return pending->reason;
    }
    if (cutting) cutYet_ = true;
    return std::nullopt;
}

Problem Converter::motion(const LineWords& w, LineContext& ctx) {
    bool explicitCode = false;
    bool axesTaken = false;
    for (int g : w.g) {
        axesTaken = axesTaken || g == 280 || g == 300 || g == 920;
        if (!isMotionCode(g)) continue;
        explicitCode = true;
        switch (g) {
            case 0:
                motion_ = MotionMode::Rapid;
                break;
            case 10:
                motion_ = MotionMode::Linear;
                break;
            case 20:
                motion_ = MotionMode::ArcCw;
                break;
            case 30:
                motion_ = MotionMode::ArcCcw;
                break;
            case 800:
                motion_ = MotionMode::None;
                ctx.said.push_back("G80: cycle off");
                break;
            default:
                motion_ = MotionMode::Drill;
                drillKind_ = g == 810   ? DrillKind::Plain81
                             : g == 820 ? DrillKind::Dwell82
                             : g == 830 ? DrillKind::Peck83
                                        : DrillKind::ChipBreak73;
        }
    }
    if (axesTaken) return std::nullopt;
    const bool moves = w.hasAxis() || (motion_ == MotionMode::Drill && explicitCode) ||
                       ((motion_ == MotionMode::ArcCw || motion_ == MotionMode::ArcCcw) &&
                        (w.has('I') || w.has('J') || w.has('R')));
    if (!moves) {
        if (explicitCode && motion_ != MotionMode::None) ctx.said.push_back("motion mode set");
        return std::nullopt;
    }
    switch (motion_) {
        case MotionMode::None:
            if (w.hasAxis()) return std::string("coordinates without a motion mode (G0, G1, ...)");
            return std::nullopt;
        case MotionMode::Rapid:
        case MotionMode::Linear:
            return straight(w, ctx);
        case MotionMode::ArcCw:
        case MotionMode::ArcCcw:
            return arc(w, ctx);
        case MotionMode::Drill:
            return drill(w, ctx);
    }
    return std::nullopt;
}

// With tool heights, a cutting move starts with the tool at its height: lowered after
// travel when on, raised when off.
Problem Converter::settleTool(LineContext& ctx) {
    if (!options_.toolHeights) return std::nullopt;
    const Point3& at = path_.position();
    if (at[2] == toolZ()) return std::nullopt;
    ctx.transformed = true;
    const Point3 settled{at[0], at[1], toolZ()};
    return toolZ() < at[2] ? path_.cut(settled) : path_.travel(settled);
}

Problem Converter::straight(const LineWords& w, LineContext& ctx) {
    const bool rapid = motion_ == MotionMode::Rapid;
    const int64_t linesBefore = path_.linesWritten();
    const Point3 to = targetOf(w, ctx, rapid);
    if (!rapid) {
        if (Problem p = settleTool(ctx)) return p;
    }
    if (Problem p = rapid ? path_.travel(to) : path_.cut(to)) return p;
    return afterMoves(linesBefore, !rapid);
}

Problem Converter::arc(const LineWords& w, LineContext& ctx) {
    const std::string name = motion_ == MotionMode::ArcCw ? "G2" : "G3";
    if (plane_ != 170) {
        return "arc in the " + std::string(plane_ == 180 ? "XZ" : "YZ") + " plane (" +
               gName(plane_) + "): only arcs in the XY plane (G17) can be converted";
    }
    if (w.has('K')) return name + " with a K word in the XY plane";
    const bool byCentre = w.has('I') || w.has('J');
    if (byCentre == w.has('R')) return name + " needs either I/J or R";
    for (char c : {'I', 'J', 'R', 'P'}) {
        if (w.has(c)) ctx.use(c);
    }
    ArcRequest request;
    const Point3 start = path_.position();
    request.end = targetOf(w, ctx);
    request.clockwise = motion_ == MotionMode::ArcCw;
    if (w.has('P')) {
        const double turns = w.value('P');
        if (!(turns >= 1.0 && turns == std::floor(turns) && turns <= 1e6)) {
            return name + " P (turns) must be a whole number of 1 or more";
        }
        request.extraTurns = static_cast<int64_t>(turns) - 1;
    }
    if (byCentre) {
        for (int a = 0; a < 2; ++a) {
            const double mm = w.value("IJ"[a]) * unitMm_;
            request.centre[a] = arcCentreAbsolute_ ? mm + offsetMm_[a] : start[a] + mm;
        }
    } else {
        // The centre lies on the perpendicular bisector of start and end; R < 0 asks for the
        // arc of more than half a turn.
        const double x = request.end[0] - start[0], y = request.end[1] - start[1];
        const double r = w.value('R') * unitMm_;
        const double d = std::hypot(x, y);
        if (!(d > 1e-9)) return name + " with R cannot make a full circle";
        if (d / 2.0 > std::fabs(r) + 0.002)
            return name + " radius R is shorter than half the distance to the end point";
        double h = -std::sqrt(std::max(0.0, 4.0 * r * r - d * d)) / d;
        if (!request.clockwise) h = -h;
        if (r < 0.0) h = -h;
        request.centre[0] = start[0] + 0.5 * (x - y * h);
        request.centre[1] = start[1] + 0.5 * (y + x * h);
    }
    ctx.transformed = true;
    const int64_t linesBefore = path_.linesWritten();
    if (Problem p = settleTool(ctx)) return p;
    if (Problem p = path_.arc(request)) return name + ": " + *p;
    ctx.said.push_back(name + " arc as chords");
    return afterMoves(linesBefore, true);
}

Problem Converter::drill(const LineWords& w, LineContext& ctx) {
    static constexpr const char* kNames[] = {"G81", "G82", "G83", "G73"};
    const std::string name = kNames[static_cast<int>(drillKind_)];
    if (options_.toolHeights) return name + " drilling needs Z moves";
    if (plane_ != 170) return name + " drilling outside the XY plane (G17)";
    if (!returnToOldZ_) return name + " without G98 or G99: where to retract is not stated";
    for (char c : {'Z', 'R', 'Q', 'P', 'L'}) {
        if (w.has(c)) ctx.use(c);
    }
    if (w.has('Z')) cycleZ_ = w.value('Z');
    if (w.has('R')) cycleR_ = w.value('R');
    if (w.has('Q')) cycleQ_ = w.value('Q');
    if (!cycleZ_ || !cycleR_) return name + " needs Z and R";
    const bool pecking = drillKind_ == DrillKind::Peck83 || drillKind_ == DrillKind::ChipBreak73;
    if (pecking && !cycleQ_) return name + " needs Q";
    const double repeats = w.has('L') ? w.value('L') : 1.0;
    if (!(repeats >= 1.0 && repeats <= 10000.0 && repeats == std::floor(repeats))) {
        return name + " L (repeats) must be a whole number from 1 to 10000";
    }
    ctx.transformed = true;
    DrillHole hole;
    hole.kind = drillKind_;
    hole.peckMm = pecking ? *cycleQ_ * unitMm_ : 0.0;
    hole.returnToOldZ = *returnToOldZ_;
    const int64_t linesBefore = path_.linesWritten();
    // Relative cycles step X/Y from hole to hole; R counts from the Z before the line's
    // cycle and the bottom from R.
    const double oldZ = path_.position()[2];
    for (int64_t i = 0; i < static_cast<int64_t>(repeats); ++i) {
        const Point3 at = path_.position();
        hole.x = absolute_ ? (w.has('X') ? w.value('X') * unitMm_ + offsetMm_[0] : at[0])
                           : at[0] + w.value('X') * unitMm_;
        hole.y = absolute_ ? (w.has('Y') ? w.value('Y') * unitMm_ + offsetMm_[1] : at[1])
                           : at[1] + w.value('Y') * unitMm_;
        hole.retractZ = absolute_ ? *cycleR_ * unitMm_ + offsetMm_[2] : oldZ + *cycleR_ * unitMm_;
        hole.bottomZ =
            absolute_ ? *cycleZ_ * unitMm_ + offsetMm_[2] : hole.retractZ + *cycleZ_ * unitMm_;
        if (Problem p = drillHole(path_, hole, options_.maxSegmentsPerMove))
            return name + ": " + *p;
    }
    std::string said = name + " drilling cycle";
    if (drillKind_ == DrillKind::Dwell82)
        said += "; dwell P" + numberText(w.value('P')) + " not kept";
    ctx.said.push_back(said);
    return afterMoves(linesBefore, true);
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

}  // namespace

ImportResult convertProgram(std::string_view source, const ImportOptions& options) {
    return Converter(options).run(source);
}

}  // namespace vorlath
