/*
 * Keeps one robot on show, named by playerIndex, and rebuilds the display around it each frame
 * from the preferences. Paging and buying write preferences, and the next onFrame turns them into
 * button states, price and coin text. Play starts a scene load that is held back while a timed bar
 * fills; onFrame then lets the scene appear. Taps on the bike or UFO are handled at the end of
 * onFrame, and the camera zoom in onLateFrame.
 */
#include "game/menus/inappurchase.h"

#include "game/ads/AdCalls.h"
#include "game/menus/Links.h"
#include "game/menus/MenuObjects.h"
#include "game/state/PrefKeys.h"
#include "game/state/SharedState.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Services.h"
#include "platform/ui/Camera.h"

#include <algorithm>

namespace {

std::string coinsText(int amount) {
    return "$: " + std::to_string(amount);
}

void playParticlesOnFirstChild(const rc::ObjectRef& form) {
    if (rc::GameObject* c = menus::child(form, 0)) {
        if (auto* particles = c->getComponent<rc::ParticleSystem>()) {
            particles->play();
        }
    }
}

void playSource(const rc::Ref<rc::AudioSource>& source) {
    if (source) {
        source->play();
    }
}

} // namespace

void inappurchase::onStart() {
    // The player may come from a paused mission.
    world().setTimeScale(1);
    menus::setActive(buy_btn, false);
    menus::setActive(locked, false);
    menus::setActive(play, true);
    // All entries are hidden first, so whatever the scene left active, one robot is on show
    // afterwards.
    for (int i = 0; i < static_cast<int>(_Player.size()); ++i) {
        showEntry(i, false);
    }
    scorecount = game::readPref(world(), keys::Score, 0);
    if (score_txt) {
        score_txt->text = coinsText(scorecount);
    }
    if (!_Player.empty()) {
        // A configured index outside the list would show nothing; keep it inside.
        playerIndex = std::clamp(playerIndex, 0, static_cast<int>(_Player.size()) - 1);
        showEntry(playerIndex, true);
        // Lives to the end of this block, so both preference writes below fall within the group.
        game::PrefGroup opening(world());
        // The first robot is always owned.
        if (_Player[0].playerObject) {
            game::writePref(world(), _Player[0].playerObject->name(), 1);
        }
        game::writePref(world(), keys::CurrentItemInPlay, playerIndex);
        if (const auto& model = _Player[playerIndex].playerObject) {
            // Taken once, from the first robot shown; restoreStandPosition later puts whichever
            // robot is being left at this same spot.
            prevPosition = model->transform().position();
        }
    }
    bar_.reset(loading_bar);
    menus::setActive(watchVideo_pnl, false);
    menus::setActive(loading_pnl, false);
}

// Gives -1 when there is no robot to ask about. onFrame acts on 0 and 1 alone, so the buttons then
// keep their state. A robot with no stored mark reads as 0, locked.
int inappurchase::ownership() const {
    if (!validIndex(playerIndex) || !_Player[playerIndex].playerObject) {
        return -1;
    }
    return game::readPref(world(), _Player[playerIndex].playerObject->name(), 0);
}

// Covers a share of the remaining gap each frame, so the bar slows as it nears the target. At a dt
// of 0.05 the share is 4 * 0.05 = 0.2: from 0 towards 1 it goes to 0.2, then 0.36.
void inappurchase::easeBar(const rc::Ref<rc::Image>& bar, float target, float dt) {
    if (bar) {
        bar->setFillAmount(rc::lerp(bar->fillAmount(), target, kStatEaseRate * dt));
    }
}

