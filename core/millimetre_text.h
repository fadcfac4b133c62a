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

}  // namespace vorlath
