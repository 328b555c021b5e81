#pragma once
// Paints the UI model with Dear ImGui draw lists: images (colour, a flat label of the sprite
// name, horizontal and radial fills), texts wrapped and aligned in their rects at their scaled
// size, buttons pressed (darker) and disabled (faded), joysticks as a ring and a knob, the
// minimap with its blips, and 3D text meshes projected to the screen, facing the camera.
//
// prepare() runs before the UI frame (it asks the font set for the sizes the frame needs),
// paint() inside it; the world must not change in between.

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
                 const Renderer& renderer, FontSet& fonts);
    void paint(ImDrawList& list, const FontSet& fonts) const;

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
        unsigned color;
    };
    struct Map {
        Rect rect;
        std::vector<Blip> blips;
    };
    struct KeyHint {
        Rect button;
        std::string key;
    };
    void paintImage(ImDrawList& list, const FontSet& fonts, const UiDrawItem& item) const;
    void paintText(ImDrawList& list, const FontSet& fonts, const UiDrawItem& item) const;

    std::vector<UiDrawItem> items_;
    std::vector<WorldText> worldTexts_;
    std::vector<Map> maps_;
    std::map<std::string, std::string> keyHints_;
    std::vector<KeyHint> hints_;
    float uiScale_ = 1;
    int warmedScene_ = -2; // the scene and screen whose text sizes are baked
    Vec2 warmedScreen_;
};

} // namespace rc