void inappurchase::onFrame() {
    const float dt = world().deltaTime();
    scorecount = game::readPref(world(), keys::Score, 0);
    if (score_txt) {
        score_txt->text = coinsText(scorecount);
    }

    // Read again each frame, so a purchase made by BuyYes swaps the buttons without further calls.
    const int owned = ownership();
    if (owned == 0) {
        menus::setActive(buy_btn, true);
        menus::setActive(locked, true);
        menus::setActive(play, false);
    } else if (owned == 1) {
        menus::setActive(buy_btn, false);
        menus::setActive(locked, false);
        menus::setActive(play, true);
    }

    if (validIndex(playerIndex)) {
        const Player& p = _Player[playerIndex];
        easeBar(punchPower_img, p.PunchPower, dt);
        easeBar(SEffectPower_img, p.SEffectPower, dt);
        easeBar(Damage_img, p.Damage, dt);
        if (price_txt) {
            price_txt->text = owned == 1 ? "Selected" : coinsText(p.price);
        }
    }

    // The order of the test matters: the bar advances just while isLoading is set. Clearing the
    // flag on completion makes this block run once per load.
    if (isLoading && bar_.advance(loading_bar, kFillRate, dt)) {
        isLoading = false;
        ads::hideBigBanner(world());
        // Whether or not the load has finished: if not, it switches as soon as it is done.
        if (asyncOperation) {
            asyncOperation->allowSceneActivation = true;
        }
    }

    handleTap();
}

// Acts on the press itself, not while the pointer is held. The tag of the object hit picks the
// form, but the effects play on the shown robot's own entry, so a valid index is required first.
void inappurchase::handleTap() {
    auto* input = world().system<rc::InputSystem>();
    auto* physics = world().system<rc::PhysicsWorld>();
    rc::Camera* camera = rc::Camera::main(world());
    if (!input || !input->pointerDown() || !physics || !camera || !validIndex(playerIndex)) {
        return;
    }
    rc::Ray ray = camera->screenPointToRay(input->pointerPosition());
    rc::RaycastHit hit;
    if (!physics->raycast(ray.origin, ray.direction, hit) || !hit.collider) {
        return;
    }
    const Player& p = _Player[playerIndex];
    const rc::GameObject& tapped = hit.collider->gameObject();
    if (tapped.compareTag("Bike")) {
        playParticlesOnFirstChild(p.playerBike);
        playSource(bike_AS);
    } else if (tapped.compareTag("UFO")) {
        if (p.playerUFO) {
            if (auto* anim = p.playerUFO->getComponent<rc::Animator>()) {
                anim->play("InAppUFO_Anim");
            }
        }
        playParticlesOnFirstChild(p.playerUFO);
        playSource(UFO_AS);
    }
}

void inappurchase::onLateFrame() {
    rc::Camera* camera = rc::Camera::main(world());
    auto* input = world().system<rc::InputSystem>();
    if (!camera) {
        return;
    }
    const float dt = world().deltaTime();
    if (input && input->pointerHeld()) {
        // Pulls the view into the range 58 to 60 before zooming in. The release branch has no such
        // clamp and simply eases back to 60 from wherever the view is.
        camera->fieldOfView = std::clamp(camera->fieldOfView, kZoomedFov, kNormalFov);
        // Using dt as the share gives a slow zoom: at a dt of 0.05, a view of 60 moves to 59.9 in
        // one frame.
        camera->fieldOfView = rc::lerp(camera->fieldOfView, kZoomedFov, dt);
    } else {
        camera->fieldOfView = rc::lerp(camera->fieldOfView, kNormalFov, dt);
    }
}

// A missing click source is logged as an error and the calling handler carries on.
void inappurchase::click() {
    if (clickManager) {
        clickManager->playOneShot(soundClick);
    } else {
        world().log().error(kClickMissing);
    }
}

void inappurchase::showEntry(int index, bool shown) {
    if (!validIndex(index)) {
        return;
    }
    const Player& p = _Player[index];
    menus::setActive(p.playerObject, shown);
    menus::setActive(p.playerUFO, shown);
    menus::setActive(p.playerBike, shown);
}

// Works on the robot at playerIndex, so paging must call it before changing the index.
void inappurchase::restoreStandPosition() {
    if (validIndex(playerIndex) && _Player[playerIndex].playerObject) {
        _Player[playerIndex].playerObject->transform().setPosition(prevPosition);
    }
}

// Steps forward and wraps: with two robots, index 1 becomes 2, which is invalid, and so 0. The new
// index is stored whether or not that robot is owned.
void inappurchase::next() {
    click();
    if (_Player.empty()) {
        return;
    }
    restoreStandPosition();
    const int previous = playerIndex;
    ++playerIndex;
    if (!validIndex(playerIndex)) {
        playerIndex = 0;
    }
    showEntry(playerIndex, true);
    // With a single robot the index wraps to itself, and hiding the previous entry would hide the
    // one just shown.
    if (previous != playerIndex) {
        showEntry(previous, false);
    }
    game::writePref(world(), keys::CurrentItemInPlay, playerIndex);
}

