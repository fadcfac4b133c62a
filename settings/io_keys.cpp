// The switch and output keys: one entry per field, each read with the locale-free number
// reader, an unreadable or absent value giving the field's default.
#include "settings/io_keys.h"

#include <array>
#include <cmath>
#include <string>

#include "core/millimetre_text.h"
#include "core/numbers.h"
#include "settings/key_values.h"

namespace vorlath {

namespace {

// Each text's index equals its InputRole value: inputRoleText and inputRoleFromText convert by
// position, so this order must follow the enum.
constexpr std::array<std::string_view, kInputRoleCount> kRoleTexts = {
    "none",   "estop",  "limit-x",      "limit-y",      "limit-z",      "home-x",
    "home-y", "home-z", "home-limit-x", "home-limit-y", "home-limit-z", "probe",
};

// A function returning a reference to one field of PortSettings, used as a template argument so
// each key's lambdas reach their field without captures.
template <class T>
using Field = T& (*)(PortSettings&);

template <class T, Field<T> F>
const T& defaultOf() {
    // One default-constructed settings object per field, built on first use, from which the
    // field's default is read.
    static PortSettings defaults;
    return F(defaults);
}

// An integer field; a value that is no whole number in `min`..`max` gives the default.
template <Field<int32_t> F, int32_t Min, int32_t Max>
ExtraKey intKey(std::string_view name) {
    return {name,
            [](PortSettings& s, std::string_view text) {
                const double v = toNumber(text);
                // A value is kept only when it is non-empty, finite, whole and within Min..Max:
                // for 0..9, "7" gives 7 while "7.5" and "12" give the default.
                const bool usable =
                    !text.empty() && std::isfinite(v) && v == std::trunc(v) && v >= Min && v <= Max;
                F(s) = usable ? static_cast<int32_t>(v) : defaultOf<int32_t, F>();
            },
            [](const PortSettings& s) { return std::to_string(F(const_cast<PortSettings&>(s))); },
            [](const PortSettings& s) {
                // The const_cast only lets the accessor, which takes a non-const object, be used;
                // the field is read, not changed.
                return F(const_cast<PortSettings&>(s)) == defaultOf<int32_t, F>();
            },
            [](std::string_view text) { return wholeNumberRefusal(text, Min, Max); }};
}

// A millimetre field; a value that is not a finite number gives the default. The load
// refuses a value outside `Low`..`High` (`Low` itself too when `AboveLow`).
template <Field<float> F, int Low, int High, bool AboveLow = false>
ExtraKey mmKey(std::string_view name) {
    return {
        name,
        [](PortSettings& s, std::string_view text) {
            // Any finite number is stored, even out of range; the range Low..High is checked only
            // by the refusal at load.
            const double v = toNumber(text);
            F(s) = !text.empty() && std::isfinite(v) ? toStoredFloat(v) : defaultOf<float, F>();
        },
        [](const PortSettings& s) { return formatMillimetres(F(const_cast<PortSettings&>(s))); },
        [](const PortSettings& s) {
            return F(const_cast<PortSettings&>(s)) == defaultOf<float, F>();
        },
        [](std::string_view text) { return millimetreRefusal(text, Low, High, AboveLow); }};
}

// The machine limit as an int, because it is used as a template argument of mmKey.
constexpr int kMax = static_cast<int>(kMaxMachineMm);

// The fields the keys hold.
int32_t& outputPin(PortSettings& s) { return s.io.outputPin; }
int32_t& searchSpeed(PortSettings& s) { return s.io.homing.searchMmPerMin; }
int32_t& latchSpeed(PortSettings& s) { return s.io.homing.latchMmPerMin; }
float& backOff(PortSettings& s) { return s.io.homing.backOffMm; }
int32_t& probeSpeed(PortSettings& s) { return s.io.probe.probeMmPerMin; }
int32_t& secondSpeed(PortSettings& s) { return s.io.probe.secondMmPerMin; }
float& probeTravel(PortSettings& s) { return s.io.probe.travelMm; }
float& plate(PortSettings& s) { return s.io.probe.plateThicknessMm; }
float& retract(PortSettings& s) { return s.io.probe.retractMm; }
// One accessor per axis, so each can be a template argument.
template <int A>
float& homeOffset(PortSettings& s) {
    return s.io.homing.homeOffsetMm[A];
}
template <int A>
float& maxTravel(PortSettings& s) {
    return s.io.homing.maxTravelMm[A];
}

template <int I>
InputPinSettings& inputOf(PortSettings& s) {
    return s.io.inputs[I];
}

// Built from kRoleTexts, so the message lists every role in table order: "is none of none, estop,
// ..., probe".
std::string roleRefusal() {
    std::string list;
    for (const std::string_view role : kRoleTexts)
        list += (list.empty() ? "" : ", ") + std::string(role);
    return "is none of " + list;
}

template <int I>
void addInputKeys(std::vector<ExtraKey>& keys) {
    // Built once per input index as static strings, so the names outlive the returned entries,
    // whose names are used as string_views (as in ExtraItem::key).
    static const std::string role = "Input" + std::to_string(kInputPins[I]);
    static const std::string invert = role + "Invert";
    keys.push_back({role,
                    [](PortSettings& s, std::string_view text) {
                        // An unknown role reads as None, leaving the input unassigned.
                        inputOf<I>(s).role = inputRoleFromText(text).value_or(InputRole::None);
                    },
                    [](const PortSettings& s) {
                        return std::string(
                            inputRoleText(inputOf<I>(const_cast<PortSettings&>(s)).role));
                    },
                    [](const PortSettings& s) { return s.io.inputs[I].role == InputRole::None; },
                    [](std::string_view text) {
                        // An empty string accepts the value.
                        return inputRoleFromText(text) ? std::string() : roleRefusal();
                    }});
    // Only the exact text "1" inverts; any other text, such as "true", reads as not inverted,
    // while the refusal accepts only "0" and "1".
    keys.push_back(
        {invert, [](PortSettings& s, std::string_view text) { inputOf<I>(s).invert = text == "1"; },
         [](const PortSettings& s) { return std::string(s.io.inputs[I].invert ? "1" : "0"); },
         [](const PortSettings& s) { return !s.io.inputs[I].invert; },
         [](std::string_view text) {
             return choiceRefusal(text, {"0", "1"});
         }});
}

template <int A>
void addAxisKeys(std::vector<ExtraKey>& keys) {
    // The axis letter picked from "XYZ" by the index A.
    static const std::string letter(1, "XYZ"[A]);
    static const std::string direction = "HomeDirection" + letter;
    static const std::string offset = "HomeOffset" + letter;
    static const std::string travel = "MaxTravel" + letter;
    keys.push_back({direction,
                    [](PortSettings& s, std::string_view text) {
                        // "1" and "+1" read as 1 and "-1" as -1; any other text gives the axis's
                        // default from HomingSettings. The write prints "1" for any positive
                        // value, so "+1" is saved as "1".
                        s.io.homing.towardSwitch[A] = text == "1" || text == "+1" ? 1
                                                      : text == "-1"
                                                          ? -1
                                                          : HomingSettings{}.towardSwitch[A];
                    },
                    [](const PortSettings& s) {
                        return std::string(s.io.homing.towardSwitch[A] > 0 ? "1" : "-1");
                    },
                    [](const PortSettings& s) {
                        return s.io.homing.towardSwitch[A] == HomingSettings{}.towardSwitch[A];
                    },
                    [](std::string_view text) {
                        return choiceRefusal(text, {"1", "+1", "-1"});
                    }});
    // A home offset may lie on either side of zero, up to the machine limit.
    keys.push_back(mmKey<homeOffset<A>, -kMax, kMax>(offset));
    // Maximum travel must be above 0: with AboveLow set, the load refuses 0.
    keys.push_back(mmKey<maxTravel<A>, 0, kMax, true>(travel));
}

// The order is kept only when it names each axis at most once and nothing else.
bool usableOrder(std::string_view text) {
    // More than three letters must repeat an axis or hold another character.
    if (text.size() > 3) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != 'X' && text[i] != 'Y' && text[i] != 'Z') return false;
        // find returns the first occurrence, so a repeated letter is found before its own index:
        // in "XYX", find('X') gives 0 at index 2, and the text is refused. Empty text passes here;
        // the read ignores it.
        if (text.find(text[i]) != i) return false;
    }
    return true;
}

}  // namespace

