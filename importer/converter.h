// Import: a program in the wider RS-274 language into the controller's dialect, or a refusal.
#pragma once

#include <string_view>

#include "importer/import_types.h"

namespace vorlath {

// Converts `source` (any bytes) into a program of "G0/G1 X.. Y.. Z.." lines with absolute
// millimetres, CR LF, ending in one "M2", whose tool path goes through the same points:
// units, relative moves, G92 offsets, G28/G30, arcs (as chords), drilling cycles and, with
// tool heights, tool on/off are turned into plain moves. What cannot keep its meaning is
// refused with its line number; nothing is guessed. Lines after the first M2/M30 are not
// converted. Output and work are bounded by the options' limits whatever the input.
ImportResult convertProgram(std::string_view source, const ImportOptions& options);

}  // namespace vorlath
