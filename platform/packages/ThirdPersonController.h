#pragma once
// The player's on-foot locomotion.
//
// Input: the on-screen joystick on the object tagged moveJoystickTag ("JoyStick1") moves, the
// one tagged turnJoystickTag ("JoyStick2") turns; while a joystick rests, the standard axes
// "Horizontal"/"Vertical" move instead. Once the move stick has been seen, a stick that is
// hidden or whose image is off means the controls are taken away: then nothing moves the
// character, the axes included. Movement is relative to cameraPivot's heading when
// one is configured (the turn joystick then turns the pivot and the character faces where it
// walks), else relative to the character, which the turn joystick turns. sprint (set by the
// sprint button's handlers) switches to sprintSpeed; the button "Jump" or jump() jumps.
//
// Ground and gravity: with a dynamic Rigidbody the body falls under the physics and the
// controller sets its horizontal velocity; without one the controller keeps its own vertical
// speed and finds the ground with a ray cast down (its own colliders are skipped), falling at
// gravity when there is none below, and walks as far as the walls on obstacleMask let it,
// sliding along them (a level slide of its solid colliders). Without a PhysicsWorld it stays
// at its height and nothing stops it.
//
// The Animator on the object plays jumpState from a jump's take-off until it lands again,
// runState while moving and idleState at rest (each only when it has such a state). A dead
// character (its HealthController) stands still.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

#include <string>

namespace rc {

class Animator;
class HealthController;
class Joystick;
class Rigidbody;

class ThirdPersonController : public Behaviour {
public:
    float moveSpeed = 4;
    float sprintSpeed = 7;
    float turnSpeed = 120; // degrees per second at full deflection of the turn joystick
    float jumpSpeed = 5;
    float gravity = 20;
    float groundProbe = 0.5f; // the ground ray starts this far above the feet
    LayerMask groundMask;
    LayerMask obstacleMask{0}; // walls on these layers stop it (see PhysicsWorld::slide)
    Ref<GameObject> cameraPivot;
    std::string moveJoystickTag = "JoyStick1";
    std::string turnJoystickTag = "JoyStick2";
    std::string idleState = "Idle";
    std::string runState = "Run";
    std::string jumpState = "Jump";
    bool sprint = false;

    void sprintOn() { sprint = true; }
    void sprintOff() { sprint = false; }
    void toggleSprint() { sprint = !sprint; }
    void jump() { jumpRequested_ = true; }

    bool isGrounded() const { return grounded_; }
    bool isMoving() const { return moving_; }
    // Horizontal velocity of the last step (what the walls left of the move, without a body).
    Vec3 velocity() const { return velocity_; }

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

private:
    Joystick* joystick(Ref<Joystick>& cache, const std::string& tag);
    static bool usable(const Joystick& stick);
    void readInput(float& x, float& y, float& turn);
    void moveWithoutBody(Vec3 horizontal, float dt);
    bool probeGround(float below, float& groundY) const;
    void animate(const std::string& state);

    Ref<Joystick> moveStick_, turnStick_;
    Ref<Rigidbody> body_;
    Ref<Animator> animator_;
    Ref<HealthController> health_;
    Vec3 velocity_;
    float verticalSpeed_ = 0;
    bool grounded_ = true;
    bool moving_ = false;
    bool jumping_ = false; // from a jump's take-off until the feet are on the ground again
    const std::string* animated_ = nullptr; // the state last played
    bool jumpRequested_ = false;
};

} // namespace rc