// The mirror of next(): from index 0 the step gives -1, which is invalid and wraps to the last
// robot.
void inappurchase::Bck() {
    click();
    if (_Player.empty()) {
        return;
    }
    restoreStandPosition();
    const int previous = playerIndex;
    --playerIndex;
    if (!validIndex(playerIndex)) {
        playerIndex = static_cast<int>(_Player.size()) - 1;
    }
    showEntry(playerIndex, true);
    if (previous != playerIndex) {
        showEntry(previous, false);
    }
    game::writePref(world(), keys::CurrentItemInPlay, playerIndex);
}

void inappurchase::BuyYes() {
    click();
    if (!validIndex(playerIndex)) {
        return;
    }
    const Player& p = _Player[playerIndex];
    // Read afresh instead of using scorecount, which dates from the last onFrame.
    const int balance = game::readPref(world(), keys::Score, 0);
    // A balance equal to the price is enough; a smaller one offers the video and leaves ownership
    // and coins untouched.
    if (balance < p.price) {
        menus::setActive(watchVideo_pnl, true);
        return;
    }
    // Opened once the purchase is certain, so that the ownership mark and the payment belong to
    // one group.
    game::PrefGroup purchase(world());
    if (p.playerObject) {
        game::writePref(world(), p.playerObject->name(), 1);
    }
    game::addCoins(world(), -p.price);
}

void inappurchase::WatchVideoYes() {
    click();
    ads::showRewardedAd(world());
    menus::setActive(watchVideo_pnl, false);
}

// Starts the bar and the load together. The chosen robot is stored again before the load begins.
void inappurchase::Play() {
    ads::requestBigBanner(world());
    ads::showInterstitial(world());
    click();
    if (musicManager) {
        musicManager->volume = kMusicVolumeWhileLoading;
    }
    isLoading = true;
    menus::setActive(loading_pnl, true);
    game::writePref(world(), keys::CurrentItemInPlay, playerIndex);
    startRoutine(LoadNextScene("LevelSelection"));
}

rc::Routine inappurchase::LoadNextScene(std::string sceneName) {
    isLoading = true;
    // Kept in a member because onFrame needs it seconds later, when the bar is full, to let the
    // scene appear.
    asyncOperation = world().loadSceneAsync(sceneName);
    // The bar decides when the scene appears, not the load.
    if (asyncOperation) {
        asyncOperation->allowSceneActivation = false;
    }
    // The function's one suspension point; without it the body would not be a coroutine.
    co_await rc::nextFrame();
}

void inappurchase::MainMenu() {
    ads::showInterstitial(world());
    click();
    BannerAdShared::showBanner = false;
    world().loadScene("MainMenu");
}

// Toggles by the current volume: anything above 0 counts as on and goes to 0, and the way back is
// always to full. A volume of 0.4 therefore returns as 1.
void inappurchase::Volume() {
    click();
    auto* audio = world().system<rc::AudioSystem>();
    if (!audio) {
        return;
    }
    const bool mute = audio->listenerVolume() > 0;
    audio->setListenerVolume(mute ? 0.0f : 1.0f);
    const std::size_t sprite = mute ? 0 : 1;
    // A sprite list that is too short leaves the button's picture alone; the volume has changed by
    // then.
    if (volumeBtn && sprite < volumeSprite.size()) {
        if (auto* image = volumeBtn->gameObject().getComponent<rc::Image>()) {
            image->sprite = volumeSprite[sprite];
        }
    }
}

void inappurchase::RateUs() {
    click();
    menus::openSetting(world(), menus::linkKey(5));
}

void inappurchase::MoreGames() {
    click();
    menus::openSetting(world(), menus::kDeveloperPage);
}

// The app service does the quitting when there is one; the world's own quit is the fallback.
void inappurchase::ExitGame() {
    click();
    if (auto* services = world().system<rc::Services>()) {
        services->app().quit();
    } else {
        world().quit();
    }
}
