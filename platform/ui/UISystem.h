#pragma once
// The UI router and the UI's view for the renderer.
//
// Pointers. The window (or a script) reports each finger's down, move and up in screen pixels
// (top-left origin); the mouse is one more finger. A press goes to the topmost UI element
// under it: canvases in their order (Canvas.h), and within a canvas hierarchy order, children
// over their parent and later siblings over earlier ones. Only active, enabled raycast targets
// catch (images by default, texts when asked). The element that catches hands the press to the
// nearest of itself and its ancestors that has an enabled Button, Joystick or VirtualButton:
//   Button         clicks on release, if the finger comes up over the same button and the
//                  button is still interactable and active (Button.h);
//   Joystick       is driven by that finger until it lifts (Joystick.h);
//   VirtualButton  holds its named InputSystem virtual button while a finger is on it.
// A press that no element catches is left to the world: the InputSystem's primary pointer
// records it with pointerOverUi() false, so worldPressDown() is true for that frame.
//
// Scripts click a button with clickObject (no hit test: a panel drawn over the button does
// not stop it), tap a point with tap, and set joysticks directly.

#include "platform/core/Handle.h"
#include "platform/core/World.h"
#include "platform/input/Vec2.h"
#include "platform/ui/RectLayout.h"

#include <map>
#include <optional>
#include <vector>

namespace rc {

class Button;
class Canvas;
class Image;
class InputSystem;
class Joystick;
class Registry;
class Text;
class VirtualButton;

// Where a UI object is on screen: its rect in pixels and the pixels per canvas unit there
// (canvas scale times the local scales above and on it; font sizes scale by scale.y).
struct UiBox {
    Rect rect;
    Vec2 scale{1, 1};
};

// One thing to draw; pointers stay valid until the world next changes.
struct UiDrawItem {
    const GameObject* object = nullptr;
    const Image* image = nullptr; // exactly one of image and text is set
    const Text* text = nullptr;
    UiBox box;
};

class UISystem : public WorldSystem {
public:
    explicit UISystem(World& world);

    void setScreenSize(Vec2 pixels);
    Vec2 screenSize() const { return screen_; }
    // A point of the 1280 x 720 reference screen on the actual screen (scripts tap there).
    Vec2 referenceToScreen(Vec2 reference) const;

    // ---- pointers ----
    // Returns whether a UI element caught the press.
    bool pointerDown(int finger, Vec2 screenPos);
    void pointerMove(int finger, Vec2 screenPos);
    void pointerUp(int finger, Vec2 screenPos);
    // Down and up at one point with a finger of its own; returns whether UI caught it.
    bool tap(Vec2 screenPos);
    // A finger's press and release on the centre of the object's rect, hit test included (a
    // panel drawn over the button takes it). Returns whether this object's button clicked.
    bool tapObject(GameObject& object);
    // Whether a finger on the centre of the object's rect would reach its button (no panel
    // drawn over it takes the press): what a player can press on this screen.
    bool canTap(const GameObject& object) const;
    // A script's click: the object's Button runs its handlers if it is interactable and active
    // in the hierarchy, and its VirtualButton goes down this frame if it is active. Returns
    // whether either happened.
    bool clickObject(GameObject& object);

    // The topmost active, enabled raycast target under a point; null when none.
    GameObject* hitTest(Vec2 screenPos) const;
    // The layout of an object under a canvas (active or not); nothing when not under one.
    std::optional<UiBox> layoutOf(const GameObject& object) const;
    // Every enabled image and text under the enabled canvases, back to front.
    std::vector<UiDrawItem> drawList() const;

    // Canvases sign themselves in and out as they are enabled and disabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

private:
    struct Finger {
        Vec2 position;
        ObjectRef handler;
        Ref<Button> button;
        Ref<Joystick> joystick;
        Ref<VirtualButton> virtualButton;
    };
    template <class Visit> void walk(Visit&& visit) const;
    template <class Visit>
    void walkObject(GameObject& o, const Rect& parentRect, const UiMap& parentMap,
                    Visit& visit) const;
    std::vector<Canvas*> orderedCanvases() const;
    GameObject* handlerFor(GameObject* hit) const;
    InputSystem* input() const;
    void releaseVirtual(const Finger& f, int finger);
    // pointerUp; returns whether a button clicked.
    bool release(int finger, Vec2 pos);

    World& world_;
    Vec2 screen_{1280, 720};
    std::vector<Ref<Canvas>> canvases_;
    std::map<int, Finger> fingers_;
    int primary_ = -1;
    int nextTapFinger_ = 1 << 20; // taps use their own fingers, clear of the window's ids
};

// Registers Canvas, RectLayout, Text, Image, Button, Joystick, VirtualButton, TextMesh and
// Camera with their fields.
void registerUiComponents(Registry& registry);

} // namespace rc
