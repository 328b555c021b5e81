#pragma once
// The game in a window: SDL2 for the window, events, gamepads and sound, OpenGL 3.3 for the
// scene, Dear ImGui's draw lists for the UI. The window only reads the world and feeds input
// through the UI and input systems, as a script does headless.
//
// A frame: events (routed by InputRouter), the UI's screen size from the drawable size, keys
// and sticks, World::advance(frame time, at most 0.25 s), the scene, the UI, ads and toasts
// on top, swap. The mission pauses when the window loses focus (unless configured not to); the
// sound stops while the window is minimised.

#include "platform/input/Vec2.h"
#include "platform/ui/Color.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rc {

class Renderer;
class World;

// The player's settings (the world's Settings, which the settings screen changes) say what the
// config leaves open: full screen, the window's size, the key and gamepad bindings, the music's
// and the effects' volumes. A change made while the game runs is applied by the next frame.
struct WindowConfig {
    // Nothing: as the settings say (a window when they say nothing).
    std::optional<bool> fullscreen;
    // The window's size; 0: the settings', else 1280 x 720 scaled by the display's DPI and kept
    // inside the display.
    int width = 0, height = 0;
    bool vsync = true;
    bool pauseOnFocusLoss = true;
    bool audio = true;
    // The sprite folder (assets/sprites); empty: none, every sprite draws as a chequer.
    std::filesystem::path spriteDir;
    // The sound folder (assets/sounds, with sounds.json); empty: none, every clip plays the
    // missing-clip click.
    std::filesystem::path soundDir;
    // The model folder (assets/models); empty: none, every model draws as a placeholder.
    std::filesystem::path modelDir;
    // Where F12 writes; empty: "screenshots" in the user's data directory.
    std::filesystem::path screenshotDir;
};

// A frame read back from the window: RGBA, top row first.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return rgba.empty(); }
    Color at(int x, int y) const;
};

// Writes a PNG into a folder that is there; "" or what went wrong.
std::string writePng(const Pixels& pixels, const std::filesystem::path& file);

inline constexpr double kMaxFrameSeconds = 0.25;

class GameWindow {
public:
    // Opens the window and its GL context and adds to the world the UI, input, audio and
    // services systems it does not have yet (before the first scene loads, so components find
    // them). Null with a one-line reason when there is no display or no OpenGL 3.3.
    static std::unique_ptr<GameWindow> open(World& world, const WindowConfig& config,
                                            std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // One frame of dt seconds (clamped to kMaxFrameSeconds). False once the window was
    // closed or the game quit.
    bool frame(double dt);
    // Frames at the real frame time until the window closes or the game quits, or, given a
    // limit above 0, until that many seconds of game have been played.
    void run(double maxSeconds = 0);
    // Called in every frame after the player's input is fed and before the world advances
    // (the autopilot plays from here); empty: nothing.
    void setBeforeAdvance(std::function<void()> hook);

    // Reads back each frame (before it is shown) into lastFrame() while on.
    void setCapture(bool on);
    const Pixels& lastFrame() const;

    void setFullscreen(bool on);
    bool fullscreen() const;
    Vec2 drawableSize() const;
    // Drawable pixels per window coordinate (1 unless the display is high-DPI).
    Vec2 pixelScale() const;

    // Draw calls and UI items of the last frame (for the benchmark).
    int lastDrawCalls() const;
    // Triangles drawn in the last frame, every pass (for the benchmark).
    long lastTriangles() const;
    // The renderer of the 3D scene (what it drew last, for tests).
    const Renderer& renderer() const;

private:
    struct Impl;
    explicit GameWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace rc
