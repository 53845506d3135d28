#pragma once
// Console commands for the simulated ad and analytics SDKs:
//   print ads [KIND [FORMAT]] → {"ads": [{"kind": ..., "format": ...}, ...]} the ad history since
//                              the previous `print ads`, only entries of that kind ("show",
//                              "load", ...) and format ("banner", "app_open", ...) when given
//                              (identifiers and ids left out, so scripts stay stable)
//   print analytics          → {"analytics": [{"name": ..., "params": {...}}, ...]} events since the
//                              previous `print analytics`
//   print consent            → {"consent": "Required"|"NotRequired"|"Obtained"|"Unknown"}
//   ads fill RATE, ads latency SECONDS, ads duration SECONDS, ads fail-loads on|off
//   consent answer yes|no, consent region regulated|not-regulated
#include "app/console.h"

namespace app {

void add_sdk_commands(Console& console);

}  // namespace app
