#pragma once
// The rewards kit's screens as the menu scenes carry them: the daily list with its claim button,
// and the timed rewards, each with its own claim button and time left. Each comes with its reward
// list and the game's hookup that keeps the claimed total.
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace scenes {

// A seven-day list of 100, 200, ... 700 coins, with IntegrationDailyRewards.
void build_daily_reward_screen(engine::SceneObject& parent, engine::Vec2 position);
// Two timed rewards (50 coins every 30 minutes, 200 coins every 4 hours), with
// IntegrationTimedRewards.
void build_timed_reward_screen(engine::SceneObject& parent, engine::Vec2 position);

}  // namespace scenes
