/*
 * Keeps a limited number of cars driving on polyline lanes near a moving centre. onStart gathers
 * the lanes once; after that each frame first drops cars that are finished, gone or out of range,
 * then tries to place at most one new car. A placed car gets its own copy of its lane and moves
 * itself, only marking itself done at the end. The spawner reads that mark on its own frame and
 * does the destroying.
 */
#include "platform/packages/TrafficSpawner.h"

#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {

float groundDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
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
        const auto* driver = o->getComponent<TrafficCar>();
        if ((driver && driver->isDone()) ||
            groundDistance(o->transform().position(), centre) > despawnRadius) {
            world().destroy(*o);
            return true;
        }
        return false;
    });
    // The clean-up above comes first, so a place freed this frame can be filled at once. A failed
    // try leaves nextSpawn_ alone and is repeated on the next frame.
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
        // Spacing counts height, unlike the range test: with carSpacing 8, a car on a bridge 10
        // above does not block this point.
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
        driver->lane = lane;
        // The car stands between points seg and seg + 1, so it must head for the latter.
        driver->segment = seg;
        driver->speed = carSpeed;
        cars_.emplace_back(car);
        return true;
    }
    return false;
}

void TrafficCar::onFrame() {
    if (done_ || segment + 1 >= lane.points.size()) {
        done_ = true;
        return;
    }
    float step = speed * world().deltaTime();
    Vec3 pos = transform().position();
    // One frame may pass several points: with a step of 4 and the next point 1 away, the car snaps
    // to it and spends the remaining 3 on the following leg. The division is reached only when d
    // exceeds a positive step, so coinciding points are passed without dividing by zero.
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
