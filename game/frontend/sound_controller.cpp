/*
 * Drives two independent switches, music and sound, each made of an on graphic, an off graphic and
 * an audio source. The show_ methods set graphics and playback without storing, so on_start can
 * use them to restore the stored state; the public On and Off methods call them and then store the
 * new value. Button clicks share the effects source but depend on isaudiosource, which follows
 * SoundOn and SoundOff.
 */
#include "game/frontend/sound_controller.h"

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/shell/click_sound.h"
#include "game/shell/object_switch.h"
#include "game/common/pref_keys.h"

namespace keys = game::keys;

namespace {

// A source missing from the scene is logged by its field name, and the caller carries on, so the
// switch graphics and the stored value still change.
void play_source(const engine::Ref<engine::AudioSource>& source, const char* which) {
    if (source) source->play();
    else engine::log_error(std::string("SoundController: ") + which + " is not set");
}

void pause_source(const engine::Ref<engine::AudioSource>& source, const char* which) {
    if (source) source->pause();
    else engine::log_error(std::string("SoundController: ") + which + " is not set");
}

void store_switch(std::string_view key, int value) {
    engine::prefs().set_int(key, value);
    // Flushed on every switch, so the choice does not wait for a later write.
    engine::prefs().flush();
}

}  // namespace

// The stored switches, sound first; isaudiosource keeps its scene value.
void SoundController::on_start() {
    // Only a stored 1 means on; any other number shows the switch as off and pauses the source.
    show_sound(engine::prefs().get_int(keys::kSound, keys::kSoundDefault) == 1);
    show_music(engine::prefs().get_int(keys::kMusic, keys::kMusicDefault) == 1);
}

void SoundController::show_sound(bool on) {
    // The same pair is named in opposite order on the two lines, so one graphic is shown and the
    // other hidden: with on true, sounddon appears and sounddoff goes.
    shell::set_shown(on ? sounddon : sounddoff, true);
    shell::set_shown(on ? sounddoff : sounddon, false);
    if (on) play_source(audioSource, "audioSource");
    else pause_source(audioSource, "audioSource");
}

void SoundController::show_music(bool on) {
    shell::set_shown(on ? musicon : musiccoff, true);
    shell::set_shown(on ? musiccoff : musicon, false);
    if (on) play_source(BGMusic, "BGMusic");
    else pause_source(BGMusic, "BGMusic");
}

void SoundController::MusicOn() {
    show_music(true);
    store_switch(keys::kMusic, 1);
}

void SoundController::MusicOff() {
    show_music(false);
    store_switch(keys::kMusic, 0);
}

void SoundController::SoundOn() {
    show_sound(true);
    store_switch(keys::kSound, 1);
    // PlayClick reads this flag and not the store, so it has to change together with the switch.
    isaudiosource = true;
}

void SoundController::SoundOff() {
    show_sound(false);
    store_switch(keys::kSound, 0);
    isaudiosource = false;
}

void SoundController::PlayClick() { shell::play_click_sound(isaudiosource, clickSounds, audioSource); }
