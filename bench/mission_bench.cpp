// A whole mission's frame budgets on the game's own content, headless, one core:
//   - one 60 Hz frame of the busiest level of MainScene (physics steps, navigation, every
//     component): median under 1 ms;
//   - the same level with everything multiplied (its enemies and other actors, the city's
//     props, the traffic, the civilians walking their lines, and the nearest-target missiles
//     in the air: 200 per multiple; each copy stands on the streets near its original), against
//     one times all of it: the cost grows no more than linearly (10x at most 11 times 1x, 100x
//     at most 110 times);
//   - loading MainScene (from text, and again from the compiled cache): under 50 ms;
//   - the whole road of a new player (launch scene to a won level 1, tests/e2e/road.script):
//     at least 200 times faster than real time;
//   - the autopilot playing five minutes of the game: game seconds per wall second.
// Every figure is printed as a counter, so that scripts/bench.sh reads it from the JSON output.

#include "bench/Samples.h"

#include "app/Engine.h"
#include "app/Runner.h"
#include "game/world/CivillianController.h"
#include "game/world/DestroyProps.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/files/AssetLibrary.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/packages/TrafficSpawner.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#ifndef RC_SOURCE_DIR
#define RC_SOURCE_DIR "."
#endif

namespace {

using bench::Clock;
using bench::micros;
constexpr double kFrame = 1.0 / 60;
constexpr int kLevels = 10;
// Frames measured per scene load before the mission is loaded afresh: long enough for the
// fight to be in full flow, short enough that the player is still standing.
constexpr int kWarmFrames = 60;
constexpr int kWindowFrames = 300;

std::unique_ptr<rc::Engine> makeEngine() {
    rc::RunOptions options;
    options.headless = true;
    options.seed = 7;
    std::string error;
    auto engine = rc::Engine::create(options, error);
    if (engine) {
        engine->world().log().setEcho(false);
    } else {
        std::fprintf(stderr, "engine: %s\n", error.c_str());
    }
    return engine;
}

// The mission's level objects as MainScene.json lays them out: for each level, the template
// instances under it (by path), and the scene's props at the root.
struct SceneLayout {
    struct Instance {
        std::string path;
        std::string templateName;
    };
    std::vector<Instance> levels[kLevels + 1];
    std::vector<Instance> roots;
    std::size_t levelObjects[kLevels + 1] = {};
};

void collect(const nlohmann::json& o, const std::string& path,
             std::vector<SceneLayout::Instance>& out, std::size_t& count) {
    ++count;
    if (o.contains("template")) {
        out.push_back({path, o["template"].get<std::string>()});
    }
    for (const auto& c : o.value("children", nlohmann::json::array())) {
        collect(c, path + "/" + c.value("name", ""), out, count);
    }
}

SceneLayout readLayout() {
    SceneLayout layout;
    std::ifstream in(rc::assetsDirectory() / "scenes" / "MainScene.json");
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects")) {
        return layout;
    }
    for (const auto& o : scene["objects"]) {
        std::string name = o.value("name", "");
        for (int n = 1; n <= kLevels; ++n) {
            if (name == "Level" + std::to_string(n)) {
                collect(o, name, layout.levels[n], layout.levelObjects[n]);
            }
        }
        if (o.contains("template")) {
            layout.roots.push_back({name, o["template"].get<std::string>()});
        }
    }
    return layout;
}

// The level with the most objects under it.
int busiestLevel(const SceneLayout& layout) {
    int best = 1;
    for (int n = 1; n <= kLevels; ++n) {
        if (layout.levelObjects[n] > layout.levelObjects[best]) {
            best = n;
        }
    }
    return best;
}

// A running mission: MainScene at one level, the briefing continued, optionally multiplied.
class Mission {
public:
    // Nearest-target missiles kept in the air per multiple of the level.
    static constexpr int kMissilesPerMultiple = 200;

    Mission(int level, int scale, bool missiles)
        : level_(level), scale_(scale), missiles_(missiles ? kMissilesPerMultiple * scale : 0) {}

