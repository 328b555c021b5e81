/*
 * Turns walkable and obstacle triangles into a tiled Detour navigation mesh with the help of
 * Recast, and answers nearest-point and path queries on it. A build sorts triangles and obstacle
 * outlines into tiles, voxelises each tile, reuses the polygons of an identical earlier one and
 * adds the result to a live dtNavMesh, while a TileSet keeps an unlinked copy. Those copies feed
 * the cache shared by the process under a mutex, and the baked byte format; from either source
 * Detour::from makes a fresh mesh. A hash over geometry and settings ties cached and baked meshes
 * to their input. Queries need a successful build or load first and otherwise come back empty.
 */
#include "platform/nav/NavMesh.h"

#include "platform/nav/DetourArrays.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>

namespace rc {

namespace {

// buildTile sets this on polygons and the query filter asks for it; if the two differed, no query
// would find a polygon.
constexpr unsigned short kWalkFlag = 1;
// Caps both the polygon corridor and the corners in findPath; a longer route is cut off there.
constexpr int kMaxPathPolys = 1024;
// Size of the search node pool; a search that uses it up ends with a path to the closest polygon
// it reached.
constexpr int kQueryNodes = 8192;
// Detour's dtPoly has room for six vertices, and dtCreateNavMeshData refuses a larger value.
constexpr int kVertsPerPoly = 6;

// Owns one Recast allocation and releases it with the free function named in the type. It moves
// but does not copy, so there is one owner, and a moved-from pointer is null and frees nothing. A
// Recast allocation can fail, so test the pointer before using it.
template <class T, void (*Free)(T*)> struct RecastPtr {
    T* p = nullptr;
    RecastPtr() = default;
    explicit RecastPtr(T* in) : p(in) {}
    RecastPtr(RecastPtr&& other) noexcept : p(other.p) { other.p = nullptr; }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    ~RecastPtr() {
        if (p) {
            Free(p);
        }
    }
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    explicit operator bool() const { return p != nullptr; }
};

using Heightfield = RecastPtr<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = RecastPtr<rcContourSet, rcFreeContourSet>;
using PolyMesh = RecastPtr<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetail = RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// The smallest number of bits that can number count things: 1 gives 0, and 5 gives 3, because 4 <
// 5 <= 8. The count must not exceed 1 << 30, the last shift that fits an int.
int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) {
        ++bits;
    }
    return bits;
}

// The floor one obstacle covers: its outline seen from above (convex, counter-clockwise in
// x and z) between a height a step below its bottom and its top.
struct Cover {
    // Each point is {x, z}, and the last one joins back to the first.
    std::vector<std::array<float, 2>> outline;
    float bottom = 0, top = 0;
    // The outline's bounds, used to limit which cells and tiles have to look at this cover.
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;

    // A point is inside when it lies left of, or on, each edge, which holds only for a convex,
    // counter-clockwise outline. For the edge (0,0) to (2,0), the point (1,1) gives 2 and passes,
    // while (1,-1) gives -2 and is outside.
    bool contains(float x, float z) const {
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const auto& a = outline[i];
            const auto& b = outline[(i + 1) % outline.size()];
            if ((b[0] - a[0]) * (z - a[1]) - (b[1] - a[1]) * (x - a[0]) < 0) {
                return false;
            }
        }
        return true;
    }
};

