// vorlath-sim --check's output: the program check's report as JSON.
#pragma once

#include <iosfwd>

#include "check/program_check.h"

namespace vorlath {

// The report as vorlath-sim --check prints it: the dry run's keys, then "lines",
// "extentsMm", "endLine" and "warnings" ([{"line", "code", "severity", "text"}]). Written
// piecewise, so a million warnings never sit in one string.
void writeCheckJson(std::ostream& out, const ProgramCheckReport& report);

}  // namespace vorlath
