// Travel, cutting moves and arcs as dialect lines.
#include "importer/path_writer.h"

#include <cmath>
#include <variant>
#include <vector>

#include "importer/line_words.h"

namespace vorlath {

namespace {

constexpr char kAxisLetters[3] = {'X', 'Y', 'Z'};

}  // namespace

Problem PathWriter::emit(Motion motion, const Point3& to) {
    TickPoint ticks;
    for (int a = 0; a < 3; ++a) {
        // The negated test also refuses NaN; the message quotes the bound as formatted ticks,
        // "100000".
        if (!(std::fabs(to[a]) <= kMaxCoordinateMm)) {
            return NoteMessage{
                NoteCode::OutOfRange,
                {std::string(1, kAxisLetters[a]), formatTicks(toTicks(kMaxCoordinateMm))}};
        }
        ticks.axis[a] = toTicks(to[a]);
    }
    // position_ changes only after the line is written or found to be no move, so after a refusal
    // it stays at the last point reached. It keeps the unrounded point, while the output keeps the
    // rounded one.
    if (!output_.lineTo(motion, ticks)) {
        return NoteMessage{NoteCode::TooManyLines, {std::to_string(output_.maxLines())}};
    }
    position_ = to;
    return std::nullopt;
}

Problem PathWriter::travel(const Point3& to) {
    const TickPoint& at = output_.position();
    // The comparison is in ticks against what was written, so a change smaller than the rounding
    // is no X/Y move.
    const bool movesXY = toTicks(to[0]) != at.axis[0] || toTicks(to[1]) != at.axis[1];
    // When rising with X/Y travel, a Z-only rapid at the current X/Y goes first, then the travel;
    // a descent stays on one line, where the controller does X/Y before Z.
    if (movesXY && toTicks(to[2]) > at.axis[2]) {
        if (Problem p = emit(Motion::Rapid, {position_[0], position_[1], to[2]})) return p;
    }
    return emit(Motion::Rapid, to);
}

Problem PathWriter::cut(const Point3& to) {
    const Point3 from = position_;
    const TickPoint& at = output_.position();
    const bool movesXY = toTicks(to[0]) != at.axis[0] || toTicks(to[1]) != at.axis[1];
    const double dz = to[2] - from[2];
    // A plunge (no X/Y change) or a level move (no Z change) is already on the straight path as a
    // single line.
    if (!movesXY || toTicks(to[2]) == at.axis[2]) return emit(Motion::Cut, to);

    // The Z step per piece is the tolerance less the rounding allowance: with chordMm 0.01 the
    // step is 0.0099, so a 1 mm ramp needs ceil(101.01) = 102 pieces. The 1e-9 keeps an exact
    // multiple from gaining a piece through float error.
    const double step = options_.chordMm - kRoundingAllowanceMm;
    const double pieces = std::max(1.0, std::ceil(std::fabs(dz) / step - 1e-9));
    // The negated test also refuses a NaN piece count.
    if (!(pieces <= static_cast<double>(options_.maxSegmentsPerMove))) {
        return NoteMessage{
            NoteCode::RampTooLong,
            {numberText(std::fabs(dz)), std::to_string(options_.maxSegmentsPerMove)}};
    }
    const auto n = static_cast<int64_t>(pieces);
    for (int64_t i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        // The last piece goes exactly to `to`, so interpolation error never moves the end point.
        const Point3 piece = i == n ? to
                                    : Point3{from[0] + (to[0] - from[0]) * t,
                                             from[1] + (to[1] - from[1]) * t, from[2] + dz * t};
        // A rising piece first lifts Z alone at the previous piece's X/Y; a falling piece is one
        // line, on which the controller moves X/Y before lowering Z.
        if (dz > 0.0) {
            if (Problem p = emit(Motion::Cut, {position_[0], position_[1], piece[2]})) return p;
        }
        if (Problem p = emit(Motion::Cut, piece)) return p;
    }
    return std::nullopt;
}

Problem PathWriter::arc(ArcRequest arc) {
    arc.start = position_;
    arc.toleranceMm = options_.chordMm;
    arc.maxChords = options_.maxSegmentsPerMove;
    auto chords = arcChords(arc);
    if (auto* reason = std::get_if<NoteMessage>(&chords)) return *reason;
    for (const Point3& point : std::get<std::vector<Point3>>(chords)) {
        // Every chord goes through cut, so a helix is split further in Z. The first failing chord
        // stops the arc, and the lines before it stay written.
        if (Problem p = cut(point)) return p;
    }
    return std::nullopt;
}

}  // namespace vorlath
