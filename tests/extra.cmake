# Test programs of the kits, the game and the app; developers append their lines.
sl_tests(test_kits_rewards tests/kits_rewards DEPS kits_rewards)
sl_tests(test_kits_tween tests/kits_tween DEPS kits_tween)
sl_tests(test_kits_minimap tests/kits_minimap DEPS kits_minimap)
sl_tests(test_game_shell tests/game_shell DEPS game_shell)
sl_tests(test_app tests/app DEPS app_console game_scenes)
if(TARGET streetline)
  include(${CMAKE_SOURCE_DIR}/tests/scenarios/CMakeLists.txt)
endif()
