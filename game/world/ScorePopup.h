#pragma once
// The score popup: the mission controller's one shared text object that flashes the coins a
// destruction or a missile kill earned. There is no queue: a newer award replaces the text
// and an older award's hide still fires.

#include <string>

namespace rc {
class Component;
}

namespace game {

// Shows text on the popup, schedules owner's own "TXTDeactive" 1.5 s later, and pays the
// award in coins and in mission points. The hide is a delayed call, so it also runs when the
// owner's object has been deactivated meanwhile (a destroyed traffic car).
void awardWithPopup(rc::Component& owner, const std::string& text, int award);

// What every awarding component's TXTDeactive does.
void hideScorePopup();

inline constexpr double kPopupSeconds = 1.5;

} // namespace game
