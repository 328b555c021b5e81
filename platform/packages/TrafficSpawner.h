#pragma once
// Traffic around a moving spawner object (kept on the player by the game). Cars from
// carPrefabs are placed on the road lanes at a point between minSpawnDistance and spawnRadius
// from the spawner (ground distance), at most one every spawnInterval seconds and no more than
// maxCars at a time, and drive along their lane to its end. A car farther than despawnRadius
// from the spawner, or at its lane's end, is destroyed; a car destroyed or hidden by anything
// else just frees its place (a hidden car is left alone).
//
// A lane is a polyline of world points driven from the first to the last; a straight lane
// is two points. laneObjects adds one lane per object, made of its children's positions.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

#include <vector>

namespace rc {

struct TrafficLane {
    std::vector<Vec3> points;
};

class TrafficSpawner : public Behaviour {
public:
    std::vector<TemplateRef> carPrefabs;
    std::vector<TrafficLane> lanes;
    std::vector<Ref<GameObject>> laneObjects;
    float spawnRadius = 60;
    float despawnRadius = 80;
    float minSpawnDistance = 20;
    int maxCars = 10;
    float spawnInterval = 0.25f;
    float carSpeed = 8;
    float carSpacing = 8; // no car is placed closer than this to another

    // The live cars, oldest first.
    const std::vector<Ref<GameObject>>& cars() const { return cars_; }

    void onStart() override;
    void onFrame() override;

private:
    bool trySpawn();

    std::vector<TrafficLane> allLanes_;
    std::vector<Ref<GameObject>> cars_;
    double nextSpawn_ = 0;
};

// Drives a traffic car along its lane at speed; done once it reached the last point.
class TrafficCar : public Behaviour {
public:
    TrafficLane lane;
    float speed = 8;
    std::size_t segment = 0; // heading from point segment to segment + 1

    bool isDone() const { return done_; }
    void onFrame() override;

private:
    bool done_ = false;
};

} // namespace rc
