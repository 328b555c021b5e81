/*
 * Lays out the canvas trees in screen pixels and routes fingers to the buttons, joysticks and
 * virtual buttons in them. One walk, from back to front, serves both drawing and hit testing, so
 * what is seen on top is also what is pressed. A press looks up its handler once and records it in
 * fingers_; later moves and the release of that finger work from this record. The first finger
 * down also drives the InputSystem's pointer until it lifts. The end of the code registers the UI
 * components and their fields.
 */
#include "platform/ui/UISystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/VirtualButton.h"

#include <algorithm>
#include <cmath>

namespace rc {

namespace {

// Adds nested canvases as well; orderedCanvases filters them out later. A disabled canvas does not
// end the search below it, an inactive object does.
void findCanvases(GameObject& o, UISystem& ui) {
    if (!o.activeInHierarchy()) {
        return;
    }
    if (auto* c = o.getComponent<Canvas>(); c && c->isActiveAndEnabled()) {
        ui.addCanvas(*c);
    }
    for (Transform* child : o.transform().children()) {
        findCanvases(child->gameObject(), ui);
    }
}

// The outermost canvas at or above o; null when o is not under one.
Canvas* outerCanvas(const GameObject& o) {
    Canvas* found = nullptr;
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        // Counts disabled canvases too, so a canvas inside a disabled one does not turn into a
        // root of its own.
        if (auto* c = t->gameObject().getComponent<Canvas>()) {
            found = c;
        }
    }
    return found;
}

} // namespace

UISystem::UISystem(World& world) : world_(world) {
    // Canvases enabled before this system existed did not find it: look for them once.
    for (GameObject* r : world_.roots()) {
        findCanvases(*r, *this);
    }
}

void UISystem::setScreenSize(Vec2 pixels) {
    // A zero or negative side becomes 1, which keeps the canvas scale factor above zero.
    screen_ = {pixels.x > 0 ? pixels.x : 1, pixels.y > 0 ? pixels.y : 1};
}

Vec2 UISystem::referenceToScreen(Vec2 reference) const {
    // Stretches each axis by itself, unlike a canvas's single factor: on 1280 x 1024, (640, 360)
    // becomes (640, 512).
    return {reference.x * screen_.x / 1280.0f, reference.y * screen_.y / 720.0f};
}

void UISystem::addCanvas(Canvas& canvas) {
    Ref<Canvas> ref(canvas);
    // The constructor's search and Canvas::onEnable may both report the same canvas; it must be
    // listed once, or it would be walked twice.
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) {
        canvases_.push_back(ref);
    }
}

void UISystem::removeCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return r.empty() || r.get() == &canvas; });
}

std::vector<Canvas*> UISystem::orderedCanvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.get();
        // Nested canvases are left out because the walk of their outer canvas reaches them as
        // ordinary objects.
        if (c && c->isActiveAndEnabled() && outerCanvas(c->gameObject()) == c) {
            out.push_back(c);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) {
            return a->sortOrder < b->sortOrder;
        }
        // Equal sortOrder falls back to creation order, so switching a canvas off and on does not
        // move it in front of its equals.
        return a->gameObject().creationSequence() < b->gameObject().creationSequence();
    });
    return out;
}

template <class Visit>
void UISystem::walkObject(GameObject& o, const Rect& parentRect, const UiMap& parentMap,
                          Visit& visit) const {
    if (!o.activeInHierarchy()) {
        return;
    }
    // Without a RectLayout the object fills its parent and scales about the centre.
    Rect r = parentRect;
    Vec2 pivot = r.center();
    if (auto* layout = o.getComponent<RectLayout>()) {
        r = layout->layout(parentRect);
        pivot = layout->pivotPoint(r);
    }
    Vec3 s = o.transform().localScale();
    // The scale goes into the map only, while r stays unscaled. Children get both, so each scale
    // applies once: a 200 wide bar with pivot x 0 and scale x 0.5 shows 100 wide with its left
    // edge in place.
    UiMap map = parentMap.scaledAbout(pivot, {s.x, s.y});
    // A negative scale mirrors the map, but box.scale serves as a size factor and so is kept
    // positive. Visiting before the children puts them on top of their parent.
    visit(o, UiBox{map.apply(r), {std::abs(map.scale.x), std::abs(map.scale.y)}});
    for (Transform* child : o.transform().children()) {
        walkObject(child->gameObject(), r, map, visit);
    }
}

