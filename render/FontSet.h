#pragma once
// Fonts baked at the pixel sizes the frame draws, so texts are rasterised at their scaled size
// instead of stretched. Painters ask for sizes before the UI frame starts; the atlas is rebuilt
// (between frames, as Dear ImGui requires) when a size is new. Sizes are rounded to a few
// steps so a smoothly resized window does not rebuild it every frame.

#include <filesystem>
#include <map>

struct ImFont;

namespace rc {

class FontSet {
public:
    // Uses the first font file found among the usual system places; Dear ImGui's own font
    // when there is none.
    FontSet();

    // The size actually baked for a request.
    static int roundedSize(float pixels);
    void want(float pixels);
    // For texts whose size changes from frame to frame (3D popups seen from a moving camera,
    // scaled panels): one of a few fixed sizes at or above pixels, drawn scaled. Baking every
    // size they pass through would rebuild the whole atlas many times a second.
    void wantScaled(float pixels);
    // Rebuilds the atlas when a wanted size is missing; returns whether it did. Call between
    // frames only.
    bool update();
    // The font for a size (one wanted before the frame, else the nearest baked one).
    ImFont* font(float pixels) const;
    std::size_t bakedCount() const { return fonts_.size(); }

private:
    std::filesystem::path file_;
    std::map<int, ImFont*> fonts_;
    std::map<int, bool> wanted_;
    bool textureMade_ = false;
};

} // namespace rc
