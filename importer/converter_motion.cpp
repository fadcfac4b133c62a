// The converter's moves: straight lines, arcs, drilling cycles, G28/G30 and G92.

#include <algorithm>
#include <cmath>

#include "core/machine/machine_state.h"
#include "importer/converter_state.h"

namespace vorlath::import_detail {

Point3 Converter::targetOf(const LineWords& w, LineContext& ctx, bool rapid) const {
    Point3 to = path_.position();
    for (int a = 0; a < 3; ++a) {
        const char letter = axisLetter(static_cast<AxisId>(a));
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
    if (g == gcodes::kClearOffsets) {
        for (double& offset : offsetMm_) offset = 0.0;
        ctx.said.push_back({NoteCode::OffsetsCleared});
    } else if (g == gcodes::kSetOffsets) {
        if (!w.hasAxis()) return NoteMessage{NoteCode::G92WithoutAxis};
        for (int a = 0; a < 3; ++a) {
            const char letter = axisLetter(static_cast<AxisId>(a));
            if (!w.has(letter)) continue;
            ctx.use(letter);
            // With tool heights the tool's Z is the tool's state, not the source's Z.
            const double at = a == 2 && options_.toolHeights ? kSourceZ : path_.position()[a];
            offsetMm_[a] = at - w.value(letter) * unitMm_;
        }
        ctx.said.push_back(
            {NoteCode::OffsetsSet,
             {numberText(offsetMm_[0]), numberText(offsetMm_[1]), numberText(offsetMm_[2])}});
    } else if (g == gcodes::kHome || g == gcodes::kSecondHome) {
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
        if (all || w.has(axisLetter(static_cast<AxisId>(a)))) home[a] = 0.0;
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
        {all ? NoteCode::HomeToOrigin : NoteCode::HomeThroughPoint, {gName(g), numberText(liftZ)}});
    return afterMoves(linesBefore, false);
}

// A move was written: a pending pause or tool change was in mid-program after all, and so
// was a tool switched off between cuts when a cut follows before it is switched on again.
Problem Converter::afterMoves(int64_t linesBefore, bool cutting) {
    if (path_.linesWritten() == linesBefore) return std::nullopt;
    const Pending* refused = pendingStop_          ? &*pendingStop_
                             : toolOff_ && cutting ? &toolOff_->pending
                                                   : nullptr;
    if (refused != nullptr) {
        refusalLine_ = refused->line;
        return refused->reason;
    }
    watchToolOff();
    if (cutting) cutYet_ = true;
    return std::nullopt;
}

// After each move while the tool is off: did Z rise first, or did X/Y travel first?
void Converter::watchToolOff() {
    if (!toolOff_ || toolOff_->lifted || toolOff_->dragged) return;
    const Point3& at = path_.position();
    // The writer raises Z before X/Y travel, so a move that ends higher travelled higher.
    if (at[2] > toolOff_->at[2]) {
        toolOff_->lifted = true;
    } else if (at[0] != toolOff_->at[0] || at[1] != toolOff_->at[1]) {
        toolOff_->dragged = true;
    }
}

Problem Converter::motion(const LineWords& w, LineContext& ctx) {
    bool explicitCode = false;
    bool axesTaken = false;
    for (int g : w.g) {
        axesTaken =
            axesTaken || g == gcodes::kHome || g == gcodes::kSecondHome || g == gcodes::kSetOffsets;
        if (!isMotionCode(g)) continue;
        explicitCode = true;
        switch (g) {
            case gcodes::kRapid:
                motion_ = MotionMode::Rapid;
                break;
            case gcodes::kLinear:
                motion_ = MotionMode::Linear;
                break;
            case gcodes::kArcCw:
                motion_ = MotionMode::ArcCw;
                break;
            case gcodes::kArcCcw:
                motion_ = MotionMode::ArcCcw;
                break;
            case gcodes::kCycleOff:
                motion_ = MotionMode::None;
                ctx.said.push_back({NoteCode::CycleOff});
                break;
            default:
                motion_ = MotionMode::Drill;
                drillKind_ = g == gcodes::kDrillCycle        ? DrillKind::Plain81
                             : g == gcodes::kDwellDrillCycle ? DrillKind::Dwell82
                             : g == gcodes::kPeckDrillCycle  ? DrillKind::Peck83
                                                             : DrillKind::ChipBreak73;
        }
    }
    if (axesTaken) return std::nullopt;
    const bool moves = w.hasAxis() || (motion_ == MotionMode::Drill && explicitCode) ||
                       ((motion_ == MotionMode::ArcCw || motion_ == MotionMode::ArcCcw) &&
                        (w.has('I') || w.has('J') || w.has('R')));
    if (!moves) {
        if (explicitCode && motion_ != MotionMode::None)
            ctx.said.push_back({NoteCode::MotionModeSet});
        return std::nullopt;
    }
    switch (motion_) {
        case MotionMode::None:
            if (w.hasAxis()) return NoteMessage{NoteCode::CoordinatesWithoutMotionMode};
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
    if (plane_ != gcodes::kPlaneXY) {
        return NoteMessage{NoteCode::ArcOutsideXY,
                           {plane_ == gcodes::kPlaneXZ ? "XZ" : "YZ", gName(plane_)}};
    }
    const bool byCentre = w.has('I') || w.has('J');
    if (byCentre == w.has('R')) return NoteMessage{NoteCode::ArcNeedsCentre, {name}};
    // K offsets the centre along Z, which no arc of the XY plane has; I and J are its pair.
    if (w.has('K')) {
        ctx.use('K');
        ctx.said.push_back(
            {NoteCode::ArcWordOutsidePlane, {joined("K", numberText(w.value('K')))}});
    }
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
            return NoteMessage{NoteCode::ArcTurns, {name}};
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
        if (!(d > 1e-9)) return NoteMessage{NoteCode::ArcFullCircleByR, {name}};
        if (d / 2.0 > std::fabs(r) + 0.002) return NoteMessage{NoteCode::ArcRadiusTooShort, {name}};
        double h = -std::sqrt(std::max(0.0, 4.0 * r * r - d * d)) / d;
        if (!request.clockwise) h = -h;
        if (r < 0.0) h = -h;
        request.centre[0] = start[0] + 0.5 * (x - y * h);
        request.centre[1] = start[1] + 0.5 * (y + x * h);
    }
    ctx.transformed = true;
    const int64_t linesBefore = path_.linesWritten();
    if (Problem p = settleTool(ctx)) return p;
    if (Problem p = path_.arc(request)) return p->subject = name, p;
    ctx.said.push_back({NoteCode::ArcAsChords, {name}});
    return afterMoves(linesBefore, true);
}

Problem Converter::drill(const LineWords& w, LineContext& ctx) {
    static constexpr const char* kNames[] = {"G81", "G82", "G83", "G73"};
    const std::string name = kNames[static_cast<int>(drillKind_)];
    if (options_.toolHeights) return NoteMessage{NoteCode::DrillNeedsZMoves, {name}};
    if (plane_ != gcodes::kPlaneXY) return NoteMessage{NoteCode::DrillOutsideXY, {name}};
    if (!returnToOldZ_) {
        // Every controller starts in a retract mode; G98 (back to the higher of the start Z
        // and R) is the one that never leaves the tool lower. Noted once: the mode then holds.
        returnToOldZ_ = true;
        ctx.said.push_back({NoteCode::RetractReadAsG98, {name}});
    }
    for (char c : {'Z', 'R', 'Q', 'P', 'L'}) {
        if (w.has(c)) ctx.use(c);
    }
    if (w.has('Z')) cycleZ_ = w.value('Z');
    if (w.has('R')) cycleR_ = w.value('R');
    if (w.has('Q')) cycleQ_ = w.value('Q');
    if (!cycleZ_ || !cycleR_) return NoteMessage{NoteCode::DrillNeedsZR, {name}};
    const bool pecking = drillKind_ == DrillKind::Peck83 || drillKind_ == DrillKind::ChipBreak73;
    if (pecking && !cycleQ_) return NoteMessage{NoteCode::DrillNeedsQ, {name}};
    const double repeats = w.has('L') ? w.value('L') : 1.0;
    if (!(repeats >= 1.0 && repeats <= 10000.0 && repeats == std::floor(repeats))) {
        return NoteMessage{NoteCode::DrillRepeats, {name}};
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
            return p->subject = name, p;
    }
    ctx.said.push_back({NoteCode::DrillingCycle, {name}});
    if (drillKind_ == DrillKind::Dwell82)
        ctx.said.push_back({NoteCode::DrillDwellNotKept, {numberText(w.value('P'))}});
    return afterMoves(linesBefore, true);
}

}  // namespace vorlath::import_detail
