// The machine's position kept across a restart: written at every orderly exit, offered at
// the next start, never assumed without the operator's answer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/machine/machine_state.h"

namespace vorlath {

// What tells where the tool stands and what the operator sees:
//   positionSteps  the machine position counters (steps);
//   readoutsMm     the readouts' values as shown (mm, four decimals; 置零 makes them differ
//                  from the counters);
//   programPoint   where the program believes the tool is (start = target: X/Y in program
//                  units, Z in mm). Its difference from the counters is the work zero, which
//                  jogs shift.
struct KeptPosition {
    std::array<int32_t, kAxisCount> positionSteps{};
    std::array<double, kAxisCount> readoutsMm{};
    std::array<float, kAxisCount> programPoint{};
    // The tool the program last named (its T word, where tool change is on); -1: none, and
    // then the file has no "tool" line, as on a machine without tool change.
    int32_t tool = -1;

    bool operator==(const KeptPosition&) const = default;
};

// The file's name inside the user's settings folder (never CNC.ini).
inline constexpr const char* kKeptPositionFileName = "position.txt";

// The kept position as text: three lines "position X Y Z", "readouts X Y Z", "program X Y Z",
// and a fourth "tool N" where a tool is named,
// each number written so that reading it back gives the same bits, whatever the locale.
std::string formatKeptPosition(const KeptPosition& kept);

// The text back; nothing when any line is missing, malformed or holds a value that is not
// finite (a half-written or foreign file is never taken as a position).
std::optional<KeptPosition> parseKeptPosition(std::string_view text);

// Replaces the file at `path` atomically (a reader, or the next start after a crash or a
// kill, finds the old position or the new one, never a mixture); creates its folder when
// needed. False when it could not be written.
bool saveKeptPosition(const std::string& path, const KeptPosition& kept);

// The position kept at `path`; nothing when there is none or it cannot be read.
std::optional<KeptPosition> loadKeptPosition(const std::string& path);

// The position of `state` with the readouts showing `readoutsMm`.
KeptPosition keepPosition(const MachineState& state,
                          const std::array<double, kAxisCount>& readoutsMm);

// Puts the kept counters and program point back into `state` (the readouts are the
// caller's to show). Only after the operator has said the machine has not moved.
void restoreKeptPosition(MachineState& state, const KeptPosition& kept);

}  // namespace vorlath
