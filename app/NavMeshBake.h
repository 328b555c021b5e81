#pragma once
// robot-city --bake-navmesh: builds the navigation mesh of every scene of the content's build
// list that has walkable ground and writes it to assets/nav/, where scene loads find it
// instead of building. Run it after the content is regenerated (tools/make_assets.py).

#include "app/Options.h"

#include <ostream>

namespace rc {

// Prints each file written to out; 0 when every mesh was written, otherwise 2 (a scene that
// cannot be loaded, a file that cannot be written) with a message on err.
int bakeNavMeshes(const RunOptions& options, std::ostream& out, std::ostream& err);

} // namespace rc
