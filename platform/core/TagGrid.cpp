#include "platform/core/TagGrid.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rc {

namespace {

// Coordinates beyond this are not gridded (the object goes on the far list).
constexpr float kFarOut = 1e6f;
constexpr float kSmallestCell = 1.0f;
// Laid out again when the count has doubled or halved since, but never for fewer than this.
constexpr std::size_t kFewMembers = 16;
// A query stops at the first ring of cells that cannot hold anything nearer than the best
// found; this much of a cell is given away against rounding at the cell borders.
constexpr double kBorderSlack = 0.01;

bool finite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

TagGrid::TagGrid(const std::vector<GameObject*>& objects) {
    for (GameObject* o : objects) {
        add(*o);
    }
}

TagGrid::~TagGrid() {
    for (const Member& m : members_) {
        if (m.object) {
            m.object->grid_ = nullptr;
            m.object->gridSlot_ = kNone;
        }
    }
}

void TagGrid::add(GameObject& object) {
    std::int32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::int32_t>(members_.size());
        members_.emplace_back();
        spots_.emplace_back();
    }
    members_[static_cast<std::size_t>(slot)] = Member{&object, object.creationSequence()};
    object.grid_ = this;
    object.gridSlot_ = slot;
    ++count_;
    queue(slot); // placed at the next query, once its position is asked for
}

void TagGrid::remove(GameObject& object) {
    const std::int32_t slot = object.gridSlot_;
    unlink(slot);
    members_[static_cast<std::size_t>(slot)].object = nullptr; // a queued entry for it is skipped
    object.grid_ = nullptr;
    object.gridSlot_ = kNone;
    freeSlots_.push_back(slot);
    --count_;
}

void TagGrid::moved(GameObject& object) {
    queue(object.gridSlot_);
}

void TagGrid::queue(std::int32_t slot) {
    Member& m = members_[static_cast<std::size_t>(slot)];
    if (!m.queued) {
        m.queued = true;
        queue_.push_back(slot);
    }
}

bool TagGrid::gridded(Vec3 p) const {
    return finite(p) && std::fabs(p.x) < kFarOut && std::fabs(p.z) < kFarOut;
}

std::int32_t TagGrid::cellAt(Vec3 p) const {
    const float i = (p.x - minX_) * perCell_, j = (p.z - minZ_) * perCell_;
    if (!(i >= 0 && j >= 0 && i < static_cast<float>(columns_) && j < static_cast<float>(rows_))) {
        return kNone;
    }
    // Rounding may put a position on the far border itself: it stays in the last cell.
    const std::int32_t column = std::min(static_cast<std::int32_t>(i), columns_ - 1);
    const std::int32_t row = std::min(static_cast<std::int32_t>(j), rows_ - 1);
    return row * columns_ + column;
}

void TagGrid::link(std::int32_t slot) {
    Member& m = members_[static_cast<std::size_t>(slot)];
    Spot& spot = spots_[static_cast<std::size_t>(slot)];
    m.far = !gridded(spot.position);
    m.cell = m.far ? kNone : cellAt(spot.position);
    RC_ASSERT(m.far || m.cell != kNone, "a gridded member lies on the grid once laid out");
    std::int32_t& head = m.far ? far_ : cells_[static_cast<std::size_t>(m.cell)];
    m.prev = kNone;
    spot.next = head;
    if (head != kNone) {
        members_[static_cast<std::size_t>(head)].prev = slot;
    }
    head = slot;
}

void TagGrid::unlink(std::int32_t slot) {
    Member& m = members_[static_cast<std::size_t>(slot)];
    if (m.cell == kNone && !m.far) {
        return; // not placed
    }
    const std::int32_t next = spots_[static_cast<std::size_t>(slot)].next;
    if (m.prev != kNone) {
        spots_[static_cast<std::size_t>(m.prev)].next = next;
    } else if (m.far) {
        far_ = next;
    } else {
        cells_[static_cast<std::size_t>(m.cell)] = next;
    }
    if (next != kNone) {
        members_[static_cast<std::size_t>(next)].prev = m.prev;
    }
    m.cell = kNone;
    m.far = false;
}

void TagGrid::update() {
    bool relayOut = count_ >= kFewMembers && (count_ > 2 * laidOutFor_ || 2 * count_ < laidOutFor_);
    for (const std::int32_t slot : queue_) {
        Member& m = members_[static_cast<std::size_t>(slot)];
        if (!m.object || !m.queued) {
            continue;
        }
        m.queued = false;
        const Vec3 p = m.object->transform().position();
        spots_[static_cast<std::size_t>(slot)].position = p;
        // A position that is not finite lies on no cell (its distances never qualify).
        const std::int32_t cell = cellAt(p);
        if (cell == m.cell && cell != kNone) {
            lowY_ = std::min(lowY_, p.y);
            highY_ = std::max(highY_, p.y);
            continue; // still in its cell
        }
        unlink(slot);
        if (cell != kNone && gridded(p)) {
            lowY_ = std::min(lowY_, p.y);
            highY_ = std::max(highY_, p.y);
            link(slot);
        } else if (!gridded(p)) {
            link(slot); // onto the far list
        } else {
            relayOut = true; // off the grid: placed by the new layout
        }
    }
    queue_.clear();
    if (relayOut) {
        relayout();
    }
}

