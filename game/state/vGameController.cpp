/*
 * Runs a mission of the gameplay scene from robot and level choice to the result panel. Start-up
 * hides every level and robot, then shows the pair named by the stored preferences and waits
 * behind the instruction panel. From then on each late frame polls the process-wide counters other
 * components write (kills, mission time, pending bonus) and the robot's health, and starts either
 * the success or the failure sequence. Check_MFailed is the latch between the two: once it is set,
 * neither outcome is started again. The button handlers at the end pause, resume or leave the
 * scene, and undo the time scale where pausing changed it.
 */
#include "game/state/vGameController.h"

#include "game/ads/AdCalls.h"
#include "game/player/Transformation.h"
#include "game/state/PrefKeys.h"
#include "game/menus/LevelManager.h"
#include "game/state/level_setting.h"
#include "platform/packages/HealthController.h"
#include "platform/prefs/Settings.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <cstdint>

namespace {

// Scene references are optional: an empty one is skipped here and in the two helpers below, so
// callers pass them unchecked.
void show(const rc::ObjectRef& o, bool visible) {
    if (o) {
        o->setActive(visible);
    }
}

template <class T>
void enable(const rc::Ref<T>& c, bool enabled) {
    if (c) {
        c->setEnabled(enabled);
    }
}

void setText(const rc::Ref<rc::Text>& t, const std::string& text) {
    if (t) {
        t->text = text;
    }
}

// Needs both the settings and the services system; with either absent the button does nothing.
void openSetting(rc::World& world, const std::string& key) {
    auto* settings = world.system<rc::Settings>();
    auto* services = world.system<rc::Services>();
    if (settings && services) {
        services->urls().open(settings->get(key));
    }
}

} // namespace

// ---------------------------------------------------------------- lifecycle

void vGameController::onCreate() {
    instance = this;
    // Everything is hidden first because onStart only ever shows one level and one robot and hides
    // no others.
    for (auto& level : Levels) {
        show(level, false);
    }
    for (auto& player : GamePlayers) {
        show(player, false);
    }
    CurrentLevel = game::readPref(world(), keys::CurrentLevel, 0);
    auto* prefs = world().system<rc::Preferences>();
    // The read above yields 0 both for a missing key and for a stored 0, so the difference is kept
    // here; levelIndex() uses it to decide whether an out-of-range level is worth logging.
    levelChosen_ = prefs && prefs->hasKey(keys::CurrentLevel);
}

int vGameController::levelIndex() const {
    // Turns the 1-based CurrentLevel into an index into Levels, or -1 when the list is empty,
    // which callers must test for. With 10 levels, a CurrentLevel of 4 gives 3, 0 gives -1 and is
    // clamped to 0, and 14 gives 13 and is clamped to 9, logged as "using 10".
    int count = static_cast<int>(Levels.size());
    if (count == 0) {
        return -1;
    }
    // In 64 bits: a stored level of INT_MIN must not wrap on the way to an index.
    std::int64_t index = std::int64_t{CurrentLevel} - 1;
    if (index < 0 || index >= count) {
        int clamped = static_cast<int>(std::clamp<std::int64_t>(index, 0, count - 1));
        // A game that never chose a level (the first start) plays the first, as it should.
        if (levelChosen_) {
            world().log().info("stored \"CurrentLevel\" " + std::to_string(CurrentLevel) + " is outside 1.." +
                               std::to_string(count) + "; using " + std::to_string(clamped + 1));
        }
        return clamped;
    }
    return static_cast<int>(index);
}

