/*
 * Copies one level's configured numbers into static fields that vGameController reads in every
 * late frame, and moves the player to the level's start. The statics are shared by all levels, so
 * the level that started last sets the mission. The two wake volumes and the button handlers work
 * apart from this and share none of it.
 */
#include "game/state/level_setting.h"

#include "game/menus/LevelManager.h"
#include "game/state/PrefKeys.h"
#include "platform/packages/Minimap.h"
#include "platform/physics/Collider.h"

#include <limits>

void level_setting::onStart() {
    GamePlayer = world().findWithTag("Player");
    if (GamePlayer && Position) {
        rc::Transform& player = GamePlayer->transform();
        player.setPosition(Position->transform().position());
        player.setRotation(Position->transform().rotation());
    }
    // With enemies at 0 and a positive time, the mission is won at once, since 0 kills already
    // reach 0. A mission_time below 1 otherwise counts as time up.
    mission_Points = missionPoints;
    enemies_count = enemies;
    missiontime = mission_time;
}

void level_setting::onFrame() {
    if (!GamePlayer) {
        GamePlayer = world().findWithTag("Player");
    }
}

void map_On::onTriggerEnter(rc::Collider& other) {
    if (!other.gameObject().compareTag("Player")) {
        return;
    }
    if (Enemies) {
        Enemies->setActive(true);
    }
    world().destroy(gameObject());
}

void Second_On::onStart() {
    marker_ = gameObject().getComponent<rc::MinimapMarker>();
    hadMarker_ = static_cast<bool>(marker_);
}

void Second_On::onLateFrame() {
    rc::MinimapMarker* marker = marker_.get();
    // An object that had no marker on start never releases its group.
    bool targetGone = marker ? !marker->target : hadMarker_;
    if (targetGone && !hogya) {
        if (Second_Enemy) {
            Second_Enemy->setActive(true);
        }
        hogya = true;
    }
}

void missionComplete::LevelComplete() {
    LevelManager::LevelCompleted(world());
    world().loadScene(0);
}

void LevelManagerFunctions::NextLevelOpen() {
    game::PrefGroup next(world());
    // A stored INT_MAX stays there rather than wrapping to the lowest level.
    const int current = game::readPref(world(), keys::CurrentLevel, 0);
    game::writePref(world(), keys::CurrentLevel,
                    current < std::numeric_limits<int>::max() ? current + 1 : current);
    // Read back after the write, so from level 4 it is level 5's key that gets 1.
    game::writePref(world(), keys::level(game::readPref(world(), keys::CurrentLevel, 0)), 1);
    world().loadScene("LevelSelection");
}
