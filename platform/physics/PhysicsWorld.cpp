#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <set>
#include <string>

namespace rc {

namespace {

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat fromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// A contact point counts as touching within this distance (Bullet keeps points a little
// apart too, up to its breaking threshold).
constexpr float kTouchDistance = 0.005f;

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Mesh };

// What the broadphase filter and the casts read from a Bullet object's user pointer.
struct ObjectInfo {
    bool isBody = false; // a BodyState, else a ColliderState
    bool isStatic = false;
    int layer = 0;
    const Rigidbody* owner = nullptr; // shapes of one body never meet each other
    // The broadphase proxies this object's proxy has a pair with (kept by PairCache).
    std::vector<btBroadphaseProxy*> partners;
    // Bullet's count of the object's pose changes as the pair tests last saw it, and the
    // step those tests saw it change in (see Dispatcher).
    int poseRevision = -1;
    std::uint32_t posedAt = 0;
};

// A body's drag slows it by the factor 1 / (1 + drag dt) each step; Bullet's damping d scales
// the velocity by (1 - d)^dt instead, so d is chosen to give the same factor per step.
float dragToDamping(float drag, float dt) {
    if (drag <= 0) {
        return 0;
    }
    float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

using ShapeKey = std::array<float, 11>;

} // namespace

struct BodyState;

struct ColliderState : ObjectInfo {
    Collider* collider = nullptr;
    ShapeKind kind = ShapeKind::Box;
    std::uint32_t seq = 0;
    std::size_t index = 0; // in Impl::colliders
    // Places in Impl::dirty and Impl::moving, -1 while not on them.
    std::int32_t dirtySlot = -1;
    std::int32_t movingSlot = -1;

    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    // Standalone colliders (triggers, meshes, body-less and moved-by-code shapes) have an
    // object of their own; the solid shapes of a rigid body are parts of its body instead.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    BodyState* body = nullptr;
    int childIndex = 0;

    Rigidbody* attached = nullptr;
    bool fresh = true;      // not yet built: its initial pose is not a move by code
    bool resolve = false;   // a rigid body above it came or went: find its body again
    bool moved = false;     // code moved it at some point: a kinematic body from then on
    bool changed = false;   // its transform changed since the last sync
    bool clearFlag = false; // its transform's changed flag is ours to clear after the sync
    bool trigger = false;
    ShapeKey key{};
    Vec3 scale = Vec3::one();
    Vec3 lastPosition;
    Vec3 velocity; // estimated from its motion, for standalone colliders that move
    // The colliders it has a pair with (Impl::pairs), so that leaving ends its own pairs
    // without a search through all of them.
    std::vector<ColliderState*> touching;
};

struct BodyState : ObjectInfo {
    BodyState() { isBody = true; }
    Rigidbody* rb = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderState*> parts;
    std::vector<ColliderState*> attachedColliders; // every collider whose body this is
    bool inWorld = false;
    bool partsDirty = true;
    bool kinematic = false;
    bool changed = false;
    // The last step moved it: the triggers and meshes on its own object follow at the next
    // sync, since writing the pose back cleared their object's changed flag.
    bool wroteBack = false;
    Vec3 lastPosition;
    Vec3 preStepVelocity;
};

namespace {

struct OverlapFilter : btOverlapFilterCallback {
    const std::array<std::uint32_t, 32>* masks = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* a = static_cast<const ObjectInfo*>(o0->getUserPointer());
        auto* b = static_cast<const ObjectInfo*>(o1->getUserPointer());
        if (!a || !b || (a->isStatic && b->isStatic)) {
            return false; // two never-moved statics neither collide nor report
        }
        if (a->owner && a->owner == b->owner) {
            return false;
        }
        return ((*masks)[static_cast<std::size_t>(a->layer)] >> b->layer) & 1u;
    }
};

// Bullet tests every pair of shapes whose bounds overlap at every step, even where neither
// side can have moved: a crate or a parked car on the ground, a pickup lying in a zone. Their
// contact cannot have changed since their last test, so it is not made again and the pair's
// contact points stand as that test left them. Pairs with a dynamic body are always tested:
// the simulation moves it. And a pair that nobody could hear of is not tested at all.
class Dispatcher : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&testPair);
    }

    std::uint32_t step = 0; // the step whose pairs are being tested

private:
    static void testPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info) {
        auto& self = static_cast<Dispatcher&>(dispatcher);
        const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (pair.m_algorithm && self.standsStill(a) && self.standsStill(b)) {
            return;
        }
        if (!heard(a, b)) {
            if (pair.m_algorithm) {
                // Its contact points go with its algorithm: once heard again, the pair is
                // tested afresh, whether or not its sides moved.
                pair.m_algorithm->~btCollisionAlgorithm();
                dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
        defaultNearCallback(pair, dispatcher, info);
    }

    // Whether anything could hear of the pair's contact: the simulation, when a dynamic body
    // meets a solid shape (it pushes the body), or a behaviour declaring the hook of the
    // pair's kind (a trigger's enter, stay and exit, or a collision) on the object of either
    // shape or of its body. A pair nobody hears is not tested: a car driving along the street,
    // a soldier's feet on it, an enemy's hit zone round its own body.
    static bool heard(const btCollisionObject& a, const btCollisionObject& b) {
        const auto* ia = static_cast<const ObjectInfo*>(a.getUserPointer());
        const auto* ib = static_cast<const ObjectInfo*>(b.getUserPointer());
        if (!ia || !ib) {
            return true;
        }
        const bool triggers = isTrigger(*ia) || isTrigger(*ib);
        if (!triggers && (!a.isStaticOrKinematicObject() || !b.isStaticOrKinematicObject())) {
            return true;
        }
        const std::uint32_t hooks =
            triggers ? HookTriggerEnter | HookTriggerStay | HookTriggerExit : HookCollision;
        return hears(*ia, hooks) || hears(*ib, hooks);
    }

    static bool isTrigger(const ObjectInfo& info) {
        return !info.isBody && static_cast<const ColliderState&>(info).trigger;
    }

    static bool hears(const ObjectInfo& info, std::uint32_t hooks) {
        auto on = [&](const GameObject& g) { return (g.declaredHooks() & hooks) != 0; };
        if (info.isBody) {
            const auto& b = static_cast<const BodyState&>(info);
            return on(b.rb->gameObject()) ||
                   std::any_of(b.parts.begin(), b.parts.end(), [&](const ColliderState* p) {
                       return on(p->collider->gameObject());
                   });
        }
        const auto& c = static_cast<const ColliderState&>(info);
        return on(c.collider->gameObject()) || (c.attached && on(c.attached->gameObject()));
    }

    // Whether o is not simulated and has kept its pose since the steps before this one.
    bool standsStill(const btCollisionObject& o) const {
        auto* info = static_cast<ObjectInfo*>(o.getUserPointer());
        if (!info || !o.isStaticOrKinematicObject()) {
            return false;
        }
        if (o.getUpdateRevisionInternal() != info->poseRevision) {
            info->poseRevision = o.getUpdateRevisionInternal();
            info->posedAt = step;
        }
        return info->posedAt != step;
    }
};

enum class EventType : std::uint8_t { Enter, Stay, Exit, Collision };

// Bullet's hashed pair cache, keeping each proxy's partners as well (on the object behind the
// proxy), so that a shape leaving the broadphase drops its own pairs instead of every pair
// being looked at (Bullet searches the whole list twice per shape removed). The pairs go in
// the order Bullet's search takes them, so the pair list ends as it would have, and with it
// the order of the narrow phase.
class PairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (getNumOverlappingPairs() > before) {
            partnersOf(a).push_back(b);
            partnersOf(b).push_back(a);
        }
        return pair;
    }

    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                btDispatcher* dispatcher) override {
        const int before = getNumOverlappingPairs();
        void* data = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
        if (getNumOverlappingPairs() < before) {
            std::erase(partnersOf(a), b);
            std::erase(partnersOf(b), a);
        }
        return data;
    }

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        for (const int at : placesOf(proxy)) {
            cleanOverlappingPair(getOverlappingPairArray()[at], dispatcher);
        }
    }

    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override {
        // Bullet walks the list from the front and fills each removed pair's place with the
        // last pair, looking at that place again. Taking this proxy's pairs lowest place
        // first, a pair of its moved into a freed place next, removes them in that order.
        std::set<int> places;
        for (const int at : placesOf(proxy)) {
            places.insert(at);
        }
        std::vector<btBroadphaseProxy*>& partners = partnersOf(proxy);
        for (btBroadphaseProxy* other : partners) {
            std::erase(partnersOf(other), proxy);
        }
        partners.clear();
        btBroadphasePairArray& pairs = getOverlappingPairArray();
        while (!places.empty()) {
            const int at = *places.begin();
            places.erase(places.begin());
            const int last = pairs.size() - 1;
            btHashedOverlappingPairCache::removeOverlappingPair(pairs[at].m_pProxy0,
                                                                pairs[at].m_pProxy1, dispatcher);
            if (last != at && places.erase(last) > 0) {
                places.insert(at);
            }
        }
    }

