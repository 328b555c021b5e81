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
//
// The lanes meet at junctions: a car at the end of its lane goes on along a lane that starts
// within junctionReach of where it is (straight on, or turning off at a crossing; never back
// the way it came), chosen at random, driving across to that lane's first point. Only a car
// with no lane to go on with is done. A junctionReach of 0 ends every car at its lane's end.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

#include <vector>

namespace rc {

class TrafficCar;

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
    float junctionReach = 0;

    // The live cars, oldest first.
    const std::vector<Ref<GameObject>>& cars() const { return cars_; }

    void onStart() override;
    void onFrame() override;

private:
    bool trySpawn();
    bool goOn(TrafficCar& car);

    std::vector<TrafficLane> allLanes_;
    std::vector<Ref<GameObject>> cars_;
    double nextSpawn_ = 0;
    int placed_ = 0;
};

// Drives a traffic car along its lane at speed; done once it reached the last point.
//
// It brakes for what stands in its way: while a solid collider on obstacleMask is straight
// ahead, within lookAhead of its pivot (rays at eyeHeight over it, across its width), it
// waits, and drives on once the way is clear. Of two cars that stand in each other's way
// (meeting at a crossing), the one placed first drives on.
class TrafficCar : public Behaviour {
public:
    TrafficLane lane;
    float speed = 8;
    std::size_t segment = 0;   // heading from point segment to segment + 1
    LayerMask obstacleMask{0}; // none unless configured: it drives through everything
    float lookAhead = 5;
    float width = 2;
    float eyeHeight = 0.6f;
    int order = 0; // its place in the spawner's order: the first placed goes first

    bool isDone() const { return done_; }
    // What it waits for now (null while it drives).
    GameObject* blocker() const { return blocker_.get(); }
    // Sets it on a lane from a point of it, driving again.
    void drive(TrafficLane next, std::size_t from);
    void onFrame() override;

private:
    GameObject* wayBlockedBy();

    bool done_ = false;
    Ref<GameObject> blocker_;
};

} // namespace rc
