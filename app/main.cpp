// robot-city: the command line. Without --headless the game opens its window (when this build
// has the window front end); --headless runs the fixed-frame runner.

#include "app/Autopilot.h"
#include "app/Engine.h"
#include "app/NavMeshBake.h"
#include "app/Options.h"
#include "app/OwnFiles.h"
#include "app/Runner.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#ifdef RC_HAVE_WINDOW
#include "render/GameWindow.h"
#endif

namespace {

#ifdef RC_HAVE_WINDOW
int runWindowed(const rc::RunOptions& options) {
    if (!options.screenshot.empty()) {
        if (std::string refused = rc::refuseOwnFile("the screenshot", options.screenshot, options);
            !refused.empty()) {
            std::cerr << "robot-city: " << refused << "\n";
            return rc::kExitUsage;
        }
    }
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

    rc::WindowConfig config;
    config.fullscreen = options.fullscreen && !options.windowed;
    config.width = options.width;
    config.height = options.height;
    const bool shot = !options.screenshot.empty();
    if (shot) {
        // A screenshot run repeats exactly: fixed frames, no vsync, no focus pauses.
        config.vsync = false;
        config.pauseOnFocusLoss = false;
    }
    auto window = rc::GameWindow::open(world, config, error);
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
    auto reportAutopilot = [&autopilot] {
        if (autopilot) {
            std::cout << autopilot->summary() << "\n";
        }
    };
    if (!shot) {
        window->run(options.secondsGiven ? options.seconds : 0);
        reportAutopilot();
        return rc::kExitOk;
    }
    window->setCapture(true);
    const long long frames = std::max(1LL, std::llround(options.seconds * 60));
    long long played = 0;
    while (played < frames && window->frame(1.0 / 60)) {
        ++played;
    }
    if (std::string problem = rc::writePng(window->lastFrame(), options.screenshot);
        !problem.empty()) {
        std::cerr << "robot-city: " << problem << "\n";
        return rc::kExitUsage;
    }
    std::cout << "robot-city: wrote " << options.screenshot << " after " << played << " frames\n";
    reportAutopilot();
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
        return runWindowed(options);
    }
#else
    if (!options.headless) {
        std::cerr << "robot-city: this build has no window; playing the headless demo\n";
    }
#endif
    return rc::runHeadless(options, std::cout, std::cerr);
}