    bool start() {
        engine_ = makeEngine();
        if (!engine_) {
            return false;
        }
        rc::World& world = engine_->world();
        engine_->prefs().setInt("CurrentLevel", level_);
        engine_->prefs().setInt("Tutorial", 1);
        if (!world.loadSceneNow("MainScene")) {
            return false;
        }
        world.advance(kFrame);
        if (rc::GameObject* go = world.findPath("HUD/Instructions/Continue_Btn");
            go && go->activeInHierarchy()) {
            engine_->input().click("HUD/Instructions/Continue_Btn", *go);
        }
        world.advance(kFrame);
        if (scale_ > 1 || missiles_ > 0) {
            library_ = std::make_unique<rc::AssetLibrary>(world);
            std::string error;
            if (!library_->open(rc::assetsDirectory(), error)) {
                return false;
            }
            multiply();
        }
        for (int i = 0; i < kWarmFrames; ++i) {
            frame();
        }
        return true;
    }

    // One frame, with the missile count kept up outside the measured part.
    double frame() {
        topUpMissiles();
        auto t0 = Clock::now();
        engine_->world().advance(kFrame);
        return micros(Clock::now() - t0);
    }

    rc::World& world() { return engine_->world(); }

    // What the frame works on, for the figures: objects, navigation agents, missiles in the
    // air and the objects they hunt.
    struct Counts {
        std::size_t objects = 0, agents = 0, missiles = 0, targets = 0;
    };
    Counts counts() {
        rc::World& world = engine_->world();
        Counts c;
        c.objects = world.objectCount();
        if (auto* nav = world.system<rc::NavigationSystem>()) {
            c.agents = nav->agentCount();
        }
        std::erase_if(live_, [](const rc::Ref<rc::GameObject>& r) { return !r; });
        c.missiles = live_.size();
        c.targets = world.findAllWithTag("Enemy").size();
        return c;
    }

private:
    rc::Vec3 near(rc::Vec3 p, float spread) {
        rc::Random& r = engine_->world().random();
        return {p.x + r.range(-spread, spread), p.y, p.z + r.range(-spread, spread)};
    }

    // The walkable ground of the level, where it has one.
    const rc::NavMesh* streets() {
        auto* nav = engine_->world().system<rc::NavigationSystem>();
        return nav && !nav->mesh().empty() ? &nav->mesh() : nullptr;
    }

    // The street point nearest p, at p's height.
    rc::Vec3 onStreet(rc::Vec3 p) {
        const rc::NavMesh* mesh = streets();
        std::optional<rc::Vec3> q = mesh ? mesh->nearestPoint(p) : std::nullopt;
        return q ? rc::Vec3{q->x, p.y, q->z} : p;
    }

    // A place near p where a copy stands as the level's own actors do: on the streets (the
    // navigation mesh leaves out the buildings and what stands on the ground) and on a plot
    // of its own, so that copies are not built into the city or into each other. Its height
    // is the original's.
    rc::Vec3 freePlaceNear(rc::Vec3 p, float spread) {
        rc::Vec3 place = onStreet(near(p, spread));
        for (int attempt = 1; attempt < 20 && !claim(place); ++attempt) {
            place = onStreet(near(p, spread));
        }
        return place;
    }

    // Takes the plot at p, if nobody stands there yet.
    bool claim(rc::Vec3 p) {
        const auto cell = [](float v) { return static_cast<std::int64_t>(std::floor(v / kPlot)); };
        return plots_.insert((cell(p.x) << 32) ^ (cell(p.z) & 0xffffffff)).second;
    }

    void copy(const std::string& path, const std::string& templateName,
              bool (*keep)(rc::GameObject&)) {
        rc::World& world = engine_->world();
        rc::GameObject* original = world.findPath(path);
        if (!original || !original->activeInHierarchy() || !keep(*original)) {
            return;
        }
        rc::TemplateRef t = library_->templateRef(templateName);
        if (!t) {
            return;
        }
        rc::Vec3 at = original->transform().position();
        claim(at);
        for (int i = 1; i < scale_; ++i) {
            world.instantiate(t, freePlaceNear(at, 25), original->transform().rotation());
        }
    }

