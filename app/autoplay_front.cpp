/*
 * Plays the game's opening screens as a scripted player, in seven phases run one after another on
 * the driver. Each step waits for a named object or scene, presses through the driver, then looks
 * for an effect (a scene opened, a panel shown or gone, a preference stored) before most
 * milestones count as reached. The phases pass nothing to each other directly: each one starts
 * from whatever screen the one before left open, so their order matters. A step that fails is
 * normally recorded as skipped and the next phase still runs. The scene and object searches at the
 * end are shared with other code through the header.
 */
#include "app/autoplay_front.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/player_selection_controller.h"
#include "game/common/pref_keys.h"

namespace app {

namespace {

// Time-outs per phase, in seconds of the virtual clock: the scripted waits of each screen plus
// room for the ads that pause the game on the way.
constexpr double kLaunchTimeout   = 40;
constexpr double kPrivacyTimeout  = 30;
constexpr double kRewardTimeout   = 30;
constexpr double kProfileTimeout  = 30;
constexpr double kPurchaseTimeout = 30;
constexpr double kGarageTimeout   = 20;
constexpr double kLoadingTimeout  = 60;
// A wait of this length is also cut by its phase's time-out: in a phase of 30 seconds, two waits
// that run their full 15 leave nothing for a third.
constexpr double kFrontPanelWait       = 15;   // how long a panel may take to show
constexpr double kFrontThinkTime       = 0.5;  // a player's pause between two presses

// Presses the named button, or records the milestone as skipped and returns false.
bool press_or_skip(AutoplayDriver& d, std::string_view button, const std::string& milestone, double limit = kFrontPanelWait) {
    // The caller records the success itself, since for some milestones the press is only the first
    // step towards it.
    if (d.click(button, limit)) return true;
    d.skipped(milestone, "the button '" + std::string(button) + "' could not be pressed");
    return false;
}

void play_launch(AutoplayDriver& d) {
    if (wait_for_scene(d, "splash", 5)) d.reached("splash shown");
    else d.skipped("splash shown", "the splash scene did not open");
    // Runs even when the splash was missed, since the game may already be past it. The limit
    // equals the whole phase's time, so after 5 seconds spent on the splash about 35 remain.
    if (wait_for_scene(d, "Loading", kLaunchTimeout)) d.reached("splash finished");
    else d.skipped("splash finished", "the scene \"Loading\" did not open");
}

void play_privacy(AutoplayDriver& d) {
    if (!d.wait_for_object("privacy", kFrontPanelWait)) {
        d.skipped("privacy accepted", "the privacy panel did not show");
        return;
    }
    d.reached("privacy shown");
    // The result can be ignored: if the phase's time runs out here, the waits of the press that
    // follows return false at once.
    d.wait(kFrontThinkTime);
    if (press_or_skip(d, "accept_privacy", "privacy accepted")) d.reached("privacy accepted");
}

// Claims the day's reward when the panel offers a claim button, then closes the panel.
void play_daily_reward(AutoplayDriver& d) {
    engine::SceneObject* panel = d.wait_for_object("daily_reward", kFrontPanelWait);
    if (!panel) {
        d.skipped("daily reward closed", "the daily-reward panel did not show");
        return;
    }
    d.reached("daily reward shown");
    d.wait(kFrontThinkTime);
    // The search stays below the panel, so a button elsewhere whose name starts with "claim" is
    // not pressed by mistake. The name is matched by its start, so a suffix does no harm.
    if (engine::SceneObject* claim = find_active_below(*panel, "claim")) {
        if (d.click_object(*claim)) d.reached("daily reward claimed");
        d.wait(kFrontThinkTime);
    } else {
        d.skipped("daily reward claimed", "the panel has no claim button");
    }
    if (press_or_skip(d, "close", "daily reward closed")) d.reached("daily reward closed");
    if (wait_for_scene(d, "MainMenu", kFrontPanelWait)) d.reached("menu reached");
    else d.skipped("menu reached", "the scene \"MainMenu\" did not open");
}

// Collects parents before children and siblings in their order in the scene, which is what makes
// "first" and "second" entry meaningful to the caller. A hidden object drops its whole subtree.
void collect_text_inputs(engine::SceneObject& root, std::vector<engine::SceneObject*>& out) {
    if (!root.active_in_hierarchy()) return;
    if (root.get<engine::TextInput>()) out.push_back(&root);
    for (const auto& child : root.children()) collect_text_inputs(*child, out);
}

// Types into the first and second text entries of the profile panel (name, then age).
void type_profile_entries(AutoplayDriver& d, engine::SceneObject& panel) {
    const char*                       entries[] = {"Autoplayer", "21"};
    int                               typed     = 0;
    std::vector<engine::SceneObject*> inputs;
    collect_text_inputs(panel, inputs);
    for (engine::SceneObject* o : inputs) {
        // There are only two texts, so this also keeps the index inside the array when the panel
        // has more entries.
        if (typed == 2) break;
        // The index moves on only after a press that worked: if the first of three entries cannot
        // be pressed, the second gets "Autoplayer" and the third "21".
        if (!d.click_object(*o)) continue;
        // The text is given to the user interface, not to an object, so it depends on the press
        // just before having picked the entry.
        engine::ui(d.engine()).type_text(entries[typed]);
        engine::ui(d.engine()).submit();
        d.step();
        ++typed;
    }
    if (typed == 0) d.skipped("profile name typed", "the profile panel has no text entry");
    else d.reached("profile name typed");
}

void play_profile(AutoplayDriver& d) {
    engine::SceneObject* panel = d.wait_for_object("profilepanel", 5);
    if (!panel) {
        d.skipped("profile saved", "the profile panel did not show (a profile was saved before?)");
        return;
    }
    d.reached("profile shown");
    type_profile_entries(d, *panel);
    // The avatar and the flag are optional: each is confirmed only if its picture could be
    // pressed, and a miss records no milestone. The names must match the scene's objects letter
    // for letter, odd spelling included.
    if (d.click("buttons_Avatar[1]", 2)) d.click("Slelect_button_Avatar", 2);
    if (d.click("buttons_Flag[2]", 2)) d.click("Slelect_button_flag", 2);
    if (press_or_skip(d, "save", "profile saved")) {
        // A press alone does not prove a save, so the milestone waits for the stored profile flag
        // to become 1.
        if (d.wait_until([] { return engine::prefs().get_int(game::keys::kProfile, 0) == 1; }, 5))
            d.reached("profile saved");
        else d.skipped("profile saved", "the save button stored no profile");
    }
}

// An index past the end of the list counts as not owned, and as not affordable below, so such a
// car is never picked for buying. Only the upper end is checked: the index must not be negative.
bool owned(const PlayerSelectionController& s, int car) {
    return car < static_cast<int>(s.CarPrefName.size()) && engine::prefs().get_int(s.CarPrefName[car], 0) == 1;
}

bool affordable(const PlayerSelectionController& s, int car) {
    return car < static_cast<int>(s.CarPrice.size()) &&
           engine::prefs().get_int(game::keys::kUserMoney, 0) >= s.CarPrice[car];
}

// Browses the cars with the next button to the first one not owned that the coins cover, and buys it.
void play_purchase(AutoplayDriver& d) {
    if (!d.wait_for_object("MainMenuPanel", kFrontPanelWait)) {
        d.skipped("car bought", "the main menu did not show");
        return;
    }
    if (!press_or_skip(d, "LoadPlayers", "car bought")) return;
    if (!d.wait_for_object("PlayersPanel", kFrontPanelWait) || !PlayerSelectionController::Instance) {
        d.skipped("car bought", "the car selection did not show");
        return;
    }
    d.reached("car selection shown");
    const PlayerSelectionController& selection = *PlayerSelectionController::Instance;
    // The current car is judged before moving on, so the last one gets its turn too. With four
    // cars, 0 owned, 1 too dear and 2 affordable, "Next" is pressed twice and the loop breaks at
    // 2; if 3 is no good either, 3 + 1 >= 4 gives up without another press.
    while (!d.phase_over()) {
        const int car = PlayerSelectionController::currentPlayer;
        if (!owned(selection, car) && affordable(selection, car)) break;
        if (car + 1 >= static_cast<int>(selection.players.size()) || !d.click("Next", 2)) {
            d.skipped("car bought", "no car the coins cover is for sale");
            return;
        }
        d.wait(kFrontThinkTime);
    }
    // Kept as a copy, so the check after the press asks about the car that was being bought even
    // if the selection moves.
    const int car = PlayerSelectionController::currentPlayer;
    if (!press_or_skip(d, "BuyButton", "car bought", 2)) return;
    if (d.wait_until([&] { return owned(selection, car); }, 2)) d.reached("car bought");
    else d.skipped("car bought", "the buy button did not buy the car");
    // The congratulations message covers the panel until its button closes it.
    // A press through the window's events lands in a later frame than the click's own.
    if (engine::SceneObject* shown_message = d.wait_for_object("congratulationsPanel", 2)) {
        // The button may destroy the message instead of hiding it. The reference tells that apart
        // from a live object across the frames of the wait, and either outcome counts as closed.
        engine::Ref<engine::SceneObject> message(*shown_message);
        auto* ok = shown_message->get_in_children<engine::Button>();
        if (!ok) d.skipped("purchase message closed", "the message has no button that closes it");
        else if (d.click_object(ok->object()) && d.wait_until([&] { return !message || !message->active_in_hierarchy(); }, 2))
            d.reached("purchase message closed");
        else d.skipped("purchase message closed", "its button did not close the message");
    }
}

// One paint, one wheel set and one character skin, each a press on the garage's buttons.
void play_garage(AutoplayDriver& d) {
    // One choice is enough for the milestone: a kind with no visible button is passed over
    // silently, so a garage showing only the tyres still gives 1.
    int chosen = 0;
    for (const char* button : {"SetTextureForCurrentCar", "SetTyresForCurrentCar", "SetSpoilerForCurrentCar"}) {
        engine::SceneObject* control = find_active_named_like(d.engine(), button);
        if (control && d.click_object(*control)) {
            ++chosen;
            d.wait(kFrontThinkTime);
        }
    }
    if (chosen > 0) d.reached("garage choice made");
    else d.skipped("garage choice made", "no garage button is shown with the car selection");
}

void play_loading_screen(AutoplayDriver& d) {
    if (!press_or_skip(d, "PlayButton", "loading screen shown")) return;
    d.wait(kFrontThinkTime);
    // The mode screen is opened only if the button that changes the scene is not showing yet. A
    // failed press needs no handling here, because the next one then records the skip.
    if (!d.active_object("scene_change")) d.click("LoadModes", 2);
    if (!press_or_skip(d, "scene_change", "loading screen shown")) return;
    if (d.wait_for_object("loadingScreen", 5)) d.reached("loading screen shown");
    else d.skipped("loading screen shown", "the loading panel did not show");
    if (wait_for_scene(d, "gameplay", kLoadingTimeout)) d.reached("city reached");
    else d.skipped("city reached", "the scene \"gameplay\" did not open");
}

}  // namespace

// With no active scene the empty name equals none of the scene names waited for, so the wait
// simply goes on.
std::string active_scene_name(engine::Engine& engine) {
    engine::Scene* scene = engine.active_scene();
    return scene ? scene->name() : std::string();
}

bool wait_for_scene(AutoplayDriver& driver, const std::string& name, double limit) {
    return driver.wait_until([&] { return active_scene_name(driver.engine()) == name; }, limit);
}

// Tests the root first, then goes depth first, and leaves out everything under an inactive object.
// A name shorter than the prefix does not match: "cl" is not found by "claim".
engine::SceneObject* find_active_below(engine::SceneObject& root, std::string_view prefix) {
    if (!root.active_in_hierarchy()) return nullptr;
    if (root.name.compare(0, prefix.size(), prefix) == 0) return &root;
    for (const auto& child : root.children())
        if (engine::SceneObject* found = find_active_below(*child, prefix)) return found;
    return nullptr;
}

engine::SceneObject* find_active_named_like(engine::Engine& engine, std::string_view prefix) {
    engine::SceneObject* found = nullptr;
    engine.visit_objects([&](engine::SceneObject& o) {
        if (o.active_in_hierarchy() && o.name.compare(0, prefix.size(), prefix) == 0) found = &o;
        // True keeps the visit going; the first match turns it to false, so later objects do not
        // replace it.
        return found == nullptr;
    });
    return found;
}

// The garage phase relies on the car selection that the purchase leaves open. The time-outs add up
// to 240 seconds of the virtual clock (40 + 4 x 30 + 20 + 60), so a new or longer phase lengthens
// the worst case of a run.
void play_front_end(AutoplayDriver& driver) {
    driver.run_phase("launch", kLaunchTimeout, [&] { play_launch(driver); });
    driver.run_phase("privacy", kPrivacyTimeout, [&] { play_privacy(driver); });
    driver.run_phase("daily reward", kRewardTimeout, [&] { play_daily_reward(driver); });
    driver.run_phase("profile", kProfileTimeout, [&] { play_profile(driver); });
    driver.run_phase("car purchase", kPurchaseTimeout, [&] { play_purchase(driver); });
    driver.run_phase("garage", kGarageTimeout, [&] { play_garage(driver); });
    driver.run_phase("loading screen", kLoadingTimeout, [&] { play_loading_screen(driver); });
}

}  // namespace app
