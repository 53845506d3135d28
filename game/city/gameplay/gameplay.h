#pragma once
// The city scene controller: the hub of the "gameplay" scene. It holds every object of the scene
// that the game switches and the state of play in the city (the car in use, the running mission,
// the defeat and death counters, the timed-interstitial clock).
//
// Map of sections (one source file each):
//   gameplay.cpp           single instance, start step, per-frame loop, timed interstitial, pause,
//                          resume, restart, return to the menu, music and sound switches, click
//                          and horn sounds, driving controls
//   gameplay_roster.cpp    vehicle roster: preparation, device memory, garage choices, putting
//                          vehicles away, the seven vehicle choices and the settle routine
//   gameplay_boarding.cpp  getting into and out of cars, the helicopter, repair, health refill,
//                          boarding buttons, the first-time guidance
//   gameplay_missions.cpp  enemy set-up by memory, mission offer, routes, accept and intros,
//                          defeat counters and passed sequences, continuing, progress, death
//
// Placements that the scene sets (`playerpos`, `carSpawnPoint1`) are scene objects whose world
// position and rotation are read when used.
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {
class AnimationController;
class AudioClip;
class AudioSource;
class Slider;
class TimelinePlayer;
}  // namespace engine

namespace kits::character {
class Health;
}
namespace kits::minimap {
class MinimapCamera;
class MinimapRenderer;
class MinimapRoute;
}
class PopulationManager;
namespace kits::vehicle {
class VehicleCamera;
}

class gameplay : public engine::Component {
public:
    using Object  = engine::Ref<engine::SceneObject>;
    using Objects = std::vector<Object>;

