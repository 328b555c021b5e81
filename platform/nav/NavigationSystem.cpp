#include "platform/nav/NavigationSystem.h"

#include "platform/core/GameObject.h"
#include "platform/nav/DetourArrays.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace rc {

namespace {

constexpr int kInitialCapacity = 64;
// Size of the crowd's neighbour grid cells and placement box; agents may be larger.
constexpr float kCrowdAgentRadius = 1.5f;
// Closer than this along the path counts as arrived, whatever the stopping distance.
constexpr float kArriveDistance = 0.05f;
// Slower than this the heading is left alone, so an agent at rest keeps facing its last way.
constexpr float kMinTurnSpeed = 0.1f;
// How far from its object an agent may start and still be put on the mesh.
constexpr Vec3 kJoinExtents{2.0f, 3.0f, 2.0f};
// Avoidance bands by priority: most important agents hold their line, least give way.
constexpr int kAvoidanceBands = 3;

using nav::fromArray;
using nav::toArray;

// Halts a crowd agent on the spot: the crowd would otherwise let it coast to a stop.
void halt(dtCrowd& crowd, int idx) {
    crowd.resetMoveTarget(idx);
    dtCrowdAgent* ag = crowd.getEditableAgent(idx);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

int clampedPriority(int p) {
    return std::clamp(p, 1, 99);
}

int avoidanceBand(int priority) {
    return std::min(kAvoidanceBands - 1, (clampedPriority(priority) - 1) * kAvoidanceBands / 99);
}

dtCrowdAgentParams agentParams(const NavMeshAgent& a, float height, bool approaching) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(0.05f, a.radius);
    p.height = height;
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
    p.collisionQueryRange = p.radius * 8.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    // A less important agent keeps further away from the others.
    const float t = static_cast<float>(clampedPriority(a.avoidancePriority) - 1) / 98.0f;
    p.separationWeight = 0.5f + 2.5f * t;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION;
    // Avoidance reads the mesh edges as walls to slow down for, so on the last stretch to a
    // goal on an edge (any goal set off the mesh) it would crawl; the crowd's collision
    // handling still keeps agents apart there.
    if (!approaching) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    p.obstacleAvoidanceType = static_cast<unsigned char>(avoidanceBand(a.avoidancePriority));
    p.queryFilterType = 0;
    return p;
}

} // namespace

struct NavigationSystem::Crowd {
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    int size = 0;
    // Per crowd slot: walking the last straight stretch to `end` under our own braking (see
    // onPhysicsStep).
    struct Approach {
        bool on = false;
        Vec3 end;
    };
    std::vector<Approach> approach;

    ~Crowd() { dtFreeCrowd(crowd); }
};

NavigationSystem::NavigationSystem(World& world, NavMeshSettings settings)
    : world_(world), settings_(settings) {
    // Agents enabled before the system existed join now.
    for (GameObject* root : world_.roots()) {
        for (NavMeshAgent* a : root->getComponentsInChildren<NavMeshAgent>()) {
            if (a->isActiveAndEnabled()) {
                addAgent(*a);
            }
        }
    }
}

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

std::size_t NavigationSystem::crowdSize() const {
    return crowd_ ? static_cast<std::size_t>(crowd_->size) : 0;
}

void NavigationSystem::onSceneLoaded() {
    loadSceneMesh();
}

bool NavigationSystem::loadSceneMesh() {
    const int scene = world_.activeSceneIndex();
    if (!baked_ || scene < 0) {
        return rebuild();
    }
    NavGeometry geometry = gatherGeometry();
    if (geometry.walkable.empty()) {
        return rebuild(geometry);
    }
    const std::vector<unsigned char> bytes = baked_(scene);
    std::string problem = "missing";
    if (!bytes.empty()) {
        for (NavMeshAgent* a : agents_) {
            a->crowdIndex_ = -1;
        }
        crowd_.reset();
        if (mesh_.loadBaked(bytes, navInputHash(geometry, settings_), settings_, problem)) {
            origin_ = NavMeshOrigin::Baked;
            resetCrowd(std::max(kInitialCapacity, static_cast<int>(agents_.size()) * 2));
            return true;
        }
    }
    if (reportedScenes_.insert(scene).second) {
        world_.log().info("navigation: the baked mesh of scene \"" + world_.activeSceneName() +
                          "\" is " + problem + "; building it (robot-city --bake-navmesh)");
    }
    return rebuild(geometry);
}

