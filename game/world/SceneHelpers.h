#pragma once
// Small steps the world actors share: showing optional objects, the player tag test, the
// object a collision's tag is read from and taking markers off the minimap.

#include "platform/core/Contacts.h"
#include "platform/core/GameObject.h"
#include "platform/packages/MinimapMarker.h"
#include "platform/physics/Collider.h"

namespace game {

// Shows or hides an optional object; an unset reference skips the step.
inline void show(const rc::ObjectRef& object, bool visible) {
    if (rc::GameObject* o = object.get()) {
        o->setActive(visible);
    }
}

// The player's main object or one of its colliders.
inline bool isPlayerTag(const rc::GameObject& o) {
    return o.compareTag("Player") || o.compareTag("Player1");
}

// The object whose tag a collision answers with: the other collider's own object, so a tagged
// child collider of a body (the robot's "Player1" body under its "Player" root) keeps its tag.
inline const rc::GameObject* contactObject(const rc::Collision& collision) {
    if (collision.collider) {
        return &collision.collider->gameObject();
    }
    return collision.gameObject;
}

// Takes object's minimap marker off the map for good by clearing its target.
inline void clearMarker(rc::GameObject& object) {
    if (auto* marker = object.getComponent<rc::MinimapMarker>()) {
        marker->target.reset();
        marker->refresh();
    }
}

// The same for the marker on object's parent (zones whose parent is the map objective).
inline void clearParentMarker(rc::GameObject& object) {
    if (rc::Transform* parent = object.transform().parent()) {
        clearMarker(parent->gameObject());
    }
}

} // namespace game
