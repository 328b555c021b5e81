// robot-city: the command line. Without --headless the game opens its window (when this build
// has the window front end); --headless runs the fixed-frame runner, and so does --screenshot,
// with its frames drawn in the window.

#include "app/Autopilot.h"
#include "app/Engine.h"
#include "app/NavMeshBake.h"
#include "app/Options.h"
#include "app/RunLog.h"
#include "app/Runner.h"

#include <ctime>
#include <iostream>
#include <optional>
#ifdef RC_HAVE_WINDOW
#include "render/GameWindow.h"
#endif

namespace {

#ifdef RC_HAVE_WINDOW
// The first line of a window run's log file: what ran, and when.
std::string logHeader(int argc, char** argv) {
    const std::time_t now = std::time(nullptr);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    std::string header = rc::versionName() + ", " + when + ":";
    for (int i = 0; i < argc; ++i) {
        header += std::string(" ") + argv[i];
    }
    return header;
}

rc::WindowConfig windowConfig(const rc::RunOptions& options) {
    rc::WindowConfig config;
    // Neither flag: as the player's settings say.
    if (options.fullscreen || options.windowed) {
        config.fullscreen = options.fullscreen;
    }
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
    ScreenshotFrames(const rc::RunOptions& options, rc::RunLog& log)
        : options_(options), log_(log) {}

    std::string begin(rc::Engine& engine) override {
        log_.attach(engine.world().log());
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
    rc::RunLog& log_;
    std::unique_ptr<rc::GameWindow> window_;
};

// The game in its window at the real frame rate until it is closed.
int runWindowed(const rc::RunOptions& options, rc::RunLog& log) {
    std::ostream& err = log.terminal();
    std::string error;
    auto engine = rc::Engine::create(options, error);
    if (!engine) {
        err << "robot-city: " << error << "\n";
        return rc::kExitUsage;
    }
    rc::World& world = engine->world();
    log.attach(world.log());
    const std::string scene = rc::startScene(world, options, error);
    if (scene.empty()) {
        err << "robot-city: " << error << "\n";
        return rc::kExitUsage;
    }
    auto window = rc::GameWindow::open(world, windowConfig(options), error);
    if (!window) {
        err << "robot-city: " << error << "\n";
        return rc::kExitExpectationFailed;
    }
    if (!world.loadSceneNow(scene)) {
        err << "robot-city: " << rc::sceneLoadFailure(world, scene) << "\n";
        return rc::kExitUsage;
    }
    std::optional<rc::Autopilot> autopilot;
    if (options.autopilot) {
        autopilot.emplace(world, std::cout, options.seed);
        window->setBeforeAdvance([&autopilot] { autopilot->beforeFrame(); });
    }
    window->run(options.secondsGiven ? options.seconds : 0);
    // The game's last save; values it could not save are named where the player sees them.
    if (std::string unsaved = engine->prefs().finish(); !unsaved.empty()) {
        err << "robot-city: " << unsaved << "\n";
    }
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
    if (!options.headless) {
        rc::RunLog log(options.verbose, logHeader(argc, argv));
        if (!options.screenshot.empty()) {
            ScreenshotFrames frames(options, log);
            return rc::runFixedFrames(options, frames, std::cout, log.terminal());
        }
        return runWindowed(options, log);
    }
#else
    if (!options.headless) {
        std::cerr << "robot-city: this build has no window; playing the headless demo\n";
    }
#endif
    return rc::runHeadless(options, std::cout, std::cerr);
}
