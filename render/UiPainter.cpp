#include "render/UiPainter.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextMesh.h"
#include "render/FontSet.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <imgui.h>
#ifdef RC_HAVE_PACKAGES
#include "platform/packages/Minimap.h"
#endif

namespace rc {

namespace {

constexpr float kHintPixels = 13; // a button's key, reference-screen pixels

ImVec2 im(Vec2 v) {
    return {v.x, v.y};
}

float luminance(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// "btn_pause.png" -> "pause": what a flat icon shows of a sprite name.
std::string spriteLabel(const std::string& name) {
    std::string s = name;
    if (auto dot = s.rfind('.'); dot != std::string::npos) {
        s.resize(dot);
    }
    for (const char* prefix : {"btn_", "Btn_", "icon_", "Icon_", "img_", "ui_"}) {
        if (s.rfind(prefix, 0) == 0) {
            s.erase(0, std::string(prefix).size());
        }
    }
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

bool hasWord(const std::string& s, const char* word) {
    std::string lower = s;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

unsigned blipColor(const std::string& icon) {
    if (hasWord(icon, "enemy") || hasWord(icon, "tank") || hasWord(icon, "police")) {
        return IM_COL32(230, 50, 40, 255);
    }
    if (hasWord(icon, "player") || hasWord(icon, "robot")) {
        return IM_COL32(60, 220, 90, 255);
    }
    if (hasWord(icon, "car") || hasWord(icon, "vehicle")) {
        return IM_COL32(80, 150, 255, 255);
    }
    return IM_COL32(255, 210, 40, 255);
}

// A pie from the top, clockwise, clipped to the rect (Radial360 fill).
void radial(ImDrawList& list, const Rect& r, float degrees, unsigned color) {
    if (degrees <= 0) {
        return;
    }
    Vec2 c = r.center();
    float radius = std::sqrt(r.width * r.width + r.height * r.height) * 0.5f + 1;
    list.PushClipRect(im(r.min()), im(r.max()), true);
    float start = -90.0f;
    for (float done = 0; done < degrees; done += 60) {
        float a0 = (start + done) * kDegToRad;
        float a1 = (start + std::min(done + 60, degrees)) * kDegToRad;
        list.PathLineTo(im(c));
        list.PathArcTo(im(c), radius, a0, a1, 12);
        list.PathFillConvex(color);
    }
    list.PopClipRect();
}

} // namespace

unsigned packColor(const Color& c, float alphaScale) {
    auto ch = [](float v) { return static_cast<unsigned>(std::lround(clamp01(v) * 255)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alphaScale));
}

void drawTextInRect(ImDrawList& list, ImFont* font, float pixels, unsigned color, const Rect& rect,
                    TextAlignment alignment, const std::string& text, bool wrap) {
    if (text.empty() || !font) {
        return;
    }
    float scale = pixels / font->FontSize;
    // Lines: the text's own breaks, then word wrap to the rect's width.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p <= end) {
        const char* nl = std::find(p, end, '\n');
        const char* s = p;
        while (true) {
            const char* cut = nl;
            if (wrap && rect.width > 0) {
                cut = font->CalcWordWrapPositionA(scale, s, nl, rect.width);
                if (cut == s) {
                    cut = std::min(nl, s + 1);
                }
            }
            lines.emplace_back(s, cut);
            s = cut;
            while (s < nl && *s == ' ') {
                ++s;
            }
            if (s >= nl) {
                break;
            }
        }
        p = nl + 1;
    }
    float lineHeight = pixels;
    float total = lineHeight * static_cast<float>(lines.size());
    int a = static_cast<int>(alignment);
    int col = a % 3, row = a / 3;
    float y = rect.y;
    if (row == 1) {
        y += (rect.height - total) * 0.5f;
    } else if (row == 2) {
        y += rect.height - total;
    }
    for (auto [s, e] : lines) {
        float w = font->CalcTextSizeA(pixels, 1e9f, 0, s, e).x;
        float x = rect.x;
        if (col == 1) {
            x += (rect.width - w) * 0.5f;
        } else if (col == 2) {
            x += rect.width - w;
        }
        list.AddText(font, pixels, ImVec2(std::round(x), std::round(y)), color, s, e);
        y += lineHeight;
    }
}

void UiPainter::prepare(const World& world, const UISystem& ui, const SceneSnapshot& scene,
                        const Renderer& renderer, FontSet& fonts) {
    items_ = ui.drawList();
    Vec2 screen = ui.screenSize();
    uiScale_ = std::min(screen.x / 1280.0f, screen.y / 720.0f);
    // Every size the scene's texts can need is baked when the scene loads (or the window is
    // resized), hidden panels' included: a panel that shows up later must not stall its first
    // frame on a rebuilt font atlas.
    if (world.activeSceneIndex() != warmedScene_ || screen != warmedScreen_) {
        warmedScene_ = world.activeSceneIndex();
        warmedScreen_ = screen;
        for (const GameObject* root : world.roots()) {
            for (const Text* t : root->getComponentsInChildren<Text>(true)) {
                fonts.want(static_cast<float>(t->fontSize) * uiScale_);
            }
        }
    }
    hints_.clear();
    for (const UiDrawItem& item : items_) {
        if (item.image && !keyHints_.empty()) {
            if (const Button* b = item.object->getComponent<Button>();
                b && b->enabled() && b->interactable) {
                for (const auto& binding : b->onClick) {
                    if (auto it = keyHints_.find(binding.handler); it != keyHints_.end()) {
                        hints_.push_back({item.box.rect, it->second});
                        fonts.want(kHintPixels * uiScale_);
                        break;
                    }
                }
            }
        }
        if (item.text) {
            float px = static_cast<float>(item.text->fontSize) * item.box.scale.y;
            if (std::fabs(item.box.scale.y - uiScale_) > 1e-3f) {
                fonts.wantScaled(px); // a panel being scaled: its size moves every frame
            } else {
                fonts.want(px);
            }
        } else if (item.image) {
            fonts.want(std::min(item.box.rect.height * 0.35f, 16 * uiScale_));
        }
    }
    worldTexts_.clear();
    maps_.clear();
    for (GameObject* o : scene.objects) {
        for (const TextMesh* tm : o->getComponents<TextMesh>()) {
            if (!tm->text.empty()) {
                Vec3 pos = o->transform().position();
                auto at = renderer.project(pos);
                if (!at) {
                    continue;
                }
                float lineMetres = tm->characterSize * 0.1f *
                                   static_cast<float>(tm->fontSize > 0 ? tm->fontSize : 13) *
                                   std::fabs(o->transform().lossyScale().y);
                float px = std::clamp(lineMetres * renderer.pixelsPerMetreAt(pos), 6.0f, 120.0f);
                fonts.wantScaled(px);
                worldTexts_.push_back({*at, px, tm->color, tm->anchor, tm->text});
            }
        }
#ifdef RC_HAVE_PACKAGES
        for (const Minimap* mm : o->getComponents<Minimap>()) {
            if (mm->enabled()) {
                Map map;
                if (auto box = ui.layoutOf(*o)) {
                    map.rect = box->rect;
                } else {
                    float side = 170 * uiScale_;
                    map.rect = {screen.x - side - 16 * uiScale_, 70 * uiScale_, side, side};
                }
                for (const MinimapBlip& b : mm->blips()) {
                    map.blips.push_back({b.u, b.v, blipColor(b.icon)});
                }
                maps_.push_back(std::move(map));
            }
#endif
        }
    }
}

void UiPainter::paintImage(ImDrawList& list, const FontSet& fonts, const UiDrawItem& item) const {
    const Image& img = *item.image;
    const GameObject& o = *item.object;
    Color color = img.color;
    if (const Button* b = o.getComponent<Button>(); b && b->enabled()) {
        if (!b->interactable) {
            color.a *= 0.45f;
            float g = luminance(color);
            color = {(color.r + g) * 0.5f, (color.g + g) * 0.5f, (color.b + g) * 0.5f, color.a};
        } else if (b->isPressed()) {
            color = {color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a};
        }
    }
    const Rect& r = item.box.rect;
    const Joystick* stick = o.getComponent<Joystick>();
    const Joystick* knobOf = nullptr;
    if (const Transform* parent = o.transform().parent()) {
        if (auto* js = parent->gameObject().getComponent<Joystick>();
            js && js->handle.get() && &js->handle.get()->gameObject() == &o) {
            knobOf = js;
        }
    }
    if (stick || knobOf) {
        Vec2 c = r.center();
        float radius = std::min(r.width, r.height) * 0.5f;
        if (stick) {
            list.AddCircleFilled(im(c), radius, packColor(color, 0.35f), 40);
            list.AddCircle(im(c), radius, packColor(color), 40, std::max(2.0f, radius * 0.06f));
            if (!stick->handle.get()) {
                Vec2 d = stick->deflection();
                Vec2 k{c.x + d.x * radius * 0.6f, c.y - d.y * radius * 0.6f};
                list.AddCircleFilled(im(k), radius * 0.4f, packColor(color, 0.9f), 32);
            }
        } else {
            list.AddCircleFilled(im(c), radius, packColor(color, 0.9f), 32);
        }
        return;
    }
    switch (img.fillMethod) {
    case FillMethod::Horizontal: {
        Rect f = img.filledRect(r);
        list.AddRectFilled(im(f.min()), im(f.max()), packColor(color));
        break;
    }
    case FillMethod::Radial360:
        radial(list, r, img.fillDegrees(), packColor(color));
        break;
    case FillMethod::None:
        // Small rounding: buttons look like buttons, full-screen panels stay square.
        list.AddRectFilled(im(r.min()), im(r.max()), packColor(color),
                           std::min(std::min(r.width, r.height) * 0.12f, 6 * uiScale_));
        break;
    }
    // A flat icon: the sprite's name, when nothing else labels the image.
    if (!img.sprite.empty() && r.width >= 40 && r.height >= 16 && color.a > 0.2f &&
        !o.getComponentInChildren<Text>()) {
        float px = std::min(r.height * 0.35f, 16 * uiScale_);
        unsigned ink =
            luminance(color) > 0.55f ? IM_COL32(0, 0, 0, 150) : IM_COL32(255, 255, 255, 170);
        Rect inner{r.x + 3, r.y + 2, r.width - 6, r.height - 4};
        drawTextInRect(list, fonts.font(px), px, ink, inner, TextAlignment::LowerCenter,
                       spriteLabel(img.sprite.name), false);
    }
}

void UiPainter::paintText(ImDrawList& list, const FontSet& fonts, const UiDrawItem& item) const {
    const Text& t = *item.text;
    float px = static_cast<float>(t.fontSize) * item.box.scale.y;
    if (px < 1) {
        return;
    }
    list.PushClipRect(ImVec2(item.box.rect.x - px, item.box.rect.y - px),
                      ImVec2(item.box.rect.x + item.box.rect.width + px,
                             item.box.rect.y + item.box.rect.height + px),
                      true);
    drawTextInRect(list, fonts.font(px), px, packColor(t.color), item.box.rect, t.alignment,
                   t.text);
    list.PopClipRect();
}

void UiPainter::paint(ImDrawList& list, const FontSet& fonts) const {
    for (const WorldText& w : worldTexts_) {
        ImFont* f = fonts.font(w.pixels);
        ImVec2 size = f->CalcTextSizeA(w.pixels, 1e9f, 0, w.text.c_str());
        Rect r{w.at.x - size.x * 0.5f, w.at.y - size.y * 0.5f, size.x, size.y};
        int a = static_cast<int>(w.anchor);
        r.x += static_cast<float>(1 - a % 3) * size.x * 0.5f;
        r.y += static_cast<float>(1 - a / 3) * size.y * 0.5f;
        Rect shadow = r;
        shadow.x += 1;
        shadow.y += 1;
        drawTextInRect(list, f, w.pixels, IM_COL32(0, 0, 0, 160), shadow, TextAlignment::UpperLeft,
                       w.text, false);
        drawTextInRect(list, f, w.pixels, packColor(w.color), r, TextAlignment::UpperLeft, w.text,
                       false);
    }
    for (const UiDrawItem& item : items_) {
        if (item.image) {
            paintImage(list, fonts, item);
        } else if (item.text) {
            paintText(list, fonts, item);
        }
    }
    // The key of a button in its top right corner, over its label.
    for (const KeyHint& h : hints_) {
        float px = kHintPixels * uiScale_;
        ImFont* f = fonts.font(px);
        ImVec2 size = f->CalcTextSizeA(px, 1e9f, 0, h.key.c_str());
        float pad = 3 * uiScale_;
        ImVec2 max(h.button.x + h.button.width - pad, h.button.y + pad + size.y + 2 * pad);
        ImVec2 min(max.x - size.x - 2 * pad, h.button.y + pad);
        list.AddRectFilled(min, max, IM_COL32(0, 0, 0, 150), 3 * uiScale_);
        list.AddText(f, px, ImVec2(min.x + pad, min.y + pad), IM_COL32(255, 255, 255, 230),
                     h.key.c_str());
    }
    for (const Map& m : maps_) {
        Vec2 c = m.rect.center();
        float radius = std::min(m.rect.width, m.rect.height) * 0.5f;
        list.AddCircleFilled(im(c), radius, IM_COL32(20, 30, 40, 190), 48);
        list.AddCircle(im(c), radius, IM_COL32(230, 230, 230, 220), 48, 2);
        list.AddTriangleFilled(ImVec2(c.x, c.y - 7), ImVec2(c.x - 5, c.y + 5),
                               ImVec2(c.x + 5, c.y + 5), IM_COL32(255, 255, 255, 255));
        for (const Blip& b : m.blips) {
            Vec2 p{c.x + b.u * radius, c.y - b.v * radius};
            list.AddCircleFilled(im(p), std::max(3.0f, radius * 0.05f), b.color, 12);
        }
    }
}

} // namespace rc
