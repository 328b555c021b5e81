/*
 * Paints the game's UI in two steps that share the members in between. prepare() runs first each
 * frame: it copies the UI draw list, works out looks, key hints, world texts and maps, and asks
 * the font set and the sprite atlas for what they will need. paint() is const and takes both as
 * const, so it can only look up what was asked for. Items, their looks and their map indices are
 * parallel vectors joined by index. The stored items point at live game objects, so the world must
 * not drop them between the two steps.
 */
#include "render/UiPainter.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextMesh.h"
#include "render/FontSet.h"
#include "render/Renderer.h"
#include "render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <imgui.h>
#ifdef RC_HAVE_PACKAGES
#include "platform/packages/Minimap.h"
#include "platform/packages/MinimapMarker.h"
#endif

namespace rc {

namespace {

constexpr float kHintPixels = 13; // a button's key, reference-screen pixels
// Sprites are drawn at twice the reference screen's resolution: a frame's border of 30 pixels
// is 15 canvas units wide.
constexpr float kSpritePixelsPerUnit = 2;
// What a radial fill shows of the unfilled part: the image darkened.
constexpr float kUnfilledShade = 0.35f, kUnfilledAlpha = 0.7f;

ImVec2 im(Vec2 v) {
    return {v.x, v.y};
}

// The weights add up to 1, so a grey colour keeps its value; a disabled image is blended towards
// this grey.
float luminance(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// A piece of an image: a screen rect and the part of the texture stretched over it.
struct Cell {
    Rect rect;
    ImVec2 uv0, uv1;
};

// The cells that draw a sprite over a rect: the whole sprite stretched, or its nine slices
// with the borders kept at their size (shrunk together where the rect is too small for them).
std::vector<Cell> spriteCells(const SpriteFrame& f, const Rect& r, Vec2 pixelsPerUnit) {
    if (!f.border.any()) {
        return {{r, {f.u0, f.v0}, {f.u1, f.v1}}};
    }
    const SpriteBorder& b = f.border;
    // Texture pixels to screen pixels: at 1.5 screen pixels per unit a 30 pixel border becomes 30
    // * 1.5 / 2 = 22.5 pixels wide.
    float sx = pixelsPerUnit.x / kSpritePixelsPerUnit, sy = pixelsPerUnit.y / kSpritePixelsPerUnit;
    float left = b.left * sx, right = b.right * sx, top = b.top * sy, bottom = b.bottom * sy;
    // Borders of 20 + 20 in a rect 30 wide shrink by 0.75 to 15 + 15. The middle column is then
    // empty and is dropped below. Without this the right column would start left of where the left
    // one ends.
    if (left + right > r.width) {
        float k = r.width / (left + right);
        left *= k, right *= k;
    }
    if (top + bottom > r.height) {
        float k = r.height / (top + bottom);
        top *= k, bottom *= k;
    }
    // Texture units per source pixel. The texture cuts below use the unshrunk borders, so a border
    // squeezed on screen still shows all of its art instead of a cropped part.
    const float du = (f.u1 - f.u0) / f.width, dv = (f.v1 - f.v0) / f.height;
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + top, r.y + r.height - bottom, r.y + r.height};
    const float us[4] = {f.u0, f.u0 + b.left * du, f.u1 - b.right * du, f.u1};
    const float vs[4] = {f.v0, f.v0 + b.top * dv, f.v1 - b.bottom * dv, f.v1};
    std::vector<Cell> cells;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect c{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Drops the columns and rows of borders that are zero or of a middle that was squeezed
            // away. drawPie divides by a cell's width and height, so a sliced cell must have some
            // of both.
            if (c.width > 0.01f && c.height > 0.01f) {
                cells.push_back({c, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}});
            }
        }
    }
    return cells;
}

void drawCells(ImDrawList& list, ImTextureID texture, const std::vector<Cell>& cells,
               unsigned color) {
    for (const Cell& c : cells) {
        list.AddImage(texture, im(c.rect.min()), im(c.rect.max()), c.uv0, c.uv1, color);
    }
}

