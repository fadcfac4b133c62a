// The backlash keys: one millimetre value per axis.
#include "settings/backlash_keys.h"

#include <cmath>

#include "core/millimetre_text.h"
#include "core/numbers.h"
#include "settings/key_values.h"

namespace vorlath {

namespace {

// GBK: 反向间隙 after the axis letter.
#define VORLATH_BACKLASH_GBK "\xB7\xB4\xCF\xF2\xBC\xE4\xCF\xB6"

// One entry per axis index A. The read keeps the number only when the text begins with one and it
// is finite; "0.05" gives 0.05, "abc" gives 0, which takes no play up. The read does not check the
// range: that is left to the refusal, 0 to kMaxBacklashMm.
template <int A>
constexpr ExtraKey backlashKey(std::string_view name) {
    return {name,
            [](PortSettings& s, std::string_view text) {
                const double value = toNumber(text);
                s.backlash.mm[A] = beginsWithNumber(text) && std::isfinite(value)
                                       ? static_cast<float>(value)
                                       : 0.0f;
            },
            [](const PortSettings& s) { return formatMillimetres(s.backlash.mm[A]); },
            [](const PortSettings& s) { return s.backlash.mm[A] == 0.0f; },
            [](std::string_view text) { return millimetreRefusal(text, 0.0, kMaxBacklashMm); }};
}

// Entry order X, Y, Z matches the axis index A each one reads and writes.
constexpr ExtraKey kBacklashKeys[] = {
    backlashKey<0>("X" VORLATH_BACKLASH_GBK),
    backlashKey<1>("Y" VORLATH_BACKLASH_GBK),
    backlashKey<2>("Z" VORLATH_BACKLASH_GBK),
};

#undef VORLATH_BACKLASH_GBK

}  // namespace

// A view of the static table; callers copy the entries they keep.
std::span<const ExtraKey> backlashKeys() { return kBacklashKeys; }

}  // namespace vorlath
