#pragma once
// Scene objects in creation order, where adding and removing one costs the same however long
// the list is: the world's roots and the lookups by tag and by name use it.
//
// Each object keeps its place in the list in a field of its own (the list's slot), so a
// removal leaves a hole instead of searching and shifting, and an object added out of order
// (an old object activated again) is appended and sorted in later. Holes and late arrivals
// are tidied away when the list is read, or once holes make up half of it. A list read
// through items() stays valid until the list next changes.

#include <cstdint>
#include <vector>

namespace rc {

class GameObject;

class CreationOrderList {
public:
    using Slot = std::uint32_t GameObject::*;
    static constexpr std::uint32_t kNotListed = ~std::uint32_t{0};

    // slot: the member of GameObject that holds an object's place in this list (kNotListed
    // while it is not in it); one object is in at most one list per slot member.
    explicit CreationOrderList(Slot slot) : slot_(slot) {}

    void add(GameObject& object);
    void remove(GameObject& object);
    bool contains(const GameObject& object) const;

    std::size_t size() const { return items_.size() - holes_; }
    bool empty() const { return size() == 0; }
    const std::vector<GameObject*>& items() const;
    GameObject* front() const { return empty() ? nullptr : items().front(); }

private:
    void tidy() const;

    Slot slot_;
    mutable std::vector<GameObject*> items_; // null where an object was removed
    mutable std::size_t holes_ = 0;
    // items_[0, sorted_) are in creation order; the last of them was created as sortedLast_.
    mutable std::size_t sorted_ = 0;
    mutable std::uint64_t sortedLast_ = 0;
};

} // namespace rc