void vGameController::onStart() {
    EnemyShared::kill = 0;
    missionPoint_count = 0;

    int robot = game::readIndex(world(), keys::CurrentItemInPlay, 0, static_cast<int>(GamePlayers.size()));
    int level = levelIndex();
    if (level >= 0) {
        // A stored level out of range (none chosen yet, when a mission starts straight from
        // the command line) is played as the nearest one, and stored so: the win then marks
        // the level that was played, and the next one opens.
        if (CurrentLevel != level + 1) {
            game::writePref(world(), keys::CurrentLevel, level + 1);
        }
        CurrentLevel = level + 1;
    }
    // The comparisons with the list sizes here and below keep an empty robot list, or an icon list
    // shorter than the robot list, from being indexed out of range.
    if (robot < static_cast<int>(GamePlayers.size())) {
        show(GamePlayers[robot], true);
    }
    if (level >= 0) {
        show(Levels[level], true);
    }
    if (roboHealthIcon_img && robot < static_cast<int>(roboIcon_sprt.size())) {
        roboHealthIcon_img->sprite = roboIcon_sprt[robot];
    }
    Current_Player = robot < static_cast<int>(GamePlayers.size()) ? GamePlayers[robot] : rc::ObjectRef();
    Player_animator = Current_Player ? Current_Player->getComponentInChildren<rc::Animator>(true) : nullptr;

    // These flags are static and outlive the scene. Left true from the previous mission,
    // Check_MFailed would block both win and loss in this one.
    Check_MFailed = false;
    Active_Enemies = false;
    ContinueAfterStory = false;

    show(destroyOrKillReward_txt, false);
    show(bikePainScreen_img, false);

    // Levels 4, 7, 8, 9 and 10 offer the magic spell.
    for (int root : {3, 6, 7, 8, 9}) {
        // The roots are 0-based, so 3 stands for level 4. The loop stops at the first active one,
        // since a single level was shown above.
        if (root < static_cast<int>(Levels.size()) && Levels[root] && Levels[root]->activeInHierarchy()) {
            show(MegicSpell_Btn, true);
            break;
        }
    }

    refreshScoreText();
    if (missionPoint_txt) {
        missionPoint_txt->gameObject().setActive(true);
    }
    show(Instruction_Pannel, true);
    setMusicVolume(0.2f);
    show(Mobile_Buttons, false);
    // No controls until the instruction panel is continued.
    setJoystickImages(false);

    rc::GameControllerBase::onStart(); // the inherited player lookup
}

// Overwritten every frame, so the reference is empty whenever the lookup finds nothing; both
// sequences hide the button through show(), which accepts that.
void vGameController::onFrame() { FireButton = world().findWithTag("FireButton"); }

void vGameController::onLateFrame() {
    LevelEnemies = level_setting::enemies_count;
    if (!Check_MFailed) {
        FillRobotHealth();
    }
    // The win is tested before time and health, so it takes precedence over a loss due in the same
    // frame.
    level_Complete(LevelEnemies);

    // Not tied to Check_MFailed, so a bonus is still paid after the mission has ended. Clearing
    // the flag makes it one credit per late frame, however often the flag was raised in between.
    if (Pick_BonusShared::adding) {
        Pick_BonusShared::adding = false;
        if (Sound_Bonus) {
            Sound_Bonus->play();
        }
        game::addCoins(world(), kBonusCoins);
        refreshScoreText();
    }

    // The shared time starts at 0, so a level has to publish its own before the first late frame,
    // or the mission ends here at once.
    if (level_setting::missiontime < 1.0f && !Check_MFailed) {
        Check_MFailed = true;
        show(TimeUp_image, true);
        if (int level = levelIndex(); level >= 0) {
            show(Levels[level], false);
        }
        dead();
    }

    refreshScoreText();
    setText(missionPoint_txt, std::to_string(missionPoint_count) + " / " + std::to_string(level_setting::mission_Points));

    rc::HealthController* health = playerHealth();
    // A robot without a health controller cannot lose this way.
    if (health && health->currentHealth <= 0 && !Check_MFailed) {
        Check_MFailed = true;
        if (int level = levelIndex(); level >= 0) {
            show(Levels[level], false);
        }
        dead();
    }
}

// ---------------------------------------------------------------- watch and sequences

rc::HealthController* vGameController::playerHealth() const {
    return Current_Player ? Current_Player->getComponent<rc::HealthController>() : nullptr;
}

