#pragma once
// Fonts baked at the pixel sizes the frame draws, so texts are rasterised at their scaled size
// instead of stretched. Two faces: the text font for everything that is read, and the display
// font for titles, banners and button labels. Painters ask for sizes before the UI frame
// starts; the atlas is rebuilt (between frames, as Dear ImGui requires) when a size is new.
// Sizes are rounded to a few steps so a smoothly resized window does not rebuild it every
// frame.

#include "platform/ui/Text.h"

#include <filesystem>
#include <map>
#include <utility>

struct ImFont;

namespace rc {

class FontSet {
public:
    // Each face uses the first of its font files found among the usual system places; the
    // display face falls back to the text font, the text font to Dear ImGui's own.
    FontSet();

    // The size actually baked for a request.
    static int roundedSize(float pixels);
    void want(float pixels, FontFace face = FontFace::Body);
    // For texts whose size changes from frame to frame (3D popups seen from a moving camera,
    // scaled panels): one of a few fixed sizes at or above pixels, drawn scaled. Baking every
    // size they pass through would rebuild the whole atlas many times a second.
    void wantScaled(float pixels, FontFace face = FontFace::Body);
    // Rebuilds the atlas when a wanted size is missing; returns whether it did. Call between
    // frames only.
    bool update();
    // The font for a size (one wanted before the frame, else the nearest baked one).
    ImFont* font(float pixels, FontFace face = FontFace::Body) const;
    std::size_t bakedCount() const { return fonts_.size(); }
    // The file a face is read from; empty when none was found.
    const std::filesystem::path& file(FontFace face) const;

private:
    using Key = std::pair<FontFace, int>;
    std::filesystem::path body_, display_;
    std::map<Key, ImFont*> fonts_;
    std::map<Key, bool> wanted_;
    bool textureMade_ = false;
};

} // namespace rc
