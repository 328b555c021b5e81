#pragma once
// The mission controller of the gameplay scene: sets up the chosen level and robot, keeps
// the HUD, watches for the end of the mission every late frame (win, then time up, then
// death), runs the success and failure sequences, credits bonus coins and handles the HUD
// buttons. There is one per gameplay scene, reachable as vGameController::instance.

#include "game/state/SharedState.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/packages/GameControllerBase.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <vector>

namespace rc {
class HealthController;
}

class vGameController : public rc::GameControllerBase, public vGameControllerShared {
public:
    // Configured, in declaration order.
    std::vector<rc::ObjectRef> GamePlayers; // one per robot, in showroom order
    std::vector<rc::ObjectRef> Levels;      // entry N-1 is the root of level N
    rc::ObjectRef MFailed_canvas, MComplete_canvas, MPause_canvas, TimeUp_image;
    rc::Ref<rc::Text> MComplete_Score, MFailed_Score;
    rc::ObjectRef BikeCanvas, JetCanvas, Instruction_Pannel, Mobile_Buttons;
    rc::Ref<rc::Text> Score;
    rc::ObjectRef Pause_Btn, Sprint_Btn, Power1_Btn, MegicSpell_Btn;
    rc::ObjectRef destroyOrKillReward_txt, point_pnl, dontKillCivillian_txt;
    rc::Ref<rc::Text> missionPoint_txt;
    rc::ObjectRef enemyDeathIcon_img;
    rc::Ref<rc::AudioSource> Sound_Win, Sound_Fail, Sound_Bonus, GamplySound;
    rc::Ref<rc::Image> Health_Bar_Front, Health_Bar_Back, roboHealthIcon_img;
    std::vector<rc::SpriteName> roboIcon_sprt;
    rc::ObjectRef Mini_Map;
    rc::ObjectRef bikePainScreen_img;
    rc::ObjectRef Story_Canvas;

    // Run time.
    int CurrentLevel = 0;
    rc::ObjectRef Current_Player;
    rc::Ref<rc::Animator> Player_animator;
    rc::ObjectRef FireButton;
    int missionPoint_count = 0;
    int LevelEnemies = 0;

    static constexpr float kPauseTimeScale = 0.00001f;
    static constexpr int kRewardPerKill = 100;
    static constexpr int kBonusCoins = 100;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onLateFrame() override;

    // Button handlers.
    void pause();
    void resume();
    void Restart();
    void home();
    void exit();
    void Next_Level();
    void Continue();
    void story_continue();
    void WatchVideoYes();
    void Rate_now();
    void moreapps();

    // The win test with the kill target.
    void level_Complete(int levelEnemies);
    void mission_complete();
    void FillRobotHealth();
    void MC();
    void dead();

    // The health component of the current player, if any.
    rc::HealthController* playerHealth() const;

private:
    rc::Routine successSequence();
    rc::Routine failureSequence();
    void setJoystickImages(bool enabled);
    void setMusicVolume(float volume);
    void refreshScoreText();
    int levelIndex() const; // CurrentLevel - 1, kept inside Levels
    bool levelChosen_ = false; // "CurrentLevel" was stored (not the first start)
};


