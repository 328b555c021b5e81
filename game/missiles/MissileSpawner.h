#pragma once
// A self-timed launcher: fires `number` missiles, one every spawnTicTime seconds from its
// start, optionally turning 10 degrees about one of its own axes before each shot, and
// removes itself on the first tick with nothing left to fire. It is also the bounce stage
// of the ricochet missile, which hands it the remaining bounce count (ricochetNumber).

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

#include <array>
#include <cstdint>

namespace Missiles {

class MissileSpawner : public rc::Behaviour {
public:
    enum class AxisToRotate : std::int32_t { AroundX = 0, AroundY = 1, AroundZ = 2, noRotate = 3 };

    rc::TemplateRef missile;
    int number = 0; // missiles still to fire
    float spawnTicTime = 0.1f;
    float rotationSpeed = 10; // only its sign matters: the turn is kTurnDegrees per tick
    AxisToRotate way = AxisToRotate::noRotate;
    rc::TemplateRef launchExplotion;
    int ricochetNumber = 0; // bounces handed to every ricochet missile fired

    static constexpr float kTurnDegrees = 10;

    void onStart() override;
    void SpawnMisile();

private:
    rc::ObjectRef newMissile;
};

} // namespace Missiles

template <> struct rc::EnumNames<Missiles::MissileSpawner::AxisToRotate> {
    static constexpr std::array<const char*, 4> names{"AroundX", "AroundY", "AroundZ", "noRotate"};
};
