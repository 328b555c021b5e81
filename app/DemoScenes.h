#pragma once
// A two-scene demo built in code, played while the game has no scene files: "Demo" logs a
// line and writes a preference after 1 s and loads "Demo2" after 2 s; "Demo2" rolls a die
// with the world's random numbers, shows its banner after 1 s and quits after 3 s.

#include "platform/core/World.h"

#include <vector>

namespace rc {

std::vector<SceneEntry> demoBuildList();

} // namespace rc
