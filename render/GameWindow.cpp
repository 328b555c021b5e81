/*
 * Runs the game in an SDL window. open builds the window, GL context, Dear ImGui, renderer and
 * input router in the order they depend on each other; once Impl exists, its destructor undoes a
 * start that fails halfway. frame drains the SDL events into the router, advances the world, draws
 * the scene and the UI and swaps, and run repeats it with measured time. Impl holds the state
 * these steps share and only refers to the World, which must outlive the window.
 */
#include "render/GameWindow.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Bindings.h"
#include "platform/prefs/Paths.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/prefs/Settings.h"
#include "platform/services/Services.h"
#include "platform/ui/UISystem.h"
#include "render/AdPainter.h"
#include "render/FontSet.h"
#include "render/InputRouter.h"
#include "render/Renderer.h"
#include "render/SdlAudioOutput.h"
#include "render/SpriteAtlas.h"
#include "render/UiPainter.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <tuple>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <string_view>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace rc {

// Four bytes per pixel, rows packed without padding. A point outside the picture, or any point of
// an empty one, reads as transparent black instead of indexing past the buffer.
Color Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    auto i = static_cast<std::size_t>((y * width + x) * 4);
    return {static_cast<float>(rgba[i]) / 255.0f, static_cast<float>(rgba[i + 1]) / 255.0f,
            static_cast<float>(rgba[i + 2]) / 255.0f, static_cast<float>(rgba[i + 3]) / 255.0f};
}

// An empty picture is refused before stb sees a null buffer. The last argument of the write is the
// row stride in bytes, which matches the packed rows that readBack produces.
std::string writePng(const Pixels& pixels, const std::filesystem::path& file) {
    if (pixels.empty()) {
        return "no frame to write";
    }
    if (stbi_write_png(file.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                       pixels.width * 4) == 0) {
        return "cannot write " + file.string();
    }
    return "";
}

namespace {

// Installed by open once the video subsystem is up; Impl's destructor puts a NullClipboard back
// before SDL_Quit, so the services, which outlive the window, do not call into SDL after it has
// shut down.
class SdlClipboard final : public Clipboard {
public:
    void setText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
};

// The systems the window feeds and draws; a world built without them gets them here.
void ensureSystems(World& world) {
    if (!world.system<InputSystem>()) {
        world.addSystem<InputSystem>();
    }
    if (!world.system<UISystem>()) {
        world.addSystem<UISystem>(world);
    }
    if (!world.system<AudioSystem>()) {
        world.addSystem<AudioSystem>(world);
    }
    if (!world.system<Services>()) {
        world.addSystem<Services>(world);
    }
}

// 96 DPI counts as scale 1, so 144 DPI gives 1.5. A failed query or a DPI of zero gives 1, and the
// clamp keeps a low reported DPI from shrinking the window and a very high one from going past 4.
float displayScale(int displayIndex) {
    float ddpi = 0;
    if (SDL_GetDisplayDPI(displayIndex, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) {
        return 1;
    }
    return std::clamp(ddpi / 96.0f, 1.0f, 4.0f);
}

} // namespace

// Everything the open window owns, plus borrowed pointers to the world's systems. The config is a
// copy, so the caller's may go away after open. Members stay null or false until open reaches
// them, which is what lets the destructor run at any stage of a failed start.
struct GameWindow::Impl {
    World& world;
    WindowConfig config;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    // Set only after both ImGui backends are initialised, so the destructor shuts them down only
    // when they exist.
    bool imgui = false;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<FontSet> fonts;
    std::unique_ptr<SpriteAtlas> sprites;
    UiPainter painter;
    AdPainter ads;
    std::unique_ptr<InputRouter> router;
    SdlAudioOutput* sound = nullptr; // owned by the audio system
    // The player's settings as last applied.
    Settings* settings = nullptr;
    std::uint64_t appliedRevision = 0;
    // Holds the value the settings last stated, not the window's present state; empty means they
    // have stated none. applySettings compares against it to leave the window alone when some
    // other setting changed.
    std::optional<bool> appliedFullscreen;
    std::optional<std::pair<int, int>> appliedSize;
    SceneSnapshot scene;
    std::function<void()> beforeAdvance;
    bool capture = false;
    // Raised while events are handled and consumed after the UI is drawn, so the shot shows the
    // frame in which the key was pressed.
    bool screenshotNext = false;
    bool closed = false;
    Pixels last;
    // The previous frame's end on the GPU: a frame waits for it before drawing, so the driver
    // never queues frames ahead and every frame costs what it draws (software GL would
    // otherwise take several frames at once and then stall on them together).
    std::array<GLsync, 2> inFlight{};

