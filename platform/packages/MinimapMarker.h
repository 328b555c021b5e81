#pragma once
// A minimap marker: shows its target object on the minimap with an icon. Clearing the target
// (or destroying the target object) removes the marker for good: the minimap drops it and it
// reads as removed, so objectives that clear their marker stay off the map.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace rc {

class MinimapMarker : public Behaviour {
public:
    Ref<GameObject> target;
    SpriteName icon; // the sprite the minimap draws it with

    // True once the target was seen empty; a removed marker is never shown again.
    bool isRemoved() const { return removed_; }
    // Latches removal when the target is gone; true while the marker is still on the map.
    bool refresh();

    void onEnable() override;
    void onDisable() override;

private:
    bool removed_ = false;
};

} // namespace rc