    Object                                            load_ad;                       // overlay 3 s before a timed interstitial
    Objects                                           missionenemy1;                 // enemies of mission 1
    Objects                                           missionenemy2;                 // enemies of mission 2
    Objects                                           missionenemy3;                 // enemies of mission 3
    Objects                                           missionenemy4;                 // enemies of mission 4
    Objects                                           missionenemy5;                 // enemies of mission 5
    bool                                              in_mission     = false;        // a mission accepted, not yet continued from
    bool                                              in_mission_des = false;        // the periodic offer is suppressed
    bool                                              isaudiosource  = false;        // click-sound flag
    Objects                                           cars;                          // the player's four cars, by carno
    Objects                                           level;                         // per-mission content
    Objects                                           doors;                         // doors the "dooranimation" zone animates
    Objects                                           Car_Door;                      // per car: door with an animator
    Objects                                           playeridle;                    // per car: driver figure while driven
    Objects                                           Playergetin;                   // per car: getting-in figure
    Objects                                           mission_tag;                   // per mission: start marker
    Objects                                           activeplayer;                  // bodies standing for the player; 0 on foot
    Objects                                           Playergetexit;                 // per car: getting-out figure
    Objects                                           gamestart_pos;                 // start places by "CurrentPlayer"
    Objects                                           missions_panel;                // per mission: offer panel
    Objects                                           carenterCamera;                // per car: camera of getting in and out
    Objects                                           mission_start_des;             // per mission: route target to its start
    Objects                                           gangster_position;             // on-foot places during missions (6)
    Objects                                           Playerpositionexit;            // per car: place of the getting-out figure
    Objects                                           manimap_destination;           // per mission: route target while it runs
    Objects                                           Playerpositiongetin;           // per car: place of the getting-in figure
    Objects                                           mission_des_btn_minimap;       // per mission: mission button
    std::vector<engine::Ref<engine::TimelinePlayer>>  cutscene;                      // cut-scenes; 8 is the welcome
    Objects                                           playerpos;                     // per car: where the body reappears
    std::vector<engine::Ref<engine::AudioSource>>     car_instruction;               // two boarding guidance lines
    std::vector<engine::Ref<engine::AudioSource>>     mission_complete_instruction;  // per mission: line on continuing
    std::vector<std::shared_ptr<engine::AudioClip>>   clickSounds;                   // button click clips
    int                                               carno      = 0;                // current car index
    int                                               levelno    = 0;                // mission that runs or ran last
    int                                               minenemy   = 0;                // defeats in mission 1
    int                                               minenemy2  = 0;                // defeats in mission 2
    int                                               minenemy3  = 0;                // defeats in mission 3
    int                                               minenemy4  = 0;                // defeats in mission 4
    int                                               minenemy5  = 0;                // defeats in mission 5
    int                                               minplayer  = 0;                // player deaths
    int                                               maxplayer  = 1;                // deaths that fail the player
    int                                               maxenemy   = 7;                // defeats passing mission 1
    int                                               maxenemy2  = 2;                // defeats passing mission 2
    int                                               maxenemy3  = 10;               // defeats passing mission 3
    int                                               maxenemy4  = 5;                // defeats passing mission 4
    int                                               maxenemy5  = 5;                // defeats passing mission 5
    Object                                            ENV;                           // the city environment
    Object                                            bike;                          // the motorbike
    Object                                            cycle;                         // the bicycle
    Object                                            jutps;                         // the on-foot rig
    Object                                            traffic;                       // root of the traffic
    Object                                            musicon;                       // music switch "on" image
    Object                                            sounddon;                      // sound switch "on" image
    Object                                            Gangster;                      // the on-foot body (with Health)
    Object                                            bike_btn;                      // vehicle-choice button
    Object                                            failpanel;                     // failure panel
    Object                                            musiccoff;                     // music switch "off" image
    Object                                            sounddoff;                     // sound switch "off" image
    Object                                            mobile_btn;                    // buttons hidden while riding
    Object                                            pausepanel;                    // pause panel
    engine::Ref<kits::vehicle::VehicleCamera>         rcc_camera;                    // the driving camera
    Object                                            rcc_canvas;                    // on-screen driving controls
    Object                                            Population;                    // carries the PopulationManager
    Object                                            helecopter;                    // flyable helicopter; child 1 flies
    Object                                            health_btn;                    // shown while health < 1500
    Object                                            hp_exit_pos;                   // where the body leaves the helicopter
    Object                                            loadingpanel;                  // loading overlay
    Object                                            traffic_cube;                  // marker on the driven vehicle
    Object                                            damage_repair;                 // repair button
    Object                                            Door_btn_Exit;                 // get-out button
    Object                                            mission_passed;                // mission-passed panel
    Object                                            Door_btn_Enter;                // get-in button
    Object                                            minimap_routes;                // carries the MinimapRoute
    Object                                            cutsceneobject;                // shared cut-scene rig
    Object                                            mission_1_enemy;               // enemy group of mission 1
    Object                                            mission_2_enemy;               // enemy group of mission 2
    Object                                            mission_3_enemy;               // enemy group of mission 3
    Object                                            mission_4_enemy;               // enemy group of mission 4
    Object                                            mission_5_enemy;               // enemy group of mission 5
    Object                                            helecopter_exit;               // leave-helicopter button
    Object                                            helicopter_model;              // the flying body (minimap camera)
    Object                                            helicopter_dummy;              // the parked helicopter
    Object                                            helecopter_enter;              // board-helicopter button
    Object                                            mission_des_panel;             // offer shown every 60 s
    Object                                            instructions_cartrigger;       // car in a mission start zone
    Object                                            carSpawnPoint1;                // where a chosen vehicle is placed
    engine::Ref<engine::Slider>                       heli_slider;                   // helicopter control slider
    engine::Ref<kits::minimap::MinimapRenderer>       minimap_render;                // draws the minimap
    std::shared_ptr<engine::AnimationController>      door_enter_anim;               // may be empty
    std::shared_ptr<engine::AnimationController>      door_exit_anim;                // may be empty
    engine::Ref<engine::AudioSource>                  horn;                          // car horn
    engine::Ref<engine::AudioSource>                  car_demage;                    // damage guidance line
    engine::Ref<engine::AudioSource>                  audioSource;                   // plays the clicks
    engine::Ref<engine::AudioSource>                  Gameplay_music;                // the city music
    engine::Ref<engine::AudioSource>                  take_you_weapon_and_kill_enemy;  // line at a mission target
    static engine::Ref<gameplay>                      Instance;                      // the single instance

private:
    double adTimer    = 0;   // game seconds since the last timed interstitial
    double adInterval = 90;  // period of the timed interstitial
    bool  passed_started_[5] = {};  // per mission: its passed sequence started in this run
    // What the per-frame loop asks of the same objects each frame, kept between frames.
    engine::HeldComponent<kits::character::Health>      gangster_health_;
    engine::HeldComponent<PopulationManager>            population_manager_;
    engine::HeldComponent<kits::minimap::MinimapRoute>  route_;
    engine::HeldComponent<kits::minimap::MinimapCamera> body_camera_;

public:
    // --- hooks (gameplay.cpp)
    void on_create() override;
    void on_start() override;
    void on_update() override;