private:
    static std::vector<btBroadphaseProxy*>& partnersOf(btBroadphaseProxy* proxy) {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return static_cast<ObjectInfo*>(o->getUserPointer())->partners;
    }

    // Where the proxy's pairs are in the pair list, lowest first.
    std::vector<int> placesOf(btBroadphaseProxy* proxy) {
        std::vector<int> places;
        for (btBroadphaseProxy* other : partnersOf(proxy)) {
            const btBroadphasePair* pair = findPair(proxy, other);
            RC_ASSERT(pair, "every pair a proxy's partners name is in the pair list");
            places.push_back(static_cast<int>(pair - getOverlappingPairArrayPtr()));
        }
        std::sort(places.begin(), places.end());
        return places;
    }
};

// The collider a contact or a cast met on a Bullet object: a standalone collider itself, or
// the part of a body at childIndex (its only part when the body's shape is no compound).
ColliderState* colliderOf(const btCollisionObject* o, int childIndex) {
    auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info) {
        return nullptr;
    }
    if (!info->isBody) {
        return static_cast<ColliderState*>(const_cast<ObjectInfo*>(info));
    }
    auto* b = static_cast<BodyState*>(const_cast<ObjectInfo*>(info));
    if (b->parts.empty()) {
        return nullptr;
    }
    if (!b->compound) {
        return b->parts.front();
    }
    return childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->parts.size()
               ? b->parts[static_cast<std::size_t>(childIndex)]
               : nullptr;
}

} // namespace

// Bullet refreshes the bounds of every active object before each step, looking at every
// object it holds. The kinematic ones, and everything code moved, had theirs refreshed by the
// sync (their bounds follow their transforms, which nothing else moves); what is left is the
// dynamic bodies the simulation itself moves, refreshed in Bullet's own order.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    const std::vector<std::unique_ptr<BodyState>>* bodies = nullptr;

    void updateAabbs() override {
        simulated_.clear();
        for (const auto& b : *bodies) {
            if (b->inWorld && !b->kinematic && b->body->isActive()) {
                simulated_.push_back(b->body.get());
            }
        }
        std::sort(simulated_.begin(), simulated_.end(),
                  [](const btCollisionObject* x, const btCollisionObject* y) {
                      return x->getWorldArrayIndex() < y->getWorldArrayIndex();
                  });
        for (btCollisionObject* o : simulated_) {
            updateSingleAabb(o);
        }
    }

private:
    std::vector<btCollisionObject*> simulated_;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    PairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    int fixedLeavesBalanced = 0; // the broadphase's tree of still shapes, when last rebuilt
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    OverlapFilter filter;

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    // The colliders the next sync looks at: new ones, moved ones, ones whose body came or went.
    std::vector<ColliderState*> dirty;
    std::vector<std::pair<std::size_t, ColliderState*>> dirtyOrder; // sync's, kept for its room
    // Standalone shapes whose estimated velocity is not zero, or that moved since the last
    // step: the next step measures them again.
    std::vector<ColliderState*> moving;
    // In the order they joined; null where one left (compacted once half are gone).
    std::vector<ParticleSystem*> particleSystems;
    std::size_t particleHoles = 0;
    bool steppingParticles = false; // the list keeps its places until the pass is over
    std::uint32_t nextSeq = 1;
    bool membershipChanged = true; // since the last sync: something joined, or a body lost a part

    struct Pair {
        std::uint64_t key = 0;
        ColliderState* a = nullptr; // lower sequence
        ColliderState* b = nullptr;
        bool trigger = false;
        bool entered = false; // its enter was dispatched, so its exit is owed
        bool gone = false;    // a side left the simulation: dropped at the next step
    };
    std::vector<Pair> pairs; // sorted by key

    struct Contact {
        std::uint64_t key;
        ColliderState* a;
        ColliderState* b;
        Vec3 point;
        Vec3 relativeVelocity; // b's velocity minus a's
        bool slid;             // found by a slide
    };
    std::vector<Contact> contacts;

    // What slides ran into since the last step: contacts of the next one.
    struct Slid {
        Ref<Collider> mover, obstacle;
        std::uint32_t moverSeq, obstacleSeq;
        Vec3 velocity; // the mover's
        Vec3 point;
    };
    std::vector<Slid> slid;

    struct Event {
        EventType type;
        std::uint64_t key;
        Ref<Collider> a, b;
        std::uint32_t seqA, seqB;
        Vec3 relativeVelocity; // b's velocity minus a's
        Vec3 point;
    };
    std::vector<Event> events;
    std::vector<Pair> nextPairs;
};

namespace {

// A list of colliders where each knows its place (slot), so joining and leaving cost the same
// however long the list is; the order is not kept.
void enlist(std::vector<ColliderState*>& list, std::int32_t ColliderState::*slot, ColliderState& s) {
    if (s.*slot < 0) {
        s.*slot = static_cast<std::int32_t>(list.size());
        list.push_back(&s);
    }
}
void delist(std::vector<ColliderState*>& list, std::int32_t ColliderState::*slot, ColliderState& s) {
    if (s.*slot >= 0) {
        ColliderState* last = list.back();
        list[static_cast<std::size_t>(s.*slot)] = last;
        last->*slot = s.*slot;
        list.pop_back();
        s.*slot = -1;
    }
}

std::uint64_t pairKey(const ColliderState& a, const ColliderState& b) {
    std::uint32_t lo = std::min(a.seq, b.seq), hi = std::max(a.seq, b.seq);
    return (std::uint64_t{lo} << 32) | hi;
}

ShapeKey shapeKeyOf(const ColliderState& s) {
    const Collider& c = *s.collider;
    ShapeKey k{};
    switch (s.kind) {
    case ShapeKind::Box: {
        Vec3 size = static_cast<const BoxCollider&>(c).size;
        k[0] = size.x, k[1] = size.y, k[2] = size.z;
        break;
    }
    case ShapeKind::Sphere:
        k[0] = static_cast<const SphereCollider&>(c).radius;
        break;
    case ShapeKind::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        k[0] = cap.radius, k[1] = cap.height, k[2] = static_cast<float>(cap.direction);
        break;
    }
    case ShapeKind::Mesh: {
        const auto& m = static_cast<const MeshCollider&>(c);
        k[0] = static_cast<float>(m.vertices.size());
        k[1] = static_cast<float>(m.triangles.size());
        k[2] = static_cast<float>(m.version());
        break;
    }
    }
    k[3] = c.center.x, k[4] = c.center.y, k[5] = c.center.z;
    k[6] = s.scale.x, k[7] = s.scale.y, k[8] = s.scale.z;
    k[9] = c.isTrigger ? 1.0f : 0.0f;
    k[10] = s.attached ? 1.0f : 0.0f;
    return k;
}

btTransform transformOf(Vec3 position, Quat rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

// The world pose of a collider's shape: its object's pose with the scaled center applied.
btTransform colliderPose(const ColliderState& s) {
    const Transform& t = s.collider->gameObject().transform();
    Quat r = t.rotation();
    return transformOf(t.position() + r * scale(s.collider->center, s.scale), r);
}

// Calls hook on every running behaviour of the object (and of the attached body's object
// when that is another one) that declares it; alive() is re-checked before each call, since
// an earlier hook may have deactivated or disabled something.
template <class Call, class Alive>
void deliver(GameObject& object, Rigidbody* attached, std::uint32_t hookBit, Alive alive,
             Call call) {
    GameObject* targets[2] = {&object, attached ? &attached->gameObject() : nullptr};
    if (targets[1] == targets[0]) {
        targets[1] = nullptr;
    }
    for (GameObject* target : targets) {
        if (target) {
            target->forEachWithHook(hookBit, alive, call);
        }
    }
}

} // namespace

