#pragma once
// The active objects of one tag on a uniform grid over the ground plane (x, z), kept up to
// date as they come, go and move, so that the nearest of them to a point is found by looking
// at the cells around the point instead of at every object with the tag.
//
// An object joins or moves by being queued; the queue is worked off at the next query, so
// objects that move every step cost one position update per query round, not one per move.
// The grid spans the objects' bounding box and has about one object a cell; it is laid out
// again when an object leaves the box or the count doubles or halves. Objects too far out to
// grid (or at non-finite positions) are kept on a list of their own that every query reads.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace rc {

class GameObject;

class TagGrid {
public:
    // The grid starts with these objects (the tag's active objects).
    explicit TagGrid(const std::vector<GameObject*>& objects);
    ~TagGrid();
    TagGrid(const TagGrid&) = delete;
    TagGrid& operator=(const TagGrid&) = delete;

    void add(GameObject& object);
    void remove(GameObject& object);
    // The object's transform changed (called by the transform).
    void moved(GameObject& object);

    // The object nearest to point whose squared distance d2 lies in [minSq, maxSq]; among
    // equally near ones the first created. Null when none. Distances are computed exactly as
    // (position - point).sqrMagnitude(), so the answer is the one a search of every object in
    // creation order gives with the same tests.
    GameObject* nearest(Vec3 point, float minSq, float maxSq);

private:
    static constexpr std::int32_t kNone = -1;
    // A member's slot indexes both lists: what a query reads, packed, and the rest.
    struct Spot {
        Vec3 position;
        std::int32_t next = kNone; // in its cell's list
    };
    struct Member {
        GameObject* object = nullptr; // null: a free slot
        std::uint64_t sequence = 0;
        std::int32_t cell = kNone; // kNone: not placed yet (queued) or free
        std::int32_t prev = kNone; // in its cell's list
        bool queued = false;
        bool far = false; // on the far list instead of a cell
    };

    void queue(std::int32_t slot);
    void update();
    void relayout();
    void link(std::int32_t slot);
    void unlink(std::int32_t slot);
    bool gridded(Vec3 p) const;
    // The cell a gridded position falls in, or kNone when it lies off the grid.
    std::int32_t cellAt(Vec3 p) const;

    std::vector<Spot> spots_;
    std::vector<Member> members_;
    std::vector<std::int32_t> freeSlots_;
    std::vector<std::int32_t> queue_;
    std::size_t count_ = 0;
    std::size_t laidOutFor_ = 0; // the count the layout was made for

    // The layout: cells of size cell_ from (minX_, minZ_), columns_ x rows_, each the head of
    // its members' list; far_ heads the list of objects off the grid.
    float minX_ = 0, minZ_ = 0, cell_ = 1, perCell_ = 1; // perCell_ = 1 / cell_
    std::int32_t columns_ = 0, rows_ = 0;
    std::vector<std::int32_t> cells_;
    std::int32_t far_ = kNone;
    // Every gridded member's height lies in [lowY_, highY_] (wider after removals).
    float lowY_ = 0, highY_ = 0;
};

} // namespace rc