void vGameController::FillRobotHealth() {
    rc::HealthController* health = playerHealth();
    if (!health || !Health_Bar_Front) {
        return;
    }
    // The float conversion makes the division fractional: 30 of 120 fills the bar to 0.25. A
    // maximum of 0 empties it instead of dividing by zero.
    float max = static_cast<float>(health->maxHealth);
    Health_Bar_Front->setFillAmount(max > 0 ? health->currentHealth / max : 0.0f);
}

void vGameController::level_Complete(int levelEnemies) {
    // At a mission time of 0.5 this can still succeed, because it asks only for more than 0;
    // without enough kills the same frame then counts as time up. A kill target of 0 is met from
    // the start.
    if (EnemyShared::kill >= levelEnemies && level_setting::missiontime > 0 && !Check_MFailed) {
        setText(MComplete_Score, std::to_string(kRewardPerKill * EnemyShared::kill));
        MC();
    }
}

void vGameController::mission_complete() {
    LevelManager::LevelCompleted(world());
    if (Sound_Win) {
        Sound_Win->play();
    }
    if (Player_animator) {
        Player_animator->play("FlipKick");
    }
}

void vGameController::MC() { startRoutine(successSequence()); }
// Both losses in onLateFrame set Check_MFailed before calling this, so the next frame does not
// start a second sequence.
void vGameController::dead() { startRoutine(failureSequence()); }

// Timeline: controls and HUD go at once, the win is recorded and celebrated after 1 s, and the
// result panel and coins follow at 3 s.
rc::Routine vGameController::successSequence() {
    ads::requestBigBanner(world());
    ads::showInterstitial(world());
    // Set before the first wait, so later frames neither start this sequence again nor turn the
    // win into a loss if health runs out meanwhile.
    Check_MFailed = true;
    setMusicVolume(0.3f);
    setJoystickImages(false);
    for (auto* o : {&Mobile_Buttons, &Pause_Btn, &Power1_Btn, &MegicSpell_Btn}) {
        show(*o, false);
    }
    show(FireButton, false);
    show(Mini_Map, false);
    show(Sprint_Btn, false);
    enable(Health_Bar_Front, false);
    enable(Health_Bar_Back, false);
    enable(roboHealthIcon_img, false);
    show(point_pnl, false);
    show(BikeCanvas, false);

    co_await rc::waitSeconds(1);
    mission_complete();

    co_await rc::waitSeconds(2);
    show(MComplete_canvas, true);
    // The reward is computed from the live kill count, so kill must not be reset before this
    // point.
    game::addCoins(world(), kRewardPerKill * EnemyShared::kill);
    if (auto* forms = Transformation::instance.get()) {
        forms->CharacterSoundOff();
    }
}

// Timeline: sound and latch at once, the time-up image and health display go at 1 s, the failure
// panel replaces the controls at 2 s, and the character sounds stop at 3 s. No coins are paid.
rc::Routine vGameController::failureSequence() {
    ads::requestBigBanner(world());
    ads::showInterstitial(world());
    Check_MFailed = true;
    if (Sound_Fail) {
        Sound_Fail->play();
    }
    setMusicVolume(0.3f);

    co_await rc::waitSeconds(1);
    show(TimeUp_image, false);
    show(point_pnl, false);
    enable(Health_Bar_Front, false);
    enable(Health_Bar_Back, false);
    enable(roboHealthIcon_img, false);

    co_await rc::waitSeconds(1);
    show(FireButton, false);
    show(MFailed_canvas, true);
    setJoystickImages(false);
    for (auto* o : {&Mobile_Buttons, &BikeCanvas, &Mini_Map, &Pause_Btn, &Power1_Btn, &MegicSpell_Btn, &Sprint_Btn}) {
        show(*o, false);
    }
    EnemyShared::kill = 0;
    setText(MFailed_Score, "0");

    co_await rc::waitSeconds(1);
    // Cleared a second time because an enemy dying during the last wait would have raised the
    // count again.
    EnemyShared::kill = 0;
    if (auto* forms = Transformation::instance.get()) {
        forms->CharacterSoundOff();
    }
}

// ---------------------------------------------------------------- buttons