// The cover of a solid: the convex hull of its corners seen from above.
std::optional<Cover> coverOf(std::span<const Vec3> solid) {
    if (solid.empty()) {
        return std::nullopt;
    }
    std::vector<std::array<float, 2>> points;
    Cover c;
    c.bottom = c.top = solid.front().y;
    for (const Vec3& p : solid) {
        points.push_back({p.x, p.z});
        c.bottom = std::min(c.bottom, p.y);
        c.top = std::max(c.top, p.y);
    }
    // The chain below needs the points ordered by x, then z; sorting also puts duplicates side by
    // side so that unique can remove them.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // Fewer than three distinct points enclose no area.
    if (points.size() < 3) {
        return std::nullopt;
    }
    // Andrew's monotone chain: the lower and the upper hull, each turning left.
    auto turn = [](const std::array<float, 2>& o, const std::array<float, 2>& a,
                   const std::array<float, 2>& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    // Room for both halves, each of which can push nearly all points before any are popped.
    std::vector<std::array<float, 2>> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Pops the last point while it does not make a left turn. Zero counts too, so a point in
        // the middle of a straight edge goes: (0,0), (1,0), (2,0) keeps only its ends.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The upper hull runs back from the second-last point. The limit lower, one more than the
    // lower hull's size, keeps this pass from popping points of the finished lower hull.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The walk back ends by pushing the first point again, so that repeat is dropped.
    hull.resize(k - 1);
    if (hull.size() < 3) {
        return std::nullopt; // seen from above it is a line: it covers nothing
    }
    c.outline = std::move(hull);
    c.minX = c.maxX = c.outline.front()[0];
    c.minZ = c.maxZ = c.outline.front()[1];
    for (const auto& p : c.outline) {
        c.minX = std::min(c.minX, p[0]);
        c.maxX = std::max(c.maxX, p[0]);
        c.minZ = std::min(c.minZ, p[1]);
        c.maxZ = std::max(c.maxZ, p[1]);
    }
    return c;
}

// Splits the obstacle vertices into solids at the given end indices and takes one cover from each.
// Ends {36, 72} over 90 vertices give [0,36), [36,72) and [72,90); with no ends at all, the whole
// list is one solid. Ends are clamped to the list, and one that does not pass the previous end
// adds nothing.
std::vector<Cover> coversOf(const NavGeometry& g) {
    std::vector<Cover> covers;
    std::size_t begin = 0;
    auto add = [&](std::size_t end) {
        end = std::min(end, g.obstacles.size());
        if (end > begin) {
            if (auto c = coverOf(std::span(g.obstacles).subspan(begin, end - begin))) {
                covers.push_back(std::move(*c));
            }
            begin = end;
        }
    };
    for (std::size_t end : g.obstacleEnds) {
        add(end);
    }
    add(g.obstacles.size());
    return covers;
}

// What one tile's rasterisation reads. A triangle or cover near a tile edge appears in several of
// these.
struct TileInput {
    std::vector<float> verts; // nine floats per triangle
    // One entry per triangle, so its size is also the triangle count.
    std::vector<unsigned char> areas;
    // Not owned: they point into the cover list in build, which has to outlive the tiles' inputs
    // and must not grow meanwhile.
    std::vector<const Cover*> covers;
};

// Marks the spans whose floor a cover covers as unwalkable. Rasterised, a solid standing on
// the ground leaves the ground under it walkable (its bottom merges into the floor and its
// roof is far above): only its walls would be cut out, and the floor inside them stay.
void markCovered(rcHeightfield& hf, const Cover& c, float climb) {
    // Clamped to the grid, because a cover may reach past the tile. With cells of 0.3 from 0, a
    // cover from x = 1 to 2 looks at columns 3 to 6.
    const int x0 = std::max(0, static_cast<int>(std::floor((c.minX - hf.bmin[0]) / hf.cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>((c.maxX - hf.bmin[0]) / hf.cs));
    const int z0 = std::max(0, static_cast<int>(std::floor((c.minZ - hf.bmin[2]) / hf.cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>((c.maxZ - hf.bmin[2]) / hf.cs));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // The cell's centre decides: a cell that the outline only clips at a corner keeps its
            // area here.
            const float cx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs;
            const float cz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs;
            if (!c.contains(cx, cz)) {
                continue;
            }
            for (rcSpan* sp = hf.spans[x + z * hf.width]; sp; sp = sp->next) {
                // Span heights are counted in cells from the bottom of the grid, so this is the
                // span's top in world units.
                const float floor = hf.bmin[1] + static_cast<float>(sp->smax) * hf.ch;
                // The range is widened by one climb below and one cell above, as span tops are
                // rounded up to whole cells. A solid from 0 to 3 with climb 0.4 and cells of 0.2
                // cuts floors from -0.4 to 3.2; a deck at 5 over it stays walkable, and so does
                // ground well below a raised solid.
                if (floor >= c.bottom - climb && floor <= c.top + hf.ch) {
                    sp->area = RC_NULL_AREA;
                }
            }
        }
    }
}

// One tile's polygons as Detour tile data (owned by the caller, dtFree), or null when the tile
// has no walkable ground.
// The tile's solid as voxel spans: the only input the rest of the tile build depends on,
// besides the tile's place.
bool rasterizeTile(rcContext& ctx, const rcConfig& cfg, const TileInput& in, Heightfield& hf) {
    // The heightfield comes straight from the allocator and may be null, so that is tested before
    // it is used.
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                    cfg.ch)) {
        return false;
    }
    const int triCount = static_cast<int>(in.areas.size());
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), in.areas.data(), triCount, *hf,
                              cfg.walkableClimb)) {
        return false;
    }
    // Covers come after the triangles because they only change the area of spans that already
    // exist.
    for (const Cover* c : in.covers) {
        markCovered(*hf, *c, static_cast<float>(cfg.walkableClimb) * cfg.ch);
    }
    return true;
}

// The spans of a heightfield, column by column, as a key: two tiles with equal keys (and the
// same grid size) build the same polygons relative to their corners.
std::vector<std::uint32_t> spanKey(const rcHeightfield& hf) {
    // Each column is written as its span count followed by two words per span. The count keeps
    // column borders unambiguous: without it, one span then two would read the same as two then
    // one.
    std::vector<std::uint32_t> key;
    key.reserve(static_cast<std::size_t>(hf.width * hf.height) * 2);
    for (int i = 0; i < hf.width * hf.height; ++i) {
        std::uint32_t count = 0;
        // Holds the place of the count, which is known only after the column has been walked.
        const std::size_t at = key.size();
        key.push_back(0);
        for (const rcSpan* sp = hf.spans[i]; sp; sp = sp->next) {
            // Recast's span heights need fewer than 16 bits, so the area fits above them: smin 3
            // with area 63 becomes 0x003F0003. The area has to be part of the key, since equal
            // solids with different walkability give different polygons.
            key.push_back(sp->smin | (static_cast<std::uint32_t>(sp->area) << 16));
            key.push_back(sp->smax);
            ++count;
        }
        key[at] = count;
    }
    return key;
}

// Folds the key word by word, so order matters. Different keys can share a hash, which is why
// build compares the full keys before it reuses a tile.
std::uint64_t hashKey(const std::vector<std::uint32_t>& key) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t v : key) {
        h = (h ^ v) * 1099511628211ull;
    }
    return h;
}

// A copy of built tile data moved to another place in the tile grid: the polygons are the
// same, only the world positions of the vertices and the tile's bounds move.
unsigned char* moveTileData(const std::vector<unsigned char>& from, int tx, int tz, float dx,
                            float dz) {
    // Allocated with dtAlloc because the mesh takes the block over with DT_TILE_FREE_DATA and
    // releases it through dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(from.size()), DT_ALLOC_PERM));
    if (!data) {
        return nullptr;
    }
    std::memcpy(data, from.data(), from.size());
    auto* header = reinterpret_cast<dtMeshHeader*>(data);
    // Detour's tile y is the row along z here. addTile reads the tile's place from the header, so
    // it has to change together with the vertices.
    header->x = tx;
    header->y = tz;
    // Height stays as it is: the tiles of one build share the same vertical origin.
    header->bmin[0] += dx;
    header->bmax[0] += dx;
    header->bmin[2] += dz;
    header->bmax[2] += dz;
    // The layout dtNavMesh::addTile reads.
    const int headerSize = dtAlign4(sizeof(dtMeshHeader));
    // Detour packs the sections one after another, each padded to four bytes, so a section's
    // offset is the sum of the padded sizes before it.
    const int vertsSize = dtAlign4(static_cast<int>(sizeof(float)) * 3 * header->vertCount);
    const int polysSize = dtAlign4(static_cast<int>(sizeof(dtPoly)) * header->polyCount);
    const int linksSize = dtAlign4(static_cast<int>(sizeof(dtLink)) * header->maxLinkCount);
    const int detailMeshesSize =
        dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * header->detailMeshCount);
    auto shift = [&](int offset, int count) {
        auto* v = reinterpret_cast<float*>(data + offset);
        for (int i = 0; i < count; ++i) {
            v[i * 3] += dx;
            v[i * 3 + 2] += dz;
        }
    };
    // Only the two vertex arrays hold world positions. Polygons refer to vertices by index, and
    // the bounding tree is stored relative to the tile's corner, so both stay valid after the
    // move.
    shift(headerSize, header->vertCount);
    shift(headerSize + vertsSize + polysSize + linksSize + detailMeshesSize,
          header->detailVertCount);
    return data;
}

