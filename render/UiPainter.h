#pragma once
// Paints the UI model with Dear ImGui draw lists: images as their sprites tinted by their
// colour (frames with borders nine-sliced, so corners keep their shape at any size), or as
// flat shapes when they name none; horizontal fills crop the image, radial fills show the
// filled pie in full and the rest dimmed; texts wrapped and aligned in their rects at their
// scaled size, in the text or the display font; a pressed button and everything on it sinks a
// little and darkens, a disabled one fades to grey; joysticks without sprites as a ring and a
// knob; the minimap with its markers' icons; and 3D text meshes projected to the screen,
// facing the camera.
//
// prepare() runs before the UI frame (it asks the font set for the sizes the frame needs and
// puts the sprites it shows into the atlas: all of a scene's when it loads, any later one when
// it first shows), paint() inside it; the world must not change in between.

#include "platform/input/Vec2.h"
#include "platform/ui/Color.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <map>
#include <string>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace rc {

class FontSet;
class Renderer;
class SpriteAtlas;
struct SceneSnapshot;

// Colours as Dear ImGui packs them.
unsigned packColor(const Color& c, float alphaScale = 1);

// A text wrapped to the rect's width and placed by the alignment.
void drawTextInRect(ImDrawList& list, ImFont* font, float pixels, unsigned color, const Rect& rect,
                    TextAlignment alignment, const std::string& text, bool wrap = true);

class UiPainter {
public:
    // The keys shown on the buttons: handler -> key (Bindings::keyHints).
    void setKeyHints(std::map<std::string, std::string> hints) { keyHints_ = std::move(hints); }
    void prepare(const World& world, const UISystem& ui, const SceneSnapshot& scene,
                 const Renderer& renderer, FontSet& fonts, SpriteAtlas& sprites);
    void paint(ImDrawList& list, const FontSet& fonts, const SpriteAtlas& sprites) const;

    std::size_t itemCount() const { return items_.size(); }

private:
    struct WorldText {
        Vec2 at;
        float pixels;
        Color color;
        TextAlignment anchor;
        std::string text;
    };
    struct Blip {
        float u, v;
        std::string icon;
    };
    // How a button's state shows on it and on everything drawn on it.
    struct Look {
        float sink = 0;        // pixels down while pressed
        float darken = 1;      // colour factor while pressed
        bool disabled = false; // faded to grey
    };
    struct Map {
        const GameObject* object = nullptr;
        Rect rect;
        std::vector<Blip> blips;
        bool inDrawOrder = false; // drawn in its object's place among the items
    };
    struct KeyHint {
        Rect button;
        std::string key;
    };
    Look lookOf(const GameObject& object) const;
    void paintImage(ImDrawList& list, const SpriteAtlas& sprites, const UiDrawItem& item,
                    const Look& look) const;
    void paintText(ImDrawList& list, const FontSet& fonts, const UiDrawItem& item,
                   const Look& look) const;
    void paintMap(ImDrawList& list, const SpriteAtlas& sprites, const Map& map) const;

    std::vector<UiDrawItem> items_;
    std::vector<Look> looks_; // one per item
    std::vector<WorldText> worldTexts_;
    std::vector<Map> maps_;
    // Per item, the map drawn in its place (its object's backdrop), or -1: a map takes its
    // object's turn in the draw order, so the panels drawn after it cover it.
    std::vector<int> itemMaps_;
    std::map<std::string, std::string> keyHints_;
    std::vector<KeyHint> hints_;
    float uiScale_ = 1;
    int warmedScene_ = -2;  // the scene and screen whose text sizes are baked
    int spritesScene_ = -2; // the scene whose sprites are in the atlas
    Vec2 warmedScreen_;
};

} // namespace rc