    // Another civilian line beside an existing one: the same walk shifted, its points kept
    // on the streets.
    void copyLine(const CivillianWaypointController& line) {
        rc::World& world = engine_->world();
        rc::GameObject& root = world.createObject(line.gameObject().name() + " copy");
        const rc::Vec3 shift = near(rc::Vec3::zero(), 25);
        auto& copy = root.addComponent<CivillianWaypointController>();
        copy.civillian_prfb = line.civillian_prfb;
        copy.speed = line.speed;
        for (const rc::ObjectRef& point : line.wayPoints) {
            if (rc::GameObject* p = point.get()) {
                rc::GameObject& q = world.createObject(p->name(), &root.transform());
                q.transform().setPosition(onStreet(p->transform().position() + shift));
                copy.wayPoints.emplace_back(&q);
            }
        }
    }

    void multiply() {
        static const SceneLayout layout = readLayout();
        rc::World& world = engine_->world();
        if (scale_ > 1) {
            for (const auto& inst : layout.levels[level_]) {
                copy(inst.path, inst.templateName, [](rc::GameObject&) { return true; });
            }
            for (const auto& inst : layout.roots) {
                copy(inst.path, inst.templateName,
                     [](rc::GameObject& o) { return o.getComponent<DestroyProps>() != nullptr; });
            }
            std::vector<const CivillianWaypointController*> lines;
            for (rc::GameObject* root : world.roots()) {
                for (auto* spawner : root->getComponentsInChildren<rc::TrafficSpawner>()) {
                    spawner->maxCars *= scale_;
                    spawner->spawnInterval /= static_cast<float>(scale_);
                    spawner->carSpacing /= static_cast<float>(scale_);
                }
                for (auto* line : root->getComponentsInChildren<CivillianWaypointController>()) {
                    lines.push_back(line);
                }
            }
            for (const CivillianWaypointController* line : lines) {
                for (int i = 1; i < scale_; ++i) {
                    copyLine(*line);
                }
            }
        }
        missile_ = library_->templateRef("PlayerMissile");
        if (rc::GameObject* player = world.findWithTag("Player")) {
            centre_ = player->transform().position();
        }
    }

    void topUpMissiles() {
        if (!missile_) {
            return;
        }
        rc::World& world = engine_->world();
        std::erase_if(live_, [](const rc::Ref<rc::GameObject>& r) { return !r; });
        while (static_cast<int>(live_.size()) < missiles_) {
            rc::Vec3 at = near(centre_, 60);
            at.y = 25;
            rc::GameObject* m = world.instantiate(missile_, at, rc::Quat::identity());
            if (!m) {
                missile_ = nullptr;
                return;
            }
            live_.push_back(rc::Ref<rc::GameObject>(m));
        }
    }

    // The side of a copy's plot, in metres.
    static constexpr float kPlot = 3;

    int level_, scale_, missiles_;
    std::unique_ptr<rc::Engine> engine_;
    std::unique_ptr<rc::AssetLibrary> library_;
    rc::TemplateRef missile_;
    rc::Vec3 centre_;
    std::vector<rc::Ref<rc::GameObject>> live_;
    std::unordered_set<std::int64_t> plots_;
};

bool haveMainScene() {
    auto engine = makeEngine();
    return engine && engine->world().sceneIndex("MainScene") >= 0;
}

