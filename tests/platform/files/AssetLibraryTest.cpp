/*
 * Runs the asset library against real folders: opening reads the build list and indexes the
 * templates, installing hands the scenes to the world, and loading then goes by name. Each test
 * writes its own files into a temporary root, so it can also damage them between steps and see
 * what the library still holds in memory. Refused build lists and failed loads must leave the
 * library and the running scene as they were.
 */
#include "FilesFixture.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace rc;
using namespace rc::test;
namespace fs = std::filesystem;

namespace {

// An assets root in a fresh temporary folder.
struct AssetsOnDisk : FilesTest {
    fs::path root;

    AssetsOnDisk() {
        // Shared by all tests in the process. Together with the process id it gives each fixture
        // its own folder, also when several test processes run at once.
        static std::atomic<int> counter{0};
        root = fs::temp_directory_path() /
               ("rc_files_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
    }
    ~AssetsOnDisk() override {
        // The overload with an error code does not throw on a file system error, which would end
        // the program if it escaped a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void write(const fs::path& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the library reads it. Binary mode keeps the text byte for byte.
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    void writeGame() {
        write("scenes/build.json", R"({"scenes": [{"name": "MainMenu", "file": "menu.json"},
                                                  {"name": "Broken", "file": "broken.json"},
                                                  {"name": "MainScene", "file": "main.json"}],
                                       "layers": {"Enemy": 9, "Player": 8}})");
        write("scenes/menu.json",
              R"({"objects": [{"name": "Menu"}, {"id": "c", "template": "Crate"}]})");
        // The first object is valid and the second is not, so the error lies at objects[1] and a
        // load that gives up there must not leave "Half" behind.
        write("scenes/broken.json", R"({"objects": [{"name": "Half"},
            {"components": [{"type": "Everything", "fields": {"speed": "fast"}}]}]})");
        write("scenes/main.json", R"({"objects": [{"name": "Level", "layer": "Enemy"}]})");
        write("templates/Crate.json", R"({"root": {"name": "Crate"}})");
        write("templates/notes.txt", "not a template");
    }
    std::string openError() {
        std::string error;
        EXPECT_FALSE(library.open(root, error));
        return error;
    }
};

} // namespace

TEST_F(AssetsOnDisk, BuildListAndTemplateIndexComeFromTheFolders) {
    writeGame();
    std::string error;
    ASSERT_TRUE(library.open(root, error)) << error;
    // The order is that of the build list, not of the alphabet, since it decides the scene index:
    // MainScene is third and so has index 2.
    EXPECT_EQ(library.sceneNames(), (std::vector<std::string>{"MainMenu", "Broken", "MainScene"}));
    EXPECT_EQ(library.templateNames(), (std::vector<std::string>{"Crate"}));
    EXPECT_EQ(world.layerIndex("Enemy"), 9);
    // The scenes reach the world only through this call, so it has to come before the first load
    // by name.
    library.install();
    EXPECT_EQ(world.sceneIndex("MainScene"), 2);

    ASSERT_TRUE(world.loadSceneNow("MainMenu"));
    EXPECT_NE(world.find("Menu"), nullptr);
    EXPECT_NE(world.find("Crate"), nullptr);
    ASSERT_TRUE(world.loadSceneNow("MainScene"));
    // The scene file says "Enemy", which the build list maps to 9.
    EXPECT_EQ(world.find("Level")->layer(), 9);

    // Names are looked up, never made into paths.
    for (const char* name : {"../scenes/menu", "menu.json", "menu", "../../etc/passwd", ""}) {
        // "menu" is the stem of an existing file but not a scene name, so even a harmless-looking
        // file name is refused.
        EXPECT_FALSE(world.loadScene(name)) << name;
        std::vector<GameObject*> roots;
        EXPECT_FALSE(library.stageScene(name, roots, error));
    }
    // "notes" exists as a .txt file and "crate" differs from the real name only by case; neither
    // may match.
    for (const char* name : {"../templates/Crate", "Crate.json", "notes", "crate"}) {
        EXPECT_EQ(library.templateRef(name), nullptr) << name;
    }
    // A find() result of 0 means that the report starts with the path of the broken file.
    EXPECT_TRUE(library.validateAll().size() == 1u &&
                library.validateAll()[0].find("scenes/broken.json") == 0)
        << "only the broken scene is reported";
}

