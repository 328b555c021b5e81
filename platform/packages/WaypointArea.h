#pragma once
// A patrol area: the waypoints an enemy walks between when it has no one to chase. The
// configured list wins; an area configured without one uses its child objects, in order.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace rc {

class WaypointArea : public Component {
public:
    std::vector<Ref<GameObject>> waypoints;

    // The live, active waypoints in patrol order.
    std::vector<GameObject*> activeWaypoints() const;
};

} // namespace rc
