#pragma once
// A turret turned by the "Horizontal" axis within +-45 degrees of world forward (springing
// back to 44 at a limit), with four firing operations that each cycle through their own
// launch points, all sharing one launch-point cursor.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

#include <vector>

namespace Missiles {

class Torret : public rc::Behaviour {
public:
    float rotateSpeed = 60;                   // degrees per second at full input
    std::vector<rc::TemplateRef> missileType; // indexed by the slot the buttons pass
    std::vector<rc::ObjectRef> launchPositionTorret;
    std::vector<rc::ObjectRef> launchPositionSide;
    std::vector<rc::ObjectRef> launchPositionUp;
    std::vector<rc::ObjectRef> launchPositionSideNormal;
    rc::TemplateRef explotionLaunchPrefab;

    static constexpr float kYawLimit = 45;
    static constexpr float kYawSpringBack = 44;

    void onFrame() override;
    void onPhysicsStep() override;

    void ShootTorret(int slotM);
    void ShootSideTorret(int slotM);
    void ShootSideTorretNormalBullet(int slotM);
    void ShootUpTorret(int slotM);

private:
    void fire(const std::vector<rc::ObjectRef>& points, int slotM, bool flash);

    float horizontal = 0;
    int i = 0; // launch-point cursor shared by the four operations
};

} // namespace Missiles
