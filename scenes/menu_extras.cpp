/*
 * Builds pieces of the menu's UI: the free-coins offer, the ad test panel, plain alert screens and
 * the question asked before leaving. The two panel builders follow one pattern: add the component
 * that does the work, create buttons that name one of its operations and take it as their target,
 * fill in its references, then register those references with the scene checks. Buttons are made
 * through one helper, so they share the click sound. The test panel is laid out from constant
 * tables. The exit question is an alert screen that is then turned into a yes/no choice.
 */
#include "scenes/menu_extras.h"

#include <array>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/reward_ready_check.h"
#include "game/ads/testingads.h"
#include "game/frontend/ad_test_panel_switch.h"
#include "game/frontend/free_coins_offer.h"
#include "game/services/alert_on_show.h"
#include "scenes/scene_checks.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {

using engine::Vec2;

// Binds two operations to one button: its own, passed to action_button with target and args, and
// then the click sound on the shared SoundController. The returned reference lets callers restyle
// the button or keep its object.
engine::Button& clicking_button(engine::SceneObject& parent, std::string name, std::string label, Vec2 position,
                                std::string operation, engine::Component* target, std::vector<engine::Value> args,
                                Vec2 size, SoundController& sound) {
    engine::Button& b = ui::action_button(parent, std::move(name), std::move(label), position, std::move(operation), target,
                                          std::move(args), size);
    wire_button(b, "SoundController.PlayClick", &sound);
    return b;
}

// Puts the slot number into the object name, so the three buttons made from one table row get
// different names: slot 2 ends in "(2)".
std::string with_slot(const std::string& operation, int slot) {
    return ui::operation_short_name(operation) + "(" + std::to_string(slot) + ")";
}

// --- the ad test panel's layout: one row of three slot buttons per banner operation, and a
// column of the full-screen formats beside them

struct SlotRow {
    const char* operation;
    const char* label;  // followed by the slot number
};
// Three rows from a top of 200 sit at 200, 142 and 84. A fourth would land at 26, on the second
// network's heading at 10.
constexpr std::array<SlotRow, 3> kMainBannerRows{{
    {"Testingads.ShowBanner_Admob", "Show banner "},
    {"Testingads.HideBanner_Admob", "Hide banner "},
    {"Testingads.DestroyBanner_Admob", "Remove banner "},
}};
// These rows sit at -40 and -98. A third would land at -156, where the second network's
// full-screen buttons are.
constexpr std::array<SlotRow, 2> kSecondBannerRows{{
    {"Testingads.ShowBanner_MAX", "Show banner "},
    {"Testingads.HideBanner_MAX", "Hide banner "},
}};
struct FullScreenButton {
    const char* operation;
    const char* label;
};
// Table order is the order down the column. Seven entries from 200 end at -148, and each further
// one goes 58 lower.
constexpr std::array<FullScreenButton, 7> kMainFullScreen{{
    {"Testingads.ShowInterStitial_Admob", "Interstitial"},
    {"Testingads.ShowInterStitialLoading_Admob", "Interstitial after countdown"},
    {"Testingads.ShowRewarded_Admob", "Rewarded"},
    {"Testingads.ShowRewardedLoading_Admob", "Rewarded after countdown"},
    {"Testingads.ShowRewardedInterstitial_Admob", "Rewarded interstitial"},
    {"Testingads.ShowRewardedInterstitialLoading_Admob", "Rewarded interstitial after countdown"},
    {"Testingads.REWARD", "Log a reward"},
}};
constexpr std::array<FullScreenButton, 2> kSecondFullScreen{{
    {"Testingads.ShowInterStitial_MAX", "Interstitial"},
    {"Testingads.ShowRewarded_MAX", "Rewarded"},
}};
constexpr int   kSlots      = 3;  // banner slots 0 (top), 1 (bottom), 2 (centre)
// Needs at least kSlots entries, since slot_rows indexes it by slot. The step of 240 leaves a gap
// of 10 between buttons 230 wide.
constexpr float kColumnX[]  = {-470, -230, 10};
constexpr float kFullX      = 400;
constexpr Vec2  kSlotSize{230, 50};
constexpr Vec2  kFullSize{400, 50};
// Leaves 8 units between buttons 50 high.
constexpr float kRowStep    = 58;

// Makes count * kSlots buttons, passing the slot as the operation's only argument. With a top of
// 200, row 1 and slot 2 give a button at {10, 142}, labelled with the row's text followed by 2.
void slot_rows(engine::SceneObject& panel, Testingads& tests, SoundController& sound, const SlotRow* rows, int count,
               float top) {
    for (int r = 0; r < count; ++r)
        for (int slot = 0; slot < kSlots; ++slot)
            clicking_button(panel, with_slot(rows[r].operation, slot), rows[r].label + std::to_string(slot),
                            {kColumnX[slot], top - kRowStep * float(r)}, rows[r].operation, &tests, {slot}, kSlotSize,
                            sound);
}

// The full-screen formats: a column beside the slot rows, or (`across`) a row under them.
void full_screen_buttons(engine::SceneObject& panel, Testingads& tests, SoundController& sound,
                         const FullScreenButton* buttons, int count, float top, bool across) {
    for (int i = 0; i < count; ++i) {
        // Across, i picks a slot column, so count must not exceed the three entries of kColumnX.
        // Down, i = 2 from a top of 200 gives {400, 84}.
        const Vec2 at   = across ? Vec2{kColumnX[i], top} : Vec2{kFullX, top - kRowStep * float(i)};
        engine::Button& b = clicking_button(panel, ui::operation_short_name(buttons[i].operation), buttons[i].label, at,
                                            buttons[i].operation, &tests, {}, across ? kSlotSize : kFullSize, sound);
        // Relies on action_button putting the label's Text on the button's first child.
        b.object().child(0).get<engine::Text>()->font_size = 20;
    }
}

}  // namespace

