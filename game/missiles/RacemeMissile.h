#pragma once
// A cluster missile: flies as the standard kind, then after activateOthersTime splits into
// numberToSpaw missiles scattered round its position and explodes.

#include "game/missiles/MissileScript.h"

namespace Missiles {

class RacemeMissile : public MissileScript {
public:
    rc::TemplateRef missile;
    int numberToSpaw = 10;
    float activateOthersTime = 1; // counted down in place, per frame

    static constexpr float kScatter = 0.2f;

    void onStart() override;
    void onFrame() override;
    void SpawnOthers();

private:
    rc::Vec3 m_Position;
    rc::Quat m_Rotation;
};

} // namespace Missiles
