// Readout texts through std::to_chars, so the process locale never changes them.
#include "core/millimetre_text.h"

#include <charconv>
#include <cstring>

#include "core/numbers.h"

namespace vorlath {

std::string_view formatMillimetres(double value, char (&buffer)[kMillimetreTextCapacity]) {
    const auto result =
        std::to_chars(buffer, buffer + kMillimetreTextCapacity, value, std::chars_format::fixed, 4);
    if (result.ec != std::errc()) {
        std::memcpy(buffer, "0.0000", 6);
        return {buffer, 6};
    }
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // -0.00004 prints as "-0.0000"; the sign is dropped so the readout shows zero.
    if (text == "-0.0000") text.remove_prefix(1);
    return text;
}

double readoutValue(double value) {
    char buffer[kMillimetreTextCapacity];
    // Parsing the printed text gives back the shown value: 1.23456 prints as "1.2346" and reads
    // back as 1.2346.
    return toNumber(formatMillimetres(value, buffer));
}

std::string formatMillimetres(double value) {
    char buffer[kMillimetreTextCapacity];
    // The view returned above points into this local buffer, so it is copied before returning.
    return std::string(formatMillimetres(value, buffer));
}

}  // namespace vorlath
