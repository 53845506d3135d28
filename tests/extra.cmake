# Test programs of the kits, the game and the app; developers append their lines.
sl_tests(test_kits_rewards tests/kits_rewards DEPS kits_rewards)
sl_tests(test_kits_tween tests/kits_tween DEPS kits_tween)
sl_tests(test_kits_minimap tests/kits_minimap DEPS kits_minimap)
sl_tests(test_game_shell tests/game_shell DEPS game_shell)
sl_tests(test_app tests/app DEPS app_console game_scenes)
if(TARGET streetline)
  include(${CMAKE_SOURCE_DIR}/tests/scenarios/CMakeLists.txt)
endif()
sl_tests(test_game_ads tests/game_ads DEPS game_all)
sl_tests(test_game_services tests/game_services DEPS game_all)
sl_tests(test_kits_character tests/kits_character DEPS kits_character)
sl_tests(test_kits_vehicle tests/kits_vehicle DEPS kits_vehicle)
sl_tests(test_kits_helicopter tests/kits_helicopter DEPS kits_helicopter)
sl_tests(test_kits_traffic tests/kits_traffic DEPS kits_traffic)
sl_tests(test_game_city_gameplay tests/game_city_gameplay DEPS game_all)
sl_tests(test_kits_ads_sdk tests/kits_ads_sdk DEPS kits_ads_sdk)
sl_tests(test_kits_analytics_sdk tests/kits_analytics_sdk DEPS kits_analytics_sdk)
sl_tests(test_game_city_life tests/game_city_life DEPS game_all)
sl_tests(test_scenes_city tests/scenes_city DEPS scenes_city)
sl_tests(test_game_frontend tests/game_frontend DEPS game_all)
# The window's fixture, as objects so that its sanitizer options reach each program that links it.
add_library(test_window_support OBJECT ${CMAKE_SOURCE_DIR}/tests/support/window/window_fixture.cpp
                                       ${CMAKE_SOURCE_DIR}/tests/support/window/sanitizer_options.cpp)
target_link_libraries(test_window_support PUBLIC test_support engine_window)
sl_tests(test_window tests/window DEPS test_window_support)
sl_tests(test_kits_ads_screen tests/kits_ads_screen DEPS test_window_support kits_ads_screen)
sl_tests(test_scenes_gameplay tests/scenes_gameplay DEPS game_scenes scenes_gameplay game_all)
sl_tests(test_autoplay tests/autoplay DEPS app_autoplay)
sl_tests(test_scenes tests/scenes DEPS game_scenes game_all)
if(TARGET streetline)
  # The headless autoplay from a fresh install: exit 0, the menu, the city and a mission reached.
  add_test(NAME autoplay.fresh_install
           COMMAND ${CMAKE_SOURCE_DIR}/tests/scenarios/run_autoplay.sh $<TARGET_FILE:streetline>)
  set_tests_properties(autoplay.fresh_install PROPERTIES TIMEOUT 240)
endif()
# Test names stay the same between builds.
add_test(NAME meta.test_names COMMAND ${CMAKE_SOURCE_DIR}/tests/check_test_names.sh ${CMAKE_CTEST_COMMAND} ${CMAKE_BINARY_DIR})
if(TARGET streetline)
  # Headless runs repeat exactly: the autoplay and a console script with ads and analytics, four
  # runs each, give the same output and event files.
  add_test(NAME repeat.headless_runs
           COMMAND ${CMAKE_SOURCE_DIR}/tests/repeat/run_repeat.sh $<TARGET_FILE:streetline>
                   ${CMAKE_SOURCE_DIR}/tests/repeat/ads_analytics.script 4)
  set_tests_properties(repeat.headless_runs PROPERTIES TIMEOUT 300)
endif()
