/*
 * Plays the city as a chain of timed phases, each pressing on-screen buttons or steering a body or
 * car until a condition on the scene holds. Phases share no state of their own: they read the
 * scene controller, and each leaves the world as the next finds it, on foot or driving. Movement
 * is given as a Goal, a function that yields the points to head for, plus a predicate that ends
 * the trip. A step that fails records a skipped milestone with its reason and returns, so the play
 * goes on with the next phase.
 */
#include "app/autoplay_city.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay_front.h"
#include "app/autoplay_moves.h"
#include "engine/core/log.h"
#include "engine/media/timeline_player.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/life/car_swap_manager.h"
#include "game/city/life/population_manager.h"
#include "kits/ads_sdk/network.h"
#include "kits/character/health.h"
#include "kits/character/on_foot_rig.h"
#include "kits/character/weapon.h"
#include "kits/minimap/minimap_route.h"
#include "kits/vehicle/car_controller.h"

namespace app {

namespace {

// A phase's clock is the larger of the game time and the real time since it began. Waits inside a
// phase also end when the phase runs out, so a step may get less than the limit it asks for.
constexpr double kWelcomeTimeout  = 20;
constexpr double kBoardingTimeout = 120;
constexpr double kTakeoverTimeout = 120;
constexpr double kMissionTimeout  = 420;
constexpr double kPauseTimeout    = 20;
constexpr double kAdTimeout       = 30;
constexpr double kLeaveTimeout    = 30;
constexpr double kOfferWait       = 65;   // the offer panel shows every 60 s
constexpr double kPanelWait       = 10;
constexpr double kThinkTime       = 1;
constexpr double kPassedPanelTime = 4;    // the passed panel's interstitial comes after 3 s
constexpr float  kFightRange      = 25;   // walks to an enemy farther than this, fires nearer

// Null when there is no scene controller. play_city checks it first, and the phases after the
// first mission check it again because the scene may have changed by then.
gameplay* city() { return gameplay::Instance.get(); }

// A null reference counts as not shown, so callers can pass scene fields without checking them
// first.
bool shown(const engine::Ref<engine::SceneObject>& object) { return object && object->active_in_hierarchy(); }

// Null while the body is hidden, so the phases also use it to tell whether the player is back on
// foot.
engine::SceneObject* on_foot_body() {
    gameplay* g = city();
    return g && shown(g->Gangster) ? g->Gangster.get() : nullptr;
}

// The route the minimap draws now (empty while it is hidden or has no ends).
std::vector<engine::Vec3> minimap_route() {
    gameplay* g = city();
    if (!g || !shown(g->minimap_routes)) return {};
    auto* route = g->minimap_routes->get<kits::minimap::MinimapRoute>();
    return route ? route->route_points() : std::vector<engine::Vec3>{};
}

// Follows the minimap route, or heads straight for `fallback` while there is none.
Goal route_or(engine::Ref<engine::SceneObject> fallback) {
    return [fallback] {
        auto points = minimap_route();
        if (!fallback) return points;
        const engine::Vec3 end = fallback->transform.position();
        // The route may stop short of the target, so the target is added when the gap is over 1
        // unit: a route ending 5 units away gets a last leg, one ending 0.5 away does not. With no
        // route the target is the only point.
        if (points.empty() || glm::length(points.back() - end) > 1) points.push_back(end);
        return points;
    };
}

// The position is read on each call, so a moving target is followed; once the target is gone the
// goal has no points.
Goal straight_to(engine::Ref<engine::SceneObject> target) {
    return [target] { return target ? std::vector<engine::Vec3>{target->transform.position()} : std::vector<engine::Vec3>{}; };
}

// The car the driving controls drive now.
engine::SceneObject* driven_car() {
    auto* car = kits::vehicle::CarController::player_car();
    return car ? &car->object() : nullptr;
}

// Looks only at ad events from from_entry on, so a caller can ask about the whole play or just
// what followed a certain moment. Without an ad network the answer is no.
bool interstitial_opened(engine::Engine& engine, std::size_t from_entry = 0) {
    auto* network = engine.service<kits::ads_sdk::Network>();
    if (!network) return false;
    for (const auto& entry : network->history_since(from_entry))
        if (entry.value("kind", "") == "opened" && entry.value("format", "") == "interstitial") return true;
    return false;
}

// Taken before an action, this count serves as the from_entry that separates new ad events from
// old ones.
std::size_t ad_history_size(engine::Engine& engine) {
    auto* network = engine.service<kits::ads_sdk::Network>();
    return network ? network->recorded() : 0;
}

void play_welcome(AutoplayDriver& d) {
    gameplay* g = city();
    // The welcome scene is entry 8, so the list needs at least nine entries before it is read.
    if (!g || g->cutscene.size() < 9 || !g->cutscene[8]) {
        d.skipped("welcome scene shown", "the city has no welcome cut-scene");
        return;
    }
    engine::Ref<engine::SceneObject> welcome(g->cutscene[8]->object());
    // The scene gets 2 seconds to appear. The reference is kept from here on, so the wait for the
    // end below succeeds whether the object is hidden or destroyed.
    if (!d.wait_until([&] { return shown(welcome); }, 2)) {
        d.skipped("welcome scene shown", "the welcome cut-scene did not play");
        return;
    }
    d.reached("welcome scene shown");
    if (d.wait_until([&] { return !shown(welcome); }, kWelcomeTimeout)) d.reached("welcome scene over");
    else d.skipped("welcome scene over", "the welcome cut-scene did not end");
}

// The boarding zone nearest the body among those of the four cars.
engine::SceneObject* nearest_boarding_zone(AutoplayDriver& d, const engine::SceneObject& body) {
    engine::SceneObject* best      = nullptr;
    float                best_dist = std::numeric_limits<float>::max();
    for (int car = 1; car <= 4; ++car) {
        // The zones are named Player1 to Player4. Inactive or absent ones are passed over, and the
        // result is null when none is left.
        engine::SceneObject* zone = d.active_object("Player" + std::to_string(car));
        if (!zone) continue;
        const float dist = glm::length(zone->transform.position() - body.transform.position());
        if (dist < best_dist) {
            best      = zone;
            best_dist = dist;
        }
    }
    return best;
}

void play_boarding(AutoplayDriver& d) {
    engine::SceneObject* body = on_foot_body();
    engine::SceneObject* zone = body ? nearest_boarding_zone(d, *body) : nullptr;
    if (!zone) {
        d.skipped("car boarded", body ? "no car's boarding zone is in the city" : "the on-foot body is not shown");
        return;
    }
    // The walk ends when the get-in button shows, not at a set distance, so the game's own trigger
    // decides when the car is near enough.
    const auto enter_shown = [&] { return shown(city()->Door_btn_Enter); };
    if (!walk_along(d, *body, straight_to(engine::Ref<engine::SceneObject>(*zone)), enter_shown, 60)) {
        d.skipped("car boarded", "the walk to the car did not reach its boarding zone");
        return;
    }
    d.reached("walked to the car");
    if (!d.click("Door_btn_Enter", 2)) {
        d.skipped("car boarded", "the get-in button could not be pressed");
        return;
    }
    // A successful click only means the press was delivered. The driving controls showing is what
    // proves the boarding.
    if (d.wait_until([] { return shown(city()->rcc_canvas); }, kPanelWait)) d.reached("car boarded");
    else d.skipped("car boarded", "the driving controls did not show");
}

// Heads for the nearest traffic car on foot (it stops for the player) until the enter button shows.
void play_takeover(AutoplayDriver& d) {
    engine::SceneObject* body = on_foot_body();
    if (!body || !CarSwapManager::instance) {
        d.skipped("traffic car taken over", body ? "the city has no takeover" : "the on-foot body is not shown");
        return;
    }
    const auto enter_shown = [] { return shown(CarSwapManager::instance->enterCarButton); };
    // The traffic is made when the city starts: its cars are found once, in scene order, and
    // found again only when one of them is gone or tagged otherwise.
    auto       cars    = std::make_shared<std::vector<engine::Ref<engine::SceneObject>>>();
    const auto is_car  = [](const engine::SceneObject& o) { return o.tag.starts_with("TrafficCar"); };
    // The nearest car is chosen anew on each call, so the walk may switch to another car as the
    // traffic moves. The list is shared so that it lasts between calls of this goal.
    const Goal nearest = [&d, body, cars, is_car] {
        // An empty list also counts as stale, so while no traffic exists every call searches the
        // scene again.
        const bool stale = cars->empty() || std::any_of(cars->begin(), cars->end(), [&](const auto& car) {
                               return !car || !is_car(*car);
                           });
        if (stale) {
            cars->clear();
            d.engine().visit_objects([&](engine::SceneObject& o) {
                if (is_car(o)) cars->emplace_back(o);
                return true;
            });
        }
        engine::SceneObject* best      = nullptr;
        float                best_dist = std::numeric_limits<float>::max();
        for (const auto& car : *cars) {
            // The references need no null check here: a list holding a dead one has just been
            // rebuilt. Hidden cars stay in the list and are only passed over, since they may show
            // again.
            if (!car->active_in_hierarchy()) continue;
            const float dist = glm::length(car->transform.position() - body->transform.position());
            if (dist < best_dist) {
                best      = car.get();
                best_dist = dist;
            }
        }
        return best ? std::vector<engine::Vec3>{best->transform.position()} : std::vector<engine::Vec3>{};
    };
    if (!walk_along(d, *body, nearest, enter_shown, 90)) {
        d.skipped("traffic car taken over", "no traffic car came near enough to enter");
        return;
    }
    if (!d.click("enterCarButton", 2)) {
        d.skipped("traffic car taken over", "the enter button could not be pressed");
        return;
    }
    // Both must hold: the manager has a car to drive, and the driving controls are on screen for
    // it.
    if (!d.wait_until([] { return bool(CarSwapManager::instance->currentRccCar) && shown(city()->rcc_canvas); }, kPanelWait)) {
        d.skipped("traffic car taken over", "the takeover car did not get the driving controls");
        return;
    }
    d.reached("traffic car taken over");
    if (engine::SceneObject* car = driven_car()) {
        // The point 40 units ahead is fixed once; worked out on each call it would move with the
        // car and never be reached. The stop condition below is never true, so the 8 seconds bound
        // the drive.
        const engine::Vec3 ahead = car->transform.position() + car->transform.forward() * 40.0f;
        drive_along(d, *car, [ahead] { return std::vector<engine::Vec3>{ahead}; }, [] { return false; }, 8);
        d.reached("traffic car driven");
    }
    // The body must be back before the next phases, because walking to a mission's start needs it.
    if (d.click("exitCarButton", kPanelWait) && d.wait_until([] { return on_foot_body() != nullptr; }, kPanelWait))
        d.reached("traffic car left");
    else d.skipped("traffic car left", "the exit button did not bring the body back");
}

// Pedestrians come and go around the player all along; by now some have been spawned.
void note_pedestrians(AutoplayDriver& d, const std::function<int()>& spawned) {
    if (!PopulationManager::instance) {
        d.skipped("pedestrians met", "the city has no pedestrian population");
        return;
    }
    // The count is part of the milestone text, so a search for this milestone by exact text has to
    // include the number.
    if (d.wait_until([&] { return spawned() > 0; }, 10))
        d.reached("pedestrians met (" + std::to_string(spawned()) + " spawned so far)");
    else d.skipped("pedestrians met", "no pedestrian was spawned near the player");
}

// Missions are counted from 0 here, while scene names and milestones count from 1. Values past 3
// give the fifth list. The city must exist.
const gameplay::Objects& enemies_of(int mission) {
    gameplay* g = city();
    switch (mission) {
        case 0: return g->missionenemy1;
        case 1: return g->missionenemy2;
        case 2: return g->missionenemy3;
        case 3: return g->missionenemy4;
        default: return g->missionenemy5;
    }
}

// The mission indexes the array directly, so it must be 0 to 4, the range play_city passes.
const gameplay::Object& enemy_group(int mission) {
    gameplay* g = city();
    const gameplay::Object* groups[] = {&g->mission_1_enemy, &g->mission_2_enemy, &g->mission_3_enemy,
                                        &g->mission_4_enemy, &g->mission_5_enemy};
    return *groups[mission];
}

engine::SceneObject* nearest_living_enemy(int mission, const engine::SceneObject& body) {
    engine::SceneObject* best      = nullptr;
    float                best_dist = std::numeric_limits<float>::max();
    for (const auto& enemy : enemies_of(mission)) {
        // Hidden enemies, those without health and the dead are no targets. Null therefore means
        // there is nobody to fight right now, not that the mission is passed.
        if (!shown(enemy)) continue;
        auto* health = enemy->get<kits::character::Health>();
        if (!health || health->dead) continue;
        const float dist = glm::length(enemy->transform.position() - body.transform.position());
        if (dist < best_dist) {
            best      = enemy.get();
            best_dist = dist;
        }
    }
    return best;
}

// Fights until the mission's passed panel shows: walks to the nearest living enemy, aims, fires.
bool fight(AutoplayDriver& d, int mission) {
    const auto passed  = [] { return shown(city()->mission_passed); };
    bool       touched = false;
    // The condition does the fighting itself: each call takes one action and returns false, and
    // the wait asks again after a frame. Only the passed panel ends it with success; the phase
    // running out or a quit ends it with failure.
    return d.wait_until(
        [&] {
            if (passed()) return true;
            engine::SceneObject* body = on_foot_body();
            engine::SceneObject* foe  = body ? nearest_living_enemy(mission, *body) : nullptr;
            // Keys held from the last action would keep the body moving or firing at nothing, so
            // they are let go until an enemy or the passed panel shows.
            if (!foe) {
                d.release_all_keys();
                return false;
            }
            const float dist = glm::length(foe->transform.position() - body->transform.position());
            if (dist > kFightRange) {
                // The enemy can vanish during the walk, so it is held by a reference that the stop
                // condition tests before using it.
                engine::Ref<engine::SceneObject> target(*foe);
                // A walk lasts at most 5 seconds, then the nearest enemy is chosen again. It stops
                // at 25 * 0.8 = 20 units, inside the firing range, so an enemy stepping back to 22
                // is still fired at instead of walked to again.
                walk_along(d, *body, straight_to(target), [&] {
                    return passed() || !target || !shown(target) ||
                           glm::length(target->transform.position() - body->transform.position()) < kFightRange * 0.8f;
                }, 5);
                return false;
            }
            // The first shots come from the on-screen fire button under a finger, as on a phone.
            if (!touched && shown(city()->Gangster) && d.active_object("fire_button")) {
                // Set before the attempt, so the button is tried once per fight whether or not it
                // fires; later shots use aim_and_fire.
                touched = true;
                // With no key held, a rise in the shot count during the touch can be put down to
                // the finger.
                d.release_all_keys();
                auto* gun          = body->find_child("weapon") ? body->find_child("weapon")->get<kits::character::Weapon>() : nullptr;
                const int shots_before = gun ? gun->shots_fired() : 0;
                if (d.hold_touch("fire_button", 0.6) && gun && gun->shots_fired() > shots_before)
                    d.reached("fired with the on-screen button");
                else d.skipped("fired with the on-screen button", "a touch on it fired no shot");
                return false;
            }
            // Without a visible rig the turn speed is passed as 0.
            const auto* rig = shown(city()->jutps) ? city()->jutps->get<kits::character::OnFootRig>() : nullptr;
            aim_and_fire(d, *body, foe->transform.position(), rig ? rig->turn_speed : 0);
            return false;
        });
}

// The mission's start marker stands within sight of the player (on foot or in the car).
bool start_in_view(int mission) {
    constexpr float kSight = 60;
    gameplay* g = city();
    // A missing city, a mission beyond the marker list or a hidden marker all count as not in
    // view, which sends the caller to the offer panel.
    if (!g || std::size_t(mission) >= g->mission_tag.size() || !shown(g->mission_tag[std::size_t(mission)])) return false;
    // While a car is driven the distance is measured from it, since the on-foot body may be
    // hidden.
    engine::SceneObject* player = driven_car() ? driven_car() : on_foot_body();
    return player && glm::length(g->mission_tag[std::size_t(mission)]->transform.position() - player->transform.position()) < kSight;
}

// Gets to a mission's start: in the car while one is driven (a car in the start zone gets the
// instruction to step out; on foot the zone offers the mission), else on foot along the route.
bool travel_to_start(AutoplayDriver& d, int mission) {
    gameplay*  g        = city();
    const auto offered  = [g, mission] { return shown(g->missions_panel[mission]); };
    const auto fallback = g->mission_start_des[mission];
    if (shown(g->rcc_canvas))
        if (engine::SceneObject* car = driven_car()) {
            const auto in_zone = [g, offered] { return offered() || shown(g->instructions_cartrigger); };
            // The drive can end in two ways. If the offer already shows, the player stays in the
            // car and the mission can be accepted at once; if the step-out instruction shows, the
            // car is left so that the zone can make its offer on foot.
            if (drive_along(d, *car, route_or(fallback), in_zone, 180) && !offered()) {
                d.reached("mission " + std::to_string(mission + 1) + " start reached by car");
                d.wait(1);
                if (d.click("Door_btn_Exit", 3)) d.wait_until([] { return on_foot_body() != nullptr; }, 5);
            }
        }
    // A drive that failed also gets here. If the body is out the rest is walked; if it is still
    // hidden in the car the trip fails.
    if (offered()) return true;
    engine::SceneObject* body = on_foot_body();
    return body && walk_along(d, *body, route_or(fallback), offered, 240);
}

void play_mission(AutoplayDriver& d, int mission) {
    gameplay*         g    = city();
    const std::string name = "mission " + std::to_string(mission + 1);
    if (!g || static_cast<int>(g->missions_panel.size()) <= mission) {
        d.skipped(name + " started", "the city has no such mission");
        return;
    }
    // A start in sight is walked or driven to straight away, as a player would; a far one waits
    // for the periodic offer panel, whose mission button sets the route to the start.
    if (start_in_view(mission)) d.reached(name + " start in view");
    else if (!d.wait_for_object("mission_des_panel", kOfferWait) ||
             !d.click("mission_des_btn_minimap[" + std::to_string(mission) + "]", 2)) {
        d.skipped(name + " offered", "the mission offer did not show");
        return;
    } else d.reached(name + " offered");
    if (!travel_to_start(d, mission)) {
        d.skipped(name + " started", "the route did not reach the mission's start");
        return;
    }
    d.reached(name + " start reached");
    // The accept buttons count from 1, so mission 0 presses acpect1.
    if (!d.click("acpect" + std::to_string(mission + 1), 2)) {
        d.skipped(name + " started", "the accept button could not be pressed");
        return;
    }
    d.reached(name + " started");
    // The intro cut-scene; then on foot along the route to the target, where the enemies come.
    const auto group_out = [mission] { return shown(enemy_group(mission)); };
    if (!d.wait_until([] { return shown(city()->jutps) && on_foot_body() != nullptr; }, 40)) {
        d.skipped(name + " passed", "the intro did not hand the body back");
        return;
    }
    // If the enemies are already out there is no need to walk. Otherwise the walk ends as soon as
    // their group shows, even short of the destination.
    if (!group_out()) {
        engine::SceneObject* body = on_foot_body();
        if (!body || !walk_along(d, *body, route_or(g->manimap_destination[mission]), group_out, 180)) {
            d.skipped(name + " passed", "the route did not reach the mission's target");
            return;
        }
    }
    d.reached(name + " enemies out");
    // Mission 4's arrival cut-scene hands the body back after a wait.
    d.wait_until([] { return shown(city()->jutps) && on_foot_body() != nullptr; }, 20);
    if (!fight(d, mission)) {
        d.skipped(name + " passed", "the enemies were not defeated in time");
        return;
    }
    d.reached(name + " passed");
    // Pressing continue at once would cut in before the panel's interstitial, which
    // play_interstitial later looks for in the ad history.
    d.wait(kPassedPanelTime);
    // The mission counts as continued only when the controller leaves its in_mission state, not
    // when the button is pressed.
    if (d.click("countiune_level", 10) && d.wait_until([g] { return !g->in_mission; }, 5)) d.reached(name + " continued");
    else d.skipped(name + " continued", "the continue button did not end the mission");
}

// The pause stages an ad before its panel shows; the world runs on meanwhile.
void play_pause(AutoplayDriver& d) {
    // The press and the panel are waited for separately, because the ad in between can delay the
    // panel well after the click.
    if (!d.click("pause", kPanelWait) || !d.wait_until([] { return shown(city()->pausepanel); }, kPanelWait)) {
        d.skipped("paused", "the pause button did not open the pause panel");
        return;
    }
    d.reached("paused");
    d.wait(kThinkTime);
    if (d.click("resume", 5) && d.wait_until([] { return !shown(city()->pausepanel); }, 5)) d.reached("resumed");
    else d.skipped("resumed", "the resume button did not close the pause panel");
}

// An interstitial has shown during the play (timed, at mission ends); else ask for one.
void play_interstitial(AutoplayDriver& d) {
    // With no starting entry given, the whole recorded history is searched, so an ad from any
    // earlier phase is enough.
    if (interstitial_opened(d.engine())) {
        d.reached("interstitial shown");
        return;
    }
    // Noted before the pause is pressed, so an interstitial opened by the pause itself counts as
    // well as one from the ShowAd button.
    const std::size_t from = ad_history_size(d.engine());
    if (d.click("pause", kPanelWait) && d.wait_until([] { return shown(city()->pausepanel); }, kPanelWait) &&
        d.click("ShowAd", 3) &&
        d.wait_until([&] { return interstitial_opened(d.engine(), from); }, 15))
        d.reached("interstitial shown");
    else d.skipped("interstitial shown", "no interstitial opened");
    // Closes the panel whether or not an ad opened, so the world is not left paused.
    if (shown(city()->pausepanel)) d.click("resume", 3);
}

void play_leave(AutoplayDriver& d) {
    // The panel may still be open from the phase before; pressing pause is then skipped and the
    // home button is used straight away.
    if (!shown(city()->pausepanel) && !d.click("pause", kPanelWait)) {
        d.skipped("menu reached again", "the pause button could not be pressed");
        return;
    }
    if (!d.wait_until([] { return shown(city()->pausepanel); }, kPanelWait) || !d.click("home", 3)) {
        d.skipped("menu reached again", "the home button could not be pressed");
        return;
    }
    if (wait_for_scene(d, "MainMenu", kLeaveTimeout)) d.reached("menu reached again");
    else d.skipped("menu reached again", "the scene \"MainMenu\" did not open");
}

}  // namespace

// The order matters: boarding needs the body on foot, the first mission can then be driven to, and
// the takeover needs the body on foot again. Leaving comes last because it closes the city. An
// error inside a phase is caught by run_phase, so the following phases still run.
void play_city(AutoplayDriver& driver, const std::function<int()>& pedestrians_spawned) {
    if (!city()) {
        driver.skipped("city played", "the city scene has no scene controller");
        return;
    }
    // carno counts from 0, so a value of 2 is reported as car 3.
    driver.reached("city started with car " + std::to_string(city()->carno + 1));
    driver.run_phase("welcome", kWelcomeTimeout, [&] { play_welcome(driver); });
    driver.run_phase("boarding", kBoardingTimeout, [&] { play_boarding(driver); });
    driver.run_phase("mission 1", kMissionTimeout, [&] { play_mission(driver, 0); });
    driver.run_phase("takeover", kTakeoverTimeout, [&] { play_takeover(driver); });
    driver.run_phase("pedestrians", 15, [&] { note_pedestrians(driver, pedestrians_spawned); });
    // Indexes 1 to 4 are missions 2 to 5; the first was played before the takeover. The city is
    // checked inside each phase, at the moment it runs, because an earlier one may have ended
    // outside it.
    for (int mission = 1; mission < 5; ++mission)
        driver.run_phase("mission " + std::to_string(mission + 1), kMissionTimeout,
                         [&] { if (city()) play_mission(driver, mission); });
    driver.run_phase("pause", kPauseTimeout, [&] { if (city()) play_pause(driver); });
    driver.run_phase("interstitial", kAdTimeout, [&] { if (city()) play_interstitial(driver); });
    driver.run_phase("leaving", kLeaveTimeout, [&] { if (city()) play_leave(driver); });
}

}  // namespace app
