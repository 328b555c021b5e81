#pragma once
// Small helpers the menu components share for their optional references: a reference that
// is not set skips its step.

#include "platform/core/GameObject.h"

#include <vector>

namespace menus {

inline void setActive(const rc::ObjectRef& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

inline void setAllActive(const std::vector<rc::ObjectRef>& objects, bool active) {
    for (const auto& o : objects) {
        setActive(o, active);
    }
}

// Child `index` of an object, or null.
inline rc::GameObject* child(const rc::ObjectRef& object, std::size_t index) {
    rc::Transform* t = object ? object->transform().child(index) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

} // namespace menus