    Impl(World& w, const WindowConfig& c) : world(w), config(c) {}
    // The order matters. The router goes first because it refers to ads and the world, then the
    // audio output and clipboard leave the world's systems before SDL quits. Fences, renderer,
    // sprites and the ImGui backends go while the GL context still exists, then the context, then
    // its window. The systems are looked up with a null check because a start can fail before
    // ensureSystems has run.
    ~Impl() {
        router.reset();
        if (auto* audio = world.system<AudioSystem>()) {
            audio->setOutput(nullptr);
        }
        if (auto* services = world.system<Services>()) {
            services->android().setClipboard(std::make_unique<NullClipboard>());
        }
        for (GLsync f : inFlight) {
            if (f) {
                glDeleteSync(f);
            }
        }
        renderer.reset();
        sprites.reset();
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (gl) {
            SDL_GL_DeleteContext(gl);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }

    // Never below 1 in either direction, so the sizes and scales computed from it stay above zero
    // even when SDL reports an empty window.
    Vec2 drawable() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    }
    // A 1280 wide window with a 2560 wide drawable gives 2. The router gets this factor because
    // SDL reports mouse positions in window coordinates while the UI is laid out in drawable
    // pixels.
    Vec2 pixelScale() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        Vec2 d = drawable();
        return {w > 0 ? d.x / static_cast<float>(w) : 1, h > 0 ? d.y / static_cast<float>(h) : 1};
    }

    // Must run before the swap, since the back buffer's contents are undefined afterwards. It
    // replaces the previous picture in last.
    void readBack(Vec2 size) {
        last.width = static_cast<int>(size.x);
        last.height = static_cast<int>(size.y);
        last.rgba.resize(static_cast<std::size_t>(last.width * last.height * 4));
        // The buffer has no row padding, so GL is told to pack rows on single bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, last.width, last.height, GL_RGBA, GL_UNSIGNED_BYTE, last.rgba.data());
        // GL rows run bottom-up.
        auto row = static_cast<std::size_t>(last.width * 4);
        // Swaps row y with its mirror: with 720 rows, 0 with 719 up to 359 with 360. Stopping at
        // half the height keeps rows from being swapped back, and a middle row of an odd height
        // stays put.
        for (int y = 0; y < last.height / 2; ++y) {
            std::swap_ranges(
                last.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                last.rgba.begin() +
                    static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
                last.rgba.begin() + static_cast<std::ptrdiff_t>(
                                        row * static_cast<std::size_t>(last.height - 1 - y)));
        }
        // Blending can leave any alpha in the framebuffer; forcing it opaque keeps the saved
        // picture from showing see-through patches.
        for (std::size_t i = 3; i < last.rgba.size(); i += 4) {
            last.rgba[i] = 255;
        }
    }