// One tile's polygons from its rasterised solid (which the build changes).
unsigned char* buildTile(rcContext& ctx, const rcConfig& cfg, Heightfield& hf, int tx, int tz,
                         int& outSize) {
    // Stays zero unless Detour creates the tile data at the very end.
    outSize = 0;
    // The order matters: low steps first take over the walkability of the span below them, then
    // spans beside a drop larger than the climb and spans without headroom lose theirs. All three
    // write into hf, so build takes the tile's key before it calls this.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    // Switches from solid spans to the open space above them; the later steps read only this form.
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        return nullptr;
    }
    // Eroding by the agent's radius keeps its centre that far from walls and edges, so paths can
    // treat it as a point. The distance field has to exist before the regions, which grow from it.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return nullptr;
    }
    ContourSet cset(rcAllocContourSet());
    // No contours, like no polygons below, gives null, which build records as a tile without
    // walkable ground.
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        cset->nconts == 0) {
        return nullptr;
    }
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        pmesh->npolys == 0) {
        return nullptr;
    }
    // Adds height detail sampled from the compact heightfield, so that points on a polygon follow
    // the floor more closely than the flat polygon does.
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        return nullptr;
    }
    // The query filter works on flags, not areas, so walkable polygons need the flag here to be
    // found at all.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params;
    // Zero leaves the optional inputs out, off-mesh connections among them, which moveTileData
    // relies on when it shifts only the two vertex arrays.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Back from whole cells to world units, so Detour sees the rounded values: an agent height of
    // 2 with cells of 0.3 takes 7 cells and becomes 2.1.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // A span's top lies up to one cell above the surface it was rasterised from: lowering the
    // tile by half a cell centres that error on the true surface.
    const float drop = cfg.ch * 0.5f;
    // With cells of 0.2 and a lowest floor at 0, the grid starts at -0.1. The floor then lies half
    // a cell up, its span tops out one cell up at 0.1, and the drop of 0.1 brings that back to 0.
    for (int i = 0; i < dmesh->nverts; ++i) {
        dmesh->verts[i * 3 + 1] -= drop;
    }
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // Polygon vertices are stored as cell counts from bmin, so lowering the bounds lowers them
    // all. The detail vertices are world positions and needed their own loop above.
    params.bmin[1] -= drop;
    params.bmax[1] -= drop;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    // On success the block comes from dtAlloc and belongs to the caller, until a mesh accepts it
    // with DT_TILE_FREE_DATA.
    if (!dtCreateNavMeshData(&params, &data, &outSize)) {
        return nullptr;
    }
    return data;
}

// Built tiles as Detour made them: dtNavMesh::addTile writes its links into the data it is
// given, so a mesh is made again (or baked) from these copies, never from a live mesh.
struct TileSet {
    // The grid's origin, tile size and limits. A new mesh must start from the same values for the
    // tiles to land in their places.
    dtNavMeshParams params;
    std::vector<std::vector<unsigned char>> tiles;
    // Polygons over all tiles, kept so that a restored mesh need not count them again.
    int polys = 0;
};

// The last few meshes built in this process, by their exact input: the game comes back to the
// same scene for every mission, and its mesh is the same each time.
struct CachedMesh {
    // The whole input, compared on lookup so that two inputs with the same hash are not mixed up.
    std::vector<float> input;
    std::uint64_t hash = 0;
    std::shared_ptr<const TileSet> set;
};
// New builds enter at the front and the oldest leaves at the back. A cache hit does not move an
// entry, so age counts from the build and not from the last use.
constexpr std::size_t kCachedMeshes = 4;
// Guards only the list. The tile sets are const and shared, so they can be read after the lock is
// released.
std::mutex cacheMutex;
std::deque<CachedMesh> cache;

// Flattens everything the mesh depends on into one list. The number of walkable vertices is
// included because the same vertices split differently between ground and obstacles would
// otherwise look equal. A new setting that affects the mesh has to go in here and in navInputHash.
std::vector<float> cacheInput(const NavGeometry& g, const NavMeshSettings& s) {
    std::vector<float> in = {s.cellSize,
                             s.cellHeight,
                             s.agentRadius,
                             s.agentHeight,
                             s.agentClimb,
                             s.maxSlopeDegrees,
                             static_cast<float>(s.tileCells),
                             static_cast<float>(g.walkable.size())};
    in.reserve(in.size() + 3 * (g.walkable.size() + g.obstacles.size()) + g.obstacleEnds.size());
    for (const auto* list : {&g.walkable, &g.obstacles}) {
        for (const Vec3& v : *list) {
            in.insert(in.end(), {v.x, v.y, v.z});
        }
    }
    for (std::size_t end : g.obstacleEnds) {
        in.push_back(static_cast<float>(end));
    }
    return in;
}

