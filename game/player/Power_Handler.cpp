/*
 * Launches a fire ball in two steps: the press plays the wind-up animation and starts a routine,
 * which waits and then plays the sound and creates the ball. Start picks the robot whose animator
 * is used, and the late frame step keeps looking for the launch point while there is none.
 */
#include "game/player/Power_Handler.h"

#include "game/player/PlayerHelpers.h"
#include "game/state/PrefKeys.h"

void Power_Handler::onStart() {
    if (!Players_List.empty()) {
        int i = game::readIndex(world(), keys::CurrentItemInPlay, 0,
                                static_cast<int>(Players_List.size()));
        player_Selected = Players_List[static_cast<std::size_t>(i)];
        Player_animation = player::animatorOf(player_Selected.get());
    }
    // A missing level value counts as 1, which is odd, so the button is left as it is.
    if (game::readPref(world(), keys::CurrentLevel, 1) % 2 == 0) {
        player::show(FireBall_Btn1, true);
    }
}

void Power_Handler::onLateFrame() {
    player::findWhileEmpty(world(), Location_FB_Particle, "Location_Particle_1");
}

void Power_Handler::FireBall_Power() {
    player::playState(Player_animation.get(), "ChargePunch");
    startRoutine(launch());
}

rc::Routine Power_Handler::launch() {
    co_await rc::waitSeconds(kWindUp);
    if (FireBall_Sound1) {
        FireBall_Sound1->play();
    }
    // Looked up again after the wait, as the point may have gone or appeared since the press. With
    // none, the sound still plays but no ball is created.
    player::findWhileEmpty(world(), Location_FB_Particle, "Location_Particle_1");
    if (rc::GameObject* point = Location_FB_Particle.get()) {
        player::spawn(world(), FB_particle_Prefab, point->transform().position(),
                      rc::Quat::identity(), kBallLife);
    }
}
