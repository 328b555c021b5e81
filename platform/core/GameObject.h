#pragma once
// A scene object: name, tag, layer, own active flag, transform and components. It is active
// in the hierarchy when it and all its ancestors are active. The World owns it.

#include "platform/core/Component.h"
#include "platform/core/CreationOrderList.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace rc {

class World;
class TagGrid;

class GameObject : public Entity {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs onCreate (first time) and onEnable across the newly active subtree;
    // deactivating runs onDisable there and ends its routines.
    void setActive(bool active);

    // Adds a component; on a live, active object its onCreate and onEnable run at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // On this object or its nearest ancestor that has one.
    template <class T>
    T* getComponentInParent() const;
    // On this object or a descendant, depth first; inactive descendants only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Every hook any of its behaviours declares (a behaviour removed may leave its bits).
    std::uint32_t declaredHooks() const { return declaredHooks_; }
    // Calls call(behaviour) on each enabled behaviour here that declares the hook, in component
    // order, as long as keepGoing() holds before each component: a call may deactivate or
    // destroy what the rest depend on.
    template <class KeepGoing, class Call>
    void forEachWithHook(std::uint32_t hook, KeepGoing keepGoing, Call call) const;
    std::uint64_t creationSequence() const { return sequence_; }
    bool survivesSceneLoads() const { return survives_; }
    bool isStaged() const { return staged_; }
    bool isDestroying() const { return destroying_; }
    // destroy() was asked for, without delay, for this object or one of its parents: it is
    // still here and running until the frame ends.
    bool destroyPending() const;

private:
    friend class World;
    friend class Transform;
    friend class TagGrid;
    Component& attach(std::unique_ptr<Component> component, const ComponentClass& componentClass);

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World& world_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // true once committed and active
    bool staged_ = true;             // built but not yet part of the running world
    bool survives_ = false;
    bool destroying_ = false;
    bool destroyQueued_ = false;
    bool created_ = false;
    bool creating_ = false; // its components' creation hooks (or its children's) are running
    std::uint64_t sequence_ = 0;
    std::uint32_t declaredHooks_ = 0;
    // Places in the world's creation-order lists: the roots (or the staged roots), the
    // objects by tag and by name.
    std::uint32_t rootSlot_ = CreationOrderList::kNotListed;
    std::uint32_t tagSlot_ = CreationOrderList::kNotListed;
    std::uint32_t nameSlot_ = CreationOrderList::kNotListed;
    // The grid of its tag's objects, while the tag has one (see World::findNearestWithTag).
    TagGrid* grid_ = nullptr;
    std::int32_t gridSlot_ = -1;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component), componentClassOf<T>());
    return ref;
}

template <class KeepGoing, class Call>
void GameObject::forEachWithHook(std::uint32_t hook, KeepGoing keepGoing, Call call) const {
    if (!(declaredHooks_ & hook)) {
        return;
    }
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
        if (!keepGoing()) {
            return;
        }
        Component* c = components_[i].get();
        if (c->isBehaviour()) {
            auto* b = static_cast<Behaviour*>(c);
            if ((b->hooks() & hook) && b->isActiveAndEnabled()) {
                call(*b);
            }
        }
    }
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* t = componentCast<T>(c.get()); t && !c->destroying_) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = componentCast<T>(c.get()); t && !c->destroying_) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* c = t->gameObject().getComponent<T>()) {
            return c;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    for (const auto& c : components_) {
        if (auto* t = componentCast<T>(c.get()); t && !c->destroying_) {
            out.push_back(t);
            if (firstOnly) {
                return;
            }
        }
    }
    for (Transform* child : transform_.children()) {
        child->gameObject().collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive || !activeInHierarchy_, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

using ObjectRef = Ref<GameObject>;

} // namespace rc
