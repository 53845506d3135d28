#pragma once
// The game's scenes: build indices and names, the one table that the build list and every scene
// load use. The boot and splash scenes are loaded by build index, the others by name. Every load
// replaces all open scenes; only the loading screen loads in the background.
#include <array>
#include <string_view>

namespace game::scene_table {

struct SceneSlot {
    int              index;  // position in the build list
    std::string_view name;   // the scene's name
};

inline constexpr SceneSlot kBoot     {0, "boot"};      // lives-for-the-run objects; loads the splash at once
inline constexpr SceneSlot kSplash   {1, "splash"};    // video and pictures; loads "Loading" after 10.5 s
inline constexpr SceneSlot kLoading  {2, "Loading"};   // privacy and daily-reward panels
inline constexpr SceneSlot kMainMenu {3, "MainMenu"};  // menu, car selection, garage, profile, loading screen
inline constexpr SceneSlot kGameplay {4, "gameplay"};  // the city

// In build-list order: entry i has build index i.
inline constexpr std::array<SceneSlot, 5> kScenes{kBoot, kSplash, kLoading, kMainMenu, kGameplay};

}  // namespace game::scene_table
