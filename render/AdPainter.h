#pragma once
// The simulated ads and toasts as a player sees them. Banners at their sizes (320 x 50,
// 300 x 250, in density-independent units scaled like the UI) at their positions; a
// full-screen ad covering the game: an interstitial whose close button appears after a short
// delay, a rewarded video with its countdown and a skip button (closing early skips it);
// and the Android toast near the bottom of the screen.
//
// While a full-screen ad is up it takes every press: the game behind it gets none. A press on
// a banner is taken too (it would open the advertiser's page on a phone).

#include "platform/input/Vec2.h"
#include "platform/ui/RectLayout.h"

#include <optional>
#include <vector>

struct ImDrawList;

namespace rc {

class FontSet;
class Services;

class AdPainter {
public:
    // Seconds an interstitial stays up before its close button shows.
    static constexpr double kCloseDelay = 2;

    void prepare(FontSet& fonts, float uiScale);
    void paint(ImDrawList& list, const FontSet& fonts, Services& services, Vec2 screen);

    // A press at a screen point; true when an ad took it (a close or skip button acts at
    // once: ads answer presses, not releases).
    bool pointerDown(Services& services, Vec2 at);

    // Where a banner of this size goes on a screen (pixels).
    static Rect bannerRect(int width, int height, int position, Vec2 screen, float uiScale);

private:
    float uiScale_ = 1;
    std::optional<Rect> closeButton_;
    std::vector<Rect> banners_;
    bool fullScreen_ = false;
};

} // namespace rc