// FNV-1a over 32-bit words: a change to any one word always changes the result, which is what
// telling a stale bake from a current one needs.
struct WordHash {
    std::uint64_t h = 1469598103934665603ull;
    void add(std::uint32_t v) { h = (h ^ v) * 1099511628211ull; }
    // Hashes the bit pattern, so 0.0 and -0.0 count as different input although they compare
    // equal.
    void add(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof(bits));
        add(bits);
    }
    // Takes four bytes at a time and the rest one by one: 10 bytes become two words and two single
    // bytes. The copy through memcpy allows data at any alignment.
    void add(const unsigned char* p, std::size_t n) {
        std::size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            std::uint32_t word = 0;
            std::memcpy(&word, p + i, sizeof(word));
            add(word);
        }
        for (; i < n; ++i) {
            add(static_cast<std::uint32_t>(p[i]));
        }
    }
};

// The baked file. Fields are written in the machine's own byte order, like Detour's tile data
// inside it; the game only runs on little-endian machines.
static_assert(std::endian::native == std::endian::little);
// Exactly eight characters with no terminator, so sizeof covers just the bytes that are written
// and compared.
constexpr char kBakedMagic[8] = {'R', 'C', 'N', 'A', 'V', 'M', 'S', 'H'};
// 2: obstacles cut out the floor they cover, not only their walls.
constexpr std::uint32_t kBakedVersion = 2;

// Appends a value's raw bytes. The type's size and layout become part of the format, so callers
// cast integers to fixed widths first, and a type with padding does not belong here.
struct ByteWriter {
    std::vector<unsigned char> out;
    template <class T> void put(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), p, p + sizeof(T));
    }
};

// Reads values in the order they were put. A read past the end clears ok, and from then on each
// get returns a zero value, so a caller can read several fields and test ok once. The position
// never passes the end, which keeps the size subtraction from wrapping.
struct ByteReader {
    std::span<const unsigned char> in;
    std::size_t at = 0;
    bool ok = true;
    template <class T> T get() {
        T v{};
        if (!ok || in.size() - at < sizeof(T)) {
            ok = false;
            return v;
        }
        std::memcpy(&v, in.data() + at, sizeof(T));
        at += sizeof(T);
        return v;
    }
};

// getSettings reads the same fields in the same order; changing either one alters the format and
// calls for a new kBakedVersion.
void putSettings(ByteWriter& w, const NavMeshSettings& s) {
    for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentClimb,
                    s.maxSlopeDegrees}) {
        w.put(f);
    }
    w.put(static_cast<std::int32_t>(s.tileCells));
}

NavMeshSettings getSettings(ByteReader& r) {
    NavMeshSettings s;
    for (float* f : {&s.cellSize, &s.cellHeight, &s.agentRadius, &s.agentHeight, &s.agentClimb,
                     &s.maxSlopeDegrees}) {
        *f = r.get<float>();
    }
    s.tileCells = r.get<std::int32_t>();
    return s;
}

// Compares floats exactly: baked settings are bit copies, so unchanged settings match without a
// tolerance.
bool sameSettings(const NavMeshSettings& a, const NavMeshSettings& b) {
    return a.cellSize == b.cellSize && a.cellHeight == b.cellHeight &&
           a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight &&
           a.agentClimb == b.agentClimb && a.maxSlopeDegrees == b.maxSlopeDegrees &&
           a.tileCells == b.tileCells;
}

// Whether a blob is whole Detour tile data of this Detour version: its header's counts
// account for exactly its size (the layout dtNavMesh::addTile reads).
bool wholeTile(const std::vector<unsigned char>& data) {
    // The header has to fit before its counts can be read.
    if (data.size() < sizeof(dtMeshHeader)) {
        return false;
    }
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        return false;
    }
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts) {
        // A negative count would turn into a huge size, and the upper limit keeps the sum below
        // from overflowing.
        if (c < 0 || c > (1 << 20)) {
            return false;
        }
    }
    // Rounds up to a multiple of four as dtAlign4 does: 10 bytes take 12.
    auto bytes = [](std::size_t size, int count) {
        return (size * static_cast<std::size_t>(count) + 3) & ~std::size_t{3};
    };
    const std::size_t total =
        bytes(sizeof(dtMeshHeader), 1) + bytes(sizeof(float) * 3, h.vertCount) +
        bytes(sizeof(dtPoly), h.polyCount) + bytes(sizeof(dtLink), h.maxLinkCount) +
        bytes(sizeof(dtPolyDetail), h.detailMeshCount) +
        bytes(sizeof(float) * 3, h.detailVertCount) + bytes(4, h.detailTriCount) +
        bytes(sizeof(dtBVNode), h.bvNodeCount) +
        bytes(sizeof(dtOffMeshConnection), h.offMeshConCount);
    return total == data.size();
}

using nav::fromArray;
using nav::toArray;

} // namespace

