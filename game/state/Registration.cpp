/*
 * Tells the registry which state components exist and under which names their members are reached.
 * Each add call ties a string to a type, and the chained field and handler calls tie further
 * strings to its member variables and member functions. The compiler checks the member pointers
 * but not the strings, so renaming a member and renaming its string are two separate edits.
 */
#include "game/GameRegistry.h"
#include "game/menus/LevelManager.h"
#include "game/state/level_setting.h"
#include "game/state/vGameController.h"

void registerStateComponents(rc::Registry& registry) {
    // These are the values of one level_setting object. The class-wide enemies_count, missiontime
    // and mission_Points of level_settingShared are different variables and are not bound here.
    registry.add<level_setting>("level_setting")
        .field("enemies", &level_setting::enemies)
        .field("Position", &level_setting::Position)
        .field("missionPoints", &level_setting::missionPoints)
        .field("mission_time", &level_setting::mission_time);
    registry.add<map_On>("map_On").field("Enemies", &map_On::Enemies);
    registry.add<Second_On>("Second_On").field("Second_Enemy", &Second_On::Second_Enemy);
    registry.add<missionComplete>("missionComplete").handler("LevelComplete", &missionComplete::LevelComplete);
    registry.add<LevelManagerFunctions>("LevelManagerFunctions")
        .handler("NextLevelOpen", &LevelManagerFunctions::NextLevelOpen);

    using G = vGameController;
    // Only members of the object are bound. The class-wide instance, Check_MFailed, Active_Enemies
    // and ContinueAfterStory of vGameControllerShared get no entry, so their values come from code
    // alone. The strings follow the members' mixed spelling exactly, as in Next_Level and
    // story_continue.
    registry.add<G>("vGameController")
        .field("GamePlayers", &G::GamePlayers)
        .field("Levels", &G::Levels)
        .field("MFailed_canvas", &G::MFailed_canvas)
        .field("MComplete_canvas", &G::MComplete_canvas)
        .field("MPause_canvas", &G::MPause_canvas)
        .field("TimeUp_image", &G::TimeUp_image)
        .field("MComplete_Score", &G::MComplete_Score)
        .field("MFailed_Score", &G::MFailed_Score)
        .field("BikeCanvas", &G::BikeCanvas)
        .field("JetCanvas", &G::JetCanvas)
        .field("Instruction_Pannel", &G::Instruction_Pannel)
        .field("Mobile_Buttons", &G::Mobile_Buttons)
        .field("Score", &G::Score)
        .field("Pause_Btn", &G::Pause_Btn)
        .field("Sprint_Btn", &G::Sprint_Btn)
        .field("Power1_Btn", &G::Power1_Btn)
        .field("MegicSpell_Btn", &G::MegicSpell_Btn)
        .field("destroyOrKillReward_txt", &G::destroyOrKillReward_txt)
        .field("point_pnl", &G::point_pnl)
        .field("dontKillCivillian_txt", &G::dontKillCivillian_txt)
        .field("missionPoint_txt", &G::missionPoint_txt)
        .field("enemyDeathIcon_img", &G::enemyDeathIcon_img)
        .field("Sound_Win", &G::Sound_Win)
        .field("Sound_Fail", &G::Sound_Fail)
        .field("Sound_Bonus", &G::Sound_Bonus)
        .field("GamplySound", &G::GamplySound)
        .field("Health_Bar_Front", &G::Health_Bar_Front)
        .field("Health_Bar_Back", &G::Health_Bar_Back)
        .field("roboHealthIcon_img", &G::roboHealthIcon_img)
        .field("roboIcon_sprt", &G::roboIcon_sprt)
        .field("Mini_Map", &G::Mini_Map)
        .field("bikePainScreen_img", &G::bikePainScreen_img)
        .field("Story_Canvas", &G::Story_Canvas)
        .handler("pause", &G::pause)
        .handler("resume", &G::resume)
        .handler("Restart", &G::Restart)
        .handler("home", &G::home)
        .handler("exit", &G::exit)
        .handler("Next_Level", &G::Next_Level)
        .handler("Continue", &G::Continue)
        .handler("story_continue", &G::story_continue)
        .handler("WatchVideoYes", &G::WatchVideoYes)
        .handler("Rate_now", &G::Rate_now)
        .handler("moreapps", &G::moreapps);
}
