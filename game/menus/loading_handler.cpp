#include "game/menus/loading_handler.h"

#include "game/ads/AdCalls.h"
#include "game/menus/MenuObjects.h"
#include "game/state/PrefKeys.h"

void loading_handler::onStart() {
    bar_.reset(loading_bar);
    if (game::readPref(world(), keys::Tutorial, 0) == 0) {
        // The prompt waits for the player: no bar, no ad until it is skipped.
        menus::setActive(TutorialWindow, true);
        return;
    }
    startBar();
}

void loading_handler::SkipButton() {
    game::writePref(world(), keys::Tutorial, 1);
    startBar();
}

void loading_handler::startBar() {
    menus::setActive(TutorialWindow, false);
    isLoading = true;
    ads::requestBigBanner(world());
}

void loading_handler::onFrame() {
    if (isLoading && bar_.advance(loading_bar, kFillRate, world().deltaTime())) {
        AfterLoading();
    }
}

void loading_handler::AfterLoading() {
    // One load is enough: the switch happens at the end of this frame.
    isLoading = false;
    ads::hideBigBanner(world());
    world().loadScene("MainScene");
}

void LoadingTutorial::onStart() {
    bar_.reset(loading_bar);
    isLoading = true;
}

void LoadingTutorial::onFrame() {
    if (isLoading && bar_.advance(loading_bar, kFillRate, world().deltaTime())) {
        AfterLoading();
    }
}

void LoadingTutorial::AfterLoading() {
    isLoading = false;
    world().loadScene("TutorialScene");
}