// One live mesh with its query and filter. It is either complete or thrown away: build and from
// fill a local one and hand it over only when every needed step has succeeded.
struct NavMesh::Detour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int tiles = 0;
    int polys = 0;
    // The hash of the geometry and settings the mesh was made from, written into the bake.
    std::uint64_t inputHash = 0;
    std::shared_ptr<const TileSet> source; // for baking

    Detour() {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
    }
    ~Detour() {
        // The query points into the mesh, so it goes first. Both free functions accept null, which
        // covers an object whose allocations failed.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    Detour(const Detour&) = delete;
    Detour& operator=(const Detour&) = delete;

    // A mesh made of copies of the set's tiles; null when Detour refuses them.
    static std::unique_ptr<Detour> from(std::shared_ptr<const TileSet> set, std::uint64_t hash) {
        auto detour = std::make_unique<Detour>();
        detour->mesh = dtAllocNavMesh();
        detour->query = dtAllocNavMeshQuery();
        if (!detour->mesh || !detour->query || dtStatusFailed(detour->mesh->init(&set->params))) {
            return nullptr;
        }
        for (const auto& tile : set->tiles) {
            // Each mesh gets its own copy, because addTile writes links into the block while the
            // set may be shared with the cache and other meshes.
            const int size = static_cast<int>(tile.size());
            auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
            if (!data) {
                return nullptr;
            }
            std::memcpy(data, tile.data(), tile.size());
            // The mesh owns the block only once it has accepted the tile; after a refusal it still
            // has to be freed here.
            if (dtStatusFailed(detour->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                return nullptr;
            }
            detour->tiles += 1;
        }
        if (dtStatusFailed(detour->query->init(detour->mesh, kQueryNodes))) {
            return nullptr;
        }
        // Read before the set is moved away below.
        detour->polys = set->polys;
        detour->inputHash = hash;
        detour->source = std::move(set);
        return detour;
    }
};

// Hashes the input without first copying it into a list. The result selects a cached build and is
// what loadBaked compares with the hash stored in the file.
std::uint64_t navInputHash(const NavGeometry& g, const NavMeshSettings& s) {
    // The same words, in the same order, as the kept builds' key (cacheInput).
    WordHash h;
    for (float f :
         {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentClimb, s.maxSlopeDegrees,
          static_cast<float>(s.tileCells), static_cast<float>(g.walkable.size())}) {
        h.add(f);
    }
    for (const auto* list : {&g.walkable, &g.obstacles}) {
        for (const Vec3& v : *list) {
            h.add(v.x);
            h.add(v.y);
            h.add(v.z);
        }
    }
    for (std::size_t end : g.obstacleEnds) {
        h.add(static_cast<float>(end));
    }
    return h.h;
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

// Drops this mesh only; the cached builds stay.
void NavMesh::clear() {
    detour_.reset();
}
bool NavMesh::empty() const {
    return !detour_;
}
int NavMesh::tileCount() const {
    return detour_ ? detour_->tiles : 0;
}
int NavMesh::polygonCount() const {
    return detour_ ? detour_->polys : 0;
}
// The mesh stays owned here: the pointer ends with the next build, load or clear. It is null when
// there is no mesh, and the same goes for detourQuery.
dtNavMesh* NavMesh::detourMesh() const {
    return detour_ ? detour_->mesh : nullptr;
}
dtNavMeshQuery* NavMesh::detourQuery() const {
    return detour_ ? detour_->query : nullptr;
}

// Replaces the current mesh. The old one goes first, so after a failed build the object is empty
// and not out of date. Returns true once at least one tile is in place.
bool NavMesh::build(const NavGeometry& geometry, const NavMeshSettings& settings) {
    clear();
    // Stored before the cache lookup because bakedBytes writes these settings, also for a restored
    // mesh.
    settings_ = settings;
    // Three vertices make a triangle and leftovers are dropped: 7 vertices give 2 triangles.
    const std::size_t walkableTris = geometry.walkable.size() / 3;
    const std::size_t obstacleTris = geometry.obstacles.size() / 3;
    if (walkableTris == 0) {
        return false;
    }
    std::vector<float> input = cacheInput(geometry, settings);
    const std::uint64_t inputHash = navInputHash(geometry, settings);
    // If the cached tiles cannot be turned into a mesh, this returns false and the build goes on
    // from the triangles.
    if (restore(input, inputHash)) {
        return true;
    }

    // Every triangle once, with its area: walkable ground only where it faces up gently enough.
    struct Tri {
        std::array<Vec3, 3> v;
        unsigned char area;
    };
    std::vector<Tri> tris;
    tris.reserve(walkableTris + obstacleTris);
    // The y of a unit normal is the cosine of the slope. At a limit of 45 degrees that is about
    // 0.707: a 30 degree slope with 0.866 passes, a 60 degree one with 0.5 does not. Triangles
    // wound to face down have a negative y and fail too.
    const float minUp = std::cos(settings.maxSlopeDegrees * kDegToRad);
    for (std::size_t i = 0; i < walkableTris; ++i) {
        const Vec3* v = &geometry.walkable[i * 3];
        const Vec3 n = cross(v[1] - v[0], v[2] - v[0]).normalized();
        tris.push_back({{v[0], v[1], v[2]}, n.y > minUp ? RC_WALKABLE_AREA : RC_NULL_AREA});
    }
    for (std::size_t i = 0; i < obstacleTris; ++i) {
        const Vec3* v = &geometry.obstacles[i * 3];
        tris.push_back({{v[0], v[1], v[2]}, RC_NULL_AREA});
    }

    // There is at least one triangle here, since input without ground has already returned.
    Vec3 lo = tris.front().v[0];
    Vec3 hi = lo;
    for (const Tri& t : tris) {
        for (const Vec3& p : t.v) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    // Room above the highest floor for an agent to stand.
    hi.y += settings.agentHeight;
    // Vertical cells on a world grid offset by half a cell, so that a floor at a whole number
    // of cells (the usual y = 0) comes out exactly (see the drop in buildTile).
    lo.y =
        std::floor(lo.y / settings.cellHeight) * settings.cellHeight - 0.5f * settings.cellHeight;

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.maxSlopeDegrees;
    // Height and radius round up and climb rounds down, so the mesh does not promise more than the
    // agent can do. Height 1.7 and climb 0.5 in cells of 0.2 become 9 and 2; radius 0.4 in cells
    // of 0.3 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // 12 world units counted in cells, so cells of 0.5 give 24.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas in cells: isolated regions under 64 cells are dropped, and those under 400 are merged
    // into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.tileSize = std::max(16, settings.tileCells);
    // Each tile is voxelised past its own edge, so that erosion and regions see the geometry next
    // door and neighbouring tiles meet. A radius of 2 cells gives a border of 5, and a tile of 64
    // cells a grid of 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    // Rounded up to cover the far edge: 100 units in tiles of 32 need 4. Input with no extent
    // along an axis still gets one tile.
    const int tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / tileWorld)));

    // Detour packs tile and polygon indices into 22 bits of a 32-bit reference.
    const int tileBits = std::min(bitsFor(tilesX * tilesZ), 14);
    // A grid of 10 by 10 tiles needs 7 bits, which leaves 15 bits, or 32768 polygons, per tile.
    const int polyBits = 22 - tileBits;
    // Beyond 16384 tiles the capped bits cannot number them all, so the build fails.
    if (tileBits == 14 && tilesX * tilesZ > (1 << 14)) {
        return false;
    }

    auto detour = std::make_unique<Detour>();
    detour->mesh = dtAllocNavMesh();
    detour->query = dtAllocNavMeshQuery();
    if (!detour->mesh || !detour->query) {
        return false;
    }
    auto set = std::make_shared<TileSet>();
    dtNavMeshParams& navParams = set->params;
    std::memset(&navParams, 0, sizeof(navParams));
    toArray(lo, navParams.orig);
    navParams.tileWidth = tileWorld;
    navParams.tileHeight = tileWorld;
    // Rounded up to a power of two, so the limits use their whole bit range.
    navParams.maxTiles = 1 << tileBits;
    navParams.maxPolys = 1 << polyBits;
    if (dtStatusFailed(detour->mesh->init(&navParams))) {
        return false;
    }

    // Bin the triangles into the tiles their bounds touch, border included.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    std::vector<TileInput> inputs(static_cast<std::size_t>(tilesX * tilesZ));
    // The clamp puts a point exactly on the far edge into the last tile, and keeps the widened
    // bounds below inside the grid.
    auto tileIndex = [&](float v, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / tileWorld)), 0, count - 1);
    };
    for (const Tri& t : tris) {
        float minX = t.v[0].x, maxX = minX, minZ = t.v[0].z, maxZ = minZ;
        for (const Vec3& p : t.v) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
        }
        // Widened by the border because a neighbour's grid reaches that far. With tiles of 32 and
        // a border of 2.5, a triangle from x = 30 to 31 goes into tiles 0 and 1.
        const int x0 = tileIndex(minX - border, lo.x, tilesX);
        const int x1 = tileIndex(maxX + border, lo.x, tilesX);
        const int z0 = tileIndex(minZ - border, lo.z, tilesZ);
        const int z1 = tileIndex(maxZ + border, lo.z, tilesZ);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                TileInput& in = inputs[static_cast<std::size_t>(z * tilesX + x)];
                for (const Vec3& p : t.v) {
                    in.verts.insert(in.verts.end(), {p.x, p.y, p.z});
                }
                in.areas.push_back(t.area);
            }
        }
    }

    // Kept until the end of the build, since the tile inputs hold pointers into it.
    const std::vector<Cover> covers = coversOf(geometry);
    for (const Cover& c : covers) {
        const int x0 = tileIndex(c.minX - border, lo.x, tilesX);
        const int x1 = tileIndex(c.maxX + border, lo.x, tilesX);
        const int z0 = tileIndex(c.minZ - border, lo.z, tilesZ);
        const int z1 = tileIndex(c.maxZ + border, lo.z, tilesZ);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                inputs[static_cast<std::size_t>(z * tilesX + x)].covers.push_back(&c);
            }
        }
    }

    // Most of a city's tiles are open ground with the same solid in them: each distinct solid
    // is built once and its tile data moved to the other places that have it.
    struct Built {
        std::vector<std::uint32_t> key;
        std::vector<unsigned char> data; // empty: no walkable ground
        float x = 0, z = 0;              // the tile's corner
    };
    std::vector<Built> built;
    // A multimap, as different solids may share a hash. It holds indices because built can
    // reallocate as it grows.
    std::unordered_multimap<std::uint64_t, std::size_t> builtByHash;

    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    for (int z = 0; z < tilesZ; ++z) {
        for (int x = 0; x < tilesX; ++x) {
            const TileInput& in = inputs[static_cast<std::size_t>(z * tilesX + x)];
            // Nothing touches this tile, so it gets no entry in the mesh.
            if (in.areas.empty()) {
                continue;
            }
            rcConfig tileCfg = cfg;
            // The bounds include the border. The vertical range is the same for all tiles, so
            // equal solids give equal keys wherever they stand.
            tileCfg.bmin[0] = lo.x + static_cast<float>(x) * tileWorld - border;
            tileCfg.bmin[1] = lo.y;
            tileCfg.bmin[2] = lo.z + static_cast<float>(z) * tileWorld - border;
            tileCfg.bmax[0] = lo.x + static_cast<float>(x + 1) * tileWorld + border;
            tileCfg.bmax[1] = hi.y;
            tileCfg.bmax[2] = lo.z + static_cast<float>(z + 1) * tileWorld + border;
            Heightfield hf(rcAllocHeightfield());
            if (!rasterizeTile(ctx, tileCfg, in, hf)) {
                continue;
            }
            // Taken before buildTile, whose filters change the spans.
            std::vector<std::uint32_t> key = spanKey(*hf);
            const std::uint64_t hash = hashKey(key);
            const Built* same = nullptr;
            for (auto [it, end] = builtByHash.equal_range(hash); it != end; ++it) {
                if (built[it->second].key == key) {
                    same = &built[it->second];
                    break;
                }
            }
            int size = 0;
            unsigned char* data = nullptr;
            if (same) {
                // This solid was tried before and gave no polygons, so it is not built again.
                if (same->data.empty()) {
                    continue;
                }
                size = static_cast<int>(same->data.size());
                // The offset is the distance between the two tiles' corners; both include the
                // border, so it cancels out.
                data = moveTileData(same->data, x, z, tileCfg.bmin[0] - same->x,
                                    tileCfg.bmin[2] - same->z);
            } else {
                data = buildTile(ctx, tileCfg, hf, x, z, size);
                // Recorded even when there is no data, so that later tiles with the same solid can
                // skip the work.
                Built b{std::move(key), {}, tileCfg.bmin[0], tileCfg.bmin[2]};
                if (data) {
                    b.data.assign(data, data + size);
                }
                builtByHash.emplace(hash, built.size());
                built.push_back(std::move(b));
            }
            if (!data) {
                continue;
            }
            // Copied before addTile writes its links into the block.
            std::vector<unsigned char> copy(data, data + size);
            // A refused tile is freed and left out, and the build carries on with the others.
            if (dtStatusFailed(detour->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                continue;
            }
            // Still readable: the mesh now owns the block and keeps it in place.
            const dtMeshHeader* header = reinterpret_cast<const dtMeshHeader*>(data);
            detour->tiles += 1;
            detour->polys += header->polyCount;
            set->tiles.push_back(std::move(copy));
        }
    }
    // A mesh without any tile counts as a failure; the local object frees what was allocated.
    if (detour->tiles == 0 || dtStatusFailed(detour->query->init(detour->mesh, kQueryNodes))) {
        return false;
    }
    set->polys = detour->polys;
    detour->inputHash = inputHash;
    // Shares the set with the cache entry below, so a later bake works even after that entry is
    // gone.
    detour->source = set;
    detour_ = std::move(detour);
    std::lock_guard lock(cacheMutex);
    cache.push_front({std::move(input), inputHash, std::move(set)});
    if (cache.size() > kCachedMeshes) {
        cache.pop_back();
    }
    return true;
}

