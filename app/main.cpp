// robot-city: the command line. Without --headless the game opens its window (when this build
// has the window front end); --headless runs the fixed-frame runner, and so does --screenshot,
// with its frames drawn in the window.

#include "app/Autopilot.h"
#include "app/Engine.h"
#include "app/NavMeshBake.h"
#include "app/Options.h"
#include "app/OwnFiles.h"
#include "app/Runner.h"

#include <iostream>
#include <optional>
#ifdef RC_HAVE_WINDOW
#include "render/GameWindow.h"
#endif

namespace {

#ifdef RC_HAVE_WINDOW
rc::WindowConfig windowConfig(const rc::RunOptions& options) {
    rc::WindowConfig config;
    config.fullscreen = options.fullscreen && !options.windowed;
    config.width = options.width;
    config.height = options.height;
    config.spriteDir = rc::assetsDirectory() / "sprites";
    config.soundDir = rc::assetsDirectory() / "sounds";
    config.modelDir = rc::assetsDirectory() / "models";
    return config;
}

// A screenshot run: the fixed-frame runner's frames (a script's, or --seconds of them) played
// and drawn in the window, the last one written to the file. It repeats exactly: fixed
// frames, no vsync, no pauses when the focus goes.
class ScreenshotFrames final : public rc::FramePlayer {
public:
    explicit ScreenshotFrames(const rc::RunOptions& options) : options_(options) {}

    std::string begin(rc::Engine& engine) override {
        rc::WindowConfig config = windowConfig(options_);
        config.vsync = false;
        config.pauseOnFocusLoss = false;
        std::string error;
        window_ = rc::GameWindow::open(engine.world(), config, error);
        if (window_) {
            window_->setCapture(true);
        }
        return error;
    }
    bool frame(double seconds) override { return window_->frame(seconds); }
    std::string end(std::int64_t frames, std::ostream& out) override {
        if (std::string problem = rc::writePng(window_->lastFrame(), options_.screenshot);
            !problem.empty()) {
            return problem;
        }
        out << "robot-city: wrote " << options_.screenshot << " after " << frames << " frames\n";
        return "";
    }
    void close() override { window_.reset(); }

private:
    const rc::RunOptions& options_;
    std::unique_ptr<rc::GameWindow> window_;
};

// The game in its window at the real frame rate until it is closed.
int runWindowed(const rc::RunOptions& options) {
    std::string error;
    auto engine = rc::Engine::create(options, error);
    if (!engine) {
        std::cerr << "robot-city: " << error << "\n";
        return rc::kExitUsage;
    }
    rc::World& world = engine->world();
    const std::string scene = options.scene.empty() && !world.buildList().empty()
                                  ? world.buildList().front().name
                                  : options.scene;
    if (world.sceneIndex(scene) < 0) {
        std::cerr << "robot-city: there is no scene \"" << scene << "\"\n";
        return rc::kExitUsage;
    }
    auto window = rc::GameWindow::open(world, windowConfig(options), error);
    if (!window) {
        std::cerr << "robot-city: " << error << "\n";
        return rc::kExitExpectationFailed;
    }
    if (!world.loadSceneNow(scene)) {
        std::cerr << "robot-city: the scene \"" << scene << "\" could not be loaded\n";
        return rc::kExitUsage;
    }
    std::optional<rc::Autopilot> autopilot;
    if (options.autopilot) {
        autopilot.emplace(world, std::cout, options.seed);
        window->setBeforeAdvance([&autopilot] { autopilot->beforeFrame(); });
    }
    window->run(options.secondsGiven ? options.seconds : 0);
    if (autopilot) {
        std::cout << autopilot->summary() << "\n";
    }
    return rc::kExitOk;
}
#endif

} // namespace

int main(int argc, char** argv) {
    rc::RunOptions options;
    if (auto code = rc::parseCommandLine(argc, argv, options, std::cout, std::cerr)) {
        return *code;
    }
    if (options.bakeNavMesh) {
        return rc::bakeNavMeshes(options, std::cout, std::cerr);
    }
#ifdef RC_HAVE_WINDOW
    if (!options.screenshot.empty()) {
        if (std::string refused = rc::refuseOwnFile("the screenshot", options.screenshot, options);
            !refused.empty()) {
            std::cerr << "robot-city: " << refused << "\n";
            return rc::kExitUsage;
        }
        ScreenshotFrames frames(options);
        return rc::runFixedFrames(options, frames, std::cout, std::cerr);
    }
    if (!options.headless) {
        return runWindowed(options);
    }
#else
    if (!options.headless) {
        std::cerr << "robot-city: this build has no window; playing the headless demo\n";
    }
#endif
    return rc::runHeadless(options, std::cout, std::cerr);
}
