#pragma once
// The world's navigation: the navigation mesh of the running scene and the crowd of agents
// that walk it. Add it with world.addSystem<NavigationSystem>(world).
//
// When a scene has loaded the mesh is built from the colliders that are active and enabled
// and marked NavArea::Walkable (the ground) or NavArea::Obstacle (cut out of the ground).
// A scene may come with its mesh baked ahead of time (setBakedMeshes): when the baked mesh was
// made from exactly the geometry gathered now, its tiles are loaded instead of building; when
// it is missing, stale or damaged the mesh is built as usual and one line says so (once per
// scene). rebuild() builds it again on demand. Every physics step (after the behaviours' own
// onPhysicsStep) the crowd moves by the fixed step and each agent's object is placed where
// its agent went; the step is deterministic.

#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace rc {

class NavMeshAgent;

// The baked mesh bytes shipped for a build-list scene (by index), or empty when it has none.
using BakedMeshSource = std::function<std::vector<unsigned char>(int sceneIndex)>;

// Where the running scene's mesh came from.
enum class NavMeshOrigin { None, Baked, Built };

class NavigationSystem : public WorldSystem {
public:
    explicit NavigationSystem(World& world, NavMeshSettings settings = {});
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Rebuilds the mesh from the scene's marked colliders; false when nothing is walkable.
    // Every agent rejoins the crowd on the new mesh and heads for its destination again.
    bool rebuild();
    // The same from raw triangles (tools and tests without colliders).
    bool rebuild(const NavGeometry& geometry);
    // The triangles rebuild() would use: the marked colliders' shapes in world space.
    NavGeometry gatherGeometry() const;

    // Scene loads look here for a baked mesh first (a null source: always build).
    void setBakedMeshes(BakedMeshSource source) { baked_ = std::move(source); }
    NavMeshOrigin meshOrigin() const { return mesh_.empty() ? NavMeshOrigin::None : origin_; }

    const NavMesh& mesh() const { return mesh_; }
    bool hasMesh() const { return !mesh_.empty(); }
    const NavMeshSettings& settings() const { return settings_; }
    // Agents registered (enabled, on active objects) and those of them in the crowd.
    std::size_t agentCount() const { return agents_.size(); }
    std::size_t crowdSize() const;

    void onSceneLoaded() override;
    void onPhysicsStep(float dt) override;

private:
    friend class NavMeshAgent;
    struct Crowd;

    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    void setDestination(NavMeshAgent& agent, Vec3 target);
    void setStopped(NavMeshAgent& agent, bool stopped);
    void warp(NavMeshAgent& agent, Vec3 position);

    bool loadSceneMesh();
    void resetCrowd(int capacity);
    bool joinCrowd(NavMeshAgent& agent);
    void leaveCrowd(NavMeshAgent& agent);
    void applyParams(NavMeshAgent& agent);
    void requestMove(NavMeshAgent& agent);
    void setApproach(NavMeshAgent& agent, bool on, Vec3 end = {});
    void updateRemaining(NavMeshAgent& agent, Vec3 position);

    World& world_;
    NavMeshSettings settings_;
    NavMesh mesh_;
    NavMeshOrigin origin_ = NavMeshOrigin::None;
    BakedMeshSource baked_;
    std::set<int> reportedScenes_; // scenes whose baked mesh could not be used, said once
    std::unique_ptr<Crowd> crowd_;
    // The scene the mesh was made for: the agents of a scene being loaded wait for its own.
    int meshScene_ = -1;
    std::vector<NavMeshAgent*> agents_;
};

} // namespace rc