// ---------------------------------------------------------------- set-up

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    layerMasks_.fill(0xFFFFFFFFu);
    impl_->filter.masks = &layerMasks_;
    impl_->dynamics.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    // The moved shapes meet the others in one walk of the two trees a step instead of one
    // search from each moved shape: a swarm of missiles shares the walk.
    impl_->broadphase.m_deferedcollide = true;
    impl_->dynamics.setGravity(toBt(gravity_));
    // Static shapes never need their bounds refreshed; we refresh what we move ourselves.
    impl_->dynamics.setForceUpdateAllAabbs(false);
    impl_->dynamics.bodies = &impl_->bodies;
    // Objects created before the system was added join now.
    std::vector<GameObject*> stack(world.roots().begin(), world.roots().end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) {
            continue;
        }
        for (const auto& c : o->components()) {
            if (auto* rb = componentCast<Rigidbody>(c.get()); rb && c->isCreated()) {
                rb->physics_ = this;
                addBody(*rb);
            } else if (auto* col = componentCast<Collider>(c.get());
                       col && col->isActiveAndEnabled()) {
                col->physics_ = this;
                addCollider(*col);
            } else if (auto* ps = componentCast<ParticleSystem>(c.get());
                       ps && ps->isActiveAndEnabled()) {
                addParticleSystem(*ps);
            }
        }
        for (Transform* child : o->transform().children()) {
            stack.push_back(&child->gameObject());
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& s : impl_->colliders) {
        s->collider->gameObject().transform().unwatch();
        if (s->objectInWorld) {
            impl_->dynamics.removeCollisionObject(s->object.get());
        }
        s->collider->state_ = nullptr;
        s->collider->physics_ = nullptr;
    }
    for (auto& b : impl_->bodies) {
        if (b->inWorld) {
            impl_->dynamics.removeRigidBody(b->body.get());
        }
        b->rb->state_ = nullptr;
        b->rb->physics_ = nullptr;
    }
}

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    impl_->dynamics.setGravity(toBt(g));
    for (auto& b : impl_->bodies) {
        b->rb->settingsDirty_ = true;
    }
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    RC_ASSERT(a >= 0 && a < 32 && b >= 0 && b < 32, "layers are 0 to 31");
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        return;
    }
    auto set = [&](int x, int y) {
        std::uint32_t bit = 1u << y;
        auto& m = layerMasks_[static_cast<std::size_t>(x)];
        m = collide ? (m | bit) : (m & ~bit);
    };
    set(a, b);
    set(b, a);
    // Pairs already in the broadphase were filtered with the old matrix: re-add everything.
    for (auto& s : impl_->colliders) {
        if (s->objectInWorld) {
            impl_->dynamics.removeCollisionObject(s->object.get());
            impl_->dynamics.addCollisionObject(s->object.get(), 1, -1);
        }
    }
    for (auto& bs : impl_->bodies) {
        if (bs->inWorld) {
            impl_->dynamics.removeRigidBody(bs->body.get());
            impl_->dynamics.addRigidBody(bs->body.get(), 1, -1);
        }
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        return false;
    }
    return (layerMasks_[static_cast<std::size_t>(a)] >> b) & 1u;
}

std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::setAttached(ColliderState& s, Rigidbody* rb) {
    if (s.attached == rb) {
        return;
    }
    if (s.attached) {
        std::erase(s.attached->state_->attachedColliders, &s);
    }
    s.attached = rb;
    if (rb) {
        rb->state_->attachedColliders.push_back(&s);
    }
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.state_) {
        return;
    }
    auto s = std::make_unique<ColliderState>();
    s->collider = &collider;
    if (componentCast<SphereCollider>(&collider)) {
        s->kind = ShapeKind::Sphere;
    } else if (componentCast<CapsuleCollider>(&collider)) {
        s->kind = ShapeKind::Capsule;
    } else if (componentCast<MeshCollider>(&collider)) {
        s->kind = ShapeKind::Mesh;
    } else {
        s->kind = ShapeKind::Box;
    }
    s->seq = impl_->nextSeq++;
    impl_->membershipChanged = true;
    s->index = impl_->colliders.size();
    collider.state_ = s.get();
    collider.gameObject().transform().watch();
    enlist(impl_->dirty, &ColliderState::dirtySlot, *s);
    impl_->colliders.push_back(std::move(s));
}

void PhysicsWorld::removeCollider(Collider& collider) {
    ColliderState* s = collider.state_;
    if (!s) {
        return;
    }
    Impl& im = *impl_;
    collider.gameObject().transform().unwatch();
    delist(im.dirty, &ColliderState::dirtySlot, *s);
    delist(im.moving, &ColliderState::movingSlot, *s);
    setAttached(*s, nullptr);
    if (s->objectInWorld) {
        im.dynamics.removeCollisionObject(s->object.get());
        s->objectInWorld = false;
    }
    if (BodyState* b = s->body) {
        // The body's shape holds this collider's shape: take the body out until it is rebuilt
        // (a cast before the next step rebuilds it; a standalone shape leaves at once).
        im.membershipChanged = true;
        if (b->inWorld) {
            im.dynamics.removeRigidBody(b->body.get());
            b->inWorld = false;
        }
        std::erase(b->parts, s);
        b->partsDirty = true;
        if (b->body) {
            b->body->setCollisionShape(&b->empty);
        }
        b->compound.reset();
    }

    // The pairs it was in end now (marked gone: the next step drops them); the exits owed
    // are dispatched once it is out, in pair order.
    std::vector<Impl::Event> exits;
    for (ColliderState* other : s->touching) {
        const std::uint64_t key = pairKey(*s, *other);
        auto it = std::lower_bound(im.pairs.begin(), im.pairs.end(), key,
                                   [](const Impl::Pair& p, std::uint64_t k) { return p.key < k; });
        RC_ASSERT(it != im.pairs.end() && it->key == key && !it->gone,
                  "every collider a collider touches has a pair with it");
        if (it == im.pairs.end() || it->key != key || it->gone) {
            continue;
        }
        it->gone = true;
        std::erase(other->touching, s);
        if (it->trigger && it->entered) {
            exits.push_back({EventType::Exit,
                             it->key,
                             Ref<Collider>(it->a->collider),
                             Ref<Collider>(it->b->collider),
                             it->a->seq,
                             it->b->seq,
                             {},
                             {}});
        }
    }
    s->touching.clear();
    std::sort(exits.begin(), exits.end(),
              [](const Impl::Event& x, const Impl::Event& y) { return x.key < y.key; });
    std::uint32_t removedSeq = s->seq;

    std::size_t index = s->index;
    auto& list = im.colliders;
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->index = index;
    }
    list.pop_back();
    collider.state_ = nullptr;

    for (const auto& e : exits) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) {
            continue;
        }
        // The side still simulated must still be the one the pair was made with.
        auto sideAlive = [&](Collider* c, std::uint32_t seq) {
            return seq == removedSeq || (c->state_ && c->state_->seq == seq);
        };
        auto alive = [&] { return sideAlive(a, e.seqA) && sideAlive(b, e.seqB); };
        if (!alive()) {
            continue;
        }
        deliver(a->gameObject(), a->attachedRigidbody(), HookTriggerExit, alive,
                [&](Behaviour& h) { h.onTriggerExit(*b); });
        deliver(b->gameObject(), b->attachedRigidbody(), HookTriggerExit, alive,
                [&](Behaviour& h) { h.onTriggerExit(*a); });
    }
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (body.state_) {
        return;
    }
    auto b = std::make_unique<BodyState>();
    b->rb = &body;
    b->index = impl_->bodies.size();
    body.state_ = b.get();
    body.settingsDirty_ = true;
    impl_->membershipChanged = true;
    impl_->bodies.push_back(std::move(b));
    resolveBelow(body.gameObject()); // the colliders below it may belong to it now
}

void PhysicsWorld::onReparented(GameObject& object) {
    resolveBelow(object);
}

void PhysicsWorld::resolveBelow(GameObject& top) {
    std::vector<GameObject*> stack{&top};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components()) {
            if (auto* col = componentCast<Collider>(c.get()); col && col->state_) {
                col->state_->resolve = true;
                enlist(impl_->dirty, &ColliderState::dirtySlot, *col->state_);
            }
        }
        for (Transform* child : o->transform().children()) {
            stack.push_back(&child->gameObject());
        }
    }
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    BodyState* b = body.state_;
    if (!b) {
        return;
    }
    Impl& im = *impl_;
    im.membershipChanged = true;
    if (b->inWorld) {
        im.dynamics.removeRigidBody(b->body.get());
    }
    // Its colliders become standalone shapes; they are rebuilt at the next sync.
    for (ColliderState* s : b->attachedColliders) {
        s->owner = nullptr;
        s->attached = nullptr;
        s->key = {};
        if (s->body == b) {
            s->body = nullptr;
            s->shape.reset();
        } else {
            s->resolve = true; // a body further up may take it
        }
        enlist(im.dirty, &ColliderState::dirtySlot, *s);
    }
    std::size_t index = b->index;
    auto& list = im.bodies;
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->index = index;
    }
    list.pop_back();
    body.state_ = nullptr;
}

