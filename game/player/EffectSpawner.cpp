/*
 * Creates effects at a tagged point, hides an object once after its first late frame step, and
 * shows a list of objects at start. The three behaviours share no state; the function at the end
 * makes them known to the registry together.
 */
#include "game/player/EffectSpawner.h"

#include "platform/core/Registry.h"

void EffectSpawner::Spawn() {
    // An empty tag skips the lookup. Without a point the effect is placed at this object and stays
    // unattached, whatever `attach` says.
    rc::GameObject* point = pointTag.empty() ? nullptr : world().findWithTag(pointTag);
    rc::Transform& at = point ? point->transform() : transform();
    rc::GameObject* created = world().instantiate(effect, at.position(), at.rotation());
    if (created && point && attach) {
        created->transform().setParent(&point->transform(), true);
    }
}

void HideAfterFirstFrame::onLateFrame() {
    if (!done_) {
        done_ = true;
        gameObject().setActive(false);
    }
}

void ShowOnStart::onStart() {
    for (const rc::ObjectRef& o : objects) {
        if (rc::GameObject* shown = o.get()) {
            shown->setActive(true);
        }
    }
}

void registerContentPlayerComponents(rc::Registry& registry) {
    // One name stands for all three types, because they are only added together below.
    if (registry.find("EffectSpawner")) {
        return;
    }
    registry.add<EffectSpawner>("EffectSpawner")
        .field("effect", &EffectSpawner::effect)
        .field("pointTag", &EffectSpawner::pointTag)
        .field("attach", &EffectSpawner::attach)
        .handler("Spawn", &EffectSpawner::Spawn);
    registry.add<HideAfterFirstFrame>("HideAfterFirstFrame");
    registry.add<ShowOnStart>("ShowOnStart").field("objects", &ShowOnStart::objects);
}
