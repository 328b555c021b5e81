#pragma once
// A per-world list of the live (enabled, active) components of one type, in the order they
// were enabled. The packages use it where a component needs "every enemy" or "every minimap
// marker" without walking the scene: members add themselves in onEnable and leave in
// onDisable, so a destroyed or deactivated component is never listed.
//
// It is not a WorldSystem on purpose: the first member may be enabled from inside a system's
// step (an enemy group revealed by a trigger), and adding a system there would change the
// list the world is walking. A world's entry goes when its last member leaves, which world
// teardown guarantees, so a later world at the same address starts empty.

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace rc {

class World;

template <class T> class ComponentIndex {
public:
    static void add(const World& world, T& member) {
        std::vector<T*>& list = lists_[&world];
        if (std::find(list.begin(), list.end(), &member) == list.end()) {
            list.push_back(&member);
        }
    }
    static void remove(const World& world, T& member) {
        auto it = lists_.find(&world);
        if (it == lists_.end()) {
            return;
        }
        std::erase(it->second, &member);
        if (it->second.empty()) {
            lists_.erase(it);
        }
    }
    // A copy: calls made while walking it may enable or disable members.
    static std::vector<T*> members(const World& world) {
        auto it = lists_.find(&world);
        return it == lists_.end() ? std::vector<T*>{} : it->second;
    }

private:
    static inline std::unordered_map<const World*, std::vector<T*>> lists_;
};

} // namespace rc