void vGameController::pause() {
    ads::requestBigBanner(world());
    show(Mini_Map, false);
    show(MPause_canvas, true);
    enable(Health_Bar_Front, false);
    enable(Health_Bar_Back, false);
    enable(roboHealthIcon_img, false);
    // The controls of all three forms are hidden without asking which is in play; resume() brings
    // back just the matching set.
    for (auto* o : {&point_pnl, &Mobile_Buttons, &BikeCanvas, &JetCanvas}) {
        show(*o, false);
    }
    world().setTimeScale(kPauseTimeScale);
    setMusicVolume(0.2f);
    if (auto* forms = Transformation::instance.get()) {
        forms->CharacterSoundOff();
    }
}

void vGameController::resume() {
    world().setTimeScale(1);
    ads::hideBigBanner(world());
    ads::showInterstitial(world());
    enable(Health_Bar_Front, true);
    enable(Health_Bar_Back, true);
    enable(roboHealthIcon_img, true);
    show(point_pnl, true);
    show(Mini_Map, true);
    show(MPause_canvas, false);
    // Form 0 is the robot, 1 the UFO and 2 the bike, so resuming on the bike shows BikeCanvas
    // alone. A new form needs a case here and an entry in the list in pause().
    switch (Transformation::player_number) {
    case 0: show(Mobile_Buttons, true); break;
    case 1: show(JetCanvas, true); break;
    case 2: show(BikeCanvas, true); break;
    default: break;
    }
    setMusicVolume(0.4f);
    if (auto* forms = Transformation::instance.get()) {
        forms->CharacterSoundON();
    }
}

void vGameController::Restart() {
    // Undoes pause() before the scene is replaced; neither onCreate nor onStart sets the scale
    // itself.
    world().setTimeScale(1);
    ads::hideBigBanner(world());
    ads::showInterstitial(world());
    show(MPause_canvas, false);
    world().loadScene("Loading");
}

void vGameController::home() {
    ads::hideBigBanner(world());
    ads::showInterstitial(world());
    world().setTimeScale(1);
    BannerAdShared::showBanner = false;
    world().loadScene("MainMenu");
}

void vGameController::exit() {
    world().setTimeScale(1);
    if (auto* services = world().system<rc::Services>()) {
        services->app().quit();
    } else {
        world().quit();
    }
}

void vGameController::Next_Level() {
    ads::hideBigBanner(world());
    ads::showInterstitial(world());
    // Only the kill count is reset; the stored CurrentLevel is not advanced here.
    EnemyShared::kill = 0;
    world().loadScene("LevelSelection");
}

// Counterpart of the end of onStart: it lifts the music from 0.2 to 0.4 and hands over the
// controls held back until now.
void vGameController::Continue() {
    setMusicVolume(0.4f);
    show(Instruction_Pannel, false);
    show(Mobile_Buttons, true);
    setJoystickImages(true);
}

void vGameController::story_continue() {
    show(Story_Canvas, false);
    ContinueAfterStory = true;
    Active_Enemies = true;
}

void vGameController::WatchVideoYes() { ads::showRewardedAd(world()); }

void vGameController::Rate_now() {
    ads::hideBigBanner(world());
    openSetting(world(), "store.game");
    BannerAdShared::showBanner = false;
}

void vGameController::moreapps() {
    ads::hideBigBanner(world());
    openSetting(world(), "store.developer");
    BannerAdShared::showBanner = false;
}

// ---------------------------------------------------------------- helpers

void vGameController::setJoystickImages(bool enabled) {
    for (const char* tag : {"JoyStick1", "JoyStick2"}) {
        if (rc::GameObject* stick = world().findWithTag(tag)) {
            if (auto* image = stick->getComponent<rc::Image>()) {
                // Only the image is switched and the object stays active, so a later call can find
                // it by its tag and turn the image on again.
                image->setEnabled(enabled);
            }
        }
    }
}

void vGameController::setMusicVolume(float volume) {
    if (GamplySound) {
        GamplySound->volume = volume;
    }
}

// Reads the stored balance each time instead of keeping a copy, so the call in every late frame
// also picks up coins credited by other components.
void vGameController::refreshScoreText() { setText(Score, std::to_string(game::readPref(world(), keys::Score, 0))); }
