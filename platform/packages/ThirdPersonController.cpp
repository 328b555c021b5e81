/*
 * Drives a walking character from joysticks or input axes. onFrame only remembers a jump press;
 * onPhysicsStep reads the sticks, turns the input into a world direction, and moves either a
 * dynamic Rigidbody by its velocity or the transform through moveWithoutBody. Both paths use
 * probeGround and leave grounded_ for the jump logic, which then selects the animation. The
 * component references are fetched once in onStart.
 */
#include "platform/packages/ThirdPersonController.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/HealthController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"

#include <cmath>

namespace rc {

namespace {
constexpr float kRest = 0.01f; // a joystick or axis below this reads as untouched

float yawOf(Vec3 forward) {
    // Degrees from +Z towards +X: a forward of (1, 0, 0) gives 90.
    return std::atan2(forward.x, forward.z) * kRadToDeg;
}
} // namespace

void ThirdPersonController::onStart() {
    body_ = gameObject().getComponent<Rigidbody>();
    animator_ = gameObject().getComponent<Animator>();
    health_ = gameObject().getComponent<HealthController>();
}

Joystick* ThirdPersonController::joystick(Ref<Joystick>& cache, const std::string& tag) {
    Joystick* j = cache.get();
    // A missing or hidden stick is looked up again on each call, so one that appears later under
    // the tag replaces it.
    if (!j || !j->gameObject().activeInHierarchy()) {
        // A hidden stick is kept: it still says that the controls exist and are taken away.
        if (GameObject* o = world().findWithTag(tag)) {
            cache = o->getComponent<Joystick>();
            j = cache.get();
        }
    }
    return j;
}

bool ThirdPersonController::usable(const Joystick& stick) {
    if (!stick.isActiveAndEnabled()) {
        return false;
    }
    const Image* image = stick.gameObject().getComponent<Image>();
    // A stick without an Image counts as usable; one with an Image needs it switched on.
    return !image || image->isActiveAndEnabled();
}

void ThirdPersonController::readInput(float& x, float& y, float& turn) {
    x = y = turn = 0;
    Joystick* m = joystick(moveStick_, moveJoystickTag);
    if (m && !usable(*m)) {
        // The game has taken the controls (hidden them, or switched their images off): the
        // axes, which other sticks may feed (the bike's), do not walk the parked robot either.
        return;
    }
    if (m) {
        x = m->horizontal();
        y = m->vertical();
    }
    if (Joystick* t = joystick(turnStick_, turnJoystickTag); t && usable(*t)) {
        turn = t->horizontal();
    }
    // The axes take over only while both stick directions are at rest, so a stick in use is never
    // mixed with them.
    if (std::abs(x) < kRest && std::abs(y) < kRest) {
        if (const InputSystem* input = world().system<InputSystem>()) {
            x = input->getAxis("Horizontal");
            y = input->getAxis("Vertical");
        }
    }
}

void ThirdPersonController::onFrame() {
    // Button presses last one frame, which may hold no physics step: keep them for the next.
    if (const InputSystem* input = world().system<InputSystem>();
        input && input->getButtonDown("Jump")) {
        jumpRequested_ = true;
    }
}

void ThirdPersonController::onPhysicsStep() {
    const float dt = world().deltaTime();
    float x = 0, y = 0, turn = 0;
    const bool dead = health_ && health_->isDead;
    // A dead character keeps zero input: it stops walking and turning, but the movement below
    // still runs, so it can fall.
    if (!dead) {
        readInput(x, y, turn);
    }
    Vec3 input{x, 0, y};
    // Limits diagonals: (1, 1) has length 1.41 and would otherwise move 41 percent too fast.
    // Shorter inputs keep their length, so a half-pushed stick walks at half speed.
    if (input.sqrMagnitude() > 1) {
        input = input.normalized();
    }

    Vec3 moveDir;
    if (GameObject* pivot = cameraPivot.get()) {
        if (turn != 0) {
            pivot->transform().rotate(Vec3::up(), turn * turnSpeed * dt, Space::World);
        }
        // Only the pivot's yaw is used, so a camera looking down does not push the movement into
        // the ground.
        const float yaw = yawOf(pivot->transform().forward());
        moveDir = Quat::euler(0, yaw, 0) * input;
        if (moveDir.sqrMagnitude() > kRest * kRest) {
            transform().setRotation(Quat::lookRotation({moveDir.x, 0, moveDir.z}));
        }
    } else {
        if (turn != 0) {
            transform().rotate(Vec3::up(), turn * turnSpeed * dt, Space::World);
        }
        // Without a pivot the character's own heading is the reference, and sideways input strafes
        // without turning it.
        moveDir = Quat::euler(0, yawOf(transform().forward()), 0) * input;
    }
    const float speed = sprint ? sprintSpeed : moveSpeed;
    velocity_ = moveDir * speed;
    const bool wantsJump = jumpRequested_ && !dead;
    // Cleared even when no jump follows, so a press in mid-air is not saved up for the landing.
    jumpRequested_ = false;

    Rigidbody* rb = body_.get();
    if (rb && !rb->isKinematic()) {
        float groundY = 0;
        grounded_ = probeGround(groundProbe + 0.1f, groundY);
        // The vertical speed is carried over so that gravity and jumps survive the overwrite of x
        // and z.
        Vec3 v = rb->velocity();
        v.x = velocity_.x;
        v.z = velocity_.z;
        if (wantsJump && grounded_) {
            v.y = jumpSpeed;
            jumping_ = true;
        }
        rb->setVelocity(v);
    } else {
        if (wantsJump && grounded_) {
            verticalSpeed_ = jumpSpeed;
            grounded_ = false;
            jumping_ = true;
        }
        moveWithoutBody(velocity_, dt);
    }
    // A body still rising from its jump may be within the ground probe: it lands on the way down.
    const bool rising = rb && !rb->isKinematic() && rb->velocity().y > 0.01f;
    if (jumping_ && grounded_ && !rising) {
        jumping_ = false;
    }
    moving_ = input.sqrMagnitude() > kRest * kRest;
    animate(jumping_ ? jumpState : moving_ ? runState : idleState);
}

void ThirdPersonController::moveWithoutBody(Vec3 horizontal, float dt) {
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (!physics) {
        transform().setPosition(transform().position() + horizontal * dt);
        grounded_ = true;
        return;
    }
    const Vec3 walked =
        physics->slide(gameObject(), horizontal, dt, obstacleMask, SlidePlane::Level);
    // Replaces the requested velocity with the one achieved, which is smaller when an obstacle
    // stopped the slide.
    velocity_ = walked / dt;
    Vec3 pos = transform().position() + walked;
    const float fall = verticalSpeed_ - gravity * dt;
    float groundY = 0;
    // probeGround measures from the transform, so the sideways move has to be applied before
    // probing.
    transform().setPosition(pos);
    // The probe reaches as far as this step's fall, so a fast fall cannot pass the floor: at -6
    // m/s and 0.02 s it looks 0.12 m down. The 0.05 minimum keeps a standing character grounded
    // over small dips.
    const float below = std::max(0.05f, -fall * dt);
    // While still moving upwards the ground is ignored; otherwise a jump would be snapped back at
    // once.
    if (fall <= 0 && probeGround(below, groundY)) {
        pos.y = groundY;
        verticalSpeed_ = 0;
        grounded_ = true;
    } else {
        verticalSpeed_ = fall;
        pos.y += verticalSpeed_ * dt;
        grounded_ = false;
    }
    transform().setPosition(pos);
}

// Casts down from groundProbe above the feet to `below` under them, and sets groundY only when it
// returns true.
bool ThirdPersonController::probeGround(float below, float& groundY) const {
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (!physics) {
        return false;
    }
    const Vec3 feet = transform().position();
    const float length = groundProbe + below;
    float start = 0;
    // The character's own colliders are in the ray's way: start again past them.
    for (int attempt = 0; attempt < 4 && start < length; ++attempt) {
        RaycastHit hit;
        const Vec3 origin = feet + Vec3::up() * (groundProbe - start);
        if (!physics->raycast(origin, Vec3::down(), length - start, groundMask, hit)) {
            return false;
        }
        if (!hit.collider->transform().isChildOf(transform())) {
            groundY = hit.point.y;
            return true;
        }
        // Start and remaining length shift together, so the ray's end stays put. With groundProbe
        // 0.3 and below 0.1, an own collider hit after 0.1 restarts the ray 0.19 above the feet
        // with 0.29 left, still ending 0.1 under them.
        start += hit.distance + 0.01f;
    }
    return false;
}

void ThirdPersonController::animate(const std::string& state) {
    // Compares addresses, not text: callers must pass a lasting member such as runState, never a
    // temporary. It keeps a running state from being restarted at every step.
    if (animated_ == &state) {
        return;
    }
    animated_ = &state;
    Animator* a = animator_.get();
    if (a && a->hasState(state)) {
        a->play(state);
    }
}

} // namespace rc
