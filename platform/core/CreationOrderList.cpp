/*
 * Keeps objects ordered by creation sequence while adding at the end and removing by index. add()
 * and remove() leave late arrivals and holes behind, and tidy() clears both up, called from
 * items() or from a removal that leaves too many holes. The list and the slot field in each object
 * must always agree, since remove() trusts the slot to find its entry.
 */
#include "platform/core/CreationOrderList.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"

#include <algorithm>

namespace rc {

namespace {

// Tidying a list this short costs less than keeping its holes.
constexpr std::size_t kFewHoles = 32;

bool createdBefore(const GameObject* a, const GameObject* b) {
    return a->creationSequence() < b->creationSequence();
}

} // namespace

bool CreationOrderList::contains(const GameObject& object) const {
    return object.*slot_ != kNotListed;
}

void CreationOrderList::add(GameObject& object) {
    RC_ASSERT(!contains(object), "an object is in a creation-order list at most once");
    object.*slot_ = static_cast<std::uint32_t>(items_.size());
    items_.push_back(&object);
    // The sorted run grows only if it covered the whole list before and the newcomer is younger.
    // After 1, 2, 5, adding 3 leaves sorted_ at 3, and a following 6 also counts as late.
    if (sorted_ + 1 == items_.size() && (sorted_ == 0 || object.creationSequence() > sortedLast_)) {
        sorted_ = items_.size();
        sortedLast_ = object.creationSequence();
    }
}

void CreationOrderList::remove(GameObject& object) {
    const std::uint32_t at = object.*slot_;
    RC_ASSERT(at < items_.size() && items_[at] == &object, "removed an object that is not listed");
    object.*slot_ = kNotListed;
    items_[at] = nullptr;
    ++holes_;
    // Holes at the end go at once: the newest objects are often the first to go.
    while (!items_.empty() && !items_.back()) {
        items_.pop_back();
        --holes_;
    }
    // Popping the tail may have cut into the sorted run.
    sorted_ = std::min(sorted_, items_.size());
    // 33 holes among 65 entries are tidied; 33 among 66 are not yet.
    if (holes_ > kFewHoles && holes_ * 2 > items_.size()) {
        tidy();
    }
}

const std::vector<GameObject*>& CreationOrderList::items() const {
    if (holes_ > 0 || sorted_ != items_.size()) {
        tidy();
    }
    return items_;
}

void CreationOrderList::tidy() const {
    std::size_t kept = 0, keptSorted = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Holes before sorted_ shrink the sorted run too: for a, null, c, d with sorted_ 3,
        // keptSorted becomes 2.
        if (i == sorted_) {
            keptSorted = kept;
        }
        if (GameObject* o = items_[i]) {
            items_[kept++] = o;
        }
    }
    if (sorted_ >= items_.size()) {
        keptSorted = kept;
    }
    items_.resize(kept);
    holes_ = 0;
    const auto lateStart = items_.begin() + static_cast<std::ptrdiff_t>(keptSorted);
    if (lateStart != items_.end()) {
        // Only the late part is sorted, then merged into the run before it. The nulls must be gone
        // by now, as createdBefore dereferences both pointers.
        std::sort(lateStart, items_.end(), createdBefore);
        std::inplace_merge(items_.begin(), lateStart, items_.end(), createdBefore);
    }
    sorted_ = items_.size();
    sortedLast_ = items_.empty() ? 0 : items_.back()->creationSequence();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->*slot_ = static_cast<std::uint32_t>(i);
    }
}

} // namespace rc
