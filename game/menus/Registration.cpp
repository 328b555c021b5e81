/*
 * Binds the menu components to text names, so that scenes, buttons and delayed calls can refer to
 * them without the C++ types. Each component is added under one name, followed by the fields that
 * can be set from outside and the handlers that can be called by name. Member pointers are checked
 * by the compiler, but the strings are not: renaming a C++ member breaks the build here, while a
 * mistyped string still compiles.
 */
#include "game/GameRegistry.h"
#include "game/menus/CutSceneTutorial.h"
#include "game/menus/Dontdestroyonload_One.h"
#include "game/menus/GotoUrl.h"
#include "game/menus/OnScreenControls.h"
#include "game/menus/SettingsScreen.h"
#include "game/menus/Handling.h"
#include "game/menus/InAppRobot_Controller.h"
#include "game/menus/LevelManager.h"
#include "game/menus/MianMenuRobotController.h"
#include "game/menus/MissonStatements.h"
#include "game/menus/OffersPanleController.h"
#include "game/menus/Promotional_Icons.h"
#include "game/menus/StartInitilaze.h"
#include "game/menus/Story.h"
#include "game/menus/Wellcome.h"
#include "game/menus/canvas_setting.h"
#include "game/menus/inappurchase.h"
#include "game/menus/loading_handler.h"
#include "platform/core/Registry.h"