void PhysicsWorld::addParticleSystem(ParticleSystem& system) {
    if (system.physicsSlot_ != ParticleSystem::kNotListed) {
        return;
    }
    system.physicsSlot_ = static_cast<std::uint32_t>(impl_->particleSystems.size());
    impl_->particleSystems.push_back(&system);
}

void PhysicsWorld::removeParticleSystem(ParticleSystem& system) {
    if (system.physicsSlot_ == ParticleSystem::kNotListed) {
        return;
    }
    impl_->particleSystems[system.physicsSlot_] = nullptr;
    system.physicsSlot_ = ParticleSystem::kNotListed;
    ++impl_->particleHoles;
    if (!impl_->steppingParticles) {
        compactParticleSystems();
    }
}

void PhysicsWorld::compactParticleSystems() {
    auto& list = impl_->particleSystems;
    if (impl_->particleHoles * 2 > list.size()) {
        std::erase(list, nullptr);
        impl_->particleHoles = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i]->physicsSlot_ = static_cast<std::uint32_t>(i);
        }
    }
}

// ---------------------------------------------------------------- building

namespace {

std::unique_ptr<btCollisionShape> buildShape(ColliderState& s, Log& log) {
    const Collider& c = *s.collider;
    Vec3 sc{std::fabs(s.scale.x), std::fabs(s.scale.y), std::fabs(s.scale.z)};
    switch (s.kind) {
    case ShapeKind::Box: {
        Vec3 size = static_cast<const BoxCollider&>(c).size;
        Vec3 h = scale(Vec3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}, sc) * 0.5f;
        h = {std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)};
        auto box = std::make_unique<btBoxShape>(toBt(h));
        // Bullet keeps the margin inside the box; thin boxes need a thinner one.
        box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
        return box;
    }
    case ShapeKind::Sphere: {
        float r =
            std::fabs(static_cast<const SphereCollider&>(c).radius) * std::max({sc.x, sc.y, sc.z});
        return std::make_unique<btSphereShape>(std::max(r, 1e-4f));
    }
    case ShapeKind::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        int axis = static_cast<int>(cap.direction);
        float along = axis == 0 ? sc.x : (axis == 1 ? sc.y : sc.z);
        float across = axis == 0 ? std::max(sc.y, sc.z)
                                 : (axis == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y));
        float r = std::max(std::fabs(cap.radius) * across, 1e-4f);
        float cylinder = std::max(0.0f, std::fabs(cap.height) * along - 2 * r);
        if (axis == 0) {
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        }
        if (axis == 2) {
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        }
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ShapeKind::Mesh: {
        const auto& m = static_cast<const MeshCollider&>(c);
        auto mesh = std::make_unique<btTriangleMesh>();
        const int n = static_cast<int>(m.vertices.size());
        bool bad = m.triangles.size() % 3 != 0;
        for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
            int ia = m.triangles[i], ib = m.triangles[i + 1], ic = m.triangles[i + 2];
            if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) {
                bad = true;
                continue;
            }
            auto v = [&](int idx) {
                return toBt(scale(m.vertices[static_cast<std::size_t>(idx)], s.scale));
            };
            mesh->addTriangle(v(ia), v(ib), v(ic));
        }
        if (bad) {
            log.error("MeshCollider on \"" + c.gameObject().name() +
                      "\": triangle indices must come in threes and name existing vertices; bad "
                      "ones are skipped");
        }
        if (mesh->getNumTriangles() == 0) {
            return std::make_unique<btEmptyShape>();
        }
        auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        s.mesh = std::move(mesh);
        return shape;
    }
    }
    return nullptr;
}

void setStandaloneFlags(ColliderState& s) {
    btCollisionObject& o = *s.object;
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (s.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    s.isStatic = !s.attached && !s.moved;
    if (s.isStatic) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        // Asleep: pairs of a static and a sleeping body are not re-tested each step.
        o.forceActivationState(ISLAND_SLEEPING);
    } else {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setCollisionFlags(flags);
        o.forceActivationState(DISABLE_DEACTIVATION);
    }
}

// Bullet's broadphase files the shapes that stand still in a tree of their own, one by one as
// they settle, and only nudges its balance a little each step: the tree a level's statics
// grow after a load is deep and lopsided, and every step's pair search and every ray walks
// it. It is rebuilt from the top whenever it has grown by a quarter since it last was (a
// load's statics settle over its first steps; the cost stays in proportion to the growth).
void rebalanceFixedTree(btDbvtBroadphase& broadphase, int& leavesWhenBalanced) {
    btDbvt& fixed = broadphase.m_sets[1];
    leavesWhenBalanced = std::min(leavesWhenBalanced, fixed.m_leaves);
    if (fixed.m_leaves > leavesWhenBalanced + leavesWhenBalanced / 4 + 16) {
        fixed.optimizeTopDown();
        leavesWhenBalanced = fixed.m_leaves;
    }
}

} // namespace