// Empties the cache only. Live meshes hold their own share of their tiles and can still be queried
// and baked.
void NavMesh::forgetBuilds() {
    std::lock_guard lock(cacheMutex);
    cache.clear();
}

bool NavMesh::restore(const std::vector<float>& input, std::uint64_t inputHash) {
    // Only the shared pointer is taken under the lock. Copying tiles into a mesh happens outside
    // it, so other threads do not wait, and an entry dropped meanwhile does not free the set.
    std::shared_ptr<const TileSet> set;
    {
        std::lock_guard lock(cacheMutex);
        auto it = std::find_if(cache.begin(), cache.end(), [&](const CachedMesh& m) {
            // The hash quickly rules out other entries; the full comparison then makes the match
            // certain.
            return m.hash == inputHash && m.input == input;
        });
        if (it == cache.end()) {
            return false;
        }
        set = it->set;
    }
    detour_ = Detour::from(std::move(set), inputHash);
    return detour_ != nullptr;
}

// Zero stands for no mesh.
std::uint64_t NavMesh::inputHash() const {
    return detour_ ? detour_->inputHash : 0;
}

// The file is a header (magic, version, settings, input hash, payload size, checksum) followed by
// the payload (grid parameters, polygon and tile counts, then each tile's size and bytes). Returns
// nothing when there is no mesh.
std::vector<unsigned char> NavMesh::bakedBytes() const {
    if (!detour_ || !detour_->source) {
        return {};
    }
    const TileSet& set = *detour_->source;
    // Written first, because the header needs its size and checksum.
    ByteWriter payload;
    const dtNavMeshParams& p = set.params;
    for (float f : {p.orig[0], p.orig[1], p.orig[2], p.tileWidth, p.tileHeight}) {
        payload.put(f);
    }
    payload.put(static_cast<std::int32_t>(p.maxTiles));
    payload.put(static_cast<std::int32_t>(p.maxPolys));
    payload.put(static_cast<std::int32_t>(set.polys));
    payload.put(static_cast<std::uint32_t>(set.tiles.size()));
    for (const auto& tile : set.tiles) {
        payload.put(static_cast<std::uint32_t>(tile.size()));
        payload.out.insert(payload.out.end(), tile.begin(), tile.end());
    }
    WordHash check;
    check.add(payload.out.data(), payload.out.size());

    ByteWriter file;
    file.put(kBakedMagic);
    file.put(kBakedVersion);
    putSettings(file, settings_);
    file.put(detour_->inputHash);
    file.put(static_cast<std::uint64_t>(payload.out.size()));
    file.put(check.h);
    file.out.insert(file.out.end(), payload.out.begin(), payload.out.end());
    // A member is not moved out on return by itself; without the move the whole file would be
    // copied.
    return std::move(file.out);
}

