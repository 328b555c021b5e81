/*
 * Drives the title menu with one loading bar that runs twice. onStart begins the opening run and
 * onLateFrame advances it; when it fills, AfterLoading reads isPlay to choose between showing the
 * menu and loading the showroom scene. play() only sets up the second run, so it ends on the same
 * path. The other button handlers do not touch the bar.
 */
#include "game/menus/Handling.h"

#include "game/ads/AdCalls.h"
#include "game/menus/Links.h"
#include "game/menus/MenuObjects.h"
#include "game/state/PrefKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/services/Services.h"

void Handling::onStart() {
    if (auto* services = world().system<rc::Services>()) {
        services->app().setSleepTimeout(rc::AppServices::kNeverSleep);
    }
    if (Score) {
        Score->text = std::to_string(game::readPref(world(), keys::Score, 0));
    }
    isLoading = true;
    isPlay = false;
    bar_.reset(loading_bar);
    menus::setActive(Loading_pnl, true);
    ads::requestBigBanner(world());
}

void Handling::onLateFrame() {
    if (isLoading && bar_.advance(loading_bar, kFillRate, world().deltaTime())) {
        AfterLoading();
    }
    // vloume is shared state, so the icons are set from it every frame, not only when this menu's
    // button changes it.
    showVolumeIcons(vloume);
}

void Handling::showVolumeIcons(bool soundOn) {
    menus::setActive(VolumeOff, !soundOn);
    menus::setActive(VolumeOn, soundOn);
}

void Handling::AfterLoading() {
    if (isPlay) {
        ads::hideBigBanner(world());
        isLoading = false;
        world().loadScene("InappScene");
        return;
    }
    // The opening run: the menu comes up; the banner requested on opening stays over it.
    isLoading = false;
    // Reset here because play() starts the second run without resetting the bar.
    bar_.reset(loading_bar);
    menus::setActive(Loading_pnl, false);
    menus::setActive(Menu_pnl, true);
}

void Handling::play() {
    isLoading = true;
    isPlay = true;
    menus::setActive(Loading_pnl, true);
}

// Icons and volume are both worked out from the old value of vloume, so the flip must come last.
// With sound on, the off icon shows, the listener volume goes to 0, and then vloume becomes false.
void Handling::VolumeHandler() {
    // The showroom's own mute changes only the listener volume, so this may set 0 again
    // while the icons catch up.
    showVolumeIcons(!vloume);
    if (auto* audio = world().system<rc::AudioSystem>()) {
        audio->setListenerVolume(vloume ? 0.0f : 1.0f);
    }
    vloume = !vloume;
}

void Handling::rate_yes() {
    menus::openSetting(world(), menus::kGameStorePage);
}

void Handling::moreapps() {
    menus::openSetting(world(), menus::kDeveloperPage);
}

void Handling::exit_yes() {
    if (auto* services = world().system<rc::Services>()) {
        services->app().quit();
    } else {
        world().quit();
    }
}

void Handling::WatchVideoYes() {
    ads::showRewardedAd(world());
}

// Builds a plain-text send intent through the Java bridge and wraps it in a chooser. It gives up
// without services or an intent; without a current activity the chooser is built but not started.
void Handling::share() {
    auto* services = world().system<rc::Services>();
    if (!services) {
        return;
    }
    rc::AndroidBridge& bridge = services->android();
    rc::JavaClass intentClass = bridge.javaClass("android.content.Intent");
    rc::JavaClass hostClass = bridge.javaClass(rc::AndroidBridge::kHostActivityClass);
    rc::JavaObjectPtr intent = bridge.newObject("android.content.Intent");
    if (!intent) {
        return;
    }
    intent->call("setAction", {intentClass.getStaticString("ACTION_SEND")});
    intent->call("putExtra", {intentClass.getStaticString("EXTRA_TEXT"),
                              menus::setting(world(), menus::kShareText)});
    intent->call("setType", {std::string("text/plain")});
    rc::JavaObjectPtr activity = hostClass.getStaticObject("currentActivity");
    rc::JavaValue chooser =
        intentClass.callStatic("createChooser", {intent, std::string(kShareTitle)});
    if (activity) {
        activity->call("startActivity", {chooser});
    }
}