void PhysicsWorld::onPhysicsStep(float dt) {
    Impl& im = *impl_;
    // The order of a step:
    // (1) sync from transforms: shapes and bodies are (re)built as needed; body-less shapes
    //     that code moved become kinematic and go where their transform is; dynamic bodies
    //     that code moved are teleported there and keep their velocity; kinematic bodies
    //     follow their transforms. Velocities set and forces added since the last step are
    //     handed to Bullet.
    sync(dt, true);

    // (2) one simulation step of exactly dt, no substeps.
    ++im.dispatcher.step;
    im.dynamics.stepSimulation(dt, 0, dt);
    rebalanceFixedTree(im.broadphase, im.fixedLeavesBalanced);

    // (3) dynamic bodies' poses and velocities back to their transforms, clearing the
    //     changed flag so that the next sync does not take them for moves by code.
    for (auto& bp : im.bodies) {
        BodyState& b = *bp;
        if (!b.inWorld || b.kinematic) {
            continue;
        }
        Rigidbody& rb = *b.rb;
        if (b.body->isActive()) {
            const btTransform& x = b.body->getWorldTransform();
            Transform& t = rb.gameObject().transform();
            t.setPositionAndRotation(fromBt(x.getOrigin()), fromBt(x.getRotation()).normalized());
            t.clearChanged();
            b.wroteBack = true;
        }
        rb.velocity_ = fromBt(b.body->getLinearVelocity());
        rb.angularVelocity_ = fromBt(b.body->getAngularVelocity()) * kRadToDeg;
    }

    // (4) contacts of this step, in pair-key order (the registration order of the two
    //     colliders), compared with the last step's pairs; then dispatched.
    im.contacts.clear();
    auto sideVelocity = [](const ColliderState& s) {
        if (s.body) {
            return s.body->preStepVelocity;
        }
        return s.velocity;
    };
    const int manifolds = im.dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* pm = im.dispatcher.getManifoldByIndexInternal(m);
        ColliderState* lastA = nullptr;
        ColliderState* lastB = nullptr;
        for (int p = 0; p < pm->getNumContacts(); ++p) {
            const btManifoldPoint& pt = pm->getContactPoint(p);
            if (pt.getDistance() > kTouchDistance) {
                continue;
            }
            ColliderState* a = colliderOf(pm->getBody0(), pt.m_index0);
            ColliderState* b = colliderOf(pm->getBody1(), pt.m_index1);
            if (!a || !b || a == b || (a == lastA && b == lastB)) {
                continue;
            }
            lastA = a;
            lastB = b;
            if (a->seq > b->seq) {
                std::swap(a, b);
            }
            Vec3 point =
                (fromBt(pt.getPositionWorldOnA()) + fromBt(pt.getPositionWorldOnB())) * 0.5f;
            im.contacts.push_back(
                {pairKey(*a, *b), a, b, point, sideVelocity(*b) - sideVelocity(*a), false});
        }
    }
    // What the slides of this step ran into, with the velocity each mover came at.
    for (const Impl::Slid& hit : im.slid) {
        Collider* mover = hit.mover.get();
        Collider* obstacle = hit.obstacle.get();
        if (!mover || !obstacle || !mover->state_ || !obstacle->state_ ||
            mover->state_->seq != hit.moverSeq || obstacle->state_->seq != hit.obstacleSeq) {
            continue;
        }
        ColliderState* a = mover->state_;
        ColliderState* b = obstacle->state_;
        Vec3 relative = sideVelocity(*b) - hit.velocity;
        if (a->seq > b->seq) {
            std::swap(a, b);
            relative = -relative;
        }
        im.contacts.push_back({pairKey(*a, *b), a, b, hit.point, relative, true});
    }
    im.slid.clear();
    // One contact per pair; a slide's, which knows the speed of the approach, first.
    std::sort(im.contacts.begin(), im.contacts.end(),
              [](const Impl::Contact& x, const Impl::Contact& y) {
                  return x.key != y.key ? x.key < y.key : x.slid > y.slid;
              });
    im.contacts.erase(
        std::unique(im.contacts.begin(), im.contacts.end(),
                    [](const Impl::Contact& x, const Impl::Contact& y) { return x.key == y.key; }),
        im.contacts.end());

    auto asleep = [](const ColliderState& s) {
        const btCollisionObject* o =
            s.body ? static_cast<const btCollisionObject*>(s.body->body.get()) : s.object.get();
        return !o || !o->isActive();
    };
    auto makeEvent = [&](EventType type, std::uint64_t key, ColliderState* a, ColliderState* b,
                         Vec3 point, Vec3 relativeVelocity) {
        return Impl::Event{type,   key,    Ref<Collider>(a->collider), Ref<Collider>(b->collider),
                           a->seq, b->seq, relativeVelocity,           point};
    };

    im.events.clear();
    im.nextPairs.clear();
    // Who touches whom follows the pairs: a pair that begins adds both sides, one that ends
    // takes them off.
    auto touch = [](ColliderState* a, ColliderState* b) {
        a->touching.push_back(b);
        b->touching.push_back(a);
    };
    auto part = [](ColliderState* a, ColliderState* b) {
        std::erase(a->touching, b);
        std::erase(b->touching, a);
    };
    std::size_t i = 0, j = 0;
    while (i < im.pairs.size() || j < im.contacts.size()) {
        if (i < im.pairs.size() && im.pairs[i].gone) {
            ++i; // a side left: its exit was dispatched then
            continue;
        }
        const bool takeOld = j == im.contacts.size() ||
                             (i < im.pairs.size() && im.pairs[i].key < im.contacts[j].key);
        const bool takeNew = i == im.pairs.size() ||
                             (j < im.contacts.size() && im.contacts[j].key < im.pairs[i].key);
        if (takeOld) {
            Impl::Pair& old = im.pairs[i++];
            if (asleep(*old.a) && asleep(*old.b)) {
                // Bullet does not test pairs whose both sides sleep: they still touch.
                im.nextPairs.push_back(old);
                if (old.trigger) {
                    im.events.push_back(makeEvent(EventType::Stay, old.key, old.a, old.b, {}, {}));
                }
            } else {
                if (old.trigger && old.entered) {
                    im.events.push_back(makeEvent(EventType::Exit, old.key, old.a, old.b, {}, {}));
                }
                part(old.a, old.b);
            }
            continue;
        }
        const Impl::Contact& c = im.contacts[j++];
        const bool trigger = c.a->trigger || c.b->trigger;
        auto begin = [&] {
            im.nextPairs.push_back({c.key, c.a, c.b, trigger, false});
            touch(c.a, c.b);
            im.events.push_back(makeEvent(trigger ? EventType::Enter : EventType::Collision, c.key,
                                          c.a, c.b, c.point, c.relativeVelocity));
            if (trigger) { // staying is every step of the overlap, the first one too
                im.events.push_back(
                    makeEvent(EventType::Stay, c.key, c.a, c.b, c.point, c.relativeVelocity));
            }
        };
        if (takeNew) {
            begin();
            continue;
        }
        Impl::Pair old = im.pairs[i++];
        if (old.trigger != trigger) {
            // A collider switched between trigger and solid: the old pair ends, a new one begins.
            if (old.trigger && old.entered) {
                im.events.push_back(makeEvent(EventType::Exit, old.key, old.a, old.b, {}, {}));
            }
            part(old.a, old.b);
            begin();
            continue;
        }
        im.nextPairs.push_back(old);
        if (trigger) {
            im.events.push_back(
                makeEvent(EventType::Stay, c.key, c.a, c.b, c.point, c.relativeVelocity));
        }
    }
    im.pairs.swap(im.nextPairs);

    // Dispatch. Hooks may deactivate objects or disable colliders: those leave the
    // simulation at once (owing their exits there), so every call re-checks both sides.
    std::vector<Impl::Event> events;
    events.swap(im.events);
    for (const Impl::Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        auto alive = [&] {
            return a && b && a->state_ && b->state_ && a->state_->seq == e.seqA &&
                   b->state_->seq == e.seqB;
        };
        if (!alive()) {
            continue;
        }
        switch (e.type) {
        case EventType::Enter: {
            auto it =
                std::lower_bound(im.pairs.begin(), im.pairs.end(), e.key,
                                 [](const Impl::Pair& p, std::uint64_t k) { return p.key < k; });
            if (it == im.pairs.end() || it->key != e.key || it->gone) {
                continue;
            }
            it->entered = true;
            deliver(a->gameObject(), a->state_->attached, HookTriggerEnter, alive,
                    [&](Behaviour& h) { h.onTriggerEnter(*b); });
            deliver(b->gameObject(), b->state_ ? b->state_->attached : nullptr, HookTriggerEnter,
                    alive, [&](Behaviour& h) { h.onTriggerEnter(*a); });
            break;
        }
        case EventType::Stay:
            deliver(a->gameObject(), a->state_->attached, HookTriggerStay, alive,
                    [&](Behaviour& h) { h.onTriggerStay(*b); });
            deliver(b->gameObject(), b->state_ ? b->state_->attached : nullptr, HookTriggerStay,
                    alive, [&](Behaviour& h) { h.onTriggerStay(*a); });
            break;
        case EventType::Exit:
            deliver(a->gameObject(), a->state_->attached, HookTriggerExit, alive,
                    [&](Behaviour& h) { h.onTriggerExit(*b); });
            deliver(b->gameObject(), b->state_ ? b->state_->attached : nullptr, HookTriggerExit,
                    alive, [&](Behaviour& h) { h.onTriggerExit(*a); });
            break;
        case EventType::Collision: {
            Rigidbody* rbA = a->state_->attached;
            Rigidbody* rbB = b->state_->attached;
            Collision forA{rbB ? &rbB->gameObject() : &b->gameObject(), b, e.relativeVelocity,
                           e.point};
            Collision forB{rbA ? &rbA->gameObject() : &a->gameObject(), a, -e.relativeVelocity,
                           e.point};
            deliver(a->gameObject(), rbA, HookCollision, alive,
                    [&](Behaviour& h) { h.onCollision(forA); });
            deliver(b->gameObject(), rbB, HookCollision, alive,
                    [&](Behaviour& h) { h.onCollision(forB); });
            break;
        }
        }
    }

    // (5) particles move against the world as it now stands and report their hits. A listed
    // system is active, enabled and awake (leaving clears its place at once), so the list is
    // walked as it stands: those that joined during this pass come after its end and wait for
    // the next step, and it is not compacted until the pass is over.
    ++stepsTaken_;
    im.steppingParticles = true;
    const std::size_t listed = im.particleSystems.size();
    for (std::size_t k = 0; k < listed; ++k) {
        if (ParticleSystem* ps = im.particleSystems[k]) {
            ps->step(*this, dt);
        }
    }
    im.steppingParticles = false;
    compactParticleSystems();
}

