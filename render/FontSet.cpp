/*
 * Turns requests for font sizes into one Dear ImGui atlas and hands out the fonts baked in it. A
 * request only marks a face and size in wanted_; update compares that set with fonts_ and, when
 * something is absent, bakes the whole set again and uploads the texture. font looks up the
 * nearest entry and never bakes. A frame must therefore place its requests, call update, and only
 * then draw.
 */
#include "render/FontSet.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <initializer_list>
#include <system_error>

namespace rc {

namespace {

std::filesystem::path firstFile(std::initializer_list<const char*> candidates) {
    for (const char* c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) {
            return c;
        }
    }
    return {};
}

} // namespace

FontSet::FontSet()
    : body_(firstFile({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                       "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                       "/usr/share/fonts/TTF/DejaVuSans.ttf"})),
      // Bebas Neue (fonts-bebas-neue): capitals only, narrow, made for titles.
      display_(firstFile({"/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf",
                          "/usr/share/fonts/OTF/BebasNeue-Regular.otf"})) {
    want(16);
}

const std::filesystem::path& FontSet::file(FontFace face) const {
    return face == FontFace::Display && !display_.empty() ? display_ : body_;
}

// The steps widen with the size: whole pixels up to 24, even sizes up to 48, multiples of 4 above.
// So 25 gives 26, 49 gives 48 and 50 gives 52; the clamp to 6 to 200 comes first.
int FontSet::roundedSize(float pixels) {
    int p = static_cast<int>(std::lround(std::clamp(pixels, 6.0f, 200.0f)));
    if (p > 48) {
        return (p + 2) / 4 * 4;
    }
    if (p > 24) {
        return (p + 1) / 2 * 2;
    }
    return p;
}

void FontSet::want(float pixels, FontFace face) {
    wanted_[{face, roundedSize(pixels)}] = true;
}

void FontSet::wantScaled(float pixels, FontFace face) {
    // 30 pixels takes 32; anything above 128 settles for 128.
    for (int size : {16, 24, 32, 48, 64, 96, 128}) {
        if (pixels <= static_cast<float>(size) || size == 128) {
            wanted_[{face, size}] = true;
            return;
        }
    }
}

bool FontSet::update() {
    bool missing = false;
    for (const auto& [key, on] : wanted_) {
        missing = missing || fonts_.count(key) == 0;
    }
    if (!missing && textureMade_) {
        return false;
    }
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    // Clear destroys the ImFont objects, so a pointer obtained from font() must not be kept across
    // a rebuild.
    atlas->Clear();
    fonts_.clear();
    // Keep what was baked before too, so the next frame finds its sizes.
    for (const auto& [key, on] : wanted_) {
        const auto& [face, size] = key;
        ImFontConfig config;
        config.SizePixels = static_cast<float>(size);
        config.OversampleH = 1;
        const std::filesystem::path& path = file(face);
        ImFont* f = path.empty() ? nullptr
                                 : atlas->AddFontFromFileTTF(path.c_str(), static_cast<float>(size),
                                                             &config);
        // The built-in font fills in, so the key gets an entry and is not seen as missing again.
        if (!f) {
            f = atlas->AddFontDefault(&config);
        }
        fonts_[key] = f;
    }
    atlas->Build();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    textureMade_ = true;
    return true;
}

ImFont* FontSet::font(float pixels, FontFace face) const {
    // The baked size at or above the one asked for, else the largest below it, of this face.
    auto it = fonts_.lower_bound({face, roundedSize(pixels)});
    // Keys sort by face, then size, so the neighbour found may belong to the other face.
    if (it != fonts_.end() && it->first.first == face) {
        return it->second;
    }
    if (it != fonts_.begin() && std::prev(it)->first.first == face) {
        return std::prev(it)->second;
    }
    return fonts_.empty() ? ImGui::GetFont() : fonts_.begin()->second;
}

} // namespace rc
