// The tabs of the machine settings window, one per feature, in the order they show.
#include <vector>

#include "ui/settings/backlash_settings_page.h"
#include "ui/settings/io_settings_page.h"
#include "ui/settings/machine_settings_dialog.h"
#include "ui/settings/pause_settings_page.h"
#include "ui/settings/ramp_settings_page.h"

namespace vorlath {

std::span<const MachineSettingsPageFactory> machineSettingsPages() {
    static const std::vector<MachineSettingsPageFactory> pages = {
        // Each feature adds its page's factory here.
        [](QWidget* parent) -> MachineSettingsPage* { return new RampSettingsPage(parent); },
        [](QWidget* parent) -> MachineSettingsPage* { return new IoSettingsPage(parent); },
        makePauseSettingsPage,
        makeBacklashSettingsPage,
    };
    return pages;
}

}  // namespace vorlath
