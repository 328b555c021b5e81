/*
 * Answers a component's questions from its owning object and passes its delayed calls, routines
 * and enabling on to the world, which carries them out. A call given by handler name is first
 * turned into a function object, so both forms of invoke end in the same World::schedule. The
 * forwarding goes through owner_, so it must be set first.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace rc {

std::uint32_t newComponentClassId() {
    static std::uint32_t last = 0;
    return ++last;
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compareTag(const std::string& t) const { return owner_->tag() == t; }

// A component being destroyed stops counting as active at once, even while its own flag and its
// object are still on.
bool Component::isActiveAndEnabled() const {
    return isEnabled() && owner_->activeInHierarchy() && !destroying_;
}

static std::function<void()> namedCall(Component& c, const std::string& handlerName) {
    const Handler* h = c.type() ? c.type()->handler(handlerName) : nullptr;
    RC_ASSERT(h, "no handler of that name is registered for this component type: add it with "
                 "TypeBuilder::handler");
    // Reached where RC_ASSERT compiles to nothing: the caller then hands an empty function to the
    // world.
    if (!h) {
        return {};
    }
    // The call keeps its own copy of the handler but only a reference to the component, so it must
    // not run after the component is gone.
    Handler handler = *h;
    return [handler, &c] { handler(c, {}); };
}

void Component::invoke(const std::string& handlerName, double delaySeconds) {
    world().schedule(*this, namedCall(*this, handlerName), delaySeconds, 0, false);
}

void Component::invokeRepeating(const std::string& handlerName, double delaySeconds, double intervalSeconds) {
    world().schedule(*this, namedCall(*this, handlerName), delaySeconds, intervalSeconds, true);
}

void Component::invoke(std::function<void()> call, double delaySeconds) {
    world().schedule(*this, std::move(call), delaySeconds, 0, false);
}

void Component::invokeRepeating(std::function<void()> call, double delaySeconds, double intervalSeconds) {
    world().schedule(*this, std::move(call), delaySeconds, intervalSeconds, true);
}

void Component::cancelInvokes() { world().cancelDelayedCalls(*this); }

void Behaviour::setEnabled(bool enabled) { world().setBehaviourEnabled(*this, enabled); }

RoutineId Behaviour::startRoutine(Routine routine) { return world().startRoutine(*this, std::move(routine)); }
void Behaviour::stopRoutine(RoutineId id) { world().stopRoutine(id); }
void Behaviour::stopAllRoutines() { world().stopRoutines(*this); }

} // namespace rc
