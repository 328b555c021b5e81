/*
 * A coroutine plays a sound, then animation states and a particle effect, with waits between them.
 * onStart fetches the animator before starting it, and onEnable restarts it on later showings.
 */
#pragma once
// A showroom robot model: performs its fighting move each time the showroom shows it.

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/physics/ParticleSystem.h"

#include <array>

class InAppRobot_Controller : public rc::Behaviour {
public:
    enum Player { PlayerAnim1 = 0, PlayerAnim2 = 1 };

    Player _player = PlayerAnim1;
    rc::Ref<rc::ParticleSystem> power_particel;
    rc::Ref<rc::AudioSource> robotActive_Sound;

    void onStart() override;
    void onEnable() override;

    // Times from the start: PlayerAnim1 has sound and Combo_02 at 2 s and particles at 5.3 s;
    // PlayerAnim2 puts its extra move at 2 s, so Combo_02 comes at 4 s and particles at 7.3 s.
    rc::Routine PlayerPerformAction();

private:
    void playState(const char* state);
    rc::Ref<rc::Animator> anim;
};

template <> struct rc::EnumNames<InAppRobot_Controller::Player> {
    static constexpr std::array<const char*, 2> names{"PlayerAnim1", "PlayerAnim2"};
};