// Brings the Bullet objects in line with the components: shapes, bodies, settings, layers
// and the poses code gave them. Runs before each step and before each cast; forStep also
// pushes velocities and forces and measures how far moved shapes went.
void PhysicsWorld::sync(float dt, bool forStep) {
    Impl& im = *impl_;
    im.membershipChanged = false;
    // What to look at: the colliders that joined, whose body came or went (or whose object got
    // another parent), whose object moved or changed layer, that follow a body the last step
    // moved, that moved since the last step (for their velocity), or, before a step, whose
    // configured fields code changed (the one thing read of every collider). All in list
    // order, as a visit of every collider would meet them.
    auto enlistColliders = [&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (auto* col = componentCast<Collider>(c.get()); col && col->state_) {
                enlist(im.dirty, &ColliderState::dirtySlot, *col->state_);
            }
        }
    };
    if (forStep) {
        for (const Ref<GameObject>& ref : world_.takeChangedObjects()) {
            if (GameObject* o = ref.get()) {
                enlistColliders(*o);
            }
        }
    } else {
        // A cast's sync places what joined and the bodies; the other shapes that moved wait
        // for the step, as they do for a cast when nothing joined. A joiner's object that moved
        // goes with all its colliders, since the changed flag they share is cleared here.
        for (std::size_t k = 0; k < im.dirty.size(); ++k) {
            GameObject& o = im.dirty[k]->collider->gameObject();
            if (o.transform().hasChanged()) {
                enlistColliders(o);
            }
        }
    }
    for (auto& bp : im.bodies) {
        if (bp->wroteBack) {
            for (ColliderState* s : bp->attachedColliders) {
                if (s->object) {
                    enlist(im.dirty, &ColliderState::dirtySlot, *s);
                }
            }
        }
    }
    if (forStep) {
        for (ColliderState* s : im.moving) {
            enlist(im.dirty, &ColliderState::dirtySlot, *s);
        }
    }
    // Configured fields changed by code take effect at the next step, as moves by code do;
    // a cast's sync (what joined since the step) does not look at every collider for them.
    if (forStep) {
        for (auto& sp : im.colliders) {
            ColliderState& s = *sp;
            if (s.dirtySlot < 0 && shapeKeyOf(s) != s.key) {
                enlist(im.dirty, &ColliderState::dirtySlot, s);
            }
        }
    }
    std::vector<ColliderState*> dirty;
    dirty.swap(im.dirty);
    // Sorted by their places in the list, read once each: comparing through the pointers
    // would fetch every collider again and again.
    auto& order = im.dirtyOrder;
    order.clear();
    for (ColliderState* s : dirty) {
        s->dirtySlot = -1;
        order.emplace_back(s->index, s);
    }
    std::sort(order.begin(), order.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (std::size_t k = 0; k < order.size(); ++k) {
        dirty[k] = order[k].second;
    }

    // Read every changed flag first: several colliders may share one transform.
    for (ColliderState* sp : dirty) {
        ColliderState& s = *sp;
        s.changed = s.collider->gameObject().transform().hasChanged();
        s.clearFlag = s.changed;
    }
    for (auto& bp : im.bodies) {
        bp->changed = bp->rb->gameObject().transform().hasChanged();
    }

    // Shapes and roles.
    for (ColliderState* sp : dirty) {
        ColliderState& s = *sp;
        Collider& c = *s.collider;
        const Transform& t = c.gameObject().transform();
        if (s.fresh || s.resolve) {
            s.resolve = false;
            Rigidbody* rb = c.attachedRigidbody();
            setAttached(s, rb && rb->state_ ? rb : nullptr);
            s.owner = s.attached;
        }
        if (s.fresh || s.changed) {
            s.scale = t.lossyScale();
        }
        BodyState* wantBody =
            s.attached && !c.isTrigger && s.kind != ShapeKind::Mesh ? s.attached->state_ : nullptr;
        ShapeKey key = shapeKeyOf(s);
        const int layer = c.gameObject().layer();
        const bool rebuild = key != s.key || !s.shape || wantBody != s.body;
        if (rebuild) {
            if (s.body) {
                BodyState& old = *s.body;
                if (old.inWorld) {
                    im.dynamics.removeRigidBody(old.body.get());
                    old.inWorld = false;
                }
                if (old.body) {
                    old.body->setCollisionShape(&old.empty);
                }
                old.compound.reset();
                old.partsDirty = true;
                std::erase(old.parts, &s);
            }
            if (s.objectInWorld) {
                im.dynamics.removeCollisionObject(s.object.get());
                s.objectInWorld = false;
            }
            s.object.reset();
            s.mesh.reset();
            s.shape = buildShape(s, world_.log());
            s.key = key;
            s.trigger = c.isTrigger;
            s.body = wantBody;
            s.layer = layer;
            if (wantBody) {
                s.isStatic = false;
                wantBody->partsDirty = true;
                wantBody->parts.push_back(&s);
            } else {
                s.object = std::make_unique<btCollisionObject>();
                s.object->setCollisionShape(s.shape.get());
                s.object->setUserPointer(&s);
                if (s.changed && !s.fresh && !s.attached) {
                    s.moved = true;
                }
                setStandaloneFlags(s);
                s.object->setWorldTransform(colliderPose(s));
                im.dynamics.addCollisionObject(s.object.get(), 1, -1);
                s.objectInWorld = true;
                s.lastPosition = fromBt(s.object->getWorldTransform().getOrigin());
            }
            s.fresh = false;
            s.changed = false; // placed where its transform is
        } else if (!wantBody && layer != s.layer) {
            s.layer = layer;
            im.dynamics.removeCollisionObject(s.object.get());
            im.dynamics.addCollisionObject(s.object.get(), 1, -1);
        }
    }

    // Bodies: parts, settings, poses.
    for (auto& bp : im.bodies) {
        BodyState& b = *bp;
        Rigidbody& rb = *b.rb;
        Transform& t = rb.gameObject().transform();
        const int layer = rb.gameObject().layer();
        const bool needsRebuild = b.partsDirty || rb.settingsDirty_ || !b.body || layer != b.layer;
        if (needsRebuild) {
            if (b.inWorld) {
                im.dynamics.removeRigidBody(b.body.get());
                b.inWorld = false;
            }
            std::sort(
                b.parts.begin(), b.parts.end(),
                [](const ColliderState* x, const ColliderState* y) { return x->seq < y->seq; });
            btCollisionShape* shape = &b.empty;
            b.compound.reset();
            const btTransform bodyPose = transformOf(t.position(), t.rotation());
            if (b.parts.size() == 1 &&
                &b.parts.front()->collider->gameObject() == &rb.gameObject() &&
                b.parts.front()->collider->center == Vec3::zero()) {
                shape = b.parts.front()->shape.get();
            } else if (!b.parts.empty()) {
                b.compound =
                    std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
                const btTransform inverse = bodyPose.inverse();
                for (std::size_t k = 0; k < b.parts.size(); ++k) {
                    b.parts[k]->childIndex = static_cast<int>(k);
                    b.compound->addChildShape(inverse * colliderPose(*b.parts[k]),
                                              b.parts[k]->shape.get());
                }
                shape = b.compound.get();
            }
            const bool kinematic = rb.isKinematic_;
            const float mass = rb.mass_ > 0 ? rb.mass_ : 1.0f;
            btVector3 inertia(0, 0, 0);
            if (!kinematic) {
                if (shape == &b.empty) {
                    inertia = btVector3(1, 1, 1) * (mass / 6.0f); // a unit cube's
                } else {
                    shape->calculateLocalInertia(mass, inertia);
                }
            }
            if (!b.body) {
                btRigidBody::btRigidBodyConstructionInfo ci(kinematic ? 0 : mass, nullptr, shape,
                                                            inertia);
                b.body = std::make_unique<btRigidBody>(ci);
                b.body->setUserPointer(&b);
                b.body->setWorldTransform(bodyPose);
                b.body->setInterpolationWorldTransform(bodyPose);
                b.lastPosition = t.position();
            } else {
                b.body->setCollisionShape(shape);
            }
            btRigidBody& body = *b.body;
            int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                     btCollisionObject::CF_STATIC_OBJECT);
            if (kinematic) {
                body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
                body.setMassProps(0, btVector3(0, 0, 0));
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
                body.forceActivationState(DISABLE_DEACTIVATION);
            } else {
                body.setCollisionFlags(flags);
                body.setMassProps(mass, inertia);
                body.forceActivationState(ACTIVE_TAG);
                body.setDeactivationTime(0);
            }
            const std::uint32_t k = rb.constraints_;
            body.setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1,
                                           k & FreezePositionZ ? 0 : 1));
            body.setAngularFactor(btVector3(k & FreezeRotationX ? 0 : 1,
                                            k & FreezeRotationY ? 0 : 1,
                                            k & FreezeRotationZ ? 0 : 1));
            body.setDamping(dragToDamping(rb.drag_, kPhysicsStep),
                            dragToDamping(rb.angularDrag_, kPhysicsStep));
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(rb.useGravity_ && !kinematic ? toBt(gravity_) : btVector3(0, 0, 0));
            body.updateInertiaTensor();
            // Fast small bodies (shots) would pass through thin walls in one step.
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 extent = hi - lo;
            const float smallest = extent[extent.minAxis()] * 0.5f;
            if (!kinematic && shape != &b.empty && smallest > 0) {
                body.setCcdMotionThreshold(smallest);
                body.setCcdSweptSphereRadius(smallest * 0.8f);
            } else {
                body.setCcdMotionThreshold(0);
            }
            b.kinematic = kinematic;
            b.layer = layer;
            // A kinematic body without solid parts (a missile's, whose only shape is its
            // trigger) neither moves under the simulation nor touches anything: Bullet is
            // spared its broadphase entry, the pairs that entry makes and its updates.
            b.inWorld = !(kinematic && shape == &b.empty);
            if (b.inWorld) {
                im.dynamics.addRigidBody(&body, 1, -1);
            }
            b.partsDirty = false;
            rb.settingsDirty_ = false;
        }

        btRigidBody& body = *b.body;
        if (b.compound && !needsRebuild) {
            // A part whose own transform changed moved within the body, whether or not code
            // moved the body in the same frame.
            bool partMoved = false;
            btTransform inverse;
            for (ColliderState* part : b.parts) {
                if (part->changed) {
                    if (!partMoved) {
                        inverse = transformOf(t.position(), t.rotation()).inverse();
                        partMoved = true;
                    }
                    b.compound->updateChildTransform(part->childIndex,
                                                     inverse * colliderPose(*part), false);
                }
            }
            if (partMoved) {
                b.compound->recalculateLocalAabb();
                body.setWorldTransform(body.getWorldTransform()); // its pairs are tested again
                if (!b.changed && b.inWorld) {
                    im.dynamics.updateSingleAabb(&body); // its bounds, which Bullet leaves to us
                }
            }
        }
        if (b.changed || needsRebuild) {
            const btTransform pose = transformOf(t.position(), t.rotation());
            // A kinematic body given the pose it has (a character standing still, set where
            // it stands every step) did not move: its pairs keep their last test.
            if (!b.kinematic || needsRebuild || !(body.getWorldTransform() == pose)) {
                body.setWorldTransform(pose);
                if (!b.kinematic || needsRebuild) {
                    body.setInterpolationWorldTransform(pose); // a teleport, not a sweep
                }
                if (b.inWorld) {
                    im.dynamics.updateSingleAabb(&body);
                }
            }
            body.activate(true);
        }
        if (forStep) {
            const Vec3 position = t.position();
            if (b.kinematic) {
                b.preStepVelocity = (position - b.lastPosition) / dt;
            } else {
                const Vec3 v = rb.masked(rb.velocity_);
                const Vec3 w = rb.angularVelocity_ * kDegToRad;
                if (!(fromBt(body.getLinearVelocity()) == v) ||
                    !(fromBt(body.getAngularVelocity()) == w)) {
                    body.setLinearVelocity(toBt(v));
                    body.setAngularVelocity(toBt(w));
                    body.activate(true);
                }
                if (!(rb.pendingForce_ == Vec3::zero())) {
                    body.applyCentralForce(toBt(rb.pendingForce_));
                    body.activate(true);
                    rb.pendingForce_ = Vec3::zero();
                }
                b.preStepVelocity = v;
            }
            b.lastPosition = position;
        }
    }

    // Standalone shapes that move: kinematic objects following their transforms.
    for (ColliderState* sp : dirty) {
        ColliderState& s = *sp;
        if (!s.object) {
            delist(im.moving, &ColliderState::movingSlot, s); // a part of its body now
            continue;
        }
        if (s.changed || (s.attached && s.attached->state_ && s.attached->state_->wroteBack)) {
            if (s.isStatic) {
                // First move by code: from now on it is kinematic, and it must meet the
                // statics it overlaps, which the broadphase filtered out so far.
                s.moved = true;
                setStandaloneFlags(s);
                im.dynamics.removeCollisionObject(s.object.get());
                s.object->setWorldTransform(colliderPose(s));
                im.dynamics.addCollisionObject(s.object.get(), 1, -1);
            } else if (const btTransform pose = colliderPose(s);
                       !(s.object->getWorldTransform() == pose)) {
                s.object->setWorldTransform(pose);
                im.dynamics.updateSingleAabb(s.object.get());
            }
        }
        if (forStep) {
            const Vec3 position = fromBt(s.object->getWorldTransform().getOrigin());
            s.velocity = s.isStatic ? Vec3::zero() : (position - s.lastPosition) / dt;
            s.lastPosition = position;
        }
        // Measured again at the next step until it stands still: one not visited keeps
        // its position, so its velocity would read zero.
        if (s.velocity == Vec3::zero() && forStep) {
            delist(im.moving, &ColliderState::movingSlot, s);
        } else {
            enlist(im.moving, &ColliderState::movingSlot, s);
        }
    }

    for (ColliderState* sp : dirty) {
        if (sp->clearFlag) {
            sp->collider->gameObject().transform().clearChanged();
        }
        sp->changed = sp->clearFlag = false;
    }
    for (auto& bp : im.bodies) {
        if (bp->changed) {
            bp->rb->gameObject().transform().clearChanged();
            bp->changed = false;
        }
        bp->wroteBack = false;
    }
}

