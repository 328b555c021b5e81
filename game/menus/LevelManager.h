#pragma once
// The level-selection screen ("LevelSelection"): one icon per level, unlocked from the
// completion marks "Level"+N; the level after the highest completed one is open and animates.
// Its class-level LevelCompleted marks the level being played.

#include "platform/core/World.h"

#include <string>
#include <vector>

class LevelManager : public rc::Behaviour {
public:
    // Index 0 is level 1. Child 1 of each icon is its lock overlay; each icon carries a
    // disabled animation controller that makes it animate.
    std::vector<rc::ObjectRef> MadIcons;
    std::string SceneToNavigate; // the scene that begins a chosen level
    rc::ObjectRef needHighPowerRobot_pnl;
    int TotalNumberOfLevels = 0;
    int NextLevel = 0; // the icon to highlight; raised while the marks are read

    static constexpr std::size_t kLockChild = 1;

    void onStart() override;

    // Button handlers.
    void MadClick(int i); // i: the icon's 1-based level number
    void Reset();
    void Back();

    // Applies the marks to the icons.
    void LevelChecker();

    // Marks the level being played ("CurrentLevel", default 0) as completed. Loads nothing:
    // the caller decides where to go next.
    static void LevelCompleted(rc::World& world);

private:
    void unlock(int iconIndex);
};