// Part of a convex polygon on one side of the line a -> b (the side where cross > 0 when
// sign > 0).
std::vector<Vec2> clipTo(const std::vector<Vec2>& poly, Vec2 a, Vec2 b, float sign) {
    // The cross product of a -> b with a -> p: zero on the line, with opposite signs on its two
    // sides.
    auto side = [&](Vec2 p) {
        return sign * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x));
    };
    std::vector<Vec2> out;
    // Walks the edges in order, keeping each corner that is inside and adding a point where an
    // edge crosses the line, so the result stays convex and in the same winding. An empty polygon
    // comes out empty, which lets calls be chained. A corner exactly on the line counts as inside
    // and may come out twice, which only adds a triangle without area.
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        float sp = side(p), sq = side(q);
        if (sp >= 0) {
            out.push_back(p);
        }
        if ((sp >= 0) != (sq >= 0)) {
            // The two sides differ here, so the divisor is never zero. With sp = 3 and sq = -1 the
            // crossing lies at t = 3 / 4 of the way from p to q.
            float t = sp / (sp - sq);
            out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
        }
    }
    return out;
}

// The cells' parts inside a pie from the top, clockwise over degrees, with their texture
// mapped as on the whole cell. The pie is cut into wedges of at most 90 degrees, each a
// triangle reaching well beyond the rect, so clipping to it is exact.
void drawPie(ImDrawList& list, ImTextureID texture, const std::vector<Cell>& cells, const Rect& r,
             float degrees, unsigned color) {
    // Vertices written by hand below carry no texture of their own, unlike AddImage, so the list
    // has to be switched first and back at the end.
    list.PushTextureID(texture);
    const Vec2 c = r.center();
    // Far enough that a wedge's outer edge never cuts into the rect. For 60 x 80 the diagonal is
    // 100 and the reach 201; the chord of a 90 degree wedge then passes about 142 from the centre,
    // while the corners are 50 away.
    const float reach = std::sqrt(r.width * r.width + r.height * r.height) * 2 + 1;
    auto at = [&](float deg) {
        // Minus 90 puts zero at the top, and as screen y runs down, growing angles turn clockwise:
        // 0 gives straight up, 90 gives right.
        float a = (deg - 90.0f) * kDegToRad;
        return Vec2{c.x + std::cos(a) * reach, c.y + std::sin(a) * reach};
    };
    // 200 degrees become the wedges 0-90, 90-180 and 180-200; zero degrees draw nothing.
    for (float done = 0; done < degrees; done += 90) {
        const Vec2 p0 = at(done), p1 = at(std::min(done + 90, degrees));
        for (const Cell& cell : cells) {
            std::vector<Vec2> poly{cell.rect.min(),
                                   {cell.rect.x + cell.rect.width, cell.rect.y},
                                   cell.rect.max(),
                                   {cell.rect.x, cell.rect.y + cell.rect.height}};
            // Screen y runs down, so a clockwise wedge has its inside where cross > 0.
            poly = clipTo(clipTo(clipTo(poly, c, p0, 1), p0, p1, 1), p1, c, 1);
            // The cell lies outside this wedge, or only touches it.
            if (poly.size() < 3) {
                continue;
            }
            // Interpolates over the whole cell, not over the clipped piece, so the picture stays
            // still while the pie grows and only its edge moves.
            auto uv = [&](Vec2 p) {
                float tu = (p.x - cell.rect.x) / cell.rect.width;
                float tv = (p.y - cell.rect.y) / cell.rect.height;
                return ImVec2(cell.uv0.x + (cell.uv1.x - cell.uv0.x) * tu,
                              cell.uv0.y + (cell.uv1.y - cell.uv0.y) * tv);
            };
            const auto n = static_cast<int>(poly.size());
            // A polygon of n corners is a fan of n - 2 triangles: a quad takes 4 vertices and 6
            // indices. The writes below must match these counts exactly.
            list.PrimReserve((n - 2) * 3, n);
            // Read after PrimReserve, which can restart the vertex numbering when 16 bit indices
            // run out, and before PrimWriteVtx, which advances it.
            const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
            for (Vec2 p : poly) {
                list.PrimWriteVtx(im(p), uv(p), color);
            }
            // The fan: every triangle shares the first corner, which covers the polygon because it
            // is convex.
            for (int i = 1; i + 1 < n; ++i) {
                list.PrimWriteIdx(base);
                list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
                list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
            }
        }
    }
    list.PopTextureID();
}

