#include "scenes/gameplay/city_audio.h"

#include "game/city/gameplay/gameplay.h"

namespace scenes::city_play {

namespace {

// The city's music, made once per app run: a minute of samples is too much to make on every
// city build, and the loading screen's release of unused assets would drop it between builds.
struct HeldCityMusic {
    std::shared_ptr<engine::AudioClip> clip;
};

std::shared_ptr<engine::AudioClip> city_music() {
    engine::Engine& run = engine::Engine::current();
    if (const HeldCityMusic* held = run.service<HeldCityMusic>()) return held->clip;
    auto held = std::make_shared<HeldCityMusic>(HeldCityMusic{engine::AudioClip::tone("city music", 220, 60)});
    run.set_service(held);
    return held->clip;
}

// A spoken line stands in as a short tone per line, its length that of the line.
std::shared_ptr<engine::AudioClip> line(const std::string& name, double seconds, double pitch) {
    return engine::AudioClip::tone(name, pitch, seconds);
}

}  // namespace

void build_city_audio(Assembly& a) {
    gameplay&    g     = *a.controller;
    SceneObject& sound = object(a, "audio");

    g.Gameplay_music = audio(a, "Gameplay_music", city_music(), sound, true);
    g.audioSource    = audio(a, "audioSource", nullptr, sound);
    g.clickSounds    = {engine::AudioClip::tone("click 1", 1200, 0.06), engine::AudioClip::tone("click 2", 1000, 0.06),
                        engine::AudioClip::noise("click 3", 0.05, 7)};
    g.horn           = audio(a, "horn", engine::AudioClip::tone("horn", 420, 0.8), sound);
    g.car_demage     = audio(a, "car_demage", line("car damage line", 2.5, 330), sound);
    g.take_you_weapon_and_kill_enemy = audio(a, "take_you_weapon_and_kill_enemy", line("weapon line", 3, 300), sound);
    for (std::size_t k = 0; k < 2; ++k)
        g.car_instruction.push_back(audio(a, indexed("car_instruction", k), line(indexed("car line", k), 4.5, 280 + 40.0 * double(k)), sound));
    for (std::size_t k = 0; k < 5; ++k)
        g.mission_complete_instruction.push_back(
            audio(a, indexed("mission_complete_instruction", k), line(indexed("mission line", k), 3, 260 + 30.0 * double(k)), sound));

    for (auto [name, ref] : {std::pair{"Gameplay_music", &g.Gameplay_music}, {"audioSource", &g.audioSource}, {"horn", &g.horn},
                             {"car_demage", &g.car_demage}, {"take_you_weapon_and_kill_enemy", &g.take_you_weapon_and_kill_enemy}})
        a.require("gameplay", name, *ref);
    for (std::size_t k = 0; k < g.car_instruction.size(); ++k) a.require("gameplay", indexed("car_instruction", k), g.car_instruction[k]);
    for (std::size_t k = 0; k < g.mission_complete_instruction.size(); ++k)
        a.require("gameplay", indexed("mission_complete_instruction", k), g.mission_complete_instruction[k]);
    const engine::Ref<gameplay> controller(g);
    a.require_that("gameplay", "clickSounds", [controller] { return controller && !controller->clickSounds.empty(); });
}

}  // namespace scenes::city_play
