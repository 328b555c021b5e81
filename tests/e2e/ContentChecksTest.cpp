// What the gameplay content must hold for its components to work in play, checked on the loaded
// gameplay scene and on every template (staged: built, no hook run): contact components sit on
// colliders that the things meant to set them off can touch, what an object that removes
// itself must still show or sound is not under it, the points walkers start from and are sent
// to lie on the navigation mesh within their reach, and what missiles hunt is aimed at inside
// its body.

#include "FreshGame.h"

#include "app/Engine.h"
#include "game/missiles/BaseMissile.h"
#include "game/missiles/GameController.h"
#include "game/missiles/TankEnemy.h"
#include "game/player/Car_Trigger.h"
#include "game/player/Transformation.h"
#include "game/player/Vehicle_Activation.h"
#include "game/player/detection.h"
#include "game/world/BigEnemyActivation.h"
#include "game/world/Blast_Trigger.h"
#include "game/world/Bus_Health.h"
#include "game/world/CarHealth_dec.h"
#include "game/world/CivillianController.h"
#include "game/world/Key_Active.h"
#include "game/world/ObjectTrigger.h"
#include "game/world/Patrolligpoints.h"
#include "game/world/SurvivalPeople.h"
#include "game/world/Teleportation.h"
#include "game/world/vHealthItem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/files/AssetLibrary.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/packages/TrafficSpawner.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using rc::GameObject;

void walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (rc::Transform* child : o.transform().children()) {
        walk(child->gameObject(), visit);
    }
}