// Checks the file from the outside in and stops at the first mismatch, with the reason in problem.
// The current mesh and settings stay untouched until everything has passed. The caller gives the
// hash of its present geometry and settings, as navInputHash computes it.
bool NavMesh::loadBaked(std::span<const unsigned char> bytes, std::uint64_t inputHash,
                        const NavMeshSettings& settings, std::string& problem) {
    ByteReader r{bytes};
    const auto magic = r.get<std::array<char, sizeof(kBakedMagic)>>();
    if (!r.ok || std::memcmp(magic.data(), kBakedMagic, sizeof(kBakedMagic)) != 0) {
        problem = "not a baked navigation mesh";
        return false;
    }
    const auto version = r.get<std::uint32_t>();
    const NavMeshSettings baked = getSettings(r);
    const auto hash = r.get<std::uint64_t>();
    const auto payloadSize = r.get<std::uint64_t>();
    const auto check = r.get<std::uint64_t>();
    // One test covers all the header fields, since a failed read sticks. It comes before the
    // version test, so a file that ends inside the header is reported as truncated.
    if (!r.ok) {
        problem = "truncated";
        return false;
    }
    if (version != kBakedVersion) {
        problem = "format version " + std::to_string(version) + ", this build reads " +
                  std::to_string(kBakedVersion);
        return false;
    }
    if (!sameSettings(baked, settings)) {
        problem = "stale: baked with other settings";
        return false;
    }
    if (hash != inputHash) {
        problem = "stale: baked from other geometry";
        return false;
    }
    // The payload must fill the rest of the file exactly; fewer bytes mean it was cut short, more
    // mean something was added.
    if (bytes.size() - r.at != payloadSize) {
        problem = bytes.size() - r.at < payloadSize ? "truncated" : "damaged (extra bytes)";
        return false;
    }
    WordHash actual;
    actual.add(bytes.data() + r.at, bytes.size() - r.at);
    if (actual.h != check) {
        problem = "damaged (checksum)";
        return false;
    }

    auto set = std::make_shared<TileSet>();
    std::memset(&set->params, 0, sizeof(set->params));
    for (float* f : {&set->params.orig[0], &set->params.orig[1], &set->params.orig[2],
                     &set->params.tileWidth, &set->params.tileHeight}) {
        *f = r.get<float>();
    }
    set->params.maxTiles = r.get<std::int32_t>();
    set->params.maxPolys = r.get<std::int32_t>();
    set->polys = r.get<std::int32_t>();
    const auto count = r.get<std::uint32_t>();
    for (std::uint32_t i = 0; r.ok && i < count; ++i) {
        const auto size = r.get<std::uint32_t>();
        // Tested before the tile is copied, so a wrong size cannot read past the end.
        if (!r.ok || bytes.size() - r.at < size) {
            r.ok = false;
            break;
        }
        const unsigned char* at = bytes.data() + r.at;
        std::vector<unsigned char> tile(at, at + size);
        r.at += size;
        // Detour reads the sections by the header's counts, so these have to agree with the
        // block's size before a mesh gets it.
        if (!wholeTile(tile)) {
            problem = "damaged (tile " + std::to_string(i) + ")";
            return false;
        }
        set->tiles.push_back(std::move(tile));
    }
    // The tiles must also use up the payload to its last byte, and the grid limits must be
    // positive before Detour sees them.
    if (!r.ok || r.at != bytes.size() || set->tiles.empty() || set->params.maxTiles <= 0 ||
        set->params.maxPolys <= 0) {
        problem = "damaged (layout)";
        return false;
    }
    auto detour = Detour::from(std::move(set), inputHash);
    if (!detour) {
        problem = "damaged (Detour refused the tiles)";
        return false;
    }
    // The old mesh is released only here, when its replacement is ready.
    detour_ = std::move(detour);
    settings_ = settings;
    return true;
}

