#pragma once
// The city's sounds, all generated: the music, the click player with its clips, the horn and the
// spoken lines of the guidance and the missions.
#include "scenes/gameplay/gameplay_assembly.h"

namespace scenes::city_play {

void build_city_audio(Assembly& a);

}  // namespace scenes::city_play
