#include "game/missiles/TurretAim.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Missiles {

void TurretAim::onFrame() {
    const rc::Vec3 here = transform().position();
    const rc::GameObject* nearest = nullptr;
    float best = range * range;
    for (const rc::GameObject* o : world().findAllWithTag(targetTag)) {
        rc::Vec3 to = o->transform().position() - here;
        float d = to.x * to.x + to.z * to.z;
        if (d <= best) {
            best = d;
            nearest = o;
        }
    }
    if (!nearest || best < 1e-6f) {
        return;
    }
    rc::Vec3 to = nearest->transform().position() - here;
    rc::Quat facing = rc::Quat::lookRotation({to.x, 0, to.z});
    transform().setRotation(
        rc::rotateTowards(transform().rotation(), facing, turnSpeed * world().deltaTime()));
}

} // namespace Missiles