NavGeometry NavigationSystem::gatherGeometry() const {
    NavGeometry g;
    for (GameObject* root : world_.roots()) {
        for (Collider* c : root->getComponentsInChildren<Collider>()) {
            if (!c->isActiveAndEnabled()) {
                continue;
            }
            if (c->navArea == NavArea::Walkable) {
                c->appendWorldTriangles(g.walkable);
            } else if (c->navArea == NavArea::Obstacle) {
                c->appendWorldTriangles(g.obstacles);
                g.obstacleEnds.push_back(g.obstacles.size());
            }
        }
    }
    return g;
}

bool NavigationSystem::rebuild() {
    return rebuild(gatherGeometry());
}

bool NavigationSystem::rebuild(const NavGeometry& geometry) {
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
    }
    crowd_.reset();
    const bool built = mesh_.build(geometry, settings_);
    origin_ = NavMeshOrigin::Built;
    if (!built) {
        if (!geometry.walkable.empty()) {
            world_.log().error("navigation: no walkable ground came out of the scene's colliders");
        }
        return false;
    }
    resetCrowd(std::max(kInitialCapacity, static_cast<int>(agents_.size()) * 2));
    return true;
}

void NavigationSystem::resetCrowd(int capacity) {
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
    }
    meshScene_ = world_.activeSceneIndex();
    crowd_ = std::make_unique<Crowd>();
    crowd_->crowd = dtAllocCrowd();
    if (!crowd_->crowd || !crowd_->crowd->init(capacity, kCrowdAgentRadius, mesh_.detourMesh())) {
        crowd_.reset();
        return;
    }
    crowd_->capacity = capacity;
    crowd_->approach.assign(static_cast<std::size_t>(capacity), {});
    dtQueryFilter* filter = crowd_->crowd->getEditableFilter(0);
    filter->setIncludeFlags(1);
    filter->setExcludeFlags(0);

    // Medium quality sampling for every band; the weights say how readily an agent leaves its
    // preferred velocity (weightDesVel) to buy time to collision (weightToi).
    dtObstacleAvoidanceParams base = *crowd_->crowd->getObstacleAvoidanceParams(0);
    base.velBias = 0.5f;
    base.adaptiveDivs = 5;
    base.adaptiveRings = 2;
    base.adaptiveDepth = 2;
    const float desVel[kAvoidanceBands] = {3.0f, 2.0f, 1.5f};
    const float toi[kAvoidanceBands] = {1.5f, 2.5f, 3.5f};
    for (int i = 0; i < kAvoidanceBands; ++i) {
        dtObstacleAvoidanceParams p = base;
        p.weightDesVel = desVel[i];
        p.weightToi = toi[i];
        crowd_->crowd->setObstacleAvoidanceParams(i, &p);
    }
    for (NavMeshAgent* a : agents_) {
        joinCrowd(*a);
    }
}

void NavigationSystem::addAgent(NavMeshAgent& agent) {
    if (agent.system_) {
        return;
    }
    agent.system_ = this;
    agent.listIndex_ = agents_.size();
    agents_.push_back(&agent);
    joinCrowd(agent);
}

void NavigationSystem::removeAgent(NavMeshAgent& agent) {
    if (agent.system_ != this) {
        return;
    }
    leaveCrowd(agent);
    const std::size_t i = agent.listIndex_;
    agents_[i] = agents_.back();
    agents_[i]->listIndex_ = i;
    agents_.pop_back();
    agent.system_ = nullptr;
}

bool NavigationSystem::joinCrowd(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 || !crowd_ || mesh_.empty() ||
        meshScene_ != world_.activeSceneIndex()) {
        return agent.crowdIndex_ >= 0;
    }
    if (crowd_->size >= crowd_->capacity) {
        // Grows the crowd; every agent, this one included, joins the larger one.
        resetCrowd(std::max(crowd_->capacity * 2, static_cast<int>(agents_.size())));
        return agent.crowdIndex_ >= 0;
    }
    auto start = mesh_.nearestPointWithin(agent.feet(), kJoinExtents);
    if (!start) {
        return false;
    }
    float pos[3];
    toArray(*start, pos);
    const dtCrowdAgentParams params = agentParams(agent, settings_.agentHeight, false);
    const int idx = crowd_->crowd->addAgent(pos, &params);
    if (idx < 0) {
        return false;
    }
    crowd_->size += 1;
    crowd_->approach[static_cast<std::size_t>(idx)].on = false;
    agent.crowdIndex_ = idx;
    agent.appliedSpeed_ = agent.speed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.appliedPriority_ = agent.avoidancePriority;
    agent.velocity_ = Vec3::zero();
    agent.standOn(*start);
    if (agent.hasDestination_ && !agent.arrived_) {
        // Aim again on this mesh (it may be a new one) and measure the way from here.
        setDestination(agent, agent.destination_);
    }
    return true;
}