template <class Visit> void UISystem::walk(Visit&& visit) const {
    for (Canvas* c : orderedCanvases()) {
        float k = c->scaleFactor(screen_);
        Vec2 size = c->canvasSize(screen_);
        Rect frame{0, 0, size.x, size.y};
        UiMap map{{0, 0}, {k, k}};
        GameObject& root = c->gameObject();
        // The root gets the whole canvas frame; its own RectLayout and local scale are not
        // applied.
        visit(root, UiBox{map.apply(frame), {k, k}});
        for (Transform* child : root.transform().children()) {
            walkObject(child->gameObject(), frame, map, visit);
        }
    }
}

// Repeats walkObject's arithmetic along the single path from the canvas down to the object, so the
// two must change together. It does not check whether objects are active, so a hidden object also
// has a box. For the canvas object itself the path is empty and the result is the full frame.
std::optional<UiBox> UISystem::layoutOf(const GameObject& object) const {
    Canvas* canvas = outerCanvas(object);
    if (!canvas) {
        return std::nullopt;
    }
    std::vector<const GameObject*> chain; // below the canvas, top down
    // The canvas was found by climbing from this object, so the loop meets it before the parents
    // run out.
    for (const GameObject* o = &object; o != &canvas->gameObject();
         o = &o->transform().parent()->gameObject()) {
        chain.push_back(o);
    }
    std::reverse(chain.begin(), chain.end());

    float k = canvas->scaleFactor(screen_);
    Vec2 size = canvas->canvasSize(screen_);
    Rect r{0, 0, size.x, size.y};
    UiMap map{{0, 0}, {k, k}};
    for (const GameObject* o : chain) {
        Vec2 pivot = r.center();
        if (auto* layout = o->getComponent<RectLayout>()) {
            r = layout->layout(r);
            pivot = layout->pivotPoint(r);
        }
        Vec3 s = o->transform().localScale();
        map = map.scaledAbout(pivot, {s.x, s.y});
    }
    return UiBox{map.apply(r), {std::abs(map.scale.x), std::abs(map.scale.y)}};
}

std::vector<UiDrawItem> UISystem::drawList() const {
    std::vector<UiDrawItem> items;
    walk([&](GameObject& o, const UiBox& box) {
        for (Image* img : o.getComponents<Image>()) {
            if (img->isActiveAndEnabled()) {
                items.push_back({&o, img, nullptr, box});
            }
        }
        // Texts come after images, so a label on the same object as its background is drawn over
        // it.
        for (Text* t : o.getComponents<Text>()) {
            if (t->isActiveAndEnabled()) {
                items.push_back({&o, nullptr, t, box});
            }
        }
    });
    return items;
}

GameObject* UISystem::hitTest(Vec2 p) const {
    GameObject* hit = nullptr;
    walk([&](GameObject& o, const UiBox& box) {
        // Leaves only this visit: children are still tested, even where they stick out of their
        // parent's rect.
        if (!box.rect.contains(p)) {
            return;
        }
        for (Image* img : o.getComponents<Image>()) {
            if (img->raycastTarget && img->isActiveAndEnabled()) {
                // Overwrites earlier hits, because a later visit lies further on top.
                hit = &o;
            }
        }
        for (Text* t : o.getComponents<Text>()) {
            if (t->raycastTarget && t->isActiveAndEnabled()) {
                hit = &o;
            }
        }
    });
    return hit;
}

