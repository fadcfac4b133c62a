// Conflicts between the values of the keys after the fifteen.
#include "settings/settings_conflicts.h"

#include <string>
#include <string_view>

#include "core/millimetre_text.h"
#include "settings/io_keys.h"

namespace vorlath {

namespace {

// Names an input by its pin number, not by its index.
std::string inputKey(int input) { return "Input" + std::to_string(kInputPins[input]); }

std::optional<SettingsRefusal> outputOnAxisPin(const PortSettings& s) {
    const int32_t pin = s.io.outputPin;
    // An output pin that isOutputPin rejects cannot clash, so no axis is compared.
    if (!isOutputPin(pin)) return std::nullopt;
    for (int a = 0; a < kAxisCount; ++a) {
        // Axes are checked in X, Y, Z order, matching either the step pin or the direction pin;
        // "XYZ"[a] names the first axis that matches.
        if (pin != s.axis[a].stepPin && pin != s.axis[a].dirPin) continue;
        return SettingsRefusal{"OutputPin", std::to_string(pin),
                               std::string("is a step or direction pin of ") + "XYZ"[a]};
    }
    return std::nullopt;
}

std::optional<SettingsRefusal> roleTwice(const IoSettings& io) {
    // Each input is compared only with the earlier ones. If inputs 0 and 2 share a role, the
    // refusal names input 2 and points to input 0.
    for (int i = 1; i < kInputPinCount; ++i) {
        const InputRole role = io.inputs[i].role;
        // Inputs with no role are skipped, so any number of unassigned inputs never conflict.
        if (role == InputRole::None) continue;
        for (int j = 0; j < i; ++j) {
            if (io.inputs[j].role != role) continue;
            return SettingsRefusal{inputKey(i), std::string(inputRoleText(role)),
                                   "is already the role of " + inputKey(j)};
        }
    }
    return std::nullopt;
}

std::optional<SettingsRefusal> longerThanTravel(const IoSettings& io) {
    // Only the axes that appear in the homing order are checked. For the order "ZXY" with a
    // back-off of 5 mm and MaxTravelZ of 3 mm, the refusal names Z.
    for (const char letter : std::string_view(io.homing.order)) {
        const auto a = std::string_view("XYZ").find(letter);
        const float travel = io.homing.maxTravelMm[a];
        if (!(io.homing.backOffMm > travel)) continue;
        return SettingsRefusal{"HomeBackOff", formatMillimetres(io.homing.backOffMm),
                               "is longer than MaxTravel" + std::string(1, letter) + " (" +
                                   formatMillimetres(travel) + ")"};
    }
    // The retract is always measured against Z's travel, whatever the homing order.
    if (io.probe.retractMm > io.homing.maxTravelMm[2]) {
        return SettingsRefusal{
            "ProbeRetract", formatMillimetres(io.probe.retractMm),
            "is longer than MaxTravelZ (" + formatMillimetres(io.homing.maxTravelMm[2]) + ")"};
    }
    return std::nullopt;
}

}  // namespace

std::optional<SettingsRefusal> settingsConflict(const PortSettings& settings) {
    // The order of these checks decides which refusal is reported when several apply.
    if (auto refusal = outputOnAxisPin(settings)) return refusal;
    if (auto refusal = roleTwice(settings.io)) return refusal;
    return longerThanTravel(settings.io);
}

}  // namespace vorlath
