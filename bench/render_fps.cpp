// Frames per second of the window at 1280 x 720 on a busy scene: a few hundred shapes of every
// kind under the sun's shadow, a particle emitter and a HUD; and what mixing its sound costs.
// Runs on whatever GL the machine has; CI uses SDL's offscreen driver on Mesa's software
// renderer:
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./bench_render_fps

#include "app/Engine.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "render/GameWindow.h"
#include "render/Mixer.h"
#include "render/SdlAudioOutput.h"
#include "render/SoundBank.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <vector>

namespace {

void buildBusyScene(rc::World& world, int objects) {
    rc::GameObject& cam = world.createObject("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<rc::Camera>();
    cam.transform().setPosition({0, 12, -30});
    cam.transform().setEulerAngles({20, 0, 0});
    auto& ground = world.createObject("Ground").addComponent<rc::MeshRenderer>();
    ground.shape = rc::MeshShape::Plane;
    ground.size = {200, 1, 200};
    for (int i = 0; i < objects; ++i) {
        rc::GameObject& o = world.createObject("Thing");
        float x = static_cast<float>(i % 20) * 4 - 40, z = static_cast<float>(i / 20) * 4 - 10;
        o.transform().setPosition({x, 1, z});
        auto& r = o.addComponent<rc::MeshRenderer>();
        r.shape = static_cast<rc::MeshShape>(i % 4);
        r.size = {1.5f, 2, 1.5f};
        r.color = {0.2f + 0.6f * static_cast<float>(i % 7) / 7, 0.4f,
                   0.8f - 0.1f * static_cast<float>(i % 5), 1};
    }
    world.createObject("Sparks").addComponent<rc::ParticleSystem>().emissionRate = 200;
    rc::GameObject& hud = world.createObject("HUD");
    hud.addComponent<rc::Canvas>();
    for (int i = 0; i < 12; ++i) {
        rc::GameObject& o = world.createObject("Widget", &hud.transform());
        auto& l = o.addComponent<rc::RectLayout>();
        l.anchorMin = l.anchorMax = l.pivot = {0, 0};
        l.offset = {20 + 100.0f * static_cast<float>(i), 20};
        l.size = {90, 60};
        o.addComponent<rc::Image>().color = {0.1f, 0.1f, 0.1f, 0.6f};
        auto& t = o.addComponent<rc::Text>();
        t.text = "Score 1234";
        t.fontSize = 18;
        t.color = {1, 1, 1, 1};
    }
}

// 1280 x 720 on SDL's offscreen driver (unless the environment names another), no vsync, no
// focus pauses, default key bindings (a world without settings).
std::unique_ptr<rc::GameWindow> openBenchWindow(rc::World& world, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    rc::WindowConfig config;
    config.width = 1280;
    config.height = 720;
    config.vsync = false;
    config.pauseOnFocusLoss = false;
    config.spriteDir = rc::assetsDirectory() / "sprites";
    config.soundDir = rc::assetsDirectory() / "sounds";
    config.modelDir = rc::assetsDirectory() / "models";
    return rc::GameWindow::open(world, config, error);
}

void BM_WindowFrame(benchmark::State& state) {
    rc::World world;
    std::string error;
    auto window = openBenchWindow(world, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    buildBusyScene(world, static_cast<int>(state.range(0)));
    window->frame(1.0 / 60); // shaders, meshes and fonts are made on the first frame
    for (auto _ : state) {
        window->frame(1.0 / 60);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = window->lastDrawCalls();
    state.counters["triangles"] = static_cast<double>(window->lastTriangles());
}
BENCHMARK(BM_WindowFrame)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The game's own busiest level in the window: MainScene on level 10 with its briefing
// continued, as a player sees it. Reports the frame rate (the mean, and the one of the median
// frame) and the slowest frame once loaded.
void BM_MainSceneWindow(benchmark::State& state) {
    rc::RunOptions options;
    options.headless = true; // saves in memory: the bench leaves the player's alone
    std::string error;
    auto engine = rc::Engine::create(options, error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    rc::World& world = engine->world();
    auto window = openBenchWindow(world, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine->prefs().setInt("CurrentLevel", 10);
    engine->prefs().setInt("Tutorial", 1);
    if (!world.loadSceneNow("MainScene")) {
        state.SkipWithError("no MainScene");
        return;
    }
    for (int i = 0; i < 30; ++i) { // shaders, meshes, fonts; the briefing starts typing
        window->frame(1.0 / 60);
    }
    if (auto* ui = world.system<rc::UISystem>()) {
        for (rc::GameObject* root : world.roots()) {
            for (rc::Button* b : root->getComponentsInChildren<rc::Button>()) {
                for (const auto& binding : b->onClick) {
                    if (binding.handler == "Continue") {
                        ui->clickObject(b->gameObject());
                    }
                }
            }
        }
    }
    for (int i = 0; i < 60; ++i) { // the controls come up: their first draw makes their fonts
        window->frame(1.0 / 60);
    }
    std::vector<double> frameMs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        window->frame(1.0 / 60);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    double worst = frameMs.empty() ? 0 : frameMs.back();
    double median = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
    state.counters["median_fps"] = median > 0 ? 1000 / median : 0;
    state.counters["p99_ms"] = frameMs.empty() ? 0 : frameMs[frameMs.size() * 99 / 100];
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["worst_ms"] = worst;
    state.counters["drawCalls"] = window->lastDrawCalls();
    state.counters["triangles"] = static_cast<double>(window->lastTriangles());
}
BENCHMARK(BM_MainSceneWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

// What the sound costs SDL's audio thread: one second of a loud fight mixed, in the device's
// blocks of 1024 frames: the mission music streaming, ten missiles in flight around the
// listener and thirty shots and explosions going off again as each ends.
void BM_MixFightSecond(benchmark::State& state) {
    rc::Trace trace;
    rc::Log log(trace);
    log.setEcho(false);
    constexpr int kRate = rc::SdlAudioOutput::kSampleRate;
    rc::SoundBank bank(rc::assetsDirectory() / "sounds", kRate, log);
    rc::Mixer mixer(kRate);
    mixer.setListener(rc::Listener{});
    rc::VoiceId next = 1;
    auto play = [&](const char* clip, rc::Vec3 at, bool loop) {
        const rc::VoiceId id = next++;
        mixer.play(id, std::make_unique<rc::ClipReader>(bank.clip(clip), kRate), 0.8f, loop);
        mixer.place(id, at);
    };
    play("gameplay_music", {}, true);
    for (int i = 0; i < 10; ++i) {
        play("missile_engine", {static_cast<float>(i * 7 - 30), 3, 20}, true);
    }
    const char* bursts[] = {"gunshot", "explosion", "big_explosion"};
    std::vector<float> block(2 * 1024);
    for (auto _ : state) {
        while (mixer.voiceCount() < 41) {
            play(bursts[next % 3], {static_cast<float>(next % 40) - 20, 0, 15}, false);
        }
        for (int frames = 0; frames < kRate; frames += 1024) {
            mixer.render(block.data(), 1024);
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixFightSecond)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
