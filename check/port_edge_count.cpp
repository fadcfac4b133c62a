// Edges per data bit over moves: runs of one axis, and X/Y interleaved as the interpolation
// orders them.
#include "check/port_edge_count.h"

#include <cstdlib>

#include "core/machine/port_bits.h"
#include "core/machine/step_output.h"

namespace vorlath {

namespace {
constexpr int X = index(AxisId::X);
constexpr int Y = index(AxisId::Y);
constexpr int Z = index(AxisId::Z);
}  // namespace

PortEdgeCount::PortEdgeCount(const PortSettings& settings) {
    for (int a = 0; a < kAxisCount; ++a) {
        const AxisSettings& axis = settings.axis[a];
        invert_[a] = axis.invert;
        const int32_t stepBit = bitOfPin(axis.stepPin);
        const int32_t dirBit = bitOfPin(axis.dirPin);
        if (isWritablePortBit(settings.portAddress, stepBit)) touch_[stepBit][a].step = true;
        if (isWritablePortBit(settings.portAddress, dirBit)) touch_[dirBit][a].direction = true;
    }
}

int64_t PortEdgeCount::risingEdges(int32_t bit) const {
    if (bit < 0 || bit > 7) return 0;
    return rising_[static_cast<std::size_t>(bit)];
}

void PortEdgeCount::run(int bit, int axis, bool high, int64_t count) {
    if (count <= 0 || !touches(bit, axis)) return;
    const Toucher& t = touch_[bit][axis];
    if (t.direction && high && !level_[bit]) ++rising_[bit];
    if (t.step) rising_[bit] += count;
    level_[bit] = levelAfter(bit, axis, high);
}

void PortEdgeCount::interleaved(int bit, int a, bool highA, int64_t countA, int b, bool highB,
                                int64_t countB, int64_t ab, int64_t ba, int last) {
    const Toucher& ta = touch_[bit][a];
    const Toucher& tb = touch_[bit][b];
    // The first step finds the level the bit had; every later one the level its predecessor
    // left, which differs from the own axis's only after a change of axis.
    if (ta.direction && highA && !level_[bit]) ++rising_[bit];
    if (tb.direction && highB && !levelAfter(bit, a, highA)) rising_[bit] += ab;
    if (ta.direction && highA && !levelAfter(bit, b, highB)) rising_[bit] += ba;
    if (ta.step) rising_[bit] += countA;
    if (tb.step) rising_[bit] += countB;
    level_[bit] = last == a ? levelAfter(bit, a, highA) : levelAfter(bit, b, highB);
}

void PortEdgeCount::addMove(const std::array<int64_t, 3>& moved,
                            const std::array<int64_t, 3>& takeUp) {
    const int64_t dx = moved[X], dy = moved[Y];
    const bool highX = directionLevel(AxisId::X, dx > 0 ? +1 : -1, invert_[X]);
    const bool highY = directionLevel(AxisId::Y, dy > 0 ? +1 : -1, invert_[Y]);
    for (int bit = 0; bit < 8; ++bit) run(bit, X, highX, takeUp[X]);
    for (int bit = 0; bit < 8; ++bit) run(bit, Y, highY, takeUp[Y]);
    if (dx != 0 || dy != 0) {
        // The axis a step goes along while the deviation is >= 0 ("ahead"), by quadrant:
        // X in the first and third, Y in the second and fourth. The deviation starts at 0,
        // so the first step goes along it (A), and A's count is never 0 there.
        const bool aheadIsX = (dx > 0 && dy >= 0) || (dx < 0 && dy <= 0);
        const int a = aheadIsX ? X : Y, b = aheadIsX ? Y : X;
        const bool highA = aheadIsX ? highX : highY, highB = aheadIsX ? highY : highX;
        const int64_t countA = std::llabs(aheadIsX ? dx : dy);
        const int64_t countB = std::llabs(aheadIsX ? dy : dx);
        // An A step subtracts countB from the deviation, a B step adds countA; the deviation
        // stays within [-countB, countA). With countA > countB every B step stands alone
        // between A steps and A ends the move; with countA == countB they alternate; with
        // countA < countB every A stands alone and B ends the move.
        int64_t ab = 0, ba = 0;
        int last = a;
        if (countB > 0) {
            ab = std::min(countA, countB);
            ba = countA > countB ? countB : ab - 1;
            last = countA > countB ? a : b;
        }
        for (int bit = 0; bit < 8; ++bit) {
            const bool byA = touches(bit, a), byB = touches(bit, b) && countB > 0;
            if (byA && byB) {
                interleaved(bit, a, highA, countA, b, highB, countB, ab, ba, last);
            } else if (byA) {
                run(bit, a, highA, countA);
            } else if (byB) {
                run(bit, b, highB, countB);
            }
        }
    }
    const bool highZ = directionLevel(AxisId::Z, moved[Z] > 0 ? +1 : -1, invert_[Z]);
    for (int bit = 0; bit < 8; ++bit) run(bit, Z, highZ, takeUp[Z]);
    for (int bit = 0; bit < 8; ++bit) run(bit, Z, highZ, std::llabs(moved[Z]));
}

}  // namespace vorlath
