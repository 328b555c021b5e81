/*
 * Turns stored completion marks into open or locked level icons, and a click on an open icon into
 * the current level. LevelCompleted writes the marks, LevelChecker reads them on start, and
 * MadClick stores the choice before loading the next scene. Level numbers start at 1 and icon
 * indices at 0, so the two differ by one throughout.
 */
#include "game/menus/LevelManager.h"

#include "game/ads/AdCalls.h"
#include "game/menus/MenuObjects.h"
#include "game/state/PrefKeys.h"
#include "platform/anim/Animator.h"

#include <algorithm>

void LevelManager::LevelCompleted(rc::World& world) {
    game::writePref(world, keys::level(game::readPref(world, keys::CurrentLevel, 0)), 1);
}

void LevelManager::onStart() {
    TotalNumberOfLevels = static_cast<int>(MadIcons.size());
    LevelChecker();
    menus::setActive(needHighPowerRobot_pnl, false);
}

void LevelManager::unlock(int iconIndex) {
    if (rc::GameObject* lock = menus::child(MadIcons[iconIndex], kLockChild)) {
        lock->setActive(false);
    }
}

// With five icons and levels 1 and 2 marked, the loop opens icons 0 and 1 and leaves NextLevel at
// 2; icon 2 (level 3) is then opened and animated, and NextLevel ends at 3. A gap in the marks is
// not filled: only marked levels and the one after the highest are opened.
void LevelManager::LevelChecker() {
    const int count = std::min(TotalNumberOfLevels, static_cast<int>(MadIcons.size()));
    for (int i = 0; i < count; ++i) {
        if (game::readPref(world(), keys::level(i + 1), 0) == 1) {
            unlock(i);
            NextLevel = i + 1;
        }
    }
    // The level after the highest completed one (the configured one when none is) opens
    // and animates; with every level completed none does.
    if (NextLevel >= 0 && NextLevel < count) {
        if (MadIcons[NextLevel]) {
            if (auto* anim = MadIcons[NextLevel]->getComponent<rc::Animator>()) {
                anim->setEnabled(true);
            }
        }
        unlock(NextLevel);
        ++NextLevel;
    }
}

// An icon without a lock child counts as open. Numbers outside 1 to the icon count are ignored,
// which also keeps the i - 1 index valid.
void LevelManager::MadClick(int i) {
    if (i < 1 || i > static_cast<int>(MadIcons.size())) {
        return;
    }
    // The overlay decides, not the marks: an icon shown open can be chosen.
    rc::GameObject* lock = menus::child(MadIcons[i - 1], kLockChild);
    if (lock && lock->activeSelf()) {
        return;
    }
    game::writePref(world(), keys::CurrentLevel, i);
    world().loadScene(SceneToNavigate);
}

void LevelManager::Reset() {
    ads::showInterstitial(world());
    game::PrefGroup reset(world());
    for (int n = 1; n <= TotalNumberOfLevels; ++n) {
        game::writePref(world(), keys::level(n), 0);
    }
    // Reloading the screen builds the icons afresh from the cleared marks; CurrentLevel is left as
    // it was.
    world().loadScene("LevelSelection");
}

void LevelManager::Back() {
    ads::showInterstitial(world());
    world().loadScene("InappScene");
}
