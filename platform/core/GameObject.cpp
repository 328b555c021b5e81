/*
 * Keeps a scene object's state in step with its World. A changed name or tag is stored first and
 * then reported with the old value, a layer change is noted only while the transform is watched,
 * and activation is left to the World. Attached components get their owner, type and hooks before
 * the World is told of them.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace rc {

GameObject::GameObject(World& world, std::string name)
    : world_(world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    if (name == name_) {
        return;
    }
    std::string old = std::exchange(name_, std::move(name));
    world_.onNameChanged(*this, old);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) {
        return;
    }
    std::string old = std::exchange(tag_, std::move(tag));
    world_.onTagChanged(*this, old);
}

void GameObject::setLayer(int layer) {
    RC_ASSERT(layer >= 0 && layer < 32, "layers are numbered 0 to 31");
    if (layer != layer_ && transform_.watched()) {
        world_.noteChanged(*this);
    }
    layer_ = layer;
}

void GameObject::setActive(bool active) { world_.setObjectActive(*this, active); }

Component& GameObject::attach(std::unique_ptr<Component> component, const ComponentClass& cls) {
    RC_ASSERT(!destroying_, "added a component to an object that is being destroyed");
    Component& c = *component;
    c.owner_ = this;
    c.type_ = world_.registry().find(cls);
    c.classId_ = cls.id;
    c.behaviour_ = cls.behaviour;
    if (cls.behaviour) {
        static_cast<Behaviour&>(c).hooks_ = cls.hooks;
        // forEachWithHook() returns early when the bit is missing here, so without this it would
        // skip the new behaviour.
        declaredHooks_ |= cls.hooks;
    }
    components_.push_back(std::move(component));
    world_.onAttached(*this, c);
    return c;
}

bool GameObject::destroyPending() const {
    // Starts at the object itself; a child of a queued parent is pending though its own flag is
    // false.
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (t->gameObject().destroyQueued_) {
            return true;
        }
    }
    return false;
}

} // namespace rc
