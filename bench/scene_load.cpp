// Loading a 5,000-object scene: from text (read, parse, compile, stage, commit) and from the
// cached compiled form (stage and commit only, what every later load of the scene costs).
// Budget: under 100 ms for either in a Release build. And loading then unloading scenes of
// 10,000 and 100,000 objects: each object costs the same, so ten times the objects take under
// ten times as long.

#include "platform/core/World.h"
#include "platform/files/AssetLibrary.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kGroups = 500; // each: a root, three children and a 6-object instance: 10 objects
constexpr int kObjectsPerGroup = 10;

class Spinner : public rc::Behaviour {
public:
    float speed = 0;
    int lane = 0;
    std::string label;
    rc::Vec3 axis;
    rc::ObjectRef target;
    std::vector<rc::ObjectRef> waypoints;
    void onFrame() override {}
};

void registerTypes(rc::World& world) {
    world.registry()
        .add<Spinner>("Spinner")
        .field("speed", &Spinner::speed)
        .field("lane", &Spinner::lane)
        .field("label", &Spinner::label)
        .field("axis", &Spinner::axis)
        .field("target", &Spinner::target)
        .field("waypoints", &Spinner::waypoints);
}

const char* kTurret = R"({"root": {"id": "base", "name": "Turret", "children": [
  {"id": "gun", "name": "Gun", "components": [{"type": "Spinner", "fields": {"speed": 3, "target": {"ref": "base"}}}],
   "children": [{"id": "muzzle", "name": "Muzzle"}, {"id": "flash", "name": "Flash", "active": false}]},
  {"id": "foot", "name": "Foot"}, {"id": "sensor", "name": "Sensor"}]}})";

std::string sceneText(int groups = kGroups) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < groups; ++i) {
        std::string id = std::to_string(i);
        if (i)
            s += ",";
        s +=
            R"({"id": "g)" + id +
            R"(", "name": "Group", "tag": "Enemy", "transform": {"position": [)" + id +
            R"(, 0, 1], "rotation": [0, 45, 0]}, "components": [{"type": "Spinner", "fields": {"speed": 1.5, "lane": 2,
             "label": "group", "axis": [0, 1, 0], "target": {"ref": "t)" +
            id + R"(/muzzle"}, "waypoints": [{"ref": "a)" + id + R"("}, {"ref": "b)" + id +
            R"("}]}}], "children": [
             {"id": "a)" +
            id + R"(", "name": "A", "transform": {"position": [1, 0, 0]}},
             {"id": "b)" +
            id +
            R"(", "name": "B", "components": [{"type": "Spinner", "fields": {"target": {"ref": "g)" +
            id + R"("}}}]},
             {"id": "c)" +
            id + R"(", "name": "C"},
             {"id": "t)" +
            id +
            R"(", "template": "Turret", "overrides": {"gun": {"components": {"Spinner": {"speed": 9}}}}}]})";
    }
    return s + "]}";
}

void SceneLoadFromText(benchmark::State& state) {
    const std::string text = sceneText();
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<rc::World>();
        world->log().setEcho(false);
        registerTypes(*world);
        auto library = std::make_unique<rc::AssetLibrary>(*world);
        library->addTemplateText("Turret", kTurret);
        library->addSceneText("Big", text);
        state.ResumeTiming();

        library->install();
        if (!world->loadSceneNow("Big"))
            state.SkipWithError("the scene did not load");

        state.PauseTiming(); // tearing the world down is not part of the load
        objects = world->objectCount();
        library.reset();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}

void SceneLoadCached(benchmark::State& state) {
    rc::World world;
    world.log().setEcho(false);
    registerTypes(world);
    rc::AssetLibrary library(world);
    library.addTemplateText("Turret", kTurret);
    library.addSceneText("Big", sceneText());
    library.addSceneText("Empty", R"({"objects": []})");
    library.install();
    world.loadSceneNow("Big"); // compiles once
    for (auto _ : state) {
        state.PauseTiming();
        world.loadSceneNow("Empty"); // unloading the previous copy is not part of the load
        state.ResumeTiming();
        if (!world.loadSceneNow("Big"))
            state.SkipWithError("the scene did not load");
    }
    state.counters["objects"] = static_cast<double>(world.objectCount());
}

// range(0) objects, loaded from the compiled scene and then unloaded by loading an empty one.
void SceneLoadUnload(benchmark::State& state) {
    rc::World world;
    world.log().setEcho(false);
    registerTypes(world);
    rc::AssetLibrary library(world);
    library.addTemplateText("Turret", kTurret);
    library.addSceneText("Big", sceneText(static_cast<int>(state.range(0)) / kObjectsPerGroup));
    library.addSceneText("Empty", R"({"objects": []})");
    library.install();
    world.loadSceneNow("Big"); // compiles once
    world.loadSceneNow("Empty");
    std::size_t objects = 0;
    for (auto _ : state) {
        if (!world.loadSceneNow("Big"))
            state.SkipWithError("the scene did not load");
        state.PauseTiming();
        objects = world.objectCount();
        state.ResumeTiming();
        world.loadSceneNow("Empty");
    }
    state.counters["objects"] = static_cast<double>(objects);
}

BENCHMARK(SceneLoadFromText)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneLoadCached)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneLoadUnload)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
