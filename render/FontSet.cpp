#include "render/FontSet.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <system_error>

namespace rc {

FontSet::FontSet() {
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                                "/usr/share/fonts/TTF/DejaVuSans.ttf"};
    for (const char* c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) {
            file_ = c;
            break;
        }
    }
    want(16);
}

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

void FontSet::want(float pixels) {
    wanted_[roundedSize(pixels)] = true;
}

void FontSet::wantScaled(float pixels) {
    for (int size : {16, 24, 32, 48, 64, 96, 128}) {
        if (pixels <= static_cast<float>(size) || size == 128) {
            wanted_[size] = true;
            return;
        }
    }
}

bool FontSet::update() {
    bool missing = false;
    for (const auto& [size, on] : wanted_) {
        missing = missing || fonts_.count(size) == 0;
    }
    if (!missing && textureMade_) {
        return false;
    }
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    fonts_.clear();
    // Keep what was baked before too, so the next frame finds its sizes.
    for (const auto& [size, on] : wanted_) {
        ImFontConfig config;
        config.SizePixels = static_cast<float>(size);
        config.OversampleH = 1;
        ImFont* f = file_.empty() ? atlas->AddFontDefault(&config)
                                  : atlas->AddFontFromFileTTF(file_.c_str(),
                                                              static_cast<float>(size), &config);
        if (!f) {
            f = atlas->AddFontDefault(&config);
        }
        fonts_[size] = f;
    }
    atlas->Build();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    textureMade_ = true;
    return true;
}

ImFont* FontSet::font(float pixels) const {
    if (fonts_.empty()) {
        return ImGui::GetFont();
    }
    auto it = fonts_.lower_bound(roundedSize(pixels));
    if (it == fonts_.end()) {
        --it;
    }
    return it->second;
}

} // namespace rc