// Each add starts a chain in which field and handler take a name and a member pointer. The members
// must be public to be named here, so private state such as MianMenuRobotController's isTimeStart
// stays out. Public members that a component fills in itself can be left out too, as
// MissonStatements does with currentLevel and textcomp. A new menu component needs its header
// included above and its own add here.
void registerMenuComponents(rc::Registry& registry) {
    // Scene flow and loading.
    registry.add<loading_handler>("loading_handler")
        .field("TutorialWindow", &loading_handler::TutorialWindow)
        .field("loading_bar", &loading_handler::loading_bar)
        .handler("SkipButton", &loading_handler::SkipButton)
        .handler("AfterLoading", &loading_handler::AfterLoading);
    // A component of its own with its own loading_bar and AfterLoading; the names repeat those of
    // loading_handler, but each pair is bound to its own class.
    registry.add<LoadingTutorial>("LoadingTutorial")
        .field("loading_bar", &LoadingTutorial::loading_bar)
        .handler("AfterLoading", &LoadingTutorial::AfterLoading);
    // This component and the three after it are registered by name alone: they offer no field to
    // set and no handler to call.
    registry.add<Dontdestroyonload_One>("Dontdestroyonload_One");
    registry.add<Dontdestroyonload_sound>("Dontdestroyonload_sound");
    registry.add<DontDestroOnload>("DontDestroOnload");
    registry.add<StartInitilaze>("StartInitilaze");
    // The registered name leaves out the Missiles namespace, so it is not the full C++ name of the
    // class.
    registry.add<Missiles::Wellcome>("Wellcome")
        .field("SpawnButtons", &Missiles::Wellcome::SpawnButtons)
        .field("MissileButtons", &Missiles::Wellcome::MissileButtons)
        .field("panel", &Missiles::Wellcome::panel)
        .handler("StartButton", &Missiles::Wellcome::StartButton);
    registry.add<canvas_setting>("canvas_setting")
        .field("Result", &canvas_setting::Result)
        .field("score", &canvas_setting::score)
        .field("B1", &canvas_setting::B1)
        .field("B2", &canvas_setting::B2)
        .field("B3", &canvas_setting::B3);

    // Showroom.
    using S = inappurchase;
    // The field play and the handler Play differ only in the case of one letter, so keep the
    // spelling of both exact. The alias S is local to this function and does not affect the
    // registered name.
    registry.add<S>("inappurchase")
        .field("playerIndex", &S::playerIndex)
        .field("_Player", &S::_Player)
        .field("buy_btn", &S::buy_btn)
        .field("play", &S::play)
        .field("locked", &S::locked)
        .field("watchVideo_pnl", &S::watchVideo_pnl)
        .field("score_txt", &S::score_txt)
        .field("price_txt", &S::price_txt)
        .field("punchPower_img", &S::punchPower_img)
        .field("SEffectPower_img", &S::SEffectPower_img)
        .field("Damage_img", &S::Damage_img)
        .field("musicManager", &S::musicManager)
        .field("clickManager", &S::clickManager)
        .field("soundClick", &S::soundClick)
        .field("volumeBtn", &S::volumeBtn)
        .field("volumeSprite", &S::volumeSprite)
        .field("bike_AS", &S::bike_AS)
        .field("UFO_AS", &S::UFO_AS)
        .field("loading_pnl", &S::loading_pnl)
        .field("loading_bar", &S::loading_bar)
        .handler("Play", &S::Play)
        .handler("MainMenu", &S::MainMenu)
        .handler("next", &S::next)
        .handler("Bck", &S::Bck)
        .handler("BuyYes", &S::BuyYes)
        .handler("WatchVideoYes", &S::WatchVideoYes)
        .handler("Volume", &S::Volume)
        .handler("RateUs", &S::RateUs)
        .handler("MoreGames", &S::MoreGames)
        .handler("ExitGame", &S::ExitGame);
    // _player is an enum here, and its value names come from the EnumNames specialization beside
    // the class. A new enumerator needs an entry there, in value order, with the array size raised
    // to match. The animator is not a field because onStart fetches it from the same object.
    registry.add<InAppRobot_Controller>("InAppRobot_Controller")
        .field("_player", &InAppRobot_Controller::_player)
        .field("power_particel", &InAppRobot_Controller::power_particel)
        .field("robotActive_Sound", &InAppRobot_Controller::robotActive_Sound);
    // Here _player is a list of objects, unlike the enum of the same name above. onStart sets
    // playerIndex and timeToChangeRobot to 0, so values configured for them do not survive the
    // start. FirstPlayerActive has to keep its name, as onStart schedules it by that string.
    registry.add<MianMenuRobotController>("MianMenuRobotController")
        .field("playerIndex", &MianMenuRobotController::playerIndex)
        .field("_player", &MianMenuRobotController::_player)
        .field("timeToChangeRobot", &MianMenuRobotController::timeToChangeRobot)
        .handler("FirstPlayerActive", &MianMenuRobotController::FirstPlayerActive)
        .handler("NextRobotActive", &MianMenuRobotController::NextRobotActive);

    // Level selection.
    registry.add<LevelManager>("LevelManager")
        .field("MadIcons", &LevelManager::MadIcons)
        .field("SceneToNavigate", &LevelManager::SceneToNavigate)
        .field("needHighPowerRobot_pnl", &LevelManager::needHighPowerRobot_pnl)
        .field("TotalNumberOfLevels", &LevelManager::TotalNumberOfLevels)
        .field("NextLevel", &LevelManager::NextLevel)
        .handler("MadClick", &LevelManager::MadClick)
        .handler("Reset", &LevelManager::Reset)
        .handler("Back", &LevelManager::Back)
        .handler("LevelChecker", &LevelManager::LevelChecker);

    // Title menu.
    registry.add<Handling>("Handling")
        .field("Score", &Handling::Score)
        .field("Menu_pnl", &Handling::Menu_pnl)
        .field("Loading_pnl", &Handling::Loading_pnl)
        .field("loading_bar", &Handling::loading_bar)
        .field("VolumeOn", &Handling::VolumeOn)
        .field("VolumeOff", &Handling::VolumeOff)
        .field("isLoading", &Handling::isLoading)
        .field("isPlay", &Handling::isPlay)
        .handler("play", &Handling::play)
        .handler("moreapps", &Handling::moreapps)
        .handler("rate_yes", &Handling::rate_yes)
        .handler("exit_yes", &Handling::exit_yes)
        .handler("VolumeHandler", &Handling::VolumeHandler)
        .handler("WatchVideoYes", &Handling::WatchVideoYes)
        .handler("share", &Handling::share)
        .handler("AfterLoading", &Handling::AfterLoading);

    // Story, briefing and the intro cut scene.
    registry.add<MissonStatements>("MissonStatements")
        .field("missionStatements", &MissonStatements::missionStatements)
        .field("letterPause", &MissonStatements::letterPause)
        .field("tik", &MissonStatements::tik);
    // tik and missionStatements share their names with fields of MissonStatements, but they are
    // separate members, so setting one component leaves the other unchanged.
    registry.add<Story>("Story")
        .field("story_canvas", &Story::story_canvas)
        .field("mobile_control", &Story::mobile_control)
        .field("story_statement_text", &Story::story_statement_text)
        .field("tik", &Story::tik)
        .field("missionStatements", &Story::missionStatements)
        .field("story_start_on_enemies", &Story::story_start_on_enemies)
        .field("new_enemies_on", &Story::new_enemies_on);
    registry.add<CutSceneTutorial>("CutSceneTutorial")
        .field("players", &CutSceneTutorial::players)
        .field("_tutorial", &CutSceneTutorial::_tutorial)
        .field("camera", &CutSceneTutorial::camera)
        .field("helicpoter", &CutSceneTutorial::helicpoter)
        .handler("PandaDrop", &CutSceneTutorial::PandaDrop)
        .handler("Loading", &CutSceneTutorial::Loading);

    // Cross-promotion and links.
    using O = OffersPanleController;
    // onStart clears offerIndex and offer_Change_Time, so the rotation begins at the first button
    // whatever was configured. ChangeOffer is both the timer's step and a handler. The eight link
    // handlers take no argument; the number is fixed in each method, so a string and its method
    // must carry the same digit.
    registry.add<O>("OffersPanleController")
        .field("offer_btn", &O::offer_btn)
        .field("offerIndex", &O::offerIndex)
        .field("offer_Change_Time", &O::offer_Change_Time)
        .handler("ChangeOffer", &O::ChangeOffer)
        .handler("Linked_Game_1", &O::Linked_Game_1)
        .handler("Linked_Game_2", &O::Linked_Game_2)
        .handler("Linked_Game_3", &O::Linked_Game_3)
        .handler("Linked_Game_4", &O::Linked_Game_4)
        .handler("Linked_Game_5", &O::Linked_Game_5)
        .handler("Linked_Game_6", &O::Linked_Game_6)
        .handler("Linked_Game_7", &O::Linked_Game_7)
        .handler("Linked_Game_8", &O::Linked_Game_8);
    // The handler names match the first three of OffersPanleController, and both open the same
    // links, but these also turn the banner flag off and load the title menu. Binding a button to
    // the wrong component therefore changes more than the link. icon_index is overwritten on start
    // unless the icon list is empty.
    registry.add<Promotional_Icons>("Promotional_Icons")
        .field("icon_For_Promotion", &Promotional_Icons::icon_For_Promotion)
        .field("icon_index", &Promotional_Icons::icon_index)
        .handler("Linked_Game_1", &Promotional_Icons::Linked_Game_1)
        .handler("Linked_Game_2", &Promotional_Icons::Linked_Game_2)
        .handler("Linked_Game_3", &Promotional_Icons::Linked_Game_3);
    // GoTuUrl takes a string, so the button that calls it must supply the URL; MadClick likewise
    // takes a level number. Most handlers shown here take nothing.
    registry.add<GotoUrl>("GotoUrl").handler("GoTuUrl", &GotoUrl::GoTuUrl);

    // The player's settings, and the on-screen controls they size and fade.
    using Screen = SettingsScreen;
    // Raise, Lower and the other handlers are bound under their method names, so a rename in the
    // class has to be matched in the string only if the buttons are changed too.
    registry.add<Screen>("SettingsScreen")
        .field("panel", &Screen::panel)
        .field("pages", &Screen::pages)
        .field("sliders", &Screen::sliders)
        .field("fullscreenValue", &Screen::fullscreenValue)
        .field("windowSizeValue", &Screen::windowSizeValue)
        .field("keys", &Screen::keys)
        .field("buttons", &Screen::buttons)
        .field("prompt", &Screen::prompt)
        .handler("Open", &Screen::Open)
        .handler("Close", &Screen::Close)
        .handler("ShowPage", &Screen::ShowPage)
        .handler("Raise", &Screen::Raise)
        .handler("Lower", &Screen::Lower)
        .handler("ToggleFullscreen", &Screen::ToggleFullscreen)
        .handler("NextWindowSize", &Screen::NextWindowSize)
        .handler("BindKey", &Screen::BindKey)
        .handler("BindButton", &Screen::BindButton)
        .handler("ResetKeys", &Screen::ResetKeys)
        .handler("ResetButtons", &Screen::ResetButtons);
    // Nothing to configure: the component collects its children and their images on start and
    // takes size and opacity from the player's settings.
    registry.add<OnScreenControls>("OnScreenControls");
    // The toast text is a compile-time constant of the class, so only the handler is registered.
    registry.add<ToastExample>("ToastExample").handler("Toast", &ToastExample::Toast);
}