ImTextureID textureId(unsigned glTexture) {
    // The GL name itself travels in the pointer-sized id; nothing is ever read through it as an
    // address.
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(glTexture));
}

} // namespace

unsigned packColor(const Color& c, float alphaScale) {
    // Clamps before scaling, so a colour or a scaled alpha outside 0..1 cannot spill into the
    // neighbouring channel; 0.5 becomes 128.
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
    // The lines are pairs of pointers into text, without copies, so they hold only while this call
    // runs.
    const char* p = text.c_str();
    const char* end = p + text.size();
    // The end itself is included, so a text that closes with a line break gets an empty last line,
    // which counts in the height used for alignment.
    while (p <= end) {
        const char* nl = std::find(p, end, '\n');
        const char* s = p;
        while (true) {
            const char* cut = nl;
            if (wrap && rect.width > 0) {
                cut = font->CalcWordWrapPositionA(scale, s, nl, rect.width);
                // Not even one character fits. Taking one anyway moves the loop forward; otherwise
                // a very narrow rect would never finish.
                if (cut == s) {
                    cut = std::min(nl, s + 1);
                }
            }
            lines.emplace_back(s, cut);
            s = cut;
            // The spaces at a wrap are swallowed, so the next line starts with its word and is not
            // measured with a gap in front.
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
    // The alignments count in rows of three: left, centre, right across and top, middle, bottom
    // down. Value 5 is column 2, row 1: right, middle.
    int a = static_cast<int>(alignment);
    int col = a % 3, row = a / 3;
    float y = rect.y;
    if (row == 1) {
        // Text taller than the rect makes this negative, so it sticks out equally above and below.
        y += (rect.height - total) * 0.5f;
    } else if (row == 2) {
        y += rect.height - total;
    }
    for (auto [s, e] : lines) {
        // Each line is measured by itself, since centred and right-aligned lines start at
        // different places. The huge width limit keeps the measuring from cutting a line short.
        float w = font->CalcTextSizeA(pixels, 1e9f, 0, s, e).x;
        float x = rect.x;
        if (col == 1) {
            x += (rect.width - w) * 0.5f;
        } else if (col == 2) {
            x += rect.width - w;
        }
        // Only the drawn position is rounded to whole pixels; y itself keeps its fraction, so
        // rounding does not add up over many lines.
        list.AddText(font, pixels, ImVec2(std::round(x), std::round(y)), color, s, e);
        y += lineHeight;
    }
}

UiPainter::Look UiPainter::lookOf(const GameObject& object) const {
    // Climbs from the object through its parents to the nearest enabled button, so a label inside
    // a button sinks and fades together with it. A button component that is switched off is passed
    // over, and the search goes on above it.
    for (const GameObject* o = &object; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (const Button* b = o->getComponent<Button>(); b && b->enabled()) {
            if (!b->interactable) {
                return {0, 1, true};
            }
            if (b->isPressed()) {
                // At a UI scale of 1.5 a pressed button sits 3 pixels lower, at three quarters of
                // its brightness.
                return {2 * uiScale_, 0.75f, false};
            }
            return {};
        }
    }
    return {};
}

void UiPainter::prepare(const World& world, const UISystem& ui, const SceneSnapshot& scene,
                        const Renderer& renderer, FontSet& fonts, SpriteAtlas& sprites) {
    items_ = ui.drawList();
    Vec2 screen = ui.screenSize();
    // The smaller ratio, so the reference screen of 1280 x 720 fits both ways: 1920 x 1080 gives
    // 1.5, and 1280 x 1024 gives 1.
    uiScale_ = std::min(screen.x / 1280.0f, screen.y / 720.0f);
    // Every size the scene's texts can need is baked when the scene loads (or the window is
    // resized), hidden panels' included: a panel that shows up later must not stall its first
    // frame on a rebuilt font atlas. The scene's sprites go into the atlas then too.
    if (world.activeSceneIndex() != warmedScene_ || screen != warmedScreen_) {
        warmedScene_ = world.activeSceneIndex();
        warmedScreen_ = screen;
        for (const GameObject* root : world.roots()) {
            for (const Text* t : root->getComponentsInChildren<Text>(true)) {
                fonts.want(static_cast<float>(t->fontSize) * uiScale_, t->font);
            }
        }
    }
    // Apart from the font check because a new window size changes the font sizes but not the
    // sprites. beginScene() must come before add(), as it forgets what the atlas holds.
    if (world.activeSceneIndex() != spritesScene_) {
        spritesScene_ = world.activeSceneIndex();
        sprites.beginScene();
        std::vector<std::string> names;
        for (const GameObject* root : world.roots()) {
            for (const Image* img : root->getComponentsInChildren<Image>(true)) {
                names.push_back(img->sprite.name);
            }
#ifdef RC_HAVE_PACKAGES
            for (const MinimapMarker* m : root->getComponentsInChildren<MinimapMarker>(true)) {
                names.push_back(m->icon.name);
            }
#endif
        }
        sprites.add(names);
    }
    std::vector<std::string> unseen; // sprites the game set after the scene loaded
    // A name without a file gets a chequer frame once it is added, so find() succeeds from then on
    // and the name is not queued again every frame.
    auto see = [&](const std::string& name) {
        if (!name.empty() && !sprites.find(name)) {
            unseen.push_back(name);
        }
    };
    hints_.clear();
    looks_.clear();
    for (const UiDrawItem& item : items_) {
        // One look for each item, pushed in the same order, because paint() pairs them by index.
        looks_.push_back(lookOf(*item.object));
        if (item.image && !keyHints_.empty()) {
            // Only a button that can be pressed shows its key. The first click handler with a
            // known key wins, so a button gets at most one hint.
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
            // paintText() works out the same product to look its font up; the two have to stay
            // alike.
            float px = static_cast<float>(item.text->fontSize) * item.box.scale.y;
            if (std::fabs(item.box.scale.y - uiScale_) > 1e-3f) {
                fonts.wantScaled(px, item.text->font); // a panel being scaled: its size moves
            } else {
                fonts.want(px, item.text->font);
            }
        } else if (item.image) {
            see(item.image->sprite.name);
        }
    }
    worldTexts_.clear();
    maps_.clear();
    for (GameObject* o : scene.objects) {
        for (const TextMesh* tm : o->getComponents<TextMesh>()) {
            if (!tm->text.empty()) {
                Vec3 pos = o->transform().position();
                auto at = renderer.project(pos);
                // The point is behind the camera, where a projected position would mean nothing.
                if (!at) {
                    continue;
                }
                float lineMetres = tm->characterSize * 0.1f *
                                   static_cast<float>(tm->fontSize > 0 ? tm->fontSize : 13) *
                                   std::fabs(o->transform().lossyScale().y);
                // Far labels stay at 6 pixels instead of vanishing, and near ones stop at 120,
                // which bounds the glyph sizes asked of the fonts.
                float px = std::clamp(lineMetres * renderer.pixelsPerMetreAt(pos), 6.0f, 120.0f);
                fonts.wantScaled(px);
                worldTexts_.push_back({*at, px, tm->color, tm->anchor, tm->text});
            }
        }
#ifdef RC_HAVE_PACKAGES
        for (const Minimap* mm : o->getComponents<Minimap>()) {
            if (mm->enabled()) {
                Map map;
                map.object = o;
                if (auto box = ui.layoutOf(*o)) {
                    map.rect = box->rect;
                } else {
                    // A map without a layout goes to the top right corner: on a 1280 x 720 screen
                    // it is 170 wide and starts at x = 1280 - 170 - 16 = 1094.
                    float side = 170 * uiScale_;
                    map.rect = {screen.x - side - 16 * uiScale_, 70 * uiScale_, side, side};
                }
                for (const MinimapBlip& b : mm->blips()) {
                    map.blips.push_back({b.u, b.v, b.icon.name});
                    see(b.icon.name);
                }
                maps_.push_back(std::move(map));
            }
        }
#endif
    }
    // Gives each map the place of the first image item on its own object, so that it is drawn at
    // that depth of the canvas; -1 marks an item without a map.
    itemMaps_.assign(items_.size(), -1);
    for (std::size_t k = 0; k < maps_.size(); ++k) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].object == maps_[k].object && items_[i].image) {
                itemMaps_[i] = static_cast<int>(k);
                maps_[k].inDrawOrder = true;
                break;
            }
        }
    }
    // Last, when all items and blips have been seen, so the late names go in with one call. It may
    // change the texture, so it has to happen before painting starts.
    sprites.add(unseen);
}

