/*
 * Tracks which named state is in play and for how long. play and setTrigger both go through enter,
 * which restarts the state clock; onFrame advances that clock and falls back to the default state.
 * Plays and triggers are also kept in bounded records, which do not influence the state.
 */
#include "platform/anim/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

template <> struct rc::RecordFields<rc::AnimatorState> {
    static void describe(RecordBuilder<AnimatorState>& b) {
        b.field("name", &AnimatorState::name)
            .field("length", &AnimatorState::length)
            .field("loop", &AnimatorState::loop);
    }
};

namespace rc {

const AnimatorState* Animator::findState(const std::string& stateName) const {
    // With duplicate names the first entry wins.
    for (const AnimatorState& s : states) {
        if (s.name == stateName) {
            return &s;
        }
    }
    return nullptr;
}

const std::string& Animator::defaultName() const {
    // Static because the function returns a reference, which must stay valid when there are no
    // states.
    static const std::string none;
    if (!defaultState.empty()) {
        return defaultState;
    }
    return states.empty() ? none : states.front().name;
}

bool Animator::getBool(const std::string& parameter) const {
    auto it = bools_.find(parameter);
    return it != bools_.end() && it->second;
}

void Animator::remember(std::deque<std::string>& record, const std::string& entry) {
    record.push_back(entry);
    // One entry is added per call, so dropping one is enough to keep the limit; the 257th entry
    // pushes out the first.
    if (record.size() > kRecordLimit) {
        record.pop_front();
    }
}

void Animator::enter(const std::string& stateName) {
    current_ = stateName;
    stateTime_ = 0;
}

void Animator::play(const std::string& stateName) {
    if (!findState(stateName)) {
        // insert reports true only for a name not seen before, which keeps a play repeated each
        // frame from flooding the log.
        if (reportedUnknown_.insert(stateName).second) {
            world().log().info("Animator on \"" + gameObject().name() + "\" has no state \"" +
                               stateName + "\"");
        }
        return;
    }
    remember(plays_, stateName);
    ++playCount_;
    enter(stateName);
}

void Animator::setTrigger(const std::string& triggerName) {
    // Recorded before the lookup, so triggers without a matching state are still listed.
    remember(triggers_, triggerName);
    if (findState(triggerName)) {
        remember(plays_, triggerName);
        ++playCount_;
        enter(triggerName);
    }
}

void Animator::onCreate() {
    const std::string& d = defaultName();
    // A state already entered, for example by an earlier play, is not overwritten.
    if (current_.empty() && findState(d)) {
        enter(d);
    }
}

void Animator::onFrame() {
    const AnimatorState* s = findState(current_);
    if (!s) {
        // Added to a live object, the states were configured after onCreate.
        if (current_.empty() && findState(defaultName())) {
            enter(defaultName());
        }
        return;
    }
    stateTime_ += world().deltaTime();
    // The tolerance absorbs rounding in the summed deltas. With length 1 and frames of 0.4 s, the
    // third frame reaches 1.2 and enters the default state at time 0; the extra 0.2 is not carried
    // over.
    if (!s->loop && current_ != defaultName() && stateTime_ >= s->length - kTimeTolerance) {
        enter(defaultName());
    }
}

void registerAnimComponents(Registry& registry) {
    registry.add<Animator>("Animator")
        .field("states", &Animator::states)
        .field("defaultState", &Animator::defaultState)
        .field("applyRootMotion", &Animator::applyRootMotion);
}

} // namespace rc