// Climbs from the object hit to the nearest one with an enabled handler, so a press on a button's
// label or icon reaches the button. A button that is not interactable still counts: it takes the
// press from handlers above it, and click() then refuses.
GameObject* UISystem::handlerFor(GameObject* hit) const {
    for (GameObject* o = hit; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        auto enabled = [](auto* c) { return c && c->isActiveAndEnabled(); };
        if (enabled(o->getComponent<Button>()) || enabled(o->getComponent<Joystick>()) ||
            enabled(o->getComponent<VirtualButton>())) {
            return o;
        }
        // The outermost canvas is itself checked for a handler before the climb ends here.
        if (o->getComponent<Canvas>() && outerCanvas(*o) == o->getComponent<Canvas>()) {
            break;
        }
    }
    return nullptr;
}

InputSystem* UISystem::input() const {
    return world_.system<InputSystem>();
}

// Finger ids must be 0 or more, since a negative value means "no finger" both in primary_ and in
// Joystick.
bool UISystem::pointerDown(int finger, Vec2 pos) {
    if (fingers_.count(finger)) {
        pointerUp(finger, fingers_[finger].position); // a lost release: end the old press first
    }
    GameObject* hit = hitTest(pos);
    Finger f;
    f.position = pos;
    if (GameObject* h = handlerFor(hit)) {
        f.handler = h;
        // Not exclusive: an object with several handler components passes the press to each
        // enabled one.
        if (auto* b = h->getComponent<Button>(); b && b->isActiveAndEnabled()) {
            f.button = b;
            ++b->pressCount_;
        }
        if (auto* j = h->getComponent<Joystick>(); j && j->isActiveAndEnabled()) {
            f.joystick = j;
            // Always has a value here, as the hit test only finds objects under a canvas.
            UiBox box = *layoutOf(*h);
            // A set radius is in canvas units and is scaled to pixels; otherwise a 200 x 100 pixel
            // box gives a radius of 50.
            float radiusPx = j->radius > 0 ? j->radius * box.scale.x
                                           : std::min(box.rect.width, box.rect.height) * 0.5f;
            j->beginDrag(finger, box.rect.center(), radiusPx, box.scale.x, pos);
        }
        if (auto* v = h->getComponent<VirtualButton>(); v && v->isActiveAndEnabled()) {
            f.virtualButton = v;
            if (InputSystem* in = input()) {
                in->setVirtualButton(v->buttonName, true);
            }
        }
    }
    // Stored even when nothing was hit, so that the release is recognised and can free primary_.
    fingers_[finger] = f;
    // Further fingers leave the pointer alone. When the primary one lifts, none of those already
    // down takes over; the next press does.
    if (primary_ < 0) {
        primary_ = finger;
        if (InputSystem* in = input()) {
            in->setPointerPressed(pos, hit != nullptr);
        }
    }
    // True for a raycast target without a handler as well, so a plain panel blocks what is behind
    // it.
    return hit != nullptr;
}

void UISystem::pointerMove(int finger, Vec2 pos) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        return;
    }
    it->second.position = pos;
    // The stick may have been disabled during the drag or taken over by another finger; then this
    // finger no longer moves it.
    if (Joystick* j = it->second.joystick.get(); j && j->finger() == finger) {
        j->drag(pos);
    }
    if (finger == primary_) {
        if (InputSystem* in = input()) {
            in->setPointerMoved(pos);
        }
    }
}

void UISystem::releaseVirtual(const Finger& f, int finger) {
    VirtualButton* v = f.virtualButton.get();
    InputSystem* in = input();
    if (!v || !in) {
        return;
    }
    for (const auto& [id, other] : fingers_) {
        // Runs before the finger is erased from fingers_, hence the check that skips its own
        // entry.
        if (id != finger && other.virtualButton.get() == v) {
            return; // another finger still holds it
        }
    }
    in->setVirtualButton(v->buttonName, false);
}

void UISystem::pointerUp(int finger, Vec2 pos) {
    release(finger, pos);
}

