#pragma once
// Small steps the player's components share: showing optional objects, finding a
// character's animation controller and spawning short-lived objects from templates.

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

#include <string>

namespace player {

// Shows or hides an optional object; an unset reference skips the step.
inline void show(const rc::ObjectRef& object, bool visible) {
    if (rc::GameObject* o = object.get()) {
        o->setActive(visible);
    }
}

// The animation controller on a character or, for rigs that keep it on the model, below it.
inline rc::Animator* animatorOf(const rc::GameObject* character) {
    if (!character) {
        return nullptr;
    }
    if (auto* a = character->getComponent<rc::Animator>()) {
        return a;
    }
    return character->getComponentInChildren<rc::Animator>(true);
}

inline void playState(rc::Animator* animator, const std::string& state) {
    if (animator) {
        animator->play(state);
    }
}

// Creates the template at the pose, unparented, and has it destroyed after `life` seconds
// (0: kept). Null when the template is unset.
inline rc::GameObject* spawn(rc::World& world, const rc::TemplateRef& t, rc::Vec3 position,
                             rc::Quat rotation, double life) {
    rc::GameObject* o = world.instantiate(t, position, rotation);
    if (o && life > 0) {
        world.destroy(*o, life);
    }
    return o;
}

// Refreshes a reference from a tag lookup while it is empty (once found, a deactivated
// target stays referenced until it is destroyed).
inline void findWhileEmpty(rc::World& world, rc::ObjectRef& ref, const std::string& tag) {
    if (!ref) {
        ref = world.findWithTag(tag);
    }
}

} // namespace player
