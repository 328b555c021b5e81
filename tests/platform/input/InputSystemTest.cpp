/*
 * Checks what game code sees of buttons, axes, the pointer and key capture, frame by frame. Tests
 * feed the InputSystem between calls to World::advance, the way a window would, and read it either
 * directly or through a probe component that notes the state inside its frame hooks. The order
 * matters: what is fed before an advance belongs to that frame, and the advance ends its down and
 * up edges.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/World.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rc {
namespace {

// Records what onFrame and onLateFrame see of one button, per frame, as "dhu" letters
// (down, held, up; '-' when false). Both hooks must agree for the frame to be consistent.
class ButtonProbe : public Behaviour {
public:
    std::string button = "Fire1";
    bool isVirtual = false;
    std::vector<std::string> frames;
    std::vector<std::string> late;

    // Needs an InputSystem in the world. A button pressed this frame and still held reads "dh-",
    // and one just let go reads "--u".
    std::string read() const {
        const InputSystem& in = *world().system<InputSystem>();
        bool d = isVirtual ? in.getVirtualButtonDown(button) : in.getButtonDown(button);
        bool h = isVirtual ? in.getVirtualButton(button) : in.getButton(button);
        bool u = isVirtual ? in.getVirtualButtonUp(button) : in.getButtonUp(button);
        return std::string{d ? 'd' : '-', h ? 'h' : '-', u ? 'u' : '-'};
    }
    void onFrame() override { frames.push_back(read()); }
    void onLateFrame() override { late.push_back(read()); }
};

// Declared in the order of dependence: the world comes first because the two references point at
// things it creates, and the system is added before the probe that reads it.
struct InputFixture {
    World world;
    InputSystem& input = world.addSystem<InputSystem>();
    ButtonProbe& probe = world.createObject("probe").addComponent<ButtonProbe>();
};

// The length of expected decides how many frames are run; before may be shorter, as in the tap
// case with one feed and three frames.
struct ButtonCase {
    const char* name;
    // Fed before frame i (index into the vector); empty for nothing.
    std::vector<std::function<void(InputSystem&)>> before;
    std::vector<std::string> expected;
};

TEST(InputSystem, ButtonEdgesLastExactlyOneFrame) {
    using F = std::function<void(InputSystem&)>;
    F press = [](InputSystem& in) { in.pressButton("Fire1"); };
    F hold = [](InputSystem& in) { in.setButton("Fire1", true); };
    F release = [](InputSystem& in) { in.setButton("Fire1", false); };
    // Both changes fall between the same two frames. The frame must still report both edges,
    // giving "d-u", or a quick click would be lost.
    F holdAndRelease = [](InputSystem& in) {
        in.setButton("Fire1", true);
        in.setButton("Fire1", false);
    };
    F holdThenPress = [](InputSystem& in) {
        in.setButton("Fire1", true);
        in.pressButton("Fire1");
    };
    // The hold takes over from the tap, so the release that normally follows a tap one frame later
    // must not come.
    F pressThenHold = [](InputSystem& in) {
        in.pressButton("Fire1");
        in.setButton("Fire1", true);
    };
    F none = [](InputSystem&) {};
    const std::vector<ButtonCase> cases = {
        {"tap: down one frame, up the next", {press}, {"dh-", "--u", "---"}},
        {"held over frames", {hold, none, release}, {"dh-", "-h-", "--u", "---"}},
        {"down and up between two frames", {holdAndRelease}, {"d-u", "---", "---"}},
        {"a tap on a held button is nothing", {hold, press}, {"dh-", "-h-", "-h-"}},
        {"held as it is tapped", {holdThenPress}, {"dh-", "-h-", "-h-"}},
        {"tapped, then held by a key", {pressThenHold}, {"dh-", "-h-", "-h-"}},
        {"tapped again after its release", {press, none, press}, {"dh-", "--u", "dh-", "--u"}},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case, so that no button state carries over into the next one.
        InputFixture f;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            if (i < c.before.size()) {
                c.before[i](f.input);
            }
            // One call is one frame, and the probe adds one entry to each of its lists.
            f.world.advance(0.05);
        }
        EXPECT_EQ(f.probe.frames, c.expected);
        // The late hook runs after the ordinary one, so edges may be cleared only once both have
        // run.
        EXPECT_EQ(f.probe.late, c.expected);
    }
}

TEST(InputSystem, VirtualButtonsAreTheirOwnNames) {
    InputFixture f;
    f.probe.button = "Teleport";
    f.probe.isVirtual = true;
    f.input.pressVirtual("Teleport");
    // The ordinary button of the same name must stay untouched; it is asked before any frame has
    // passed, while the virtual press is still fresh.
    EXPECT_FALSE(f.input.getButtonDown("Teleport"));
    f.world.advance(0.05);
    f.world.advance(0.05);
    // The tap has used up two frames by now. Holding and releasing add two more, so the probe ends
    // with four entries.
    f.input.setVirtualButton("Teleport", true);
    f.world.advance(0.05);
    f.input.setVirtualButton("Teleport", false);
    f.world.advance(0.05);
    EXPECT_EQ(f.probe.frames, (std::vector<std::string>{"dh-", "--u", "dh-", "--u"}));
}

TEST(InputSystem, DownIsSeenByThePhysicsStepsOfItsFrameOnly) {
    struct StepProbe : Behaviour {
        int downs = 0;
        void onPhysicsStep() override {
            // The bool adds 0 or 1, so downs counts the physics steps that saw the edge.
            downs += world().system<InputSystem>()->getButtonDown("Jump");
        }
    };
    InputFixture f;
    auto& step = f.world.createObject("step").addComponent<StepProbe>();
    f.input.pressButton("Jump");
    f.world.advance(0.06); // three physics steps
    f.world.advance(0.06);
    // The second advance runs three more steps. An edge that outlived its frame would make this 6,
    // and one used up by the first step would leave it at 1.
    EXPECT_EQ(step.downs, 3);
}

TEST(InputSystem, AxesClampAndHold) {
    struct AxisCase {
        float set;
        float expected;
    };
    // Values are clamped to -1 to 1, and one that is not a number counts as 0. It comes after -3
    // on purpose: the axis must drop to 0 rather than keep the -1 from before.
    const AxisCase cases[] = {
        {0.5f, 0.5f}, {2.0f, 1.0f}, {-3.0f, -1.0f}, {std::nanf(""), 0.0f}, {-1.0f, -1.0f}};
    InputFixture f;
    EXPECT_EQ(f.input.getAxis("Horizontal"), 0.0f);
    for (const AxisCase& c : cases) {
        f.input.setAxis("Horizontal", c.set);
        // Two frames pass without new input, because an axis keeps its value until it is set
        // again, unlike a button edge.
        f.world.advance(0.05);
        f.world.advance(0.05);
        EXPECT_EQ(f.input.getAxis("Horizontal"), c.expected) << c.set;
    }
    EXPECT_EQ(f.input.getAxis("Vertical"), 0.0f);
}

TEST(InputSystem, AnAxisReadsTheFurtherOfKeysAndStick) {
    struct Case {
        float device, stick, expected;
    };
    // The value further from zero wins and keeps its sign: 0.3 against -0.8 gives -0.8. A tie such
    // as 0.5 against -0.5 goes to the device. A stick that is not a number counts as 0, and 7 is
    // clamped to 1.
    const Case cases[] = {{0.3f, -0.8f, -0.8f}, {1.0f, 0.5f, 1.0f},  {-0.2f, 0.0f, -0.2f},
                          {0.0f, 0.6f, 0.6f},   {0.5f, -0.5f, 0.5f}, {0.4f, std::nanf(""), 0.4f},
                          {0.0f, 7.0f, 1.0f}};
    InputFixture f;
    for (const Case& c : cases) {
        f.input.setAxis("Horizontal", c.device);
        // The pointer only tells sticks apart. With the same one each time, every case replaces
        // the previous stick value instead of adding another stick.
        f.input.setStickAxis("Horizontal", &f, c.stick);
        EXPECT_EQ(f.input.getAxis("Horizontal"), c.expected) << c.device << " / " << c.stick;
    }
    EXPECT_EQ(f.input.getAxis("Vertical"), 0.0f);
}

// The bike's stick and the car's stick both feed "Horizontal": letting go of one leaves the
// other in charge, and the one pushed further leads while both are held.
TEST(InputSystem, SticksOnOneAxisEachKeepTheirShare) {
    InputFixture f;
    // Only the addresses matter, as two distinct keys for the two sticks; the values are never
    // used.
    const int left = 0, right = 0;
    f.input.setStickAxis("Horizontal", &left, -0.4f);
    f.input.setStickAxis("Horizontal", &right, 0.9f);
    EXPECT_EQ(f.input.getAxis("Horizontal"), 0.9f);
    f.input.setStickAxis("Horizontal", &right, 0.0f);
    EXPECT_EQ(f.input.getAxis("Horizontal"), -0.4f) << "the other stick is still held";
    f.input.setStickAxis("Horizontal", &left, 0.0f);
    EXPECT_EQ(f.input.getAxis("Horizontal"), 0.0f);
}

TEST(InputSystem, PrimaryPointerOverWorldAndUi) {
    InputFixture f;
    // The second argument says whether the press landed on the interface; a press on it still
    // counts as pointerDown but not as a press in the world.
    f.input.setPointerPressed({100, 200}, false);
    EXPECT_TRUE(f.input.pointerDown());
    EXPECT_TRUE(f.input.worldPressDown());
    // The frame ends the down edge while the hold goes on until the release.
    f.world.advance(0.05);
    EXPECT_FALSE(f.input.pointerDown());
    EXPECT_TRUE(f.input.pointerHeld());
    f.input.setPointerMoved({120, 210});
    // A release carries its own position, which must replace the 120, 210 of the move before it.
    f.input.setPointerReleased({130, 220});
    EXPECT_TRUE(f.input.pointerUp());
    EXPECT_EQ(f.input.pointerPosition(), (Vec2{130, 220}));
    // Closes the frame of the release, so that the next press starts from a pointer that is up.
    f.world.advance(0.05);

    f.input.setPointerPressed({5, 5}, true);
    EXPECT_TRUE(f.input.pointerDown());
    EXPECT_FALSE(f.input.worldPressDown());
    EXPECT_TRUE(f.input.pointerOverUi());
}

} // namespace
} // namespace rc

// A settings screen binding a key asks for the next one pressed; the window answers with its
// name once. A press on the other device cancels the question.
TEST(InputCapture, AnswersOnceAndTheOtherDeviceCancels) {
    rc::InputSystem input;
    // Nothing was asked for, so there is no value at all, which is not the same as an empty
    // answer.
    EXPECT_FALSE(input.takeCaptured());
    input.captureNext(rc::Device::Keyboard);
    EXPECT_EQ(input.capturing(), rc::Device::Keyboard);
    input.answerCapture(rc::Device::Keyboard, "K");
    EXPECT_FALSE(input.capturing());
    input.answerCapture(rc::Device::Keyboard, "L"); // too late: the first answer stands
    EXPECT_EQ(input.takeCaptured(), "K");
    // Taking the answer also removes it, so a screen that asks every frame gets it once.
    EXPECT_FALSE(input.takeCaptured());

    input.captureNext(rc::Device::Gamepad);
    input.answerCapture(rc::Device::Keyboard, "Escape");
    // The key itself is dropped, but an empty answer arrives, so the asking screen learns that its
    // question was cancelled.
    EXPECT_EQ(input.takeCaptured(), "");
    input.captureNext(rc::Device::Gamepad);
    input.cancelCapture();
    input.answerCapture(rc::Device::Gamepad, "a");
    // A question withdrawn by the asker leaves no answer, not even an empty one, and the button
    // pressed afterwards is ignored.
    EXPECT_FALSE(input.takeCaptured());
}
