#include "platform/packages/TrafficSpawner.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {

float groundDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// A direction on the ground plane, unit length (zero for a straight up or down one).
Vec3 groundDirection(Vec3 v) {
    v.y = 0;
    return v.sqrMagnitude() < 1e-6f ? Vec3::zero() : v.normalized();
}

// Where a lane heads from its first point.
Vec3 laneDirection(const TrafficLane& lane) {
    return groundDirection(lane.points[1] - lane.points[0]);
}

// Candidate points tried per spawn: enough to find a road in range on a city map without
// making a frame with no road in range expensive.
constexpr int kSpawnAttempts = 12;

} // namespace

void TrafficSpawner::onStart() {
    allLanes_ = lanes;
    for (const auto& o : laneObjects) {
        if (!o) {
            continue;
        }
        TrafficLane lane;
        for (Transform* child : o->transform().children()) {
            lane.points.push_back(child->position());
        }
        allLanes_.push_back(std::move(lane));
    }
    // Runs after both sources are merged, because trySpawn picks a segment and reads the point
    // after it, so each lane needs two points.
    std::erase_if(allLanes_, [](const TrafficLane& l) { return l.points.size() < 2; });
}

void TrafficSpawner::onFrame() {
    const Vec3 centre = transform().position();
    std::erase_if(cars_, [&](const Ref<GameObject>& car) {
        GameObject* o = car.get();
        // A car the game has hidden (a wreck left in its place) is no traffic any more: it
        // frees its place, and it is the game's to remove, not ours (its delayed calls run on).
        if (!o || o->isDestroying() || !o->activeInHierarchy()) {
            return true;
        }
        auto* driver = o->getComponent<TrafficCar>();
        if ((driver && driver->isDone() && !goOn(*driver)) ||
            groundDistance(o->transform().position(), centre) > despawnRadius) {
            world().destroy(*o);
            return true;
        }
        return false;
    });
    if (static_cast<int>(cars_.size()) < maxCars && world().time() + kTimeTolerance >= nextSpawn_) {
        if (trySpawn()) {
            nextSpawn_ = world().time() + spawnInterval;
        }
    }
}

bool TrafficSpawner::trySpawn() {
    if (allLanes_.empty() || carPrefabs.empty()) {
        return false;
    }
    Random& random = world().random();
    const Vec3 centre = transform().position();
    const float inner = std::min(minSpawnDistance, spawnRadius);
    for (int attempt = 0; attempt < kSpawnAttempts; ++attempt) {
        const TrafficLane& lane = allLanes_[static_cast<std::size_t>(
            random.range(0, static_cast<int>(allLanes_.size())))];
        const auto seg =
            static_cast<std::size_t>(random.range(0, static_cast<int>(lane.points.size()) - 1));
        const Vec3 a = lane.points[seg], b = lane.points[seg + 1];
        const Vec3 p = lerp(a, b, random.value01());
        const float d = groundDistance(p, centre);
        if (d < inner || d > spawnRadius) {
            continue;
        }
        const bool crowded = std::any_of(cars_.begin(), cars_.end(), [&](const Ref<GameObject>& c) {
            return c && distance(c->transform().position(), p) < carSpacing;
        });
        if (crowded) {
            continue;
        }
        const TemplateRef& prefab = carPrefabs[static_cast<std::size_t>(
            random.range(0, static_cast<int>(carPrefabs.size())))];
        GameObject* car = world().instantiate(prefab, p, Quat::lookRotation(b - a));
        if (!car) {
            return false;
        }
        TrafficCar* driver = car->getComponent<TrafficCar>();
        if (!driver) {
            driver = &car->addComponent<TrafficCar>();
        }
        driver->drive(lane, seg);
        driver->speed = carSpeed;
        driver->order = ++placed_;
        cars_.emplace_back(car);
        return true;
    }
    return false;
}

bool TrafficSpawner::goOn(TrafficCar& car) {
    if (junctionReach <= 0) {
        return false;
    }
    const Vec3 at = car.transform().position();
    const Vec3 h = groundDirection(car.transform().forward());
    std::vector<const TrafficLane*> ways;
    for (const TrafficLane& lane : allLanes_) {
        // Not back the way it came: a lane the other way down the same street.
        if (groundDistance(lane.points.front(), at) <= junctionReach &&
            dot(laneDirection(lane), h) > -0.5f) {
            ways.push_back(&lane);
        }
    }
    if (ways.empty()) {
        return false;
    }
    const TrafficLane& next =
        *ways[static_cast<std::size_t>(world().random().range(0, static_cast<int>(ways.size())))];
    TrafficLane across;
    across.points.reserve(next.points.size() + 2);
    across.points.push_back(at);
    // A turn is square: on along its own line to where the new lane's line crosses it, then
    // along that, so that it keeps to the street round the corner's buildings.
    const Vec3 along = laneDirection(next);
    const float turn = cross(h, along).y;
    if (std::abs(turn) > 0.1f) {
        // at + h * t lies on the line through next's start along `along`.
        const Vec3 to = next.points.front() - at;
        const float t = cross(to, along).y / turn;
        if (t > 0) {
            across.points.push_back(at + h * t);
        }
    }
    across.points.insert(across.points.end(), next.points.begin(), next.points.end());
    car.drive(std::move(across), 0);
    return true;
}

void TrafficCar::drive(TrafficLane next, std::size_t from) {
    lane = std::move(next);
    segment = from;
    done_ = false;
}

GameObject* TrafficCar::wayBlockedBy() {
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (!physics || obstacleMask.bits == 0 || lookAhead <= 0) {
        return nullptr;
    }
    const Transform& t = transform();
    const Vec3 ahead = groundDirection(t.forward());
    if (ahead == Vec3::zero()) {
        return nullptr;
    }
    const Vec3 side = cross(Vec3::up(), ahead);
    const Vec3 eye = t.position() + Vec3::up() * eyeHeight;
    // Its middle and, just inside its sides, its two edges.
    for (const float across : {0.0f, -0.45f * width, 0.45f * width}) {
        RaycastHit hit;
        if (!physics->raycast(eye + side * across, ahead, lookAhead, obstacleMask, hit) ||
            !hit.collider) {
            continue;
        }
        GameObject& o = hit.collider->gameObject();
        if (o.transform().isChildOf(t)) {
            continue; // its own body
        }
        // Meeting another car that waits for this one: the first placed goes on.
        const auto* other = o.getComponentInParent<TrafficCar>();
        if (other && other->blocker() && other->blocker()->transform().isChildOf(t) &&
            order < other->order) {
            continue;
        }
        return &o;
    }
    return nullptr;
}

void TrafficCar::onFrame() {
    if (done_ || segment + 1 >= lane.points.size()) {
        done_ = true;
        return;
    }
    blocker_ = wayBlockedBy();
    if (blocker_) {
        return;
    }
    float step = speed * world().deltaTime();
    Vec3 pos = transform().position();
    while (step > 0 && segment + 1 < lane.points.size()) {
        const Vec3 next = lane.points[segment + 1];
        const Vec3 to = next - pos;
        const float d = to.magnitude();
        if (d > step) {
            pos += to * (step / d);
            transform().setRotation(Quat::lookRotation(to));
            break;
        }
        pos = next;
        step -= d;
        ++segment;
    }
    transform().setPosition(pos);
    if (segment + 1 >= lane.points.size()) {
        done_ = true;
    }
}

} // namespace rc
