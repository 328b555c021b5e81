// The settings screen as a player uses it: in the window (offscreen), with the mouse and the
// keyboard, on the game's own title menu; what it changes is in the settings file and holds
// when the game starts again.

#include "app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Paths.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "render/GameWindow.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace rc {
namespace {

namespace fs = std::filesystem;

// The game started as a player starts it, on its own data and settings folders.
struct Game {
    // The window works on the engine's world, so the engine has to outlive it.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GameWindow> window;

    // The config folder is set before the engine is created, so that the engine starts with the
    // settings kept there. On failure the window stays null and error holds the reason, so callers
    // test window before using the game.
    Game(const fs::path& home, std::string& error) {
        setConfigDirectory(home / "config");
        RunOptions options;
        options.dataDir = (home / "data").string();
        engine = Engine::create(options, error);
        if (!engine) {
            return;
        }
        WindowConfig config;
        config.width = 640;
        config.height = 360;
        config.vsync = false;
        // Without this, a window that lacks focus could pause the game and the timed waits would
        // not play out.
        config.pauseOnFocusLoss = false;
        config.spriteDir = assetsDirectory() / "sprites";
        config.soundDir = assetsDirectory() / "sounds";
        window = GameWindow::open(engine->world(), config, error);
    }
    ~Game() {
        window.reset(); // the window lets go of the world first
        engine.reset();
        // The folder override is not tied to this object, so it is cleared by hand, and only after
        // the engine has gone.
        setConfigDirectory({});
    }

    World& world() { return engine->world(); }
    void play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            ASSERT_TRUE(window->frame(1.0 / 60));
        }
    }
    // SDL_PushEvent returns 1 only when the event was queued; 0 means it was filtered out and a
    // negative value is an error.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // A click of the left mouse button on the middle of the object, as the window sees it.
    void click(const char* path) {
        GameObject* o = world().findPath(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        const auto box = world().system<UISystem>()->layoutOf(*o);
        ASSERT_TRUE(box) << path;
        // The layout is in pixels but mouse events are in window units, so the centre is divided
        // by the pixel scale: at a scale of 2, (640, 360) becomes (320, 180).
        const Vec2 at =
            scale(box->rect.center(), {1 / window->pixelScale().x, 1 / window->pixelScale().y});
        // Press and release each get a frame of their own, so the window handles them as two
        // separate steps.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            push(e);
            play(1.0 / 60);
        }
    }
    // Sends one event and plays one frame. A key stays down until the caller sends the matching
    // SDL_KEYUP.
    void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        push(e);
        play(1.0 / 60);
    }
    std::string text(const char* path) {
        GameObject* o = world().findPath(path);
        const Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "no text at " + std::string(path);
    }
};

TEST(WindowSettings, ChangedOnTheScreenKeptInTheFileAndInEffectAfterARestart) {
    // The last argument, 0, keeps a driver already chosen in the environment. Both must be set
    // before the window is opened, because SDL reads them when it initialises.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The process id keeps simultaneous runs apart, and clearing the folder makes the game start
    // from default settings.
    const fs::path home = ::testing::TempDir() + "rc_settings_" + std::to_string(getpid());
    fs::remove_all(home);
    const char* musicValue = "Canvas/Settings/General/setting0Value";
    const char* jump = "Canvas/Settings/Keys/Jump_Btn/Label";
    {
        // This scope destroys the first game before the settings file is read and before a second
        // game starts on the same folder.
        std::string error;
        Game game(home, error);
        if (!game.window) {
            GTEST_SKIP() << "no GL context here: " << error;
        }
        ASSERT_TRUE(game.world().loadSceneNow("MainMenu"));
        game.play(7.5); // the menu's loading bar
        game.click("Canvas/Menu/Settings_Btn");
        ASSERT_TRUE(game.world().findPath("Canvas/Settings")->activeInHierarchy());
        EXPECT_EQ(game.text(musicValue), "100%");
        // Three steps of 10 points take 100% to 70%; the label and the volume actually applied to
        // the music group must agree.
        for (int i = 0; i < 3; ++i) {
            game.click("Canvas/Settings/General/MusicLower_Btn");
        }
        EXPECT_EQ(game.text(musicValue), "70%");
        EXPECT_FLOAT_EQ(game.world().system<AudioSystem>()->groupVolume(AudioGroup::Music), 0.7f);

        game.click("Canvas/Settings/Keys_Tab");
        EXPECT_EQ(game.text(jump), "Space");
        game.click("Canvas/Settings/Keys/Jump_Btn");
        EXPECT_EQ(game.text(jump), "...");
        EXPECT_EQ(game.text("Canvas/Settings/settingsPrompt"),
                  "PRESS A KEY FOR JUMP  (ESC CANCELS)");
        // The press answers the waiting binding, and the release leaves K up again before the next
        // click.
        game.key(SDL_KEYDOWN, SDLK_k);
        game.key(SDL_KEYUP, SDLK_k);
        EXPECT_EQ(game.text(jump), "K");
        game.click("Canvas/Settings/Back_Btn");
        EXPECT_FALSE(game.world().findPath("Canvas/Settings")->activeInHierarchy());
    }

    std::ifstream file(home / "config" / "settings.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // is_object check reports as a plain failure.
    const nlohmann::json saved = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << "no settings file";
    // The file keeps the volume as a fraction, so 70% is 0.7.
    EXPECT_NEAR(saved["audio"]["music"].get<double>(), 0.7, 1e-9);
    // The list holds K alone: the new key replaced Space instead of joining it.
    EXPECT_EQ(saved["bindings"]["jump"], nlohmann::json::array({"K"}));

    {
        std::string error;
        Game again(home, error);
        // A failure here is an error and not a skip, since the first game has already opened a
        // window in this environment.
        ASSERT_TRUE(again.window) << error;
        ASSERT_TRUE(again.world().loadSceneNow("MainMenu"));
        // Six frames are enough: nothing is clicked, and text() reads a label even while its
        // screen is hidden.
        again.play(0.1);
        EXPECT_FLOAT_EQ(again.world().system<AudioSystem>()->groupVolume(AudioGroup::Music), 0.7f);
        EXPECT_EQ(again.text(musicValue), "70%");
        InputSystem& input = *again.world().system<InputSystem>();
        again.key(SDL_KEYDOWN, SDLK_SPACE);
        EXPECT_FALSE(input.getButton("Jump")) << "Space no longer jumps";
        // Space is released before K goes down, so the Jump seen next can come only from K.
        again.key(SDL_KEYUP, SDLK_SPACE);
        again.key(SDL_KEYDOWN, SDLK_k);
        EXPECT_TRUE(input.getButton("Jump")) << "K jumps";
        again.key(SDL_KEYUP, SDLK_k);
    }
    fs::remove_all(home);
}

} // namespace
} // namespace rc