    // The volumes and bindings on every change; full screen and the window's size only when
    // they themselves changed (a player who resized the window keeps that size until then).
    void applySettings() {
        if (auto* audio = world.system<AudioSystem>()) {
            audio->setGroupVolume(AudioGroup::Music,
                                  settings ? static_cast<float>(readNumber(*settings, kMusicVolume)) : 1);
            audio->setGroupVolume(AudioGroup::Effects,
                                  settings ? static_cast<float>(readNumber(*settings, kEffectsVolume)) : 1);
        }
        std::vector<std::string> problems;
        const Bindings bindings = Bindings::fromSettings(settings, problems);
        router->setBindings(bindings);
        painter.setKeyHints(bindings.keyHints());
        for (const std::string& name : router->unknownNames()) {
            problems.push_back("bindings: SDL knows no " + name);
        }
        for (const std::string& p : problems) {
            world.log().error(p);
        }
        if (!settings) {
            return;
        }
        // Recorded before the window is touched, so frame calls this once per revision and the
        // problems above are not logged again each frame.
        appliedRevision = settings->revision();
        // An empty appliedFullscreen differs from any stated value, so the first choice a player
        // makes is applied even if the settings said nothing at the start.
        if (const auto on = readFullscreen(*settings); on && on != appliedFullscreen) {
            appliedFullscreen = on;
            SDL_SetWindowFullscreen(window, *on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        if (const auto size = readWindowSize(*settings); size && size != appliedSize) {
            appliedSize = size;
            SDL_SetWindowSize(window, size->first, size->second);
        }
    }

    void writeScreenshot() {
        std::filesystem::path dir =
            config.screenshotDir.empty() ? dataDirectory() / "screenshots" : config.screenshotDir;
        std::time_t now = std::time(nullptr);
        char name[64];
        std::strftime(name, sizeof name, "robot-city-%Y%m%d-%H%M%S.png", std::localtime(&now));
        // The game's own folder: made by its first screenshot.
        std::error_code ec;
        // The error code is not examined here: if the folder cannot be made, writePng fails next
        // and its message reaches the log.
        std::filesystem::create_directories(dir, ec);
        std::string problem = writePng(last, dir / name);
        world.log().info(problem.empty() ? "screenshot: " + (dir / name).string()
                                         : "screenshot: " + problem);
    }
};

GameWindow::GameWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
GameWindow::~GameWindow() = default;

std::unique_ptr<GameWindow> GameWindow::open(World& world, const WindowConfig& config,
                                             std::string& error) {
    // Keeps SDL from turning touches into mouse events and mouse events into touches, so one press
    // does not arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error =
            std::string("no display to open a window on (") + SDL_GetError() + "); try --headless";
        SDL_Quit();
        return nullptr;
    }
    // With no display SDL may fall back to a driver that draws nowhere; that is only wanted
    // when asked for by name (tests and screenshots set SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool noScreen =
        driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy" ||
                   std::string_view(driver) == "evdev");
    if (noScreen && (!asked || !*asked)) {
        error = std::string("no display to open a window on (only SDL's \"") + driver +
                "\" driver); try --headless";
        SDL_Quit();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(world, config);
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    impl->settings = world.system<Settings>();
    // The first source that gives a size wins: config, settings, the fixed size for a driver
    // without a screen, then the DPI-scaled default. If either config dimension is zero or less,
    // both are replaced.
    int w = config.width, h = config.height;
    const auto chosenSize = impl->settings ? readWindowSize(*impl->settings) : std::nullopt;
    if ((w <= 0 || h <= 0) && chosenSize) {
        std::tie(w, h) = *chosenSize;
    } else if ((w <= 0 || h <= 0) && noScreen) {
        // A display that is no screen has made-up bounds and DPI: the reference size as it is.
        w = 1280;
        h = 720;
    } else if (w <= 0 || h <= 0) {
        float s = displayScale(0);
        w = static_cast<int>(1280 * s);
        h = static_cast<int>(720 * s);
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // At 144 DPI the default is 1920 x 1080; on a usable area of 1920 x 1040 the width
            // allows 0.9 and the height about 0.87, so the window becomes about 1664 x 936. The
            // 1.0 in the list means the size is only ever reduced.
            float fit = std::min({1.0f, 0.9f * static_cast<float>(usable.w) / static_cast<float>(w),
                                  0.9f * static_cast<float>(usable.h) / static_cast<float>(h)});
            w = static_cast<int>(static_cast<float>(w) * fit);
            h = static_cast<int>(static_cast<float>(h) * fit);
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const bool fullscreen =
        config.fullscreen.value_or(impl->settings && readFullscreen(*impl->settings).value_or(false));
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // What the window starts as counts as applied: the settings change it from here on.
    if (impl->settings) {
        // Stores what the settings say even where the config overrode them. With full screen
        // forced by the config and switched off in the settings, the applySettings call below sees
        // no change and leaves the window full screen.
        impl->appliedFullscreen = readFullscreen(*impl->settings);
        impl->appliedSize = chosenSize;
    }
    impl->window =
        SDL_CreateWindow("robot-city", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!impl->window) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); try --headless";
        return nullptr;
    }
    impl->gl = SDL_GL_CreateContext(impl->window);
    // epoxy needs a current context to report a version, and SDL makes a new one current on
    // creation; the null check therefore comes first. 33 stands for 3.3.
    if (!impl->gl || epoxy_gl_version() < 33) {
        error = std::string("no OpenGL 3.3 context (") + SDL_GetError() + "); try --headless";
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->gl);
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // nothing of ImGui's own is saved
    ImGui::GetIO().LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(impl->window, impl->gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    impl->imgui = true;

    // Problems go to the log of the captured world for as long as the renderer lives.
    impl->renderer = std::make_unique<Renderer>(
        config.modelDir, [&world](const std::string& problem) { world.log().error(problem); });
    if (!impl->renderer->init(error)) {
        error = "the scene shaders do not run here (" + error + "); try --headless";
        return nullptr;
    }
    impl->fonts = std::make_unique<FontSet>();
    if (impl->fonts->file(FontFace::Display) == impl->fonts->file(FontFace::Body)) {
        world.log().info(
            "fonts: no Bebas Neue (Debian's fonts-bebas-neue); titles use the text font");
    }
    impl->sprites = std::make_unique<SpriteAtlas>(config.spriteDir, world.log());

    // Runs after the steps that can fail, so a failed open adds no systems to the world; the audio
    // and clipboard code below relies on the systems being there.
    ensureSystems(world);
    if (config.audio) {
        auto output = std::make_unique<SdlAudioOutput>(world, config.soundDir);
        AudioSystem& audio = *world.system<AudioSystem>();
        for (const auto& [clip, seconds] : output->clipLengths()) {
            audio.setClipLength(clip, seconds); // a voice lasts as long as its file
        }
        // The plain pointer is taken before ownership moves to the audio system; frame uses it to
        // pause the sound, and it stays null when audio is off.
        impl->sound = output.get();
        audio.setOutput(std::move(output));
    }
    world.system<Services>()->android().setClipboard(std::make_unique<SdlClipboard>());

    // Starts with the default bindings, which applySettings replaces at once with the player's.
    impl->router = std::make_unique<InputRouter>(world, impl->ads, Bindings::defaults());
    impl->applySettings();
    // Gamepads already plugged in arrive as device-added events.
    return std::unique_ptr<GameWindow>(new GameWindow(std::move(impl)));
}

bool GameWindow::frame(double dt) {
    Impl& m = *impl_;
    World& world = m.world;
    UISystem& ui = *world.system<UISystem>();
    Vec2 size = m.drawable();
    // The router needs the scale and size before the first event, to place that event's
    // coordinates.
    m.router->setPixelScale(m.pixelScale());
    m.router->setScreenSize(size);
    ui.setScreenSize(size);

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
            m.config.pauseOnFocusLoss) {
            m.router->focusLost();
            // With pausing enabled the router gets this through focusLost and not as an event;
            // otherwise the event goes through handle like the others.
            continue;
        }
        if (e.type == SDL_WINDOWEVENT && m.sound &&
            (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
             e.window.event == SDL_WINDOWEVENT_RESTORED)) {
            m.sound->setPaused(e.window.event == SDL_WINDOWEVENT_MINIMIZED);
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
            m.closed = true;
        }
        switch (m.router->handle(e)) {
        case WindowCommand::Quit:
            m.closed = true;
            break;
        case WindowCommand::ToggleFullscreen:
            setFullscreen(!fullscreen());
            // Kept as the player's choice, as the settings screen keeps it.
            if (m.settings) {
                // Marked as applied before the setting is stored, so the applySettings call that
                // follows a new revision does not switch the window again.
                m.appliedFullscreen = fullscreen();
                m.settings->setBool(kFullscreen, fullscreen());
            }
            break;
        case WindowCommand::Screenshot:
            m.screenshotNext = true;
            break;
        case WindowCommand::None:
            break;
        }
    }
    // closed is never reset, so every later call also returns false without advancing or drawing.
    if (m.closed) {
        return false;
    }
    // Read again because the events just handled may have resized the window or toggled full
    // screen.
    size = m.drawable();
    ui.setScreenSize(size);
    m.router->update();
    if (m.beforeAdvance) {
        m.beforeAdvance();
    }
    // After a long stall the world moves at most a quarter of a second, and a negative dt counts
    // as none.
    world.advance(std::clamp(dt, 0.0, kMaxFrameSeconds));
    // What the player changed in this frame (a settings screen's button) holds from its picture on.
    if (m.settings && m.settings->revision() != m.appliedRevision) {
        m.applySettings();
    }

    m.scene.collect(world);
    // Slot 0 holds the fence from two frames back: the third frame waits for the first, and the
    // first two find it empty. The wait gives up after one second, given in nanoseconds, and the
    // flush bit makes sure the fence has reached the GPU.
    if (GLsync& oldest = m.inFlight[0]) {
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(oldest);
        oldest = nullptr;
    }
    m.renderer->draw(world, m.scene, size);
    // The smaller ratio to 1280 x 720 decides: 1920 x 1080 gives 1.5, but 1600 x 720 gives 1.
    float uiScale = std::min(size.x / 1280.0f, size.y / 720.0f);
    m.painter.prepare(world, ui, m.scene, *m.renderer, *m.fonts, *m.sprites);
    m.ads.prepare(*m.fonts, uiScale);
    // Both prepare calls have asked for their font sizes by now and the ImGui frame has not begun,
    // the only point in the frame where the atlas may be rebuilt.
    m.fonts->update();

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Replaces the window-coordinate size the SDL backend has just set, so UI coordinates are
    // drawable pixels and glyphs are not stretched on a high-DPI display.
    ImGui::GetIO().DisplaySize = ImVec2(size.x, size.y);
    ImGui::GetIO().DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
    m.painter.paint(*ImGui::GetBackgroundDrawList(), *m.fonts, *m.sprites);
    m.ads.paint(*ImGui::GetForegroundDrawList(), *m.fonts, *world.system<Services>(), size);
    ImGui::Render();
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    if (m.capture || m.screenshotNext) {
        m.readBack(size);
    }
    if (m.screenshotNext) {
        m.screenshotNext = false;
        m.writeScreenshot();
    }
    SDL_GL_SwapWindow(m.window);
    // The fences move up one slot; slot 0 was waited for and deleted above, so none is lost.
    m.inFlight[0] = m.inFlight[1];
    m.inFlight[1] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return !world.quitRequested();
}

