/*
 * Keeps each object's pose relative to its parent and derives the world pose from it on demand.
 * The setters, world-space ones included, end up writing local values and then mark the whole
 * subtree stale; refreshWorld later recomputes the cached world pose from the parent's. Changes
 * are also passed on to the world and to the object's tag grid, so code that writes a local field
 * directly must call markChanged afterwards.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/TagGrid.h"
#include "platform/core/World.h"

#include <algorithm>

namespace rc {

// The world is told only on the first change since changed_ was last cleared, and only while
// someone watches. The grid and the children are told every time, because a child's world pose
// depends on this one.
void Transform::markChanged() {
    if (!changed_ && watchers_ > 0) {
        owner_.world().noteChanged(owner_);
    }
    changed_ = true;
    worldStale_ = true;
    if (TagGrid* grid = owner_.grid_) {
        grid->moved(owner_);
    }
    for (Transform* c : children_) {
        c->markChanged();
    }
}

void Transform::refreshWorld() const {
    if (parent_) {
        // The same products as composing the parent's pose with this local one on each read.
        const WorldPose& p = parent_->world();
        // With an unrotated parent at x = 10 and scale 2, a local x of 3 lands at 10 + 2 * 3 = 16.
        world_.position = p.position + p.rotation * scale(p.scale, localPosition_);
        world_.rotation = p.rotation * localRotation_;
        world_.scale = scale(p.scale, localScale_);
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    worldStale_ = false;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markChanged();
}
void Transform::setLocalRotation(Quat q) {
    // Normalized here so that rounding does not build up over many small rotations.
    localRotation_ = q.normalized();
    markChanged();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markChanged();
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * scale(lossyScale(), local);
}

// Undoes transformPoint in reverse order: position, rotation, then scale. An axis with zero scale
// has no inverse and gives 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 v = rotation().inverse() * (world - position());
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

void Transform::setPosition(Vec3 worldPosition) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::setRotation(Quat worldRotation) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * worldRotation : worldRotation);
}

void Transform::setPositionAndRotation(Vec3 worldPosition, Quat worldRotation) {
    setPosition(worldPosition);
    setRotation(worldRotation);
}

void Transform::translate(Vec3 translation, Space relativeTo) {
    // Self turns the step by the world rotation but does not scale it, so its length stays in
    // world units.
    Vec3 delta = relativeTo == Space::Self ? rotation() * translation : translation;
    setPosition(position() + delta);
}

void Transform::rotate(Vec3 eulerDegrees, Space relativeTo) {
    Quat q = Quat::euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies
        // the world rotation on the left.
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(Vec3 axis, float degrees, Space relativeTo) {
    Quat q = Quat::angleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return *t;
}

// A transform counts as its own child here, which lets setParent also reject making an object its
// own parent.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    RC_ASSERT(!parent || !parent->isChildOf(*this), "an object cannot become a child of its own descendant");
    // The world pose has to be read before the links change, as afterwards it would be worked out
    // from the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally. Written directly, so
        // the markChanged below covers it, as it does the case where the local pose is kept and
        // the object moves in the world.
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    markChanged();
    owner_.world().onParentChanged(owner_);
}

// Walks down one name per level, taking the first child that matches without backtracking: for
// "a/b" with two children named "a", only the first is searched for "b". An empty path gives this
// transform itself.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

} // namespace rc
