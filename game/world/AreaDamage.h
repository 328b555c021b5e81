#pragma once
// The damage of an explosion or an impact: once, as it appears, it hurts the characters of one
// side within `radius` metres, `damage` at its centre falling off evenly to nothing at the edge.
// The player's side is the form in play (the nearest of the player's bodies, tagged "Player1",
// the robot's, the bike's or the UFO's) and its one health, the mission's robot's; the enemies'
// side is every living enemy character. Put it on the explosion templates: an enemy weapon's
// explosion hurts the player, the player's own hurt the enemies.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

#include <array>
#include <cstdint>

class AreaDamage : public rc::Behaviour {
public:
    enum class Side : std::int32_t { Player = 0, Enemies = 1 };

    float damage = 10; // at the centre
    float radius = 4;  // metres; nothing beyond
    Side hurts = Side::Player;

    void onStart() override;

    // The damage at this distance from the centre: `damage` at 0, none from `radius` on.
    float damageAt(float distance) const;

private:
    void hurtPlayer();
    void hurtEnemies();
};

template <> struct rc::EnumNames<AreaDamage::Side> {
    static constexpr std::array<const char*, 2> names{"Player", "Enemies"};
};
