#pragma once
// Console commands that read and fill the shown scene, so scripts check only what they are about:
//   print pref KEY [KEY...] → {"pref": {"KEY": value or null, ...}} the stored values of those keys
//   print text NAME         → {"text": {"name": "NAME", "text": "..."}} the text of a shown label
//   type NAME TEXT          types TEXT into the text entry NAME and ends the edit, as a player would
#include "app/console.h"

namespace app {

void add_scene_commands(Console& console);

}  // namespace app