bool UISystem::release(int finger, Vec2 pos) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        return false;
    }
    bool clicked = false;
    // Copied and erased before the click, because a click handler may press or release fingers and
    // change the map.
    Finger f = it->second;
    releaseVirtual(f, finger);
    fingers_.erase(it);

    if (Joystick* j = f.joystick.get(); j && j->finger() == finger) {
        j->endDrag();
    }
    if (Button* b = f.button.get()) {
        // Button::onDisable may have reset the count while the finger was down, so it must not
        // drop below 0.
        b->pressCount_ = std::max(0, b->pressCount_ - 1);
        // Tested afresh at the release position: a finger that slid off, or a popup that now
        // covers the button, means no click.
        if (f.handler.get() && handlerFor(hitTest(pos)) == f.handler.get()) {
            clicked = b->click();
        }
    }
    if (finger == primary_) {
        primary_ = -1;
        if (InputSystem* in = input()) {
            in->setPointerReleased(pos);
        }
    }
    return clicked;
}

bool UISystem::tap(Vec2 pos) {
    // Each simulated tap takes the next id from its own counter.
    int finger = nextTapFinger_++;
    bool caught = pointerDown(finger, pos);
    pointerUp(finger, pos);
    return caught;
}

bool UISystem::tapObject(GameObject& object) {
    std::optional<UiBox> box = layoutOf(object);
    if (!box) {
        return false;
    }
    int finger = nextTapFinger_++;
    Vec2 at = box->rect.center();
    pointerDown(finger, at);
    // Read before release(), which erases the entry.
    bool reached = fingers_[finger].handler.get() == &object;
    // release() must stand first: with the operands swapped, a press that missed would skip it and
    // leave the finger down. The result is true only if a Button click ran, so a joystick or
    // virtual button gives false.
    return release(finger, at) && reached;
}

// Asks who would receive a press at the object's centre, without pressing. It ignores
// interactable, so true does not promise a click.
bool UISystem::canTap(const GameObject& object) const {
    std::optional<UiBox> box = layoutOf(object);
    return box && handlerFor(hitTest(box->rect.center())) == &object;
}

// Skips the hit test, so a button covered by something else still clicks. A virtual button counts
// as run only if there is an InputSystem to receive the press.
bool UISystem::clickObject(GameObject& object) {
    bool ran = false;
    if (auto* b = object.getComponent<Button>()) {
        ran = b->click();
    }
    if (auto* v = object.getComponent<VirtualButton>(); v && v->isActiveAndEnabled()) {
        if (InputSystem* in = input()) {
            in->pressVirtual(v->buttonName);
            ran = true;
        }
    }
    return ran;
}

// Binds field names to members; press counts, drag state and other running state are left out.
void registerUiComponents(Registry& registry) {
    registry.add<Canvas>("Canvas")
        .field("referenceWidth", &Canvas::referenceWidth)
        .field("referenceHeight", &Canvas::referenceHeight)
        .field("sortOrder", &Canvas::sortOrder);
    registry.add<RectLayout>("RectLayout")
        .field("anchorMin", &RectLayout::anchorMin)
        .field("anchorMax", &RectLayout::anchorMax)
        .field("pivot", &RectLayout::pivot)
        .field("size", &RectLayout::size)
        .field("offset", &RectLayout::offset);
    registry.add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("font", &Text::font)
        .field("raycastTarget", &Text::raycastTarget);
    // fillAmount binds to the private member, past the clamp in setFillAmount; the getter clamps
    // again on reading, so a stored 1.5 reads as 1.
    registry.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount_)
        .field("fillMethod", &Image::fillMethod)
        .field("raycastTarget", &Image::raycastTarget);
    registry.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick);
    registry.add<Joystick>("Joystick")
        .field("radius", &Joystick::radius)
        .field("deadZone", &Joystick::deadZone)
        .field("handle", &Joystick::handle)
        .field("horizontalAxis", &Joystick::horizontalAxis)
        .field("verticalAxis", &Joystick::verticalAxis);
    registry.add<VirtualButton>("VirtualButton").field("buttonName", &VirtualButton::buttonName);
    registry.add<TextMesh>("TextMesh")
        .field("text", &TextMesh::text)
        .field("characterSize", &TextMesh::characterSize)
        .field("fontSize", &TextMesh::fontSize)
        .field("color", &TextMesh::color)
        .field("anchor", &TextMesh::anchor);
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane);
}

} // namespace rc
