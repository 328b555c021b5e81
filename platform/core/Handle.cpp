/*
 * Issues and retires slots, growing the table only when no freed one is left.
 */
#include "platform/core/Handle.h"

namespace rc {

HandleTable::Handle HandleTable::acquire(Entity* entity) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[slot];
    s.entity = entity;
    // Wrapping skips 0, which marks an empty handle.
    if (++s.generation == 0) {
        s.generation = 1;
    }
    return {slot, s.generation};
}

void HandleTable::release(Handle handle) {
    RC_ASSERT(resolve(handle), "released a handle twice");
    Slot& s = slots_[handle.slot];
    s.entity = nullptr;
    // Outstanding handles go stale here: a new slot is issued at generation 1, moves to 2 on
    // release and is reissued at 3.
    if (++s.generation == 0) {
        s.generation = 1;
    }
    free_.push_back(handle.slot);
}

} // namespace rc