void NavigationSystem::leaveCrowd(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0 || !crowd_) {
        agent.crowdIndex_ = -1;
        return;
    }
    crowd_->crowd->removeAgent(agent.crowdIndex_);
    crowd_->approach[static_cast<std::size_t>(agent.crowdIndex_)].on = false;
    crowd_->size -= 1;
    agent.crowdIndex_ = -1;
    agent.velocity_ = Vec3::zero();
}

void NavigationSystem::applyParams(NavMeshAgent& agent) {
    if (agent.appliedSpeed_ == agent.speed && agent.appliedAcceleration_ == agent.acceleration &&
        agent.appliedRadius_ == agent.radius && agent.appliedPriority_ == agent.avoidancePriority) {
        return;
    }
    const bool approaching = crowd_->approach[static_cast<std::size_t>(agent.crowdIndex_)].on;
    const dtCrowdAgentParams params = agentParams(agent, settings_.agentHeight, approaching);
    crowd_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
    agent.appliedSpeed_ = agent.speed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.appliedPriority_ = agent.avoidancePriority;
}

void NavigationSystem::setApproach(NavMeshAgent& agent, bool on, Vec3 end) {
    auto& ap = crowd_->approach[static_cast<std::size_t>(agent.crowdIndex_)];
    ap.end = end;
    if (ap.on != on) {
        ap.on = on;
        const dtCrowdAgentParams params = agentParams(agent, settings_.agentHeight, on);
        crowd_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
    }
}

void NavigationSystem::requestMove(NavMeshAgent& agent) {
    const dtNavMeshQuery* query = crowd_->crowd->getNavMeshQuery();
    float target[3], nearest[3];
    const float extents[3] = {0.5f, 1.0f, 0.5f};
    toArray(agent.destination_, target);
    dtPolyRef ref = 0;
    query->findNearestPoly(target, extents, crowd_->crowd->getFilter(0), &ref, nearest);
    setApproach(agent, false);
    if (ref) {
        crowd_->crowd->requestMoveTarget(agent.crowdIndex_, ref, nearest);
    }
}

void NavigationSystem::setDestination(NavMeshAgent& agent, Vec3 target) {
    agent.hasDestination_ = true;
    agent.arrived_ = false;
    if (agent.crowdIndex_ < 0) {
        // Waiting for a mesh: keep the target and the straight way to it, so the distance
        // never reads as arrived before the agent has moved.
        agent.destination_ = target;
        agent.remaining_ = distance(agent.feet(), target);
        return;
    }
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
    const Vec3 here = fromArray(ag->npos);
    auto goal = mesh_.nearestPoint(target);
    if (!goal) {
        agent.destination_ = target;
        agent.remaining_ = distance(here, target);
        return;
    }
    const std::vector<Vec3> path = mesh_.findPath(here, *goal);
    // Out of reach (another island): head for the reachable point closest to it. The crowd
    // would otherwise keep replanning at the end of its partial path and never arrive.
    agent.destination_ = path.empty() || distance(path.back(), *goal) < 0.01f ? *goal : path.back();
    agent.remaining_ = path.empty() ? distance(here, *goal) : pathLength(path);
    if (agent.stopped_) {
        return;
    }
    requestMove(agent);
}

void NavigationSystem::setStopped(NavMeshAgent& agent, bool stopped) {
    if (agent.stopped_ == stopped) {
        return;
    }
    agent.stopped_ = stopped;
    if (agent.crowdIndex_ < 0) {
        return;
    }
    if (stopped) {
        halt(*crowd_->crowd, agent.crowdIndex_);
        setApproach(agent, false);
        agent.velocity_ = Vec3::zero();
    } else if (agent.hasDestination_ && !agent.arrived_) {
        requestMove(agent);
    }
}

