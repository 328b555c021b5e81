#pragma once
// Position, rotation and scale of a scene object, local to its parent, with the world values
// derived on demand and kept until the transform or one of its ancestors changes. Every change
// marks the transform and its descendants as changed, which the physics reads to move
// kinematic bodies that code moved.

#include "platform/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace rc {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

    Vec3 position() const { return world().position; }
    Quat rotation() const { return world().rotation; }
    Vec3 lossyScale() const { return world().scale; }
    void setPosition(Vec3 worldPosition);
    void setRotation(Quat worldRotation);
    void setPositionAndRotation(Vec3 worldPosition, Quat worldRotation);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    // Moves by a translation given in this object's own frame (Self) or in world axes.
    void translate(Vec3 translation, Space relativeTo = Space::Self);
    // Turns by Euler angles about the object's own axes (Self) or the world axes.
    void rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void rotate(Vec3 axis, float degrees, Space relativeTo = Space::Self);

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    Transform* parent() const { return parent_; }
    Transform& root();
    // Reparents; with worldPositionStays the world pose is kept, otherwise the local one.
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by a "/"-separated path of object names, e.g. "HUD/Pause_Btn"; null if none.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

    bool hasChanged() const { return changed_; }
    void clearChanged() { changed_ = false; }
    // A system that follows changes (the physics, for the colliders on this object) watches
    // the transform: while watched, a change after the changed flag was cleared puts the
    // object on the world's list of changed objects (World::takeChangedObjects), so the system
    // visits what changed instead of every transform it watches. Counted: one per watcher.
    void watch() { ++watchers_; }
    void unwatch() { --watchers_; }
    bool watched() const { return watchers_ > 0; }

private:
    friend class World;
    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale = Vec3::one();
    };
    // The world pose, worked out again (from the parent's) after a change.
    const WorldPose& world() const {
        if (worldStale_) {
            refreshWorld();
        }
        return world_;
    }
    void refreshWorld() const;
    void markChanged();

    GameObject& owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    bool changed_ = true;
    std::uint16_t watchers_ = 0;
    // A stale transform's descendants are all stale too: refreshing one refreshes its
    // ancestors first.
    mutable bool worldStale_ = true;
    mutable WorldPose world_;
};

} // namespace rc
