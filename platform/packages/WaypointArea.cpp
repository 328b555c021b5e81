/*
 * Collects the waypoints usable at the moment of the call.
 */
#include "platform/packages/WaypointArea.h"

namespace rc {

std::vector<GameObject*> WaypointArea::activeWaypoints() const {
    std::vector<GameObject*> out;
    // A configured list whose entries are all gone or inactive gives an empty result; the children
    // do not replace it.
    if (!waypoints.empty()) {
        for (const auto& w : waypoints) {
            if (GameObject* o = w.get(); o && o->activeInHierarchy()) {
                out.push_back(o);
            }
        }
        return out;
    }
    for (Transform* child : transform().children()) {
        if (child->gameObject().activeInHierarchy()) {
            out.push_back(&child->gameObject());
        }
    }
    return out;
}

} // namespace rc
