#pragma once
// The kill harnesses' victims report their progress one line at a time on standard output,
// written whole and at once, so a line the harness read happened before its kill.
#include <string>

namespace reliability {

// Writes `line` and a newline; ends the process when the harness has gone away.
void say(const std::string& line);

}  // namespace reliability