void TagGrid::relayout() {
    float loX = std::numeric_limits<float>::infinity(), hiX = -loX, loZ = loX, hiZ = -loX;
    lowY_ = loX;
    highY_ = -loX;
    std::size_t gridCount = 0;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Vec3 p = spots_[i].position;
        if (members_[i].object && gridded(p)) {
            loX = std::min(loX, p.x), hiX = std::max(hiX, p.x);
            loZ = std::min(loZ, p.z), hiZ = std::max(hiZ, p.z);
            lowY_ = std::min(lowY_, p.y), highY_ = std::max(highY_, p.y);
            ++gridCount;
        }
    }
    laidOutFor_ = std::max<std::size_t>(count_, 1);
    far_ = kNone;
    if (gridCount == 0) {
        columns_ = rows_ = 0;
        cells_.clear();
    } else {
        // About one member a cell over their box, and room around it to move in.
        const float w = hiX - loX, h = hiZ - loZ, n = static_cast<float>(gridCount);
        cell_ = std::max({kSmallestCell, std::sqrt(w * h / n), std::max(w, h) / n});
        perCell_ = 1 / cell_;
        const float margin = std::max(cell_, 0.1f * std::max(w, h));
        minX_ = loX - margin;
        minZ_ = loZ - margin;
        columns_ = static_cast<std::int32_t>((w + 2 * margin) / cell_) + 1;
        rows_ = static_cast<std::int32_t>((h + 2 * margin) / cell_) + 1;
        cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), kNone);
    }
    for (std::size_t i = 0; i < members_.size(); ++i) {
        Member& m = members_[i];
        m.cell = kNone;
        m.far = false;
        if (m.object) {
            link(static_cast<std::int32_t>(i));
        }
    }
}

GameObject* TagGrid::nearest(Vec3 point, float minSq, float maxSq) {
    update();
    float best = std::numeric_limits<float>::infinity();
    std::int32_t found = kNone;
    auto visitList = [&](std::int32_t slot) {
        for (; slot != kNone; slot = spots_[static_cast<std::size_t>(slot)].next) {
            const float d2 = (spots_[static_cast<std::size_t>(slot)].position - point).sqrMagnitude();
            if (d2 <= maxSq && d2 >= minSq &&
                (d2 < best || (d2 == best && found != kNone &&
                               members_[static_cast<std::size_t>(slot)].sequence <
                                   members_[static_cast<std::size_t>(found)].sequence))) {
                best = d2;
                found = slot;
            }
        }
    };
    auto answer = [&] { return found == kNone ? nullptr : members_[static_cast<std::size_t>(found)].object; };
    visitList(far_);
    if (columns_ == 0) {
        return answer();
    }
    if (!finite(point)) {
        for (const std::int32_t head : cells_) {
            visitList(head);
        }
        return answer();
    }
    // Rings of cells around the point's cell, nearest first, from the first ring that meets
    // the grid (the point may lie off it). A side of a ring is read only while it may hold
    // something nearer than the best found: its cells lie at least as far across as the point
    // is from the point's cell border on that side plus the whole rings between.
    const auto cellIndex = [this](float v, float origin, double& within) {
        const double at = std::clamp((double{v} - origin) * perCell_, -1e12, 1e12);
        const double i = std::floor(at);
        within = at - i;
        return static_cast<std::int64_t>(i);
    };
    double fx = 0, fz = 0;
    const std::int64_t cx = cellIndex(point.x, minX_, fx), cz = cellIndex(point.z, minZ_, fz);
    const std::int64_t lastColumn = columns_ - 1, lastRow = rows_ - 1;
    const std::int64_t firstRing = std::max({std::int64_t{0}, -cx, cx - lastColumn, -cz, cz - lastRow});
    const std::int64_t lastRing = std::max({cx, lastColumn - cx, cz, lastRow - cz});
    const double dy = std::max({0.0, double{lowY_} - point.y, double{point.y} - highY_});
    // Squared lower bound of the distance to the cells of ring r on a side whose border lies
    // `toBorder` cells from the point.
    auto reachable = [&](std::int64_t r, double toBorder) {
        const double across = std::max(0.0, (static_cast<double>(r) - 1 + toBorder - kBorderSlack) * cell_);
        const double bound = across * across + dy * dy;
        return bound <= maxSq && bound <= best;
    };
    auto visitRow = [&](std::int64_t j, std::int64_t i0, std::int64_t i1) {
        if (j >= 0 && j <= lastRow) {
            const std::int32_t* row = cells_.data() + j * columns_;
            for (std::int64_t i = std::max(i0, std::int64_t{0}); i <= std::min(i1, lastColumn); ++i) {
                visitList(row[i]);
            }
        }
    };
    auto visitColumn = [&](std::int64_t i, std::int64_t j0, std::int64_t j1) {
        if (i >= 0 && i <= lastColumn) {
            for (std::int64_t j = std::max(j0, std::int64_t{0}); j <= std::min(j1, lastRow); ++j) {
                visitList(cells_[static_cast<std::size_t>(j * columns_ + i)]);
            }
        }
    };
    for (std::int64_t r = firstRing; r <= lastRing; ++r) {
        if (r == 0) {
            visitRow(cz, cx, cx);
            continue;
        }
        const bool up = reachable(r, fz), down = reachable(r, 1 - fz);
        const bool left = reachable(r, fx), right = reachable(r, 1 - fx);
        if (!up && !down && !left && !right) {
            break; // and so are all the rings further out
        }
        if (up) {
            visitRow(cz - r, cx - r, cx + r);
        }
        if (down) {
            visitRow(cz + r, cx - r, cx + r);
        }
        if (left) {
            visitColumn(cx - r, cz - r + 1, cz + r - 1);
        }
        if (right) {
            visitColumn(cx + r, cz - r + 1, cz + r - 1);
        }
    }
    return answer();
}

} // namespace rc