std::string where(const GameObject& o) {
    std::string path = o.name();
    for (const rc::Transform* t = o.transform().parent(); t; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

bool isUnder(const GameObject& o, const GameObject& ancestor) {
    for (const rc::Transform* t = &o.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

// The world-space box round a collider's shape, with the object it stands for; none for a
// shape without triangles.
struct Bounds {
    const GameObject* owner;
    rc::Vec3 lo, hi;
};
std::optional<Bounds> worldBounds(const GameObject& owner, const rc::Collider& c) {
    std::vector<rc::Vec3> tris;
    c.appendWorldTriangles(tris);
    if (tris.empty()) {
        return std::nullopt;
    }
    Bounds b{&owner, tris.front(), tris.front()};
    for (const rc::Vec3& p : tris) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
    return b;
}

// The rigid body a collider moves with: the nearest one on its object or above.
const rc::Rigidbody* bodyOf(const rc::Collider& c) {
    for (const rc::Transform* t = &c.transform(); t; t = t->parent()) {
        if (const auto* rb = t->gameObject().getComponent<rc::Rigidbody>()) {
            return rb;
        }
    }
    return nullptr;
}

// Whether a world point lies inside a collider's shape, at least depth under its surface
// (a negative depth lets it lie that far out).
bool inside(const rc::Collider& c, rc::Vec3 world, float depth) {
    const rc::Transform& t = c.transform();
    const rc::Vec3 s = t.lossyScale();
    const rc::Vec3 local = t.inverseTransformPoint(world);
    const rc::Vec3 p =
        rc::Vec3{local.x * s.x, local.y * s.y, local.z * s.z} - rc::scale(c.center, s);
    if (const auto* box = dynamic_cast<const rc::BoxCollider*>(&c)) {
        const rc::Vec3 h = rc::scale(box->size, s) * 0.5f;
        return std::abs(p.x) < h.x - depth && std::abs(p.y) < h.y - depth &&
               std::abs(p.z) < h.z - depth;
    }
    if (const auto* sphere = dynamic_cast<const rc::SphereCollider*>(&c)) {
        return p.magnitude() < sphere->radius * std::max({s.x, s.y, s.z}) - depth;
    }
    if (const auto* capsule = dynamic_cast<const rc::CapsuleCollider*>(&c)) {
        const int axis = static_cast<int>(capsule->direction);
        const float along = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        const float half = std::max(0.0f, capsule->height * 0.5f - capsule->radius);
        rc::Vec3 core = p;
        (axis == 0 ? core.x : axis == 1 ? core.y : core.z) = along - std::clamp(along, -half, half);
        return core.magnitude() < capsule->radius - depth;
    }
    return false;
}

class ContentChecks : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = e2e::freshGame();
        ASSERT_TRUE(engine_ && engine_->hasContent());
        ASSERT_TRUE(world().loadSceneNow("MainScene"));
        library_ = std::make_unique<rc::AssetLibrary>(world());
        std::string error;
        ASSERT_TRUE(library_->open(rc::assetsDirectory(), error)) << error;
        for (const std::string& name : library_->templateNames()) {
            GameObject* root = library_->stageTemplate(name, error);
            ASSERT_NE(root, nullptr) << name << ": " << error;
            templates_.push_back(root);
        }
    }
    void TearDown() override {
        for (GameObject* root : templates_) {
            world().discard(*root);
        }
    }

    rc::World& world() { return engine_->world(); }

    // Every object of the scene and of the templates, shown or hidden.
    std::vector<GameObject*> everything() {
        std::vector<GameObject*> out;
        auto add = [&](GameObject& o) { out.push_back(&o); };
        for (GameObject* root : world().roots()) {
            walk(*root, add);
        }
        for (GameObject* root : templates_) {
            walk(*root, add);
        }
        return out;
    }

    template <class T> std::vector<T*> all() {
        std::vector<T*> out;
        for (GameObject* o : everything()) {
            for (const auto& c : o->components()) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }

    // The forms the player drives: every robot's three, and the drivable cars.
    std::vector<GameObject*> playerForms() {
        std::vector<GameObject*> forms;
        for (Transformation* t : all<Transformation>()) {
            for (const auto* list : {&t->RobotList, &t->BikeList, &t->UFOList}) {
                for (const rc::ObjectRef& form : *list) {
                    forms.push_back(form.get());
                }
            }
        }
        for (Vehicle_Activation* v : all<Vehicle_Activation>()) {
            forms.push_back(v->DrivingVehicle.get());
        }
        return forms;
    }

    // The colliders whose contacts reach the behaviours of an object: its own, and those of
    // the rigid body on it.
    std::vector<rc::Collider*> collidersHeardBy(GameObject& o) {
        std::vector<rc::Collider*> out;
        const auto* body = o.getComponent<rc::Rigidbody>();
        walk(o, [&](GameObject& d) {
            for (rc::Collider* c : d.getComponents<rc::Collider>()) {
                if (&d == &o || (body && bodyOf(*c) == body)) {
                    out.push_back(c);
                }
            }
        });
        return out;
    }

    bool touch(const rc::Collider& a, const rc::Collider& b) {
        return world().system<rc::PhysicsWorld>()->layersCollide(a.gameObject().layer(),
                                                                 b.gameObject().layer());
    }

private:
    std::unique_ptr<rc::Engine> engine_;
    std::unique_ptr<rc::AssetLibrary> library_;
    std::vector<GameObject*> templates_;
};

constexpr std::uint32_t kTriggerHooks =
    rc::HookTriggerEnter | rc::HookTriggerStay | rc::HookTriggerExit;

// A behaviour with a contact hook hears only the colliders of its object and of the rigid body
// on it: any collider serves for trigger contacts, a solid one for a behaviour that hears
// only collisions and particle hits.
TEST_F(ContentChecks, ContactComponentsSitOnTheCollidersTheyListenOn) {
    for (GameObject* o : everything()) {
        for (const auto& c : o->components()) {
            const auto* b = dynamic_cast<const rc::Behaviour*>(c.get());
            if (!b || !(b->hooks() & (kTriggerHooks | rc::HookCollision | rc::HookParticleHit))) {
                continue;
            }
            const auto heard = collidersHeardBy(*o);
            const bool solid = std::any_of(heard.begin(), heard.end(),
                                           [](const rc::Collider* h) { return !h->isTrigger; });
            const std::string what = where(*o) + " " + c->type()->name;
            if (!(b->hooks() & kTriggerHooks)) {
                EXPECT_TRUE(solid) << what << " hears no collision: no solid collider";
            } else {
                EXPECT_FALSE(heard.empty()) << what << " hears no contact: no collider";
            }
        }
    }
}

// What sets a contact component off can reach it: for each tag it answers, some collider of
// that tag on a layer that meets its own (a trigger on one side for a trigger hook, solid on
// both for a collision). A ram, answered by tag from the player, must come from every form the
// player drives: the robot, the bike, the UFO and each car.
TEST_F(ContentChecks, WhatSetsAContactComponentOffCanReachIt) {
    struct Answer {
        std::string type;
        bool collision;
        std::set<std::string> tags;
    };
    const std::set<std::string> player{"Player", "Player1"};
    const Answer answers[] = {
        {"DestroyProps", true, {"Player1"}},
        {"DestroyProps", false, {"Missile"}},
        {"CivillianController", true, player},
        {"CivillianController", false, {"Missile"}},
        {"dec_health", false, {"Missile"}},
        {"DestroyTraficCars", false, {"Missile", "Give_Damage"}},
        {"CarHealth_dec", false, {"Weapon"}},
        {"BikeHealthDecrease", false, {"Enemy"}},
        {"Pick_Bonus", false, {"Bonus"}},
        {"Blast_Trigger", false, player},
        {"Key_Active", false, player},
        {"EnetrIntoEnemyWorld", false, player},
        {"SurvivalPeople", false, player},
        {"Recover_Health", false, player},
        {"vHealthItem", false, player},
        {"BigEnemyActivation", false, {"Player"}},
        {"ObjectTrigger", false, {"Player"}},
        {"IsTriggerActive", false, {"Player"}},
        {"Teleportation", false, {"Player"}},
    };
    std::vector<rc::Collider*> colliders;
    for (GameObject* o : everything()) {
        for (rc::Collider* c : o->getComponents<rc::Collider>()) {
            colliders.push_back(c);
        }
    }
    const std::vector<GameObject*> forms = playerForms();
    ASSERT_EQ(forms.size(), 4u * 3 + 3);

    for (const Answer& answer : answers) {
        int placed = 0;
        for (GameObject* o : everything()) {
            const auto& comps = o->components();
            if (std::none_of(comps.begin(), comps.end(),
                             [&](const auto& c) { return c->type()->name == answer.type; })) {
                continue;
            }
            ++placed;
            const auto heard = collidersHeardBy(*o);
            auto reaches = [&](const rc::Collider& hitter) {
                if (!answer.tags.count(hitter.gameObject().tag())) {
                    return false;
                }
                return std::any_of(heard.begin(), heard.end(), [&](const rc::Collider* mine) {
                    const bool kind = answer.collision ? !mine->isTrigger && !hitter.isTrigger
                                                       : mine->isTrigger || hitter.isTrigger;
                    return kind && touch(*mine, hitter);
                });
            };
            const std::string what =
                where(*o) + " " + answer.type + (answer.collision ? " (collision)" : " (trigger)");
            EXPECT_TRUE(std::any_of(colliders.begin(), colliders.end(),
                                    [&](const rc::Collider* h) { return reaches(*h); }))
                << what << ": nothing tagged to set it off can touch it";
            const bool ram = answer.collision &&
                             std::any_of(answer.tags.begin(), answer.tags.end(),
                                         [&](const std::string& t) { return player.count(t) > 0; });
            if (!ram) {
                continue;
            }
            std::string cannot;
            for (GameObject* form : forms) {
                bool rams = false;
                walk(*form, [&](GameObject& d) {
                    for (rc::Collider* c : d.getComponents<rc::Collider>()) {
                        rams = rams || reaches(*c);
                    }
                });
                if (!rams) {
                    cannot += " " + where(*form);
                }
            }
            EXPECT_TRUE(cannot.empty())
                << what << ": no solid collider of these rams it:" << cannot;
        }
        EXPECT_GT(placed, 0) << answer.type << " is nowhere in the content";
    }
}

// The walls stop a form at the first of its solid colliders to meet them, and that one is
// what a ram is heard from: it must be a "Player1" collider (props and civilians answer a ram
// from that tag only). So in each form a "Player1" collider holds each of its other solid
// colliders.
TEST_F(ContentChecks, EveryFormMeetsWhatItRunsIntoWithItsRammer) {
    const std::vector<GameObject*> forms = playerForms();
    ASSERT_FALSE(forms.empty());
    constexpr float kOnTheSurface = -1e-3f;
    for (GameObject* form : forms) {
        std::vector<const rc::Collider*> rammers, others;
        walk(*form, [&](GameObject& o) {
            for (const rc::Collider* c : o.getComponents<rc::Collider>()) {
                if (!c->isTrigger) {
                    (o.compareTag("Player1") ? rammers : others).push_back(c);
                }
            }
        });
        ASSERT_FALSE(rammers.empty()) << where(*form) << " has no rammer";
        for (const rc::Collider* c : others) {
            std::vector<rc::Vec3> corners;
            c->appendWorldTriangles(corners);
            EXPECT_TRUE(std::any_of(rammers.begin(), rammers.end(),
                                    [&](const rc::Collider* r) {
                                        return std::all_of(corners.begin(), corners.end(),
                                                           [&](rc::Vec3 p) {
                                                               return inside(*r, p, kOnTheSurface);
                                                           });
                                    }))
                << where(c->gameObject()) << " reaches past the rammer of " << where(*form);
        }
    }
}

// An object that removes itself (or another) when it acts takes its children with it: what the
// act must still show, play or sound stands elsewhere.
TEST_F(ContentChecks, WhatARemovedObjectMustStillShowOrSoundIsNotUnderIt) {
    struct Act {
        std::string who;
        std::vector<const GameObject*> removed;
        std::vector<std::pair<const char*, const GameObject*>> kept;
    };
    std::vector<Act> acts;
    // The object a reference names: itself, or a component's object.
    auto object = [](const auto& ref) -> const GameObject* {
        if constexpr (std::is_convertible_v<decltype(ref.get()), const GameObject*>) {
            return ref.get();
        } else {
            return ref ? &ref->gameObject() : nullptr;
        }
    };
    for (Blast_Trigger* c : all<Blast_Trigger>()) {
        acts.push_back({"Blast_Trigger",
                        {&c->gameObject()},
                        {{"Blast_particles", object(c->Blast_particles)},
                         {"blast_Sound", object(c->blast_Sound)}}});
    }
    for (Key_Active* c : all<Key_Active>()) {
        acts.push_back({"Key_Active",
                        {&c->gameObject()},
                        {{"cage", c->cage.get()}, {"robotInCage", c->robotInCage.get()}}});
    }
    for (BigEnemyActivation* c : all<BigEnemyActivation>()) {
        acts.push_back(
            {"BigEnemyActivation", {&c->gameObject()}, {{"BigEnemy", c->BigEnemy.get()}}});
    }
    for (EnetrIntoEnemyWorld* c : all<EnetrIntoEnemyWorld>()) {
        acts.push_back(
            {"EnetrIntoEnemyWorld",
             {&c->gameObject()},
             {{"enemyToActive", c->enemyToActive.get()}, {"ASource", object(c->ASource)}}});
    }
    for (Teleportation* c : all<Teleportation>()) {
        acts.push_back({"Teleportation",
                        {&c->gameObject(), object(c->otherTeleportPoint)},
                        {{"enemies", c->enemies.get()}}});
    }
    for (ObjectTrigger* c : all<ObjectTrigger>()) {
        acts.push_back({"ObjectTrigger", {c->OffThing.get()}, {{"OnThings", c->OnThings.get()}}});
    }
    for (vHealthItem* c : all<vHealthItem>()) {
        // The item plays the sound on its object or its nearest parent with one.
        const rc::AudioSource* sound = nullptr;
        for (const rc::Transform* t = &c->transform(); t && !sound; t = t->parent()) {
            sound = t->gameObject().getComponent<rc::AudioSource>();
        }
        acts.push_back({"vHealthItem",
                        {&c->gameObject()},
                        {{"its sound", sound ? &sound->gameObject() : nullptr}}});
    }
    for (CarHealth_dec* c : all<CarHealth_dec>()) {
        acts.push_back({"CarHealth_dec",
                        {c->Off_Object.get()},
                        {{"On_Object", c->On_Object.get()},
                         {"Finish_Point", c->Finish_Point.get()},
                         {"Blast_particles", object(c->Blast_particles)}}});
    }
    for (Bus_Health* c : all<Bus_Health>()) {
        acts.push_back(
            {"Bus_Health",
             {c->Snow_Position.get()},
             {{"Position", c->Position.get()}, {"Snow_Particles", object(c->Snow_Particles)}}});
    }
    ASSERT_FALSE(acts.empty());
    for (const Act& act : acts) {
        for (const auto& [field, kept] : act.kept) {
            if (!kept) {
                continue; // optional, or unset (the reference check reports that)
            }
            for (const GameObject* removed : act.removed) {
                EXPECT_FALSE(removed && isUnder(*kept, *removed))
                    << act.who << " on " << (act.removed[0] ? where(*act.removed[0]) : "?") << ": "
                    << field << " (" << where(*kept) << ") goes with " << where(*removed);
            }
        }
    }
}

// The walkers of the streets start on the navigation mesh, and every point they are sent to
// is on it and within their reach from where they start: an agent off the mesh stands still,
// and one sent out of reach stops at the nearest point it can reach.
TEST_F(ContentChecks, WalkersStartOnTheMeshAndReachEveryPointTheyAreSentTo) {
    const rc::NavMesh& mesh = world().system<rc::NavigationSystem>()->mesh();
    ASSERT_FALSE(mesh.empty());
    auto onMesh = [&](rc::Vec3 p) {
        const auto near = mesh.nearestPointWithin(p, {0.5f, 2.0f, 0.5f});
        return near && std::hypot(near->x - p.x, near->z - p.z) < 0.5f;
    };
    auto reaches = [&](rc::Vec3 from, rc::Vec3 to) {
        const std::vector<rc::Vec3> path = mesh.findPath(from, to);
        return !path.empty() && std::hypot(path.back().x - to.x, path.back().z - to.z) < 0.5f;
    };
    // Where an agent stands: its pivot lowered by the agent's base offset.
    auto feet = [](const GameObject& o) {
        const auto* agent = o.getComponent<rc::NavMeshAgent>();
        return o.transform().position() - rc::Vec3::up() * (agent ? agent->baseOffset : 0);
    };
    struct Walk {
        std::string who;
        rc::Vec3 from;
        std::vector<std::pair<std::string, rc::Vec3>> to;
    };
    std::vector<Walk> walks;
    std::vector<std::pair<std::string, rc::Vec3>> pathPoints;
    for (GameObject* p : world().findAllWithTag("PathPoint")) {
        pathPoints.emplace_back(where(*p), p->transform().position());
    }
    for (SurvivalPeople* c : all<SurvivalPeople>()) {
        if (c->escapePoint && c->gameObject().transform().parent()) { // placed, not the template
            walks.push_back({where(c->gameObject()),
                             feet(c->gameObject()),
                             {{"escape point", c->escapePoint->transform().position()}}});
        }
    }
    for (CivillianWaypointController* c : all<CivillianWaypointController>()) {
        Walk w{where(c->gameObject()), c->wayPoints.at(0)->transform().position(), {}};
        for (const auto& p : c->wayPoints) {
            w.to.emplace_back(where(*p), p->transform().position());
        }
        walks.push_back(w);
    }
    for (Patrolligpoints* c : all<Patrolligpoints>()) {
        Walk w{where(c->gameObject()), feet(c->gameObject()), {}};
        for (const auto& p : c->waypoints) {
            w.to.emplace_back(where(*p), p->transform().position());
        }
        walks.push_back(w);
    }
    for (Missiles::TankEnemy* c : all<Missiles::TankEnemy>()) {
        if (c->gameObject().transform().parent()) { // placed, not the template
            walks.push_back({where(c->gameObject()), feet(c->gameObject()), pathPoints});
        }
    }
    for (Missiles::GameController* c : all<Missiles::GameController>()) {
        for (const auto& spawn : c->spawnPoint) {
            walks.push_back({where(*spawn), spawn->transform().position(), pathPoints});
        }
    }
    ASSERT_FALSE(walks.empty());
    ASSERT_FALSE(pathPoints.empty());
    for (const Walk& w : walks) {
        EXPECT_TRUE(onMesh(w.from)) << w.who << " starts off the navigation mesh at " << w.from;
        for (const auto& [name, p] : w.to) {
            EXPECT_TRUE(onMesh(p)) << w.who << ": " << name << " is off the mesh at " << p;
            EXPECT_TRUE(reaches(w.from, p)) << w.who << " cannot reach " << name << " at " << p;
        }
    }
}

// The blocks are solid and cut out of the navigation mesh: nothing the player or a walker
// must reach, and nothing that must reach the player, stands in one. Every object of the
// gameplay scene (shown or hidden: the levels' objects too) keeps its pivot clear of the
// footprints of the blocks by a body's width, unless it stands above the block's roof.
TEST_F(ContentChecks, NothingOfTheGameStandsInsideABlock) {
    constexpr float kClearance = 0.6f; // the robot's body radius
    std::vector<Bounds> blocks;
    for (GameObject* root : world().roots()) {
        walk(*root, [&](GameObject& o) {
            for (const rc::Collider* c : o.getComponents<rc::Collider>()) {
                if (c->navArea != rc::NavArea::Obstacle) {
                    continue;
                }
                blocks.push_back(worldBounds(o, *c).value()); // a block always has a shape
            }
        });
    }
    ASSERT_GT(blocks.size(), 10u);
    for (GameObject* root : world().roots()) {
        walk(*root, [&](GameObject& o) {
            if (o.getComponent<rc::RectLayout>() || o.getComponentInParent<rc::Canvas>()) {
                return; // a screen's, placed in canvas units
            }
            const rc::Vec3 p = o.transform().position();
            for (const Bounds& f : blocks) {
                const bool inside = p.x > f.lo.x - kClearance && p.x < f.hi.x + kClearance &&
                                    p.z > f.lo.z - kClearance && p.z < f.hi.z + kClearance &&
                                    p.y < f.hi.y;
                EXPECT_FALSE(inside && !isUnder(o, *f.owner))
                    << where(o) << " at " << p << " stands inside " << where(*f.owner);
            }
        });
    }
}

// The traffic drives its lanes, and turns where two of them meet, without steering round
// anything: nothing solid of the city's (a building, a prop, a pickup, a parked or drivable
// car, the bus) stands in a lane, nor where a lane goes on across a crossing, and no drive or
// pick volume reaches into one (a car leaving it would hide its button). What moves (the
// enemies, the walkers, the patrol car, the player) the cars wait for.
TEST_F(ContentChecks, TheTrafficLanesRunClearOfTheCitysSolidThings) {
    constexpr float kHalfWidth = 1.0f; // half a car's width, and a little room
    constexpr float kStep = 0.5f;
    const auto spawners = all<rc::TrafficSpawner>();
    ASSERT_FALSE(spawners.empty());
    std::vector<Bounds> solids;
    for (GameObject* root : world().roots()) {
        walk(*root, [&](GameObject& o) {
            const std::string layer = world().layerName(o.layer());
            if ((layer != "Default" && layer != "Vehicle") ||
                o.getComponentInParent<rc::NavMeshAgent>()) {
                return; // a mover (the patrol car): the cars wait for it
            }
            // A car leaving a drive or pick volume would hide its button.
            const bool buttonVolume = o.getComponent<Car_Trigger>() || o.getComponent<detection>();
            for (const rc::Collider* c : o.getComponents<rc::Collider>()) {
                if (c->isTrigger && !buttonVolume) {
                    continue;
                }
                const std::optional<Bounds> b = worldBounds(o, *c);
                // The ground and the map's edges are no furniture of the streets.
                if (b && b->hi.y > 0.05f && b->hi.x - b->lo.x < 100 && b->hi.z - b->lo.z < 100) {
                    solids.push_back(*b);
                }
            }
        });
    }
    ASSERT_GT(solids.size(), 10u);
    for (const rc::TrafficSpawner* spawner : spawners) {
        const float reach = spawner->junctionReach;
        for (const rc::TrafficLane& lane : spawner->lanes) {
            ASSERT_GE(lane.points.size(), 2u);
            for (std::size_t i = 0; i + 1 < lane.points.size(); ++i) {
                const rc::Vec3 a = lane.points[i], b = lane.points[i + 1];
                const rc::Vec3 along = (b - a).normalized();
                // On to a junction and its turn at either end of the lane.
                const float before = i == 0 ? reach / 2 : 0;
                const float after = i + 2 == lane.points.size() ? reach / 2 : 0;
                const float length = rc::distance(a, b);
                bool reported = false;
                for (float t = -before; t <= length + after && !reported; t += kStep) {
                    const rc::Vec3 p = a + along * t;
                    for (const Bounds& box : solids) {
                        if (p.x > box.lo.x - kHalfWidth && p.x < box.hi.x + kHalfWidth &&
                            p.z > box.lo.z - kHalfWidth && p.z < box.hi.z + kHalfWidth &&
                            box.lo.y < 1.5f) {
                            ADD_FAILURE() << "the lane from " << a << " to " << b << " runs into "
                                          << where(*box.owner) << " at " << p;
                            reported = true;
                            break;
                        }
                    }
                }
            }
        }
    }
}

// A missile steers for its target's pivot: the pivot of everything tagged for missiles to hunt
// lies inside its own body, or the missile meets the street or the air first.
TEST_F(ContentChecks, WhatMissilesHuntIsAimedAtInsideItsBody) {
    std::set<std::string> hunted;
    for (Missiles::BaseMissile* m : all<Missiles::BaseMissile>()) {
        hunted.insert(m->tagTargetName);
    }
    ASSERT_TRUE(hunted.count("Enemy"));
    constexpr float kDepth = 0.1f; // not on the surface: inside
    int targets = 0;
    for (GameObject* o : everything()) {
        if (!hunted.count(o->tag()) || o->getComponents<rc::Collider>().empty()) {
            continue; // a marker, not a body
        }
        ++targets;
        const auto colliders = o->getComponents<rc::Collider>();
        const rc::Vec3 pivot = o->transform().position();
        EXPECT_TRUE(std::any_of(colliders.begin(), colliders.end(),
                                [&](const rc::Collider* c) { return inside(*c, pivot, kDepth); }))
            << where(*o) << " (tagged \"" << o->tag() << "\") is aimed at outside its body";
    }
    EXPECT_GT(targets, 0);
}

} // namespace