void UiPainter::paintImage(ImDrawList& list, const SpriteAtlas& sprites, const UiDrawItem& item,
                           const Look& look) const {
    const Image& img = *item.image;
    const GameObject& o = *item.object;
    Color color = img.color;
    // Halfway to grey and fainter: pure red has a luminance of 0.3 and turns into 0.65, 0.15, 0.15
    // at 45 percent of its alpha.
    if (look.disabled) {
        color.a *= 0.45f;
        float g = luminance(color);
        color = {(color.r + g) * 0.5f, (color.g + g) * 0.5f, (color.b + g) * 0.5f, color.a};
    } else {
        color = {color.r * look.darken, color.g * look.darken, color.b * look.darken, color.a};
    }
    Rect r = item.box.rect;
    r.y += look.sink;
    const SpriteFrame* sprite = img.sprite.empty() ? nullptr : sprites.find(img.sprite.name);
    const Joystick* stick = o.getComponent<Joystick>();
    const Joystick* knobOf = nullptr;
    if (const Transform* parent = o.transform().parent()) {
        // This object is a knob when the joystick on its parent names it as the handle.
        if (auto* js = parent->gameObject().getComponent<Joystick>();
            js && js->handle.get() && &js->handle.get()->gameObject() == &o) {
            knobOf = js;
        }
    }
    if (!sprite && (stick || knobOf)) {
        Vec2 c = r.center();
        float radius = std::min(r.width, r.height) * 0.5f;
        if (stick) {
            list.AddCircleFilled(im(c), radius, packColor(color, 0.35f), 40);
            list.AddCircle(im(c), radius, packColor(color), 40, std::max(2.0f, radius * 0.06f));
            // With a handle object the knob is an item of its own and is drawn in its turn; only a
            // stick without one draws its knob here.
            if (!stick->handle.get()) {
                Vec2 d = stick->deflection();
                // Deflection y points up and screen y down, hence the minus. With a radius of 50,
                // a stick pushed fully up puts the knob 30 pixels above the centre.
                Vec2 k{c.x + d.x * radius * 0.6f, c.y - d.y * radius * 0.6f};
                list.AddCircleFilled(im(k), radius * 0.4f, packColor(color, 0.9f), 32);
            }
        } else {
            list.AddCircleFilled(im(c), radius, packColor(color, 0.9f), 32);
        }
        return;
    }
    if (!sprite && img.fillMethod != FillMethod::Radial360) {
        // A flat shape. Small rounding: buttons look like buttons, full-screen panels stay square.
        Rect f = img.filledRect(r);
        // At scale 1 a shape 30 high gets corners of 3.6, and from 50 up the cap of 6 holds. A bar
        // that fills keeps square corners, so its moving edge stays straight.
        float rounding = img.fillMethod == FillMethod::None
                             ? std::min(std::min(r.width, r.height) * 0.12f, 6 * uiScale_)
                             : 0;
        list.AddRectFilled(im(f.min()), im(f.max()), packColor(color), rounding);
        return;
    }
    // Flat pies use the font texture's white pixel, so they cut like sprites do.
    ImTextureID texture = textureId(sprites.texture());
    std::vector<Cell> cells;
    if (sprite) {
        cells = spriteCells(*sprite, r, item.box.scale);
    } else {
        texture = ImGui::GetIO().Fonts->TexID;
        ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
        // Both texture corners are the same point, so every pixel of the cell samples white and
        // takes the plain tint.
        cells = {{r, white, white}};
    }
    switch (img.fillMethod) {
    case FillMethod::None:
        drawCells(list, texture, cells, packColor(color));
        break;
    case FillMethod::Horizontal: {
        // A frame refits its slices to the filled part; a whole picture is cut off.
        const Rect f = img.filledRect(r);
        // The sprite cannot be null here: without one, every fill but the radial has returned
        // above.
        if (sprite->border.any()) {
            cells = spriteCells(*sprite, f, item.box.scale);
        } else {
            cells[0].rect = f;
            // The texture is cut by the same share as the rect, so the picture is not squeezed: an
            // amount of 0.25 shows its left quarter.
            cells[0].uv1.x = cells[0].uv0.x + (cells[0].uv1.x - cells[0].uv0.x) * img.fillAmount();
        }
        drawCells(list, texture, cells, packColor(color));
        break;
    }
    case FillMethod::Radial360: {
        Color rest{color.r * kUnfilledShade, color.g * kUnfilledShade, color.b * kUnfilledShade,
                   color.a * kUnfilledAlpha};
        // The dimmed whole goes down first and the bright pie over it; the other way round the
        // dimming would cover the filled part.
        drawCells(list, texture, cells, packColor(rest));
        drawPie(list, texture, cells, r, img.fillDegrees(), packColor(color));
        break;
    }
    }
}

