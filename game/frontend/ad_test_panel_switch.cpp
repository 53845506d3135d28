/*
 * Shows or hides the way into the ad test panel according to the ad controller's debug switch.
 */
#include "game/frontend/ad_test_panel_switch.h"

#include "engine/core/log.h"
#include "game/ads/ads_controller.h"
#include "game/frontend/shown_model.h"

void AdTestPanelSwitch::on_enable() {
    frontend::set_shown(opener, ad_debug_on());
    frontend::set_shown(panel, false);
}

void AdTestPanelSwitch::open_panel() {
    // Read again here, as the switch may have changed since on_enable showed the opener.
    if (!ad_debug_on()) {
        engine::log_error("AdTestPanelSwitch: the ad test panel opens only while the ad debug switch is on");
        return;
    }
    frontend::set_shown(panel, true);
}

void AdTestPanelSwitch::close_panel() { frontend::set_shown(panel, false); }

// Without a controller the switch counts as off.
bool AdTestPanelSwitch::ad_debug_on() { return AdsController::Instance && AdsController::Instance->DebugMode; }