std::string_view inputRoleText(InputRole role) {
    // Indexes the table by the enum value and does no range check, so the role must be one of the
    // table's values.
    return kRoleTexts[static_cast<std::size_t>(role)];
}

std::optional<InputRole> inputRoleFromText(std::string_view text) {
    for (std::size_t i = 0; i < kRoleTexts.size(); ++i) {
        // An exact, case-sensitive match: "Estop" is unknown.
        if (kRoleTexts[i] == text) return static_cast<InputRole>(i);
    }
    return std::nullopt;
}

std::vector<ExtraKey> ioKeys() {
    std::vector<ExtraKey> keys;
    // The five inputs in index order, which is their order in the file.
    addInputKeys<0>(keys);
    addInputKeys<1>(keys);
    addInputKeys<2>(keys);
    addInputKeys<3>(keys);
    addInputKeys<4>(keys);
    ExtraKey output = intKey<outputPin, 0, 9>("OutputPin");
    output.refusal = [](std::string_view text) {
        std::string refusal = wholeNumberRefusal(text, 0, 9);
        // Pin 1 is a whole number in 0..9 but no data pin, so the load refuses it. The read still
        // accepts 1, because it comes from intKey's 0..9 check.
        if (refusal.empty() && toNumber(text) == 1.0) refusal = "is no data pin (2..9, or 0: none)";
        return refusal;
    };
    keys.push_back(output);
    // Speeds start at 1, so a zero search, latch or probe speed is refused; the second probe speed
    // below allows 0.
    keys.push_back(intKey<searchSpeed, 1, 1000000>("HomeSearchSpeed"));
    keys.push_back(intKey<latchSpeed, 1, 1000000>("HomeLatchSpeed"));
    keys.push_back(mmKey<backOff, 0, kMax>("HomeBackOff"));
    keys.push_back({"HomeOrder",
                    [](PortSettings& s, std::string_view text) {
                        const HomingSettings defaults;
                        const bool usable = !text.empty() && usableOrder(text);
                        // The order is four chars: up to three letters padded with '\0', e.g. "ZX"
                        // becomes 'Z', 'X', '\0', '\0'. Unusable text copies all four defaults.
                        // The write and isDefault read the order up to its first '\0'.
                        for (int i = 0; i < 4; ++i) {
                            s.io.homing.order[i] =
                                usable ? (i < static_cast<int>(text.size()) ? text[i] : '\0')
                                       : defaults.order[i];
                        }
                    },
                    [](const PortSettings& s) { return std::string(s.io.homing.order); },
                    [](const PortSettings& s) {
                        return std::string_view(s.io.homing.order) ==
                               std::string_view(HomingSettings{}.order);
                    },
                    [](std::string_view text) {
                        return usableOrder(text) ? std::string()
                                                 : std::string("is not X, Y, Z each at most once");
                    }});
    addAxisKeys<0>(keys);
    addAxisKeys<1>(keys);
    addAxisKeys<2>(keys);
    keys.push_back(intKey<probeSpeed, 1, 1000000>("ProbeSpeed"));
    keys.push_back(intKey<secondSpeed, 0, 1000000>("ProbeSecondSpeed"));
    // Probe travel must be above 0; plate thickness and retract may be 0.
    keys.push_back(mmKey<probeTravel, 0, kMax, true>("ProbeTravel"));
    keys.push_back(mmKey<plate, 0, kMax>("PlateThickness"));
    keys.push_back(mmKey<retract, 0, kMax>("ProbeRetract"));
    return keys;
}

}  // namespace vorlath