void UiPainter::paintText(ImDrawList& list, const FontSet& fonts, const UiDrawItem& item,
                          const Look& look) const {
    const Text& t = *item.text;
    float px = static_cast<float>(t.fontSize) * item.box.scale.y;
    // A panel scaled down to almost nothing; there is no text worth drawing below one pixel.
    if (px < 1) {
        return;
    }
    Rect r = item.box.rect;
    r.y += look.sink;
    Color color = t.color;
    if (look.disabled) {
        color.a *= 0.55f;
    }
    // One text size of margin on each side lets glyphs overhang the rect a little while long
    // overflow is cut. It is intersected with the clip already in force.
    list.PushClipRect(ImVec2(r.x - px, r.y - px), ImVec2(r.x + r.width + px, r.y + r.height + px),
                      true);
    drawTextInRect(list, fonts.font(px, t.font), px, packColor(color), r, t.alignment, t.text);
    list.PopClipRect();
}

void UiPainter::paint(ImDrawList& list, const FontSet& fonts, const SpriteAtlas& sprites) const {
    // World texts come first, so every panel and button covers them.
    for (const WorldText& w : worldTexts_) {
        ImFont* f = fonts.font(w.pixels);
        ImVec2 size = f->CalcTextSizeA(w.pixels, 1e9f, 0, w.text.c_str());
        Rect r{w.at.x - size.x * 0.5f, w.at.y - size.y * 0.5f, size.x, size.y};
        int a = static_cast<int>(w.anchor);
        // Moves the box, centred on the point so far, by its anchor. For text 80 wide at x = 200,
        // column 0 spans 200 to 280, column 1 160 to 240 and column 2 120 to 200; rows work the
        // same way.
        r.x += static_cast<float>(1 - a % 3) * size.x * 0.5f;
        r.y += static_cast<float>(1 - a / 3) * size.y * 0.5f;
        Rect shadow = r;
        shadow.x += 1;
        shadow.y += 1;
        // Wrapping is off because the rect is exactly as wide as the measured text, and the
        // smallest rounding could break a line.
        drawTextInRect(list, f, w.pixels, IM_COL32(0, 0, 0, 160), shadow, TextAlignment::UpperLeft,
                       w.text, false);
        drawTextInRect(list, f, w.pixels, packColor(w.color), r, TextAlignment::UpperLeft, w.text,
                       false);
    }
    // A map without an image of its own in the canvas goes under everything.
    for (const Map& m : maps_) {
        if (!m.inDrawOrder) {
            paintMap(list, sprites, m);
        }
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // The map replaces the image it took its place from; that image is not painted.
        if (itemMaps_[i] >= 0) {
            paintMap(list, sprites, maps_[static_cast<std::size_t>(itemMaps_[i])]);
        } else if (items_[i].image) {
            paintImage(list, sprites, items_[i], looks_[i]);
        } else if (items_[i].text) {
            paintText(list, fonts, items_[i], looks_[i]);
        }
    }
    // The key of a button in its top right corner, over its label.
    for (const KeyHint& h : hints_) {
        float px = kHintPixels * uiScale_;
        ImFont* f = fonts.font(px);
        ImVec2 size = f->CalcTextSizeA(px, 1e9f, 0, h.key.c_str());
        float pad = 3 * uiScale_;
        // The box is built from its right edge leftwards, so a longer key name grows into the
        // button and not out of it.
        ImVec2 max(h.button.x + h.button.width - pad, h.button.y + pad + size.y + 2 * pad);
        ImVec2 min(max.x - size.x - 2 * pad, h.button.y + pad);
        list.AddRectFilled(min, max, IM_COL32(0, 0, 0, 150), 3 * uiScale_);
        list.AddText(f, px, ImVec2(min.x + pad, min.y + pad), IM_COL32(255, 255, 255, 230),
                     h.key.c_str());
    }
}

