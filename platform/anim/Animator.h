#pragma once
// An animation controller: named states with a length and a loop flag, a default state, bool
// parameters and triggers. It reports the state in play; nothing is drawn from it headless.
//
// - play(name) enters a state at its start (again, if it is already in play). A state that
//   does not loop goes back to the default state once its length has passed; looping states
//   and the default state hold until something else is played.
// - setTrigger(name) asks for a transition; the only transitions we model enter the state of
//   that name, so a trigger with no such state is kept in the record and changes nothing.
// - Bool parameters are stored and read back; they drive no transition of their own.
// - Disabled (or on an inactive object) the controller is frozen: plays and triggers still
//   switch and record the state, but its time does not run, so nothing returns to default
//   until it is enabled again. The state survives disabling.
// - State time is game time (the frame's delta), so a paused game freezes animations.
// - applyRootMotion is kept for the components that switch it; the model moves nothing.

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rc {

struct AnimatorState {
    std::string name;
    float length = 1; // seconds
    bool loop = false;
};

class Animator : public Behaviour {
public:
    std::vector<AnimatorState> states;
    // Entered on creation and after a non-looping state ends; empty: the first state.
    std::string defaultState;
    bool applyRootMotion = true;

    // Unknown names change nothing and are logged once per name.
    void play(const std::string& stateName);
    void setTrigger(const std::string& triggerName);
    void setBool(const std::string& parameter, bool value) { bools_[parameter] = value; }
    // False for a parameter never set.
    bool getBool(const std::string& parameter) const;

    // "" until a state was entered (no states configured).
    const std::string& currentState() const { return current_; }
    // Seconds spent in the current state while enabled.
    double stateTime() const { return stateTime_; }
    bool hasState(const std::string& stateName) const { return findState(stateName) != nullptr; }

    // The most recent plays and triggers, oldest first (the last kRecordLimit of each).
    static constexpr std::size_t kRecordLimit = 256;
    const std::deque<std::string>& plays() const { return plays_; }
    const std::deque<std::string>& triggers() const { return triggers_; }
    std::size_t playCount() const { return playCount_; }

    void onCreate() override;
    void onFrame() override;

private:
    const AnimatorState* findState(const std::string& stateName) const;
    const std::string& defaultName() const;
    void enter(const std::string& stateName);
    static void remember(std::deque<std::string>& record, const std::string& entry);

    std::string current_;
    double stateTime_ = 0;
    std::map<std::string, bool, std::less<>> bools_;
    std::deque<std::string> plays_;
    std::deque<std::string> triggers_;
    std::size_t playCount_ = 0;
    std::set<std::string, std::less<>> reportedUnknown_;
};

// Registers Animator with its fields ("states" as records {name, length, loop}).
void registerAnimComponents(Registry& registry);

} // namespace rc