    // --- scene controller (gameplay.cpp)
    void ShowAd();
    void ResetAdTimer();
    void pause();
    void resume();
    // A mission's result panel (passed or failed) is on screen. It holds the player's next choice,
    // so no pause opens while it shows, and one open when it comes is closed first.
    bool result_shown() const;
    void show_result(const Object& result_panel);
    void Restart();
    void home();
    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();
    void btn_sound();
    void horn_sound();
    void Controls();
    void SteeringControls();
    void Arrowcontrols();

    // --- vehicle roster (gameplay_roster.cpp)
    void car_start();
    void device_ram();
    void grage_PlayerPrefs();
    void DisableAll();
    void car_1();
    void car_2();
    void car_3();
    void car_4();
    void bikee();
    void cyclee();
    void helicopter();
    void isKinematic_dealy();

    // --- boarding and leaving (gameplay_boarding.cpp)
    void car_enter();
    void car_exit();
    void helecpter_enter();
    void helecpter_exit();
    void door_btns();
    void repairplayer();
    void ju_health();
    void welcome_note();
    void voice_start_fn();

    // --- missions (gameplay_missions.cpp)
    void Enemy_Ram();
    void mission_panel_delay();
    void mission_map_1();
    void mission_map_2();
    void mission_map_3();
    void mission_map_4();
    void mission_map_5();
    void mission_map_exit();
    void acpect1();
    void acpect2();
    void acpect3();
    void acpect4();
    void acpect5();
    void counterenemy();
    void counterenemy2();
    void counterenemy3();
    void counterenemy4();
    void counterenemy5();
    void countiune_level();
    void SaveProgress(int levelIndex);
    void counterplayer();

    double ad_timer() const { return adTimer; }  // for tests and the console

private:
    bool is_instance() const { return Instance.get() == this; }
    int  stored_car_index() const;
    void track_player_body();
    void point_population_at(const Object& body);
    void count_defeat(int mission, int& defeats, int target);
    void start_passed(int mission);
    void accept(int mission);
    void route_to_start(int mission);
    void choose_car(int index);
    void choose_vehicle(const Object& vehicle, bool settle);
    void setup_enemies(Objects& enemies, std::initializer_list<int> low_memory_entries, int& target, int& defeats);
    engine::Routine intro(int mission);
    engine::Routine passed_with_outro(int cutscene_entry, double outro);
    engine::Routine passed_without_outro(bool last_mission);
    engine::Routine ad_then_scene(const char* scene);

    // --- timed routines
    engine::Routine ad_delay();
    engine::Routine pasue_delay();
    engine::Routine rest_delay();
    engine::Routine home_delay();
    engine::Routine dealy_kinematic();
    engine::Routine carEnterDelay();
    engine::Routine carExitDelay();
    engine::Routine car_enter_voice_delay();
    engine::Routine welcome_delay();
    engine::Routine levels1();
    engine::Routine levels2();
    engine::Routine levels3();
    engine::Routine levels4();
    engine::Routine levels5();
    engine::Routine delay();
    engine::Routine delay2();
    engine::Routine delay3();
    engine::Routine delay4();
    engine::Routine delay5();
    engine::Routine playerdelay();
};
