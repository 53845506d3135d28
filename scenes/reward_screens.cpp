#include "scenes/reward_screens.h"

#include <string>

#include "game/frontend/integration_daily_rewards.h"
#include "game/frontend/integration_timed_rewards.h"
#include "kits/rewards/daily_reward_screen.h"
#include "kits/rewards/daily_rewards.h"
#include "kits/rewards/timed_reward_screen.h"
#include "kits/rewards/timed_rewards.h"
#include "scenes/scene_checks.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {

constexpr int kDays = 7;

std::string indexed(const std::string& field, int i) { return field + "[" + std::to_string(i) + "]"; }

}  // namespace

void build_daily_reward_screen(engine::SceneObject& parent, engine::Vec2 position) {
    engine::SceneObject& area = ui::rect(parent, "daily_rewards", position, {980, 360});
    auto&                kit  = area.add<kits::rewards::DailyRewards>();
    for (int day = 0; day < kDays; ++day) kit.rewards.push_back({"coins", 100 * (day + 1), "coin"});
    area.add<IntegrationDailyRewards>();
    auto& screen   = area.add<kits::rewards::DailyRewardScreen>();
    screen.rewards = kit;

    ui::text(area, "title", "Daily reward", {0, 150}, {600, 60}, 40);
    for (int day = 0; day < kDays; ++day) {
        auto& tile = ui::picture(area, "day_tile", "coin", {-390.0f + 130.0f * float(day), 40}, {120, 120},
                                 {0.25f, 0.25f, 0.3f, 1});
        tile.raycast_target = false;
        screen.day_texts.push_back(ui::text(tile.object(), indexed("day_texts", day), "", {0, 0}, {120, 120}, 20));
    }
    screen.status_text  = ui::text(area, "status_text", "", {0, -70}, {700, 50}, 28);
    screen.claim_button = ui::button(area, "claim_button", "Claim", {0, -140});

    SceneChecks& checks = checks_of(parent);
    checks.wired_by(*screen.claim_button, "DailyRewardScreen");
    checks.require(screen, "DailyRewardScreen", "rewards", &kits::rewards::DailyRewardScreen::rewards);
    checks.require(screen, "DailyRewardScreen", "day_texts", &kits::rewards::DailyRewardScreen::day_texts);
    checks.require(screen, "DailyRewardScreen", "claim_button", &kits::rewards::DailyRewardScreen::claim_button);
}

void build_timed_reward_screen(engine::SceneObject& parent, engine::Vec2 position) {
    engine::SceneObject& area = ui::rect(parent, "timed_rewards", position, {420, 220});
    area.add<engine::Image>().colour = ui::kPanelColour;
    auto& kit   = area.add<kits::rewards::TimedRewards>();
    kit.rewards = {{{"coins", 50, "coin"}, 30 * 60}, {{"coins", 200, "chest"}, 4 * 3600}};
    area.add<IntegrationTimedRewards>();
    ui::text(area, "title", "Free rewards", {0, 80}, {400, 40}, 28);

    SceneChecks& checks = checks_of(parent);
    for (int i = 0; i < int(kit.rewards.size()); ++i) {
        const float          y      = 20.0f - 70.0f * float(i);
        const auto&          reward = kit.rewards[std::size_t(i)].reward;
        engine::SceneObject& row    = ui::rect(area, indexed("timed_reward", i), {0, y}, {400, 60});
        auto&                screen = row.add<kits::rewards::TimedRewardScreen>();
        screen.rewards              = kit;
        screen.reward_index         = i;
        ui::text(row, "reward", std::to_string(reward.amount) + " " + reward.unit, {-130, 0}, {140, 50}, 24);
        screen.remaining_text = ui::text(row, "remaining_text", "", {10, 0}, {140, 50}, 24);
        screen.claim_button   = ui::button(row, "claim_button", "Claim", {140, 0}, {110, 50});
        checks.wired_by(*screen.claim_button, "TimedRewardScreen");
        checks.require(screen, "TimedRewardScreen", "rewards", &kits::rewards::TimedRewardScreen::rewards);
        checks.require(screen, "TimedRewardScreen", "claim_button", &kits::rewards::TimedRewardScreen::claim_button);
        checks.require(screen, "TimedRewardScreen", "remaining_text", &kits::rewards::TimedRewardScreen::remaining_text);
    }
}

}  // namespace scenes
