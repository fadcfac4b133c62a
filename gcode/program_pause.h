// M0 and M1 in programs, for a machine with program pauses switched on.
#pragma once

#include <string_view>

#include "core/pause_settings.h"

namespace vorlath {

// Whether `line` asks the run to pause before the next line: a word M0 (M00), or M1 (M01)
// with the optional stop ticked; never when program pauses are off. Words are the pieces
// between single spaces, as the interpreter reads them; the letter is case-sensitive, as
// every word of the dialect.
bool lineAsksPause(std::string_view line, const PauseSettings& settings);

}  // namespace vorlath