// Frames of a running mission, each timed on its own; the mission restarts every window.
void runFrames(benchmark::State& state, int scale, bool missiles) {
    if (!haveMainScene()) {
        state.SkipWithError("no MainScene in the build list");
        return;
    }
    const int level = busiestLevel(readLayout());
    bench::Samples samples;
    std::unique_ptr<Mission> mission;
    Mission::Counts counts;
    int left = 0;
    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            mission = std::make_unique<Mission>(level, scale, missiles);
            if (!mission->start()) {
                state.SkipWithError("the mission did not start");
                return;
            }
            counts = mission->counts();
            left = kWindowFrames;
            state.ResumeTiming();
        }
        samples.add(state, mission->frame());
        --left;
    }
    state.counters["level"] = level;
    state.counters["objects"] = static_cast<double>(counts.objects);
    state.counters["agents"] = static_cast<double>(counts.agents);
    state.counters["missiles"] = static_cast<double>(counts.missiles);
    state.counters["targets"] = static_cast<double>(counts.targets);
    state.counters["frames"] = static_cast<double>(samples.size());
    samples.report(state);
}

void MainSceneFrame(benchmark::State& state) {
    runFrames(state, 1, false);
}
// range(0): the multiple of everything in the level, 200 missiles per multiple included.
void StressFrame(benchmark::State& state) {
    runFrames(state, static_cast<int>(state.range(0)), true);
}

BENCHMARK(MainSceneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(StressFrame)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

// Loading MainScene into a fresh engine: range(0) 0 = the first load in the process (parse and
// compile the scene text, stage, commit, bake the navigation mesh), 1 = the scene loaded again
// (the compiled scene and its baked mesh are kept).
void MainSceneLoad(benchmark::State& state) {
    if (!haveMainScene()) {
        state.SkipWithError("no MainScene in the build list");
        return;
    }
    const bool cached = state.range(0) == 1;
    bench::Samples samples;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = makeEngine();
        rc::World& world = engine->world();
        engine->prefs().setInt("CurrentLevel", busiestLevel(readLayout()));
        if (cached) {
            world.loadSceneNow("MainScene");
            world.loadSceneNow("Launch");
        } else {
            rc::NavMesh::forgetBuilds();
        }
        state.ResumeTiming();
        bool loaded = false;
        bench::timed(state, samples, [&] { loaded = world.loadSceneNow("MainScene"); });
        if (!loaded) {
            state.SkipWithError("MainScene did not load");
            return;
        }
        state.PauseTiming();
        state.counters["objects"] = static_cast<double>(world.objectCount());
        engine.reset();
        state.ResumeTiming();
    }
    samples.report(state);
}
BENCHMARK(MainSceneLoad)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The scripted road through the headless runner, as CI runs it (no trace file). range(0):
// 0 = a fresh process (the navigation mesh baked on the way), 1 = a later run (kept).
void RoadRun(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    rc::RunOptions options;
    options.headless = true;
    options.seed = 7;
    options.script = RC_SOURCE_DIR "/tests/e2e/road.script";
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (cold) {
            rc::NavMesh::forgetBuilds();
        }
        auto t0 = Clock::now();
        int rc = rc::runHeadless(options, out, err);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        if (rc != rc::kExitOk) {
            state.SkipWithError(("the road run failed: " + err.str()).c_str());
            return;
        }
        long frames = 0;
        std::string report = out.str();
        auto at = report.rfind("robot-city: ");
        if (at == std::string::npos ||
            std::sscanf(report.c_str() + at, "robot-city: %ld frames", &frames) != 1) {
            state.SkipWithError("no frame count in the report");
            return;
        }
        simulated += static_cast<double>(frames) / options.fps;
    }
    state.counters["game_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["realtime_x"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(RoadRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The autopilot playing the game from the launch scene for five minutes of game time (every
// mission, won and lost, and the menus between), as soak runs and demos run it.
void AutopilotRun(benchmark::State& state) {
    rc::RunOptions options;
    options.headless = true;
    options.seed = 7;
    options.autopilot = true;
    options.seconds = 300;
    options.secondsGiven = true;
    double wall = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        auto t0 = Clock::now();
        int rc = rc::runHeadless(options, out, err);
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        if (rc != rc::kExitOk) {
            state.SkipWithError(("the autopilot run failed: " + err.str()).c_str());
            return;
        }
    }
    const double simulated = options.seconds * static_cast<double>(state.iterations());
    state.counters["game_s"] = options.seconds;
    state.counters["realtime_x"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(AutopilotRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
