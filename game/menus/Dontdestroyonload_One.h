#pragma once
// Objects that outlive scene loads. Each such object has a tag of its own: the first one
// created keeps it, and every copy a later scene brings along finds the survivor under the
// same tag and destroys itself on creation, leaving the survivor (say, the playing music)
// untouched: a copy destroyed as it is created never starts, nor do the units beside it.

#include "platform/core/World.h"

namespace menus {

class PersistentObject : public rc::Behaviour {
public:
    void onCreate() override;

protected:
    void keepAcrossLoads();
};

} // namespace menus

// Kept for the whole process; copies remove themselves.
class Dontdestroyonload_One : public menus::PersistentObject {
public:
    void onStart() override { keepAcrossLoads(); }
};

// The same, for the music object.
class Dontdestroyonload_sound : public menus::PersistentObject {
public:
    void onStart() override { keepAcrossLoads(); }
};

// Only removes copies; the object itself goes with its scene.
class DontDestroOnload : public menus::PersistentObject {};
