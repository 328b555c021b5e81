#pragma once
// Components and behaviours.
//
// A Component belongs to one GameObject and is owned by the engine. It is told when it is
// created (once, when its object is first active), enabled, disabled and destroyed.
//
// A Behaviour adds the enabled flag and the per-step hooks. Each hook runs on the engine's
// main thread, only while the behaviour is enabled and its object is active in the hierarchy:
//   onStart        once, before the first physics step, frame or late frame it takes part in
//   onPhysicsStep  every 0.02 s of game time, before the physics simulation of that step
//   onFrame        every rendered frame, in creation order
//   onLateFrame    every frame, after routines and delayed calls
//   contact hooks  after the physics step that produced them, in a fixed pair order
// Destroying anything from a hook is deferred to the end of the frame; a scene load asked
// for in a hook happens at the end of the frame too. The world only calls the per-step
// hooks a class actually declares (see HookMask), so an unused hook costs nothing.

#include "platform/core/Contacts.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace rc {

class GameObject;
class Transform;
class World;
class Collider;
struct ComponentType;

enum Hook : std::uint32_t {
    HookStart = 1u << 0,
    HookPhysicsStep = 1u << 1,
    HookFrame = 1u << 2,
    HookLateFrame = 1u << 3,
    HookTriggerEnter = 1u << 4,
    HookTriggerStay = 1u << 5,
    HookTriggerExit = 1u << 6,
    HookCollision = 1u << 7,
    HookParticleHit = 1u << 8,
};

class Component : public Entity {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(const std::string& tag) const;
    const ComponentType* type() const { return type_; }

    // Plain components are always enabled; behaviours have their own flag.
    virtual bool isEnabled() const { return true; }
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isCreated() const { return created_; }
    // The number of this component's class (see componentClassOf); 0 before it is added.
    std::uint32_t classId() const { return classId_; }
    bool isBehaviour() const { return behaviour_; }

    // Runs the handler registered under this name for this component's type after a delay
    // (game time). Delayed calls keep running while the object is inactive and end with the
    // component's destruction.
    void invoke(const std::string& handlerName, double delaySeconds);
    void invokeRepeating(const std::string& handlerName, double delaySeconds, double intervalSeconds);
    void invoke(std::function<void()> call, double delaySeconds);
    void invokeRepeating(std::function<void()> call, double delaySeconds, double intervalSeconds);
    void cancelInvokes();

    // Lifecycle notifications, each once per transition.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::uint32_t classId_ = 0;
    bool behaviour_ = false;
    bool created_ = false;
    bool enabledNotified_ = false; // onEnable ran and onDisable has not
    bool destroying_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled);

    // Starts a routine at once; it runs up to its first wait. It ends when this behaviour's
    // object is deactivated or destroyed, or when stopped.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    virtual void onStart() {}
    virtual void onPhysicsStep() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollision(const Collision& /*collision*/) {}
    virtual void onParticleHit(GameObject& /*particleSystemObject*/) {}

    bool started() const { return started_; }
    std::uint32_t hooks() const { return hooks_; }

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    // enabled, started, active in the hierarchy and not being destroyed: the one flag the
    // per-step dispatch tests.
    bool running_ = false;
    std::uint32_t hooks_ = 0;
    std::uint32_t routineCount_ = 0;
    // Where this behaviour stands in the world's physics, frame and late-frame lists.
    std::uint32_t listSlot_[3] = {0, 0, 0};
};

// The per-step hooks class T declares itself (or inherits from a class below Behaviour).
template <class T>
constexpr std::uint32_t hookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        std::uint32_t m = 0;
        using B = Behaviour;
        if (!std::is_same_v<decltype(&T::onStart), void (B::*)()>) m |= HookStart;
        if (!std::is_same_v<decltype(&T::onPhysicsStep), void (B::*)()>) m |= HookPhysicsStep;
        if (!std::is_same_v<decltype(&T::onFrame), void (B::*)()>) m |= HookFrame;
        if (!std::is_same_v<decltype(&T::onLateFrame), void (B::*)()>) m |= HookLateFrame;
        if (!std::is_same_v<decltype(&T::onTriggerEnter), void (B::*)(Collider&)>) m |= HookTriggerEnter;
        if (!std::is_same_v<decltype(&T::onTriggerStay), void (B::*)(Collider&)>) m |= HookTriggerStay;
        if (!std::is_same_v<decltype(&T::onTriggerExit), void (B::*)(Collider&)>) m |= HookTriggerExit;
        if (!std::is_same_v<decltype(&T::onCollision), void (B::*)(const Collision&)>) m |= HookCollision;
        if (!std::is_same_v<decltype(&T::onParticleHit), void (B::*)(GameObject&)>) m |= HookParticleHit;
        return m;
    }
}

// What the world keeps of a component's class, worked out once per class: a small number of
// its own, whether it is a behaviour, the hooks it declares and its type for the registry.
struct ComponentClass {
    std::uint32_t id;
    bool behaviour;
    std::uint32_t hooks;
    std::type_index type;
};

// Numbers from 1 up; 0 stands for a component that was never added.
std::uint32_t newComponentClassId();

template <class T>
const ComponentClass& componentClassOf() {
    static const ComponentClass c{newComponentClassId(), std::is_base_of_v<Behaviour, T>,
                                  hookMaskOf<T>(), std::type_index(typeid(T))};
    return c;
}

// The component as a T, or null. Whether a component of one class is a T is asked of
// dynamic_cast once per pair of classes and kept, so lookups by type on hot paths compare a
// number instead of walking the class hierarchy (and comparing type names across libraries).
template <class T>
T* componentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        if (!c || c->classId() == 0) {
            return dynamic_cast<T*>(c);
        }
        static std::vector<std::int8_t> known; // by class id: 0 not asked yet, 1 a T, -1 not
        const std::uint32_t id = c->classId();
        if (id >= known.size()) {
            known.resize(id + 1, 0);
        }
        if (known[id] == 0) {
            known[id] = dynamic_cast<T*>(c) ? 1 : -1;
        }
        return known[id] > 0 ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c); // an interface beside Component
    }
}

} // namespace rc
