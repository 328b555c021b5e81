/*
 * Draws the simulated banners, the top full-screen ad and the toast, and answers presses on them.
 * prepare stores the UI scale and asks for the font sizes that paint then uses, so it has to come
 * first. paint reads the ads from AdSimulation and keeps the banner and close button rectangles in
 * members. pointerDown tests presses against those rectangles, so it goes by the last painted
 * frame, but it asks AdSimulation afresh whether a full-screen ad is up. Draw order is stacking
 * order: banners, full-screen ad, toast.
 */
#include "render/AdPainter.h"

#include "platform/services/Services.h"
#include "render/FontSet.h"
#include "render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <imgui.h>

namespace rc {

namespace {

ImVec2 im(Vec2 v) {
    return {v.x, v.y};
}

void button(ImDrawList& list, const FontSet& fonts, const Rect& r, const char* label, float px) {
    list.AddRectFilled(im(r.min()), im(r.max()), IM_COL32(245, 245, 245, 235), r.height * 0.3f);
    list.AddRect(im(r.min()), im(r.max()), IM_COL32(40, 40, 40, 255), r.height * 0.3f, 0, 2);
    drawTextInRect(list, fonts.font(px), px, IM_COL32(20, 20, 20, 255), r,
                   TextAlignment::MiddleCenter, label, false);
}

} // namespace

// The size is scaled to pixels first, then placed against the screen edges. A 320 x 50 banner at
// scale 1.5 is 480 x 75; at Bottom of a 1280 x 720 screen it starts at x = (1280 - 480) / 2 = 400,
// y = 720 - 75 = 645. Center, and a position that matches no case, end up at the centred return
// after the switch.
Rect AdPainter::bannerRect(int width, int height, int position, Vec2 screen, float uiScale) {
    float w = static_cast<float>(width) * uiScale, h = static_cast<float>(height) * uiScale;
    float cx = (screen.x - w) * 0.5f, cy = (screen.y - h) * 0.5f;
    switch (static_cast<AdPosition>(position)) {
    case AdPosition::Top:
        return {cx, 0, w, h};
    case AdPosition::Bottom:
        return {cx, screen.y - h, w, h};
    case AdPosition::TopLeft:
        return {0, 0, w, h};
    case AdPosition::TopRight:
        return {screen.x - w, 0, w, h};
    case AdPosition::BottomLeft:
        return {0, screen.y - h, w, h};
    case AdPosition::BottomRight:
        return {screen.x - w, screen.y - h, w, h};
    case AdPosition::Center:
        break;
    }
    return {cx, cy, w, h};
}

void AdPainter::prepare(FontSet& fonts, float uiScale) {
    uiScale_ = uiScale;
    // These are the sizes paint passes to fonts.font, before scaling. A new text size there needs
    // an entry here too.
    for (float px : {14.0f, 18.0f, 22.0f, 34.0f}) {
        fonts.want(px * uiScale);
    }
}

void AdPainter::paint(ImDrawList& list, const FontSet& fonts, Services& services, Vec2 screen) {
    AdSimulation& ads = services.adSimulation();
    double now = ads.now();
    float s = uiScale_;
    // Rebuilt on every paint, so a banner that has gone stops taking presses from the next frame
    // on.
    banners_.clear();
    for (const BannerOnScreen& b : ads.banners()) {
        Rect r = bannerRect(b.width(), b.height(), static_cast<int>(b.position), screen, s);
        banners_.push_back(r);
        list.AddRectFilledMultiColor(im(r.min()), im(r.max()), IM_COL32(40, 90, 200, 255),
                                     IM_COL32(90, 40, 180, 255), IM_COL32(60, 20, 120, 255),
                                     IM_COL32(20, 60, 140, 255));
        list.AddRect(im(r.min()), im(r.max()), IM_COL32(255, 255, 255, 200));
        char label[64];
        std::snprintf(label, sizeof label, "Test Ad  %dx%d", b.width(), b.height());
        drawTextInRect(list, fonts.font(18 * s), 18 * s, IM_COL32(255, 255, 255, 255), r,
                       TextAlignment::MiddleCenter, label);
        Rect tag{r.x + 2, r.y + 2, 24 * s, 14 * s};
        list.AddRectFilled(im(tag.min()), im(tag.max()), IM_COL32(255, 200, 0, 255));
        // Drawn at 12 from the 14 font, because 12 is not among the sizes prepare asks for.
        drawTextInRect(list, fonts.font(14 * s), 12 * s, IM_COL32(0, 0, 0, 255), tag,
                       TextAlignment::MiddleCenter, "Ad", false);
    }

    // Set again below only where a button is drawn, so a button from an earlier frame cannot be
    // pressed once it is gone from the screen.
    closeButton_.reset();
    const FullScreenAd* ad = ads.topAd();
    fullScreen_ = ad != nullptr;
    if (!ad) {
    } else {
        list.AddRectFilled(ImVec2(0, 0), im(screen), IM_COL32(12, 12, 18, 250));
        Rect title{0, screen.y * 0.3f, screen.x, 40 * s};
        double shown = now - ad->since;
        char line[128];
        if (ad->video) {
            std::snprintf(line, sizeof line, "Rewarded video (%s)", ad->network.c_str());
            drawTextInRect(list, fonts.font(34 * s), 34 * s, IM_COL32(255, 255, 255, 255), title,
                           TextAlignment::MiddleCenter, line);
            // The "video": a bar filling as it plays.
            Rect bar{screen.x * 0.2f, screen.y * 0.5f, screen.x * 0.6f, 14 * s};
            // A duration of zero or less counts as fully played, which also avoids the division.
            // 7.5 s into a 30 s video gives 0.25, a quarter of the bar.
            float done = ad->duration > 0 ? clamp01(static_cast<float>(shown / ad->duration)) : 1;
            list.AddRectFilled(im(bar.min()), im(bar.max()), IM_COL32(70, 70, 80, 255));
            list.AddRectFilled(im(bar.min()), ImVec2(bar.x + bar.width * done, bar.y + bar.height),
                               IM_COL32(255, 190, 0, 255));
            double left = ad->remaining(now);
            // Rounded up, so 0.2 s left still reads 1.
            std::snprintf(line, sizeof line, "Reward in %d s", static_cast<int>(std::ceil(left)));
            Rect count{0, bar.y + 24 * s, screen.x, 30 * s};
            drawTextInRect(list, fonts.font(22 * s), 22 * s, IM_COL32(230, 230, 230, 255), count,
                           TextAlignment::MiddleCenter, line);
            // Present from the first frame of a video. Only the label depends on the time left:
            // Skip and Close lead to the same closeTopAd call.
            closeButton_ = Rect{screen.x - 130 * s, 20 * s, 110 * s, 44 * s};
            button(list, fonts, *closeButton_, left > 0 ? "Skip" : "Close", 22 * s);
        } else {
            std::snprintf(line, sizeof line, "Interstitial ad (%s)", ad->network.c_str());
            drawTextInRect(list, fonts.font(34 * s), 34 * s, IM_COL32(255, 255, 255, 255), title,
                           TextAlignment::MiddleCenter, line);
            Rect close{screen.x - 64 * s, 16 * s, 48 * s, 48 * s};
            // Until the delay is over the same square shows the seconds left, and closeButton_
            // stays empty. After 0.5 s it reads ceil(2 - 0.5) = 2.
            if (shown >= kCloseDelay) {
                closeButton_ = close;
                button(list, fonts, close, "X", 22 * s);
            } else {
                std::snprintf(line, sizeof line, "%d",
                              static_cast<int>(std::ceil(kCloseDelay - shown)));
                drawTextInRect(list, fonts.font(22 * s), 22 * s, IM_COL32(180, 180, 180, 255),
                               close, TextAlignment::MiddleCenter, line);
            }
        }
    }

    if (auto toast = services.android().visibleToast()) {
        float px = 18 * s;
        ImFont* f = fonts.font(px);
        // The huge width limit and a wrap width of 0 measure the text without wrapping; the box is
        // then capped at 90% of the screen width.
        ImVec2 size = f->CalcTextSizeA(px, 1e9f, 0, toast->text.c_str());
        float w = std::min(size.x + 40 * s, screen.x * 0.9f);
        Rect r{(screen.x - w) * 0.5f, screen.y - 110 * s, w, size.y + 20 * s};
        // Fades out over its last quarter second.
        double left = toast->since + toast->duration - now;
        // The quotient stays above 1 until the last quarter second, so the clamp holds full
        // opacity. With 0.1 s left it is 0.4, giving the box an alpha of about 88 and the text
        // about 102.
        float alpha = clamp01(static_cast<float>(left / 0.25));
        list.AddRectFilled(im(r.min()), im(r.max()),
                           IM_COL32(40, 40, 40, static_cast<int>(220 * alpha)), r.height * 0.5f);
        drawTextInRect(list, f, px, IM_COL32(255, 255, 255, static_cast<int>(255 * alpha)), r,
                       TextAlignment::MiddleCenter, toast->text);
    }
}

bool AdPainter::pointerDown(Services& services, Vec2 at) {
    AdSimulation& ads = services.adSimulation();
    if (ads.topAd()) {
        if (closeButton_ && closeButton_->contains(at)) {
            ads.closeTopAd();
            // Dropped without waiting for the next paint, so a second press in the same frame
            // cannot close another ad through this rectangle.
            closeButton_.reset();
        }
        return true;
    }
    return std::any_of(banners_.begin(), banners_.end(),
                       [&](const Rect& r) { return r.contains(at); });
}

} // namespace rc