void NavigationSystem::warp(NavMeshAgent& agent, Vec3 position) {
    if (agent.crowdIndex_ < 0) {
        agent.standOn(position);
        joinCrowd(agent);
        return;
    }
    auto onMesh = mesh_.nearestPoint(position);
    if (!onMesh) {
        return;
    }
    leaveCrowd(agent);
    agent.standOn(*onMesh);
    joinCrowd(agent);
}

void NavigationSystem::updateRemaining(NavMeshAgent& agent, Vec3 position) {
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
    if (const auto& ap = crowd_->approach[static_cast<std::size_t>(agent.crowdIndex_)]; ap.on) {
        agent.remaining_ = distance(position, ap.end);
        return;
    }
    // While a path request is pending, the corridor is stale: keep the last measured value.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->targetReplan) {
        return;
    }
    Vec3 at = position;
    float length = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 c = fromArray(&ag->cornerVerts[i * 3]);
        length += distance(at, c);
        at = c;
    }
    const bool reachesEnd =
        ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!reachesEnd) {
        // Beyond the corners the crowd looks ahead: the rest as the crow flies.
        length += distance(at, fromArray(ag->corridor.getTarget()));
    }
    agent.remaining_ = length;
}

void NavigationSystem::onPhysicsStep(float dt) {
    if (!crowd_) {
        return;
    }
    dtCrowd& crowd = *crowd_->crowd;
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) {
            joinCrowd(*a);
        }
    }
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) {
            continue;
        }
        applyParams(*a);
        const auto idx = static_cast<std::size_t>(a->crowdIndex_);
        if (const auto& ap = crowd_->approach[idx]; ap.on) {
            // The crowd slows an agent in proportion to the distance left, which never quite
            // arrives; on the last straight stretch we steer it ourselves and brake no harder
            // than its acceleration allows.
            const dtCrowdAgent* ag = crowd.getAgent(a->crowdIndex_);
            const Vec3 to = ap.end - fromArray(ag->npos);
            const float d = std::sqrt(to.x * to.x + to.z * to.z);
            const float brake = std::sqrt(2.0f * std::max(0.0f, a->acceleration) * d);
            const float s = std::min({std::max(0.0f, a->speed), brake, d / dt});
            float vel[3];
            toArray(d > 1e-5f ? Vec3{to.x / d * s, 0, to.z / d * s} : Vec3::zero(), vel);
            crowd.requestMoveVelocity(a->crowdIndex_, vel);
        }
    }

    crowd.update(dt, nullptr);

    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) {
            continue;
        }
        const dtCrowdAgent* ag = crowd.getAgent(a->crowdIndex_);
        const Vec3 pos = fromArray(ag->npos);
        const Vec3 vel = fromArray(ag->vel);
        a->velocity_ = vel;
        a->standOn(pos);
        Transform& t = a->transform();
        const float flat = std::sqrt(vel.x * vel.x + vel.z * vel.z);
        if (flat > kMinTurnSpeed) {
            const Quat facing = Quat::lookRotation({vel.x, 0, vel.z});
            t.setRotation(
                rotateTowards(t.rotation(), facing, std::max(0.0f, a->angularSpeed) * dt));
        }

        if (!a->hasDestination_ || a->arrived_ || a->stopped_) {
            if (!a->hasDestination_ || a->arrived_) {
                a->remaining_ = 0;
            }
            continue;
        }
        const auto idx = static_cast<std::size_t>(a->crowdIndex_);
        updateRemaining(*a, pos);
        auto& ap = crowd_->approach[idx];
        if (!ap.on && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->targetReplan &&
            ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) &&
            ag->ncorners == 1 && a->remaining_ < ag->params.radius * 2.0f) {
            setApproach(*a, true, fromArray(&ag->cornerVerts[0]));
        }
        if (a->remaining_ <= std::max(kArriveDistance, a->stoppingDistance) &&
            (ap.on || ag->targetState == DT_CROWDAGENT_TARGET_VALID)) {
            a->arrived_ = true;
            a->remaining_ = 0;
            halt(crowd, a->crowdIndex_);
            setApproach(*a, false);
            a->velocity_ = Vec3::zero();
        }
    }
}

} // namespace rc