TEST_F(AssetsOnDisk, AFailedLoadLeavesTheRunningSceneAsItWas) {
    writeGame();
    std::string error;
    ASSERT_TRUE(library.open(root, error)) << error;
    library.install();
    ASSERT_TRUE(world.loadSceneNow("MainMenu"));
    // Taken after MainMenu is running, so that an object left over from the failed load would show
    // as a higher count.
    const std::size_t objects = world.objectCount();

    ASSERT_TRUE(world.loadScene("Broken"));
    world.advance(0.02);
    EXPECT_EQ(world.activeSceneName(), "MainMenu");
    EXPECT_NE(world.find("Menu"), nullptr);
    EXPECT_EQ(world.find("Half"), nullptr);
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_TRUE(world.log().contains("scene \"Broken\" failed to load: scenes/broken.json: "
                                     "objects[1].components[0].fields.speed: expected a number, "
                                     "found the text \"fast\""))
        << (world.log().lines().empty() ? "" : world.log().lines().back().text);
}

TEST_F(AssetsOnDisk, EachFileIsReadOnce) {
    writeGame();
    std::string error;
    ASSERT_TRUE(library.open(root, error)) << error;
    library.install();
    ASSERT_TRUE(world.loadSceneNow("MainMenu"));
    // From here on the disk no longer has a usable menu or Crate, so the second load can succeed
    // only from what the first one kept.
    write("scenes/menu.json", "garbage");
    fs::remove(root / "templates/Crate.json");
    ASSERT_TRUE(world.loadSceneNow("MainMenu")) << "the compiled form is cached";
    EXPECT_NE(world.find("Crate"), nullptr);
}

TEST_F(AssetsOnDisk, BadBuildListsAreRefused) {
    struct Case {
        std::string buildList;
        std::string message;
    };
    // Most cases are built to have just one thing wrong. outside.json does exist, so it is refused
    // for its place and not for being absent, and build.json lies in scenes/ but does not count as
    // a scene. The lone "{" fails at column 2, one past its only character. Layer 40 is beyond the
    // 32 layers, numbered 0 to 31.
    const std::vector<Case> cases = {
        {R"({"scenes": [{"name": "A", "file": "../outside.json"}]})",
         "scenes/build.json: scenes[0].file: no scene file \"../outside.json\" in scenes/"},
        {R"({"scenes": [{"name": "A", "file": "missing.json"}]})",
         "scenes[0].file: no scene file \"missing.json\""},
        {R"({"scenes": [{"name": "A", "file": "build.json"}]})",
         "scenes[0].file: no scene file \"build.json\""},
        {R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "A", "file": "a.json"}]})",
         "scenes[1].name: the scene \"A\" is listed twice"},
        {R"({"scenes": [], "layers": {"Water": 40}})",
         "layers.Water: expected a layer number from 0 to 31"},
        {R"({"scenes": [{"name": "A"}]})",
         "scenes[0]: expected {\"name\": \"scene name\", \"file\":"},
        {R"({"scenes": [], "scenes": []})", "scenes/build.json: scenes: duplicate key \"scenes\""},
        {"{", "scenes/build.json:1:2: not valid JSON"},
        // Found only after the scenes and layers read fine: still nothing of it may stay.
        {R"({"scenes": [{"name": "A", "file": "a.json"}], "layers": {"Zone": 14},
             "separateLayers": [["Zone", "Nowhere"]]})",
         "scenes/build.json: separateLayers: \"Nowhere\" is not a layer name"},
    };
    // Written before the loop so that the cases naming a.json get past the file check and fail at
    // the later rule they are meant for.
    write("scenes/a.json", R"({"objects": []})");
    write("outside.json", R"({"objects": []})");
    for (const auto& c : cases) {
        // The same library is opened again for each case, so anything kept from one refused list
        // would show up in the checks of the next.
        write("scenes/build.json", c.buildList);
        std::string error = openError();
        EXPECT_NE(error.find(c.message), std::string::npos) << c.buildList << "\n  gave: " << error;
        EXPECT_TRUE(library.sceneNames().empty());
        // The last case defines Zone as layer 14 before it fails, and -1 shows that the world
        // never got it.
        EXPECT_EQ(world.layerIndex("Zone"), -1);
    }
    fs::remove(root / "scenes/build.json");
    // Compares the whole message, not a part of it as the cases above do.
    EXPECT_EQ(openError(), "scenes/build.json: missing");
}
