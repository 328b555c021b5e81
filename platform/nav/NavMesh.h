#pragma once
// A navigation mesh built with Recast from world-space triangles, and the path queries on it.
//
// Walkable triangles are the ground: those facing up within the slope limit become floor.
// Obstacles are solids that are never walked on, in or on: whatever floor they cover (and a
// margin of the agent radius round it) is cut out, the floor inside them too. The mesh is tiled, so a large city
// stays within Detour's per-tile limits; the build is single-threaded and deterministic. Tiles
// with the same solid are built once, and the last few meshes are kept for a rebuild from the
// same input (the same scene loaded again).
//
// A built mesh can be written out as bytes (bakedBytes) and loaded again from them (loadBaked)
// instead of building: the game ships each scene's mesh baked ahead of time. The bytes carry
// the settings and the hash of the input they were built from, so a bake that no longer fits
// its scene is refused rather than loaded.

#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace rc {

struct NavMeshSettings {
    float cellSize = 0.3f;   // horizontal voxel size, metres
    float cellHeight = 0.1f; // vertical voxel size; surfaces come out within half of it
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;       // highest step an agent walks up
    float maxSlopeDegrees = 45.0f; // steepest walkable ground
    int tileCells = 128;           // tile edge, in cells
};

// Three Vec3 per triangle, each wound so that cross(b - a, c - a) points out of the solid.
// The obstacles are solids one after another: the triangles of solid i end at
// obstacleEnds[i] (those after the last end make one more solid). A solid covers the floor
// inside its outline seen from above, from a step below its lowest point up to its top.
struct NavGeometry {
    std::vector<Vec3> walkable;
    std::vector<Vec3> obstacles;
    std::vector<std::size_t> obstacleEnds;
};

// A 64-bit hash of a build's exact input: every vertex, bit for bit, and the settings.
std::uint64_t navInputHash(const NavGeometry& geometry, const NavMeshSettings& settings);

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh. False (and an empty mesh) when nothing walkable comes out of the
    // geometry or Detour refuses it.
    bool build(const NavGeometry& geometry, const NavMeshSettings& settings = {});
    void clear();
    bool empty() const;
    const NavMeshSettings& settings() const { return settings_; }
    int tileCount() const;
    int polygonCount() const;

    // The closest point on the mesh to p, searching ever wider round it; none on an empty mesh
    // or when the mesh is out of reach (hundreds of metres away).
    std::optional<Vec3> nearestPoint(Vec3 p) const;
    // The closest point within halfExtents of p (a box), or none.
    std::optional<Vec3> nearestPointWithin(Vec3 p, Vec3 halfExtents) const;

    // The corners of the shortest path from the mesh point nearest from to the mesh point
    // nearest to, both ends included. When to cannot be reached the path ends at the reachable
    // point closest to it. Empty when either end is off the mesh entirely.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;

    // Forgets the meshes kept from earlier builds (a benchmark's cold start).
    static void forgetBuilds();

    // The mesh as a baked file: a header (magic, format version, settings, the input hash),
    // then Detour's tile data. Empty for an empty mesh or one that was not built here.
    std::vector<unsigned char> bakedBytes() const;
    // Replaces the mesh with a baked one when the bytes are whole and were baked from the input
    // with this hash and these settings. Otherwise the mesh is left as it was and problem says
    // why (not a baked mesh, truncated, damaged, stale).
    bool loadBaked(std::span<const unsigned char> bytes, std::uint64_t inputHash,
                   const NavMeshSettings& settings, std::string& problem);
    // The hash of the input this mesh was built or baked from (0 when empty).
    std::uint64_t inputHash() const;

    // For the navigation system's crowd; null on an empty mesh.
    dtNavMesh* detourMesh() const;
    dtNavMeshQuery* detourQuery() const;

private:
    // The mesh of an earlier build with this exact input (geometry and settings), if kept.
    bool restore(const std::vector<float>& input, std::uint64_t inputHash);

    struct Detour;
    std::unique_ptr<Detour> detour_;
    NavMeshSettings settings_;
};

// Sum of the segment lengths of a polyline.
float pathLength(const std::vector<Vec3>& corners);

} // namespace rc