// Finds the closest point on walkable polygons that touch the box around p. The extents are half
// sizes, so {2, 4, 2} searches a box 4 wide, 8 high and 4 deep.
std::optional<Vec3> NavMesh::nearestPointWithin(Vec3 p, Vec3 halfExtents) const {
    if (!detour_) {
        return std::nullopt;
    }
    float center[3], extents[3], nearest[3];
    toArray(p, center);
    toArray(halfExtents, extents);
    dtPolyRef ref = 0;
    detour_->query->findNearestPoly(center, extents, &detour_->filter, &ref, nearest);
    // A zero reference means no polygon was found, and the nearest point then holds nothing
    // usable.
    if (!ref) {
        return std::nullopt;
    }
    return fromArray(nearest);
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p) const {
    // A small box first: it is cheap and almost always enough; the wider ones catch a point
    // set far off the streets.
    for (float h : {2.0f, 10.0f, 50.0f, 250.0f}) {
        // Twice as far up and down as sideways. The first box with a hit ends the search, so the
        // wide ones cost time only for points far from the mesh.
        if (auto q = nearestPointWithin(p, {h, h * 2, h})) {
            return q;
        }
    }
    return std::nullopt;
}

// Moves both ends onto the mesh, finds the chain of polygons between them, then pulls a straight
// line through it. The result starts at the mesh point nearest to from, not at from itself, and is
// empty when either end has no mesh nearby or no chain is found.
std::vector<Vec3> NavMesh::findPath(Vec3 from, Vec3 to) const {
    std::vector<Vec3> corners;
    auto start = nearestPoint(from);
    auto end = nearestPoint(to);
    if (!start || !end) {
        return corners;
    }
    const dtNavMeshQuery& q = *detour_->query;
    // The two points already lie on the mesh, so a small box is enough to get their polygons back;
    // it is taller than wide to allow for differences in height.
    float s[3], e[3], small[3] = {0.1f, 0.5f, 0.1f};
    toArray(*start, s);
    toArray(*end, e);
    dtPolyRef startRef = 0, endRef = 0;
    q.findNearestPoly(s, small, &detour_->filter, &startRef, nullptr);
    q.findNearestPoly(e, small, &detour_->filter, &endRef, nullptr);
    if (!startRef || !endRef) {
        return corners;
    }
    std::array<dtPolyRef, kMaxPathPolys> path{};
    int pathCount = 0;
    q.findPath(startRef, endRef, s, e, &detour_->filter, path.data(), &pathCount, kMaxPathPolys);
    if (pathCount == 0) {
        return corners;
    }
    // A partial path ends on the polygon closest to the goal: aim at the goal's nearest point
    // on that polygon.
    float goal[3];
    rcVcopy(goal, e);
    // Also true when the chain was cut at kMaxPathPolys. Without the new goal, the last corner
    // would lie outside the chain's last polygon.
    if (path[static_cast<std::size_t>(pathCount - 1)] != endRef) {
        q.closestPointOnPoly(path[static_cast<std::size_t>(pathCount - 1)], e, goal, nullptr);
    }
    std::array<float, kMaxPathPolys * 3> straight{};
    int straightCount = 0;
    // Gives the turning points including start and goal, three floats each. The null arguments
    // skip the flags and polygon references, which are not used here.
    q.findStraightPath(s, goal, path.data(), pathCount, straight.data(), nullptr, nullptr,
                       &straightCount, kMaxPathPolys);
    corners.reserve(static_cast<std::size_t>(straightCount));
    for (int i = 0; i < straightCount; ++i) {
        corners.push_back(fromArray(&straight[static_cast<std::size_t>(i * 3)]));
    }
    return corners;
}

// Sums the straight pieces between neighbouring corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 =
// 7. An empty path or a single corner gives 0, so zero alone does not tell a missing path from an
// arrival.
float pathLength(const std::vector<Vec3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += distance(corners[i - 1], corners[i]);
    }
    return length;
}

} // namespace rc