// ---------------------------------------------------------------- casts

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    LayerMask mask;
    bool triggers;
    const GameObject* ignoreObject = nullptr;
    const Rigidbody* ignoreBody = nullptr;
    Collider* hitCollider = nullptr;

    bool ignored(const ColliderState& s) const {
        return (ignoreObject && &s.collider->gameObject() == ignoreObject) ||
               (ignoreBody && s.attached == ignoreBody);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        if (!info) {
            return false;
        }
        if (!info->isBody) {
            auto* s = static_cast<const ColliderState*>(info);
            return (triggers || !s->trigger) && mask.contains(s->collider->gameObject().layer()) &&
                   !ignored(*s);
        }
        return !ignoreBody ||
               static_cast<const BodyState*>(info)->rb != ignoreBody; // parts: one by one below
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        if (r.m_hitFraction <= 0) {
            return m_closestHitFraction; // the ray starts inside: not a hit, as in the game's casts
        }
        const ColliderState* s = colliderOf(
            r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
        // A body's parts pass its broadphase test together: their layers count one by one.
        if (!s || (s->body && !mask.contains(s->collider->gameObject().layer()))) {
            return m_closestHitFraction;
        }
        hitCollider = s->collider;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Where a segment enters a box of half extents h centred on its origin, as a fraction of the
// segment, and through which face: false when it misses, or starts inside or on the box (a
// cast that starts inside a shape meets nothing).
bool enterBox(const btVector3& from, const btVector3& to, const btVector3& h, btScalar& fraction,
              btVector3& normal) {
    btScalar enter = 0, leave = 1;
    int face = -1;
    btScalar faceSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar a = from[axis], d = to[axis] - a;
        if (d == 0) {
            if (a <= -h[axis] || a >= h[axis]) {
                return false;
            }
            continue;
        }
        btScalar near = (-h[axis] - a) / d, far = (h[axis] - a) / d;
        btScalar sign = -1;
        if (near > far) {
            std::swap(near, far);
            sign = 1;
        }
        if (near > enter) {
            enter = near;
            face = axis;
            faceSign = sign;
        }
        leave = std::min(leave, far);
        if (enter > leave) {
            return false;
        }
    }
    if (face < 0 || !(enter > 0)) {
        return false;
    }
    fraction = enter;
    normal.setZero();
    normal[face] = faceSign;
    return true;
}

// Hands a compound's part hit to the caller's callback with the part's index, as Bullet's own
// compound cast does.
struct PartRayCallback : btCollisionWorld::RayResultCallback {
    PartRayCallback(btCollisionWorld::RayResultCallback& u, int part) : user(u), index(part) {
        m_closestHitFraction = u.m_closestHitFraction;
    }
    btCollisionWorld::RayResultCallback& user;
    int index;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo info{-1, index};
        btCollisionWorld::LocalShapeInfo* own = r.m_localShapeInfo;
        r.m_localShapeInfo = &info;
        const btScalar closest = user.addSingleResult(r, normalInWorldSpace);
        r.m_localShapeInfo = own;
        m_closestHitFraction = closest;
        return closest;
    }
};

// A ray through the broadphase, tested against what it passes the way Bullet's own ray test
// does, except that boxes (most of the city: buildings, streets, cars' parts) are met by
// their slabs rather than by Bullet's iterative convex cast, which costs several times more.
struct BroadphaseRay : btBroadphaseRayCallback {
    BroadphaseRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb)
        : result(cb) {
        fromTrans.setIdentity();
        fromTrans.setOrigin(from);
        toTrans.setIdentity();
        toTrans.setOrigin(to);
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }

    btTransform fromTrans, toTrans;
    btCollisionWorld::RayResultCallback& result;

    bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == 0) {
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) {
            return true;
        }
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& at = object->getWorldTransform();
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
            testShape(object, shape, at, result);
            return true;
        }
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* part = compound->getChildShape(i);
            const btTransform partAt = at * compound->getChildTransform(i);
            btVector3 lo, hi;
            part->getAabb(partAt, lo, hi);
            btScalar enter = 1;
            btVector3 n;
            if (!btRayAabb(fromTrans.getOrigin(), toTrans.getOrigin(), lo, hi, enter, n)) {
                continue;
            }
            PartRayCallback partResult(result, i);
            testShape(object, part, partAt, partResult);
        }
        return true;
    }

    void testShape(const btCollisionObject* object, const btCollisionShape* shape,
                   const btTransform& at, btCollisionWorld::RayResultCallback& cb) {
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            btCollisionWorld::rayTestSingle(fromTrans, toTrans, const_cast<btCollisionObject*>(object),
                                            shape, at, cb);
            return;
        }
        const auto* box = static_cast<const btBoxShape*>(shape);
        btScalar fraction = 0;
        btVector3 normal;
        if (!enterBox(at.invXform(fromTrans.getOrigin()), at.invXform(toTrans.getOrigin()),
                      box->getHalfExtentsWithMargin(), fraction, normal) ||
            fraction >= cb.m_closestHitFraction) {
            return;
        }
        btCollisionWorld::LocalRayResult r(object, nullptr, at.getBasis() * normal, fraction);
        cb.addSingleResult(r, true);
    }
};

} // namespace

