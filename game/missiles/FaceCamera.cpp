/*
 * Copies the main camera's rotation in the late update; without a main camera the last rotation
 * stays.
 */
#include "game/missiles/FaceCamera.h"

#include "platform/core/World.h"
#include "platform/ui/Camera.h"

namespace Missiles {

void FaceCamera::onLateFrame() {
    if (rc::Camera* cam = rc::Camera::main(world())) {
        transform().setRotation(cam->transform().rotation());
    }
}

} // namespace Missiles