void UiPainter::paintMap(ImDrawList& list, const SpriteAtlas& sprites, const Map& m) const {
    const ImTextureID atlas = textureId(sprites.texture());
    Vec2 c = m.rect.center();
    float radius = std::min(m.rect.width, m.rect.height) * 0.5f;
    list.AddCircleFilled(im(c), radius, IM_COL32(20, 30, 40, 190), 48);
    list.AddCircle(im(c), radius, IM_COL32(230, 230, 230, 220), 48, 2);
    list.AddTriangleFilled(ImVec2(c.x, c.y - 7), ImVec2(c.x - 5, c.y + 5), ImVec2(c.x + 5, c.y + 5),
                           IM_COL32(255, 255, 255, 255));
    // Half the side of an icon, at least 6 pixels: a radius of 85 gives 7.65, a radius of 50 stays
    // at 6.
    const float half = std::max(6.0f, radius * 0.09f);
    for (const Blip& b : m.blips) {
        // Blips are placed in units of the radius from the centre, with v pointing up: 0.5, 0.5 on
        // a radius of 85 lies 42.5 pixels right of the centre and 42.5 above it.
        Vec2 p{c.x + b.u * radius, c.y - b.v * radius};
        if (const SpriteFrame* f = sprites.find(b.icon)) {
            list.AddImage(atlas, ImVec2(p.x - half, p.y - half), ImVec2(p.x + half, p.y + half),
                          ImVec2(f->u0, f->v0), ImVec2(f->u1, f->v1));
        } else {
            list.AddCircleFilled(im(p), half * 0.5f, IM_COL32(255, 210, 40, 255), 12);
        }
    }
}

} // namespace rc
