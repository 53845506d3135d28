/*
 * Assembles the daily and timed reward panels in code. Each panel puts a rewards kit with its list
 * on an area object, adds the game's integration component beside it, and then builds the screens
 * that point back at that kit. Claim buttons are not given an operation here: they are recorded as
 * wired by their screen component. Each panel also shows a stored total, read under its own key,
 * and registers the screen fields that the scene check must find filled.
 */
#include "scenes/reward_screens.h"

#include <string>

#include "game/frontend/integration_daily_rewards.h"
#include "game/frontend/integration_timed_rewards.h"
#include "game/common/pref_keys.h"
#include "kits/rewards/daily_reward_screen.h"
#include "kits/rewards/daily_rewards.h"
#include "kits/rewards/timed_reward_screen.h"
#include "kits/rewards/timed_rewards.h"
#include "scenes/scene_checks.h"
#include "scenes/stored_total_label.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {

// Sets both the number of rewards and the number of tiles; the tile spacing below is laid out for
// seven.
constexpr int kDays = 7;


// The label shows the stored total that the panel's claims add to.
void shows_total(engine::Text& label, std::string key, std::string before, std::string after) {
    // The label component sits on the text's own object, so the two live and go together.
    auto& total  = label.object().add<StoredTotalLabel>();
    total.label  = label;
    total.key    = std::move(key);
    total.before = std::move(before);
    total.after  = std::move(after);
}

}  // namespace

void build_daily_reward_screen(engine::SceneObject& parent, engine::Vec2 position) {
    engine::SceneObject& area = ui::rect(parent, "daily_rewards", position, {980, 360});
    auto&                kit  = area.add<kits::rewards::DailyRewards>();
    // Must run before the tiles are made, because each tile reads its picture from the entry with
    // the same index.
    for (int day = 0; day < kDays; ++day) kit.rewards.push_back({"points", 100 * (day + 1), "star"});
    area.add<IntegrationDailyRewards>();
    auto& screen   = area.add<kits::rewards::DailyRewardScreen>();
    screen.rewards = kit;

    ui::text(area, "title", "Daily reward", {0, 190}, {600, 60}, 40);
    ui::text(area, "grants", "Claim once a day: each claim adds its points to your reward total", {0, 145}, {900, 40}, 24);
    // This total uses a different key from the timed panel's, so the two panels show separate
    // sums.
    shows_total(ui::text(area, "total", "", {0, -110}, {600, 40}, 26), std::string(game::keys::kTotalScore), "Reward total: ", " points");
    for (int day = 0; day < kDays; ++day) {
        // Tile x runs from -390 for the first day to -390 + 130 * 6 = 390 for the last, leaving 10
        // units between tiles 120 wide.
        auto& tile = ui::picture(area, "day_tile", "", {-390.0f + 130.0f * float(day), 40}, {120, 150},
                                 {0.25f, 0.25f, 0.3f, 1});
        // Neither the tile nor its icon is a raycast target, so these decorations do not take
        // pointer hits.
        tile.raycast_target = false;
        ui::picture(tile.object(), "reward icon", kit.rewards[std::size_t(day)].picture, {0, 42}, {48, 48}).raycast_target = false;
        // Texts are added in day order, matching the order of the kit's reward list.
        screen.day_texts.push_back(ui::text(tile.object(), ui::indexed("day_texts", day), "", {0, -22}, {120, 96}, 20));
    }
    screen.status_text  = ui::text(area, "status_text", "", {0, -65}, {700, 50}, 28);
    screen.claim_button = ui::button(area, "claim_button", "Claim", {0, -165});

    SceneChecks& checks = checks_of(parent);
    // The button must already be assigned, since it is dereferenced here; the require tests below
    // are only stored and run when the scene is checked.
    checks.wired_by(*screen.claim_button, "DailyRewardScreen");
    checks.require(screen, "DailyRewardScreen", "rewards", &kits::rewards::DailyRewardScreen::rewards);
    checks.require(screen, "DailyRewardScreen", "day_texts", &kits::rewards::DailyRewardScreen::day_texts);
    checks.require(screen, "DailyRewardScreen", "claim_button", &kits::rewards::DailyRewardScreen::claim_button);
}

void build_timed_reward_screen(engine::SceneObject& parent, engine::Vec2 position) {
    engine::SceneObject& area = ui::rect(parent, "timed_rewards", position, {420, 260});
    area.add<engine::Image>().colour = ui::kPanelColour;
    auto& kit   = area.add<kits::rewards::TimedRewards>();
    // The second value of each entry is a wait in seconds: 30 * 60 = 1800 and 4 * 3600 = 14400.
    kit.rewards = {{{"points", 50, "star"}, 30 * 60}, {{"points", 200, "chest"}, 4 * 3600}};
    area.add<IntegrationTimedRewards>();
    ui::text(area, "title", "Free rewards", {0, 100}, {400, 40}, 28);
    ui::text(area, "grants", "Points for your reward total", {0, 68}, {400, 30}, 20);
    shows_total(ui::text(area, "total", "", {0, -105}, {400, 30}, 22), std::string(game::keys::kMyRewardKey), "Free reward total: ", " points");

    SceneChecks& checks = checks_of(parent);
    for (int i = 0; i < int(kit.rewards.size()); ++i) {
        // The rows land at y 20 and -45. A third would land at -110, on top of the total label at
        // -105, so a longer list needs a new layout.
        const float          y      = 20.0f - 65.0f * float(i);
        const auto&          reward = kit.rewards[std::size_t(i)].reward;
        engine::SceneObject& row    = ui::rect(area, ui::indexed("timed_reward", i), {0, y}, {400, 60});
        auto&                screen = row.add<kits::rewards::TimedRewardScreen>();
        screen.rewards              = kit;
        // Ties the row to its entry in the shared kit; the rows all use one kit and differ by this
        // index, so the list order must not change afterwards.
        screen.reward_index         = i;
        ui::picture(row, "reward icon", reward.picture, {-185, 0}, {36, 36}).raycast_target = false;
        ui::text(row, "reward", std::to_string(reward.amount) + " " + reward.unit, {-110, 0}, {110, 50}, 24);
        screen.remaining_text = ui::text(row, "remaining_text", "", {10, 0}, {140, 50}, 24);
        screen.claim_button   = ui::button(row, "claim_button", "Claim", {140, 0}, {110, 50});
        // Recorded per row, so each claim button has its own entry on the check list.
        checks.wired_by(*screen.claim_button, "TimedRewardScreen");
        checks.require(screen, "TimedRewardScreen", "rewards", &kits::rewards::TimedRewardScreen::rewards);
        checks.require(screen, "TimedRewardScreen", "claim_button", &kits::rewards::TimedRewardScreen::claim_button);
        checks.require(screen, "TimedRewardScreen", "remaining_text", &kits::rewards::TimedRewardScreen::remaining_text);
    }
}

}  // namespace scenes
