/*
 * Starts a routine with the scene that waits the configured seconds and then loads nextScene; both
 * values are registered as fields beside the component itself.
 */
#include "game/menus/SplashScreen.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"

void SplashScreen::onStart() {
    startRoutine(leaveAfterSplash());
}

rc::Routine SplashScreen::leaveAfterSplash() {
    co_await rc::waitSeconds(seconds);
    world().loadScene(nextScene);
}

void registerContentComponents(rc::Registry& registry) {
    registry.add<SplashScreen>("SplashScreen")
        .field("nextScene", &SplashScreen::nextScene)
        .field("seconds", &SplashScreen::seconds);
}