void build_free_coins_offer(engine::SceneObject& main_panel, SoundController& sound) {
    // between the daily-reward button and the timed-reward panel below it
    engine::SceneObject& holder = ui::rect(main_panel, "free coins", {420, 50}, {300, 60});
    // Lives on the holder rather than on the button, and is added first because the button needs
    // it as its target.
    auto&                offer  = holder.add<FreeCoinsOffer>();
    // The button's own image is clear: what the player sees are its children, which the readiness
    // check keeps hidden (with the button disabled) until a rewarded video is ready.
    engine::Button& button = clicking_button(holder, "", "", {0, 0}, "FreeCoinsOffer.watch_video", &offer, {},
                                             {300, 60}, sound);
    button.object().get<engine::Image>()->colour = {0, 0, 0, 0};
    engine::SceneObject& face = ui::stretched(button.object(), "face");
    auto&                look = face.add<engine::Image>();
    look.colour               = {0.85f, 0.6f, 0.1f, 1};
    // The face is stretched over the button, so it is left out of raycasts to let presses reach
    // the button itself.
    look.raycast_target       = false;
    ui::label(button, "Free coins for a video").font_size = 22;
    // The references form a chain: the offer points to this check, and the check points to the
    // button it controls.
    auto& check       = button.object().add<RewardReadyCheck>();
    check.RewardedBtn = button;
    offer.ready_check = check;

    SceneChecks& checks = checks_of(main_panel);
    checks.require(offer, "FreeCoinsOffer", "ready_check", &FreeCoinsOffer::ready_check);
}

void build_ad_test_panel(engine::SceneObject& settings_panel, SoundController& sound) {
    // Sits on the settings panel, outside the panel it switches, and serves both the opener and
    // the Back button.
    auto& corner = settings_panel.add<AdTestPanelSwitch>();
    corner.opener = clicking_button(settings_panel, "", "Ad tests", {400, 200}, "AdTestPanelSwitch.open_panel", &corner, {},
                                    {220, 60}, sound)
                        .object();

    engine::SceneObject& panel = ui::panel(settings_panel, "ad test panel", false, {0.05f, 0.06f, 0.09f, 1});
    corner.panel               = panel;
    // One component on the panel is the target of the test buttons for both networks; the
    // operation name alone tells the networks apart.
    auto& tests                = panel.add<Testingads>();
    ui::text(panel, "title", "Ad tests", {0, 300}, {600, 60}, 40);
    ui::text(panel, "main network", "Main ad network", {-230, 250}, {700, 40}, 26);
    slot_rows(panel, tests, sound, kMainBannerRows.data(), int(kMainBannerRows.size()), 200);
    full_screen_buttons(panel, tests, sound, kMainFullScreen.data(), int(kMainFullScreen.size()), 200, false);
    ui::text(panel, "second network", "Second ad network", {-230, 10}, {700, 40}, 26);
    slot_rows(panel, tests, sound, kSecondBannerRows.data(), int(kSecondBannerRows.size()), -40);
    // -156 is one row step below the last banner row at -98, so these buttons continue the same
    // grid as a third row.
    full_screen_buttons(panel, tests, sound, kSecondFullScreen.data(), int(kSecondFullScreen.size()), -156, true);
    clicking_button(panel, "", "Back", {-470, -240}, "AdTestPanelSwitch.close_panel", &corner, {}, {230, 56}, sound);

    SceneChecks& checks = checks_of(settings_panel);
    checks.require(corner, "AdTestPanelSwitch", "opener", &AdTestPanelSwitch::opener);
    checks.require(corner, "AdTestPanelSwitch", "panel", &AdTestPanelSwitch::panel);
}

// The title and message are stored before the screen is switched off, so they are in place
// whenever it is later activated. The returned screen still carries its AlertOnShow, which a
// caller can go on to configure.
engine::SceneObject& alert_screen(engine::SceneObject& parent, std::string name, std::string title, std::string message) {
    engine::SceneObject& screen = ui::stretched(parent, std::move(name));
    auto&                relay  = screen.add<AlertOnShow>();
    relay.title                 = std::move(title);
    relay.message               = std::move(message);
    screen.set_active(false);
    return screen;
}

engine::SceneObject& exit_question(engine::SceneObject& canvas, MenuController& menu) {
    engine::SceneObject& screen = alert_screen(canvas, "ExitPanel", "Leave the game?", "Your coins, cars and choices are kept.");
    // Dereferenced without a test because alert_screen has just added this component.
    auto&                relay  = *screen.get<AlertOnShow>();
    relay.kind                  = AlertOnShow::Kind::yes_no;
    // Both handlers capture this Ref by value, so they do not depend on the function's parameter
    // after it returns, and they look the menu up when an answer is given. Yes runs the menu's
    // Exit operation, No its LoadMenu.
    engine::Ref<MenuController> target(menu);
    relay.on_yes = [target] { call_operation("MenuController.Exit", target.get(), {}); };
    relay.on_no  = [target] { call_operation("MenuController.LoadMenu", target.get(), {}); };
    return screen;
}

}  // namespace scenes
