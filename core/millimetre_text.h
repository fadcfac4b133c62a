// The readout text of a length in millimetres.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlath {

// Four decimals, '.' as separator, whatever the process locale; negative zero shows as
// "0.0000". The buffer form never allocates (the step routine uses it).
inline constexpr std::size_t kMillimetreTextCapacity = 352;
std::string_view formatMillimetres(double value, char (&buffer)[kMillimetreTextCapacity]);
std::string formatMillimetres(double value);

// The number the readout text of `value` shows: `value` rounded to four decimals exactly as
// formatMillimetres rounds it, equal to toNumber of that text (so non-finite values, whose
// text is no number, give 0). The decimal conversion is the definition of that rounding; it
// runs where a readout is shown (at most once per readout and frame), never in the step loop.
double readoutValue(double value);

}  // namespace vorlath