// played adds the same clamped time the world advanced by, so a limit counts game seconds: a stall
// of 3 s adds only 0.25.
void GameWindow::run(double maxSeconds) {
    using SteadyClock = std::chrono::steady_clock;
    auto last = SteadyClock::now();
    double dt = 1.0 / 60;
    // Asks for the interval actually in force, since the driver may refuse the one requested in
    // open.
    bool vsync = SDL_GL_GetSwapInterval() != 0;
    double played = 0;
    while (frame(dt)) {
        played += std::clamp(dt, 0.0, kMaxFrameSeconds);
        if (maxSeconds > 0 && played >= maxSeconds) {
            break;
        }
        auto now = SteadyClock::now();
        dt = std::chrono::duration<double>(now - last).count();
        if (!vsync && dt < 1.0 / 120) {
            // No vsync: do not spin faster than the game can use.
            SDL_Delay(static_cast<Uint32>((1.0 / 120 - dt) * 1000));
            now = SteadyClock::now();
            dt = std::chrono::duration<double>(now - last).count();
        }
        last = now;
    }
}

void GameWindow::setBeforeAdvance(std::function<void()> hook) {
    impl_->beforeAdvance = std::move(hook);
}

void GameWindow::setCapture(bool on) {
    impl_->capture = on;
}
// Empty until a frame has been read back by capture or a screenshot, and overwritten by the next
// one; copy it to compare two frames.
const Pixels& GameWindow::lastFrame() const {
    return impl_->last;
}

// Does not touch the settings or appliedFullscreen, so the state set here holds until the player's
// stored choice changes.
void GameWindow::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GameWindow::fullscreen() const {
    // The desktop flag includes SDL's plain full-screen bit, so the test holds for either kind.
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

Vec2 GameWindow::drawableSize() const {
    return impl_->drawable();
}
Vec2 GameWindow::pixelScale() const {
    return impl_->pixelScale();
}
long GameWindow::lastTriangles() const {
    return impl_->renderer->triangles();
}
const Renderer& GameWindow::renderer() const {
    return *impl_->renderer;
}
int GameWindow::lastDrawCalls() const {
    return impl_->renderer->drawCalls();
}

} // namespace rc
