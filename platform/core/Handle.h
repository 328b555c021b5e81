#pragma once
// Generation-checked handles. Every object and component owns one slot of its world's
// HandleTable; destroying it bumps the slot's generation, so every Ref to it reads as empty
// from then on. Testing a Ref is two loads and a compare, never a search.

#include "platform/core/Assert.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace rc {

class Entity;

class HandleTable {
public:
    struct Handle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0; // 0 is never issued: a default Handle is empty
    };

    Handle acquire(Entity* entity);
    void release(Handle handle);
    Entity* resolve(Handle handle) const {
        if (handle.generation == 0 || handle.slot >= slots_.size()) {
            return nullptr;
        }
        const Slot& s = slots_[handle.slot];
        return s.generation == handle.generation ? s.entity : nullptr;
    }

private:
    struct Slot {
        Entity* entity = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// Base of everything a Ref can point at: scene objects and components.
class Entity {
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() = default;

    const HandleTable* handleTable() const { return table_; }
    HandleTable::Handle handle() const { return handle_; }

private:
    friend class World;
    friend class GameObject;
    const HandleTable* table_ = nullptr;
    HandleTable::Handle handle_;
};

// A weak reference to an object or component. Reads as empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            const Entity* e = target;
            table_ = e->handleTable();
            handle_ = e->handle();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (!table_) {
            return nullptr;
        }
        Entity* e = table_->resolve(handle_);
        if constexpr (std::is_same_v<T, Entity>) {
            return e;
        } else {
            return static_cast<T*>(e);
        }
    }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    T* operator->() const {
        T* p = get();
        RC_ASSERT(p, "dereferenced an empty Ref: test it first, its target may have been destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() { *this = Ref(); }
    // Two refs are equal when they name the same live target (or are both empty).
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    const HandleTable* table_ = nullptr;
    HandleTable::Handle handle_;
};

} // namespace rc