bool PhysicsWorld::linecast(Vec3 from, Vec3 to, LayerMask mask, RaycastHit& hit,
                            TriggerQuery triggers) {
    if (impl_->membershipChanged) {
        sync(kPhysicsStep, false); // what joined since the last step is castable at once
    }
    return castSegment(from, to, mask, hit, triggers == TriggerQuery::Collide, nullptr, nullptr);
}

bool PhysicsWorld::castSegment(Vec3 from, Vec3 to, LayerMask mask, RaycastHit& hit, bool triggers,
                               const GameObject* ignoreObject, const Rigidbody* ignoreBody) {
    if ((to - from).sqrMagnitude() <= 0) {
        return false;
    }
    RayCallback cb(toBt(from), toBt(to), mask, triggers);
    cb.ignoreObject = ignoreObject;
    cb.ignoreBody = ignoreBody;
    BroadphaseRay ray(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    impl_->broadphase.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, ray);
    if (!cb.hasHit() || !cb.hitCollider) {
        return false;
    }
    hit.collider = cb.hitCollider;
    hit.rigidbody = cb.hitCollider->state_ ? cb.hitCollider->state_->attached : nullptr;
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
    hit.distance = (to - from).magnitude() * cb.m_closestHitFraction;
    return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit, TriggerQuery triggers) {
    Vec3 d = direction.normalized();
    if (d == Vec3::zero() || !(maxDistance > 0)) {
        return false;
    }
    return linecast(origin, origin + d * std::min(maxDistance, 1e6f), mask, hit, triggers);
}

// ---------------------------------------------------------------- slides

namespace {

// A collider that moves with the mover: on it or below it, and on no dynamic body.
bool movesWith(const ColliderState& s, const Transform& mover) {
    const Transform& t = s.collider->transform();
    return (&t == &mover || t.isChildOf(mover)) && (!s.attached || s.attached->isKinematic());
}

// What stops a mover: solid colliders on the obstacle layers that nothing pushes (static ones
// and kinematic bodies), never the mover's own.
struct Obstacles {
    const Transform& mover;
    LayerMask layers;

    bool mine(const Transform& t) const { return &t == &mover || t.isChildOf(mover); }
    bool stops(const ColliderState& s) const {
        return !s.trigger && layers.contains(s.collider->gameObject().layer()) &&
               !(s.attached && !s.attached->isKinematic()) && !mine(s.collider->transform());
    }
    // Whether a Bullet object may hold one: a collider that stops, or a kinematic body not the
    // mover's (whose parts are tested one by one).
    bool mayStop(const btCollisionObject* o) const {
        auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        if (!info) {
            return false;
        }
        if (!info->isBody) {
            return stops(*static_cast<const ColliderState*>(info));
        }
        const Rigidbody& rb = *static_cast<const BodyState*>(info)->rb;
        return rb.isKinematic() && !mine(rb.transform());
    }
};

// One of the mover's shapes swept along its motion: the first obstacle it moves into.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const Obstacles& o, const btVector3& d) : obstacles(o), motion(d) {}
    const Obstacles& obstacles;
    btVector3 motion;
    const ColliderState* hit = nullptr;
    btVector3 normal, point;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return obstacles.mayStop(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const ColliderState* s = colliderOf(
            r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving along a surface or away from it is never stopped: a mover caught in a shape
        // (or standing on the ground it touches) walks out.
        if (!s || !obstacles.stops(*s) || n.dot(motion) >= 0 ||
            r.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        hit = s;
        normal = n;
        point = r.m_hitPointLocal; // world space for convex casts
        return r.m_hitFraction;
    }
};

// The deepest overlap of one of the mover's shapes, placed as a probe, with a static obstacle:
// where a turn (a car swinging round a corner) has taken it into a wall.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const Obstacles& o, const btCollisionObject& p) : obstacles(o), probe(p) {}
    const Obstacles& obstacles;
    const btCollisionObject& probe;
    btScalar depth = 0;
    btVector3 out{0, 0, 0}; // the way out of it

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        return info && info->isStatic && obstacles.mayStop(o);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (-cp.getDistance() > depth) {
            depth = -cp.getDistance();
            // The normal points from the second object to the first.
            out = a->getCollisionObject() == &probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
};

// A slide stops this far short of what it meets, so that the next one starts clear of it.
constexpr float kSlideSkin = 0.01f;
// As far as a turn takes a mover into a wall; one deeper in was put there, and is left to
// move out of it by itself.
constexpr float kMostRecovered = 0.5f;

} // namespace

Vec3 PhysicsWorld::slide(GameObject& mover, Vec3 velocity, float dt, LayerMask obstacles,
                         SlidePlane plane) {
    const Vec3 wanted = velocity * dt;
    if (obstacles.bits == 0 || wanted.sqrMagnitude() <= 0) {
        return wanted;
    }
    if (impl_->membershipChanged) {
        sync(kPhysicsStep, false); // the mover's shapes, and what joined since the last step
    }
    const Transform& self = mover.transform();
    const Obstacles what{self, obstacles};
    std::vector<ColliderState*> shapes;
    for (Collider* c : mover.getComponentsInChildren<Collider>()) {
        ColliderState* s = c->state_;
        if (s && s->shape && s->shape->isConvex() && !c->isTrigger && movesWith(*s, self)) {
            shapes.push_back(s);
        }
    }
    auto flatten = [plane](Vec3 v) {
        if (plane == SlidePlane::Level) {
            v.y = 0;
        }
        return v;
    };
    Vec3 moved;
    // Out of the walls a turn took it into, the deepest first (a corner is two walls).
    for (int wall = 0; wall < 4; ++wall) {
        btCollisionObject probe;
        OverlapCallback overlap(what, probe);
        for (ColliderState* s : shapes) {
            btTransform pose = colliderPose(*s);
            pose.setOrigin(pose.getOrigin() + toBt(moved));
            probe.setCollisionShape(s->shape.get());
            probe.setWorldTransform(pose);
            impl_->dynamics.contactTest(&probe, overlap);
        }
        const Vec3 out = flatten(fromBt(overlap.out)).normalized();
        if (overlap.depth <= 0 || overlap.depth > kMostRecovered || out == Vec3::zero()) {
            break;
        }
        moved +=
            out * ((overlap.depth + kSlideSkin) / std::max(dot(out, fromBt(overlap.out)), 0.1f));
    }
    Vec3 rest = wanted;
    // A wall, then the corner it makes with another: a few turns are enough.
    for (int turn = 0; turn < 4 && rest.sqrMagnitude() > 1e-10f; ++turn) {
        SweepCallback first(what, toBt(rest));
        const ColliderState* by = nullptr;
        for (ColliderState* s : shapes) {
            btTransform from = colliderPose(*s);
            from.setOrigin(from.getOrigin() + toBt(moved));
            btTransform to = from;
            to.setOrigin(from.getOrigin() + toBt(rest));
            const btScalar before = first.m_closestHitFraction;
            impl_->dynamics.convexSweepTest(static_cast<const btConvexShape*>(s->shape.get()), from,
                                            to, first);
            if (first.m_closestHitFraction < before) {
                by = s;
            }
        }
        if (!first.hit) {
            moved += rest;
            break;
        }
        const float length = rest.magnitude();
        const float travel = std::max(0.0f, first.m_closestHitFraction * length - kSlideSkin);
        moved += rest * (travel / length);
        rest = rest * (1 - travel / length);
        impl_->slid.push_back({Ref<Collider>(by->collider), Ref<Collider>(first.hit->collider),
                               by->seq, first.hit->seq, velocity, fromBt(first.point)});
        rest = flatten(rest);
        const Vec3 normal = flatten(fromBt(first.normal)).normalized();
        if (normal == Vec3::zero()) {
            break; // a floor or a ceiling in a level move's way: it goes no farther
        }
        rest -= normal * std::min(0.0f, dot(rest, normal));
    }
    return moved;
}

} // namespace rc
