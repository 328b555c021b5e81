// The executable's command line, run as a child process.

#include "app/Engine.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/prefs/DataDirectoryLock.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using ::testing::HasSubstr;

namespace {

struct Result {
    int code = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs robot-city with these arguments, no shell involved.
Result runRobotCity(std::vector<std::string> args) {
    std::string base = ::testing::TempDir() + "rc_cli_" + std::to_string(getpid());
    std::string outPath = base + ".out", errPath = base + ".err";
    std::vector<char*> argv;
    std::string exe = ROBOT_CITY_EXE;
    argv.push_back(exe.data());
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(o, 1);
        dup2(e, 2);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    Result r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return r;
}

// Sets environment variables for a test's children and puts back what was there.
class Environment {
public:
    explicit Environment(std::vector<std::pair<std::string, std::string>> values) {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name.c_str());
            saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~Environment() {
        for (const auto& [name, before] : saved_) {
            before ? setenv(name.c_str(), before->c_str(), 1) : unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A run's own folders in the test's temporary directory: the saves, the logs.
std::vector<std::pair<std::string, std::string>> ownFolders(const std::string& base) {
    return {{"XDG_DATA_HOME", base + "_data"},
            {"XDG_STATE_HOME", base + "_state"},
            {"XDG_CONFIG_HOME", base + "_config"}};
}

} // namespace

TEST(CommandLine, BadFlagsAndValuesExitTwoWithAClearMessage) {
    const std::string base = ::testing::TempDir() + "rc_cli_bad_" + std::to_string(getpid());
    Environment folders(ownFolders(base));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--headless", "--jump"}, "--jump"},
        {{"--headless", "--fps", "0"}, "--fps"},
        {{"--headless", "--fps", "sixty"}, "--fps"},
        {{"--headless", "--seed", "-3"}, "--seed"},
        {{"--headless", "--seed", "18446744073709551616"}, "--seed"},
        {{"--headless", "--seconds", "-1"}, "--seconds"},
        {{"--headless", "--seconds"}, "--seconds"},
        {{"--headless", "--scene", ""}, "--scene needs a value"},
        {{"--headless", "stray"}, "stray"},
        {{"--script", "road.script"}, "--script runs headless or with --screenshot"},
        {{"--screenshot", "a.png", "--trace", "t.jsonl"}, "--trace runs headless"},
        {{"--trace", "t.jsonl"}, "--trace runs headless"},
        {{"--fps", "30"}, "--fps runs headless"},
        {{"--headless", "--fps", "abc"},
         "--fps: 'abc' is not a whole number of frames a second from 1 to 1000"},
        {{"--headless", "--seconds", "x"}, "--seconds: 'x' is not a number of seconds from 0 to"},
        // The window names the scenes it has, as the headless runner does.
        {{"--headless", "--scene", "NoSuchScene"},
         "there is no scene \"NoSuchScene\" (the scenes are \"Launch\", \"MainMenu\""},
        {{"--scene", "NoSuchScene"},
         "there is no scene \"NoSuchScene\" (the scenes are \"Launch\", \"MainMenu\""},
        // Outputs go into folders that are there; none is made on the way.
        {{"--headless", "--trace", base + "_missing/t.jsonl"},
         "the trace file \"" + base + "_missing/t.jsonl\" cannot be written: there is no folder " +
             base + "_missing"},
        {{"--screenshot", base + "_missing/x.png"},
         "the screenshot \"" + base + "_missing/x.png\" cannot be written: there is no folder " +
             base + "_missing"},
        {{"--screenshot", ::testing::TempDir()}, "cannot be written: it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Result r = runRobotCity(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_THAT(r.err, HasSubstr("robot-city"));
        EXPECT_EQ(r.out, "") << "nothing ran";
    }
    EXPECT_FALSE(std::filesystem::exists(base + "_missing"));
    for (const char* folder : {"_data", "_state", "_config"}) {
        std::filesystem::remove_all(base + folder);
    }
}

TEST(CommandLine, HelpAndVersion) {
    Result help = runRobotCity({"-h"});
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"--headless", "--scene", "--script", "--trace", "--seed", "--fps",
                             "--seconds", "--data-dir", "--version"}) {
        EXPECT_THAT(help.out, HasSubstr(flag));
    }
    Result version = runRobotCity({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_THAT(version.out, ::testing::StartsWith("robot-city 0."));
    for (const char* library : {"Bullet 3.", "Recast/Detour 1.", "SQLite 3.", "CLI11 "}) {
        EXPECT_THAT(version.out, HasSubstr(library));
    }

    // The manual page says what every flag of --help does.
    std::string manual = slurp(std::string(std::getenv("RC_SOURCE_DIR")) + "/dist/robot-city.6");
    for (std::size_t at = manual.find("\\-"); at != std::string::npos; at = manual.find("\\-")) {
        manual.replace(at, 2, "-");
    }
    const std::regex flag("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), flag);
         it != std::sregex_iterator(); ++it) {
        EXPECT_THAT(manual, HasSubstr(it->str())) << "the manual page misses " << it->str();
    }
}

TEST(CommandLine, ScriptExitCodesReachTheShell) {
    std::string script =
        ::testing::TempDir() + "rc_cli_fail_" + std::to_string(getpid()) + ".script";
    std::ofstream(script) << "expect scene Demo2\n";
    Result r = runRobotCity({"--headless", "--script", script});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr(":1: expect scene Demo2"));
    std::filesystem::remove(script);
}

// Width and height from a PNG's header; zeros when the file is no PNG.
std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') {
        return {0, 0};
    }
    auto word = [&h](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
    return {word(16), word(20)};
}

// A screenshot run plays its script in the window (offscreen) from a fresh game and writes the
// last frame; a failed expectation still writes it but fails the run, like a headless script.
TEST(CommandLine, ScreenshotRunPlaysItsScriptInTheWindow) {
    const std::string base = ::testing::TempDir() + "rc_cli_shot_" + std::to_string(getpid());
    Environment folders(ownFolders(base)); // the player's saves stay where they are
    Environment drivers({{"SDL_VIDEODRIVER", "offscreen"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"LSAN_OPTIONS", "detect_leaks=0"}});
    struct Case {
        const char* script;
        int code;
        const char* out; // on stdout
        const char* err; // on stderr
    };
    const Case cases[] = {
        {"wait 0.5\nclick Canvas/Levels/Level1\nwait-until scene Loading max 1\n"
         "expect pref CurrentLevel 1\n",
         0, "scene \"Loading\"; the script ended; 2 of 2 checks held", ""},
        {"wait 0.1\nexpect scene MainMenu\n", 1, "wrote", ":2: expect scene MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::ofstream(base + ".script") << c.script;
        std::filesystem::remove(base + ".png");
        Result r = runRobotCity({"--screenshot", base + ".png", "-s", "320x180", "--scene",
                                 "LevelSelection", "--script", base + ".script"});
        if (r.code == 1 && (r.err.find("no OpenGL 3.3") != std::string::npos ||
                            r.err.find("no display") != std::string::npos)) {
            GTEST_SKIP() << "no GL context here: " << r.err;
        }
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_THAT(r.out, HasSubstr(c.out));
        EXPECT_THAT(r.err, HasSubstr(c.err));
        EXPECT_THAT(r.out, HasSubstr("wrote " + base + ".png after "));
        EXPECT_EQ(pngSize(base + ".png"), std::make_pair(320, 180));
    }
    Result unreadable = runRobotCity({"--screenshot", base + ".png", "--script", base + ".nope"});
    EXPECT_EQ(unreadable.code, 2);
    EXPECT_THAT(unreadable.err, HasSubstr("cannot be opened"));
    EXPECT_FALSE(std::filesystem::exists(base + "_data"));
    std::filesystem::remove(base + ".script");
    std::filesystem::remove(base + ".png");
}

// The files of a folder whose names start with prefix, in name order.
std::vector<std::filesystem::path> filesIn(const std::string& folder, const std::string& prefix) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (e.path().filename().string().starts_with(prefix)) {
            files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool noGl(const Result& r) {
    return r.code == 1 && (r.err.find("no OpenGL 3.3") != std::string::npos ||
                           r.err.find("no display") != std::string::npos);
}

// When a screenshot is taken, and how big it is: given --seconds, then; with neither --seconds
// nor a script, a second after the first screen that waits for the player (the title menu,
// after the splash and its loading bar; the mission's briefing); by default the window is the
// 1280 x 720 reference screen, also on a display that is no screen.
TEST(CommandLine, ScreenshotsAreTakenWhenAskedAtTheSizeAsked) {
    const std::string base = ::testing::TempDir() + "rc_cli_when_" + std::to_string(getpid());
    Environment env(ownFolders(base));
    Environment drivers({{"SDL_VIDEODRIVER", "offscreen"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"LSAN_OPTIONS", "detect_leaks=0"}});
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::pair<int, int> size;
    };
    const Case cases[] = {
        {{"--seconds", "0.1"}, "scene \"Launch\"; reached --seconds 0.100", {1280, 720}},
        {{"-s", "320x180"},
         "scene \"MainMenu\"; the screen waited for the player from 8.700 s; the picture is of "
         "1.000 s later",
         {320, 180}},
        {{"-s", "320x180", "--scene", "MainScene"},
         "scene \"MainScene\"; the screen waited for the player from 0.017 s",
         {320, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = {"--screenshot", base + ".png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = runRobotCity(args);
        if (noGl(r)) {
            GTEST_SKIP() << "no GL context here: " << r.err;
        }
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr(c.out));
        EXPECT_EQ(pngSize(base + ".png"), c.size);
    }
    std::filesystem::remove(base + ".png");
    for (const char* folder : {"_data", "_state", "_config"}) {
        std::filesystem::remove_all(base + folder);
    }
}

// A window run says on the terminal only what is meant for the person there: the game's log
// lines and the sound and display libraries' messages (no sound card: ALSA's complaints) go to
// the run's log file in the state directory, where the last five runs are kept. --verbose puts
// them on the terminal as well.
TEST(CommandLine, WindowRunsLogToAFileAndKeepTheTerminalForThePlayer) {
    const std::string base = ::testing::TempDir() + "rc_cli_log_" + std::to_string(getpid());
    Environment env(ownFolders(base));
    // The sound device as a player's game opens it: whatever the machine has.
    Environment drivers({{"SDL_VIDEODRIVER", "offscreen"}, {"LSAN_OPTIONS", "detect_leaks=0"}});
    unsetenv("SDL_AUDIODRIVER");
    const std::string logs = base + "_state/robot-city";
    std::filesystem::create_directories(logs);
    for (const char* old : {"20200101-000000-1", "20200101-000000-2", "20200101-000000-3",
                            "20200101-000000-4", "20200101-000000-5", "20200101-000000-6"}) {
        std::ofstream(logs + "/robot-city-" + old + ".log") << "an old run\n";
    }
    const std::string loggedAtOneSecond = "HandleRewardBasedVideoLoaded event received";
    std::vector<std::string> args = {"--screenshot", base + ".png", "-s",
                                     "160x120",      "--seconds",   "1.5"};
    Result quiet = runRobotCity(args);
    if (noGl(quiet)) {
        GTEST_SKIP() << "no GL context here: " << quiet.err;
    }
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_THAT(quiet.out, HasSubstr("wrote " + base + ".png"));
    const std::vector<std::filesystem::path> kept = filesIn(logs, "robot-city-");
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept.front().filename(), "robot-city-20200101-000000-3.log");
    const std::string log = slurp(kept.back().string());
    EXPECT_THAT(log, ::testing::StartsWith("robot-city 0."));
    EXPECT_THAT(log, HasSubstr("--screenshot " + base + ".png"));
    EXPECT_THAT(log, HasSubstr("\n" + loggedAtOneSecond + "\n"));

    args.push_back("--verbose");
    Result verbose = runRobotCity(args);
    EXPECT_EQ(verbose.code, 0);
    EXPECT_THAT(verbose.err, HasSubstr(loggedAtOneSecond));
    EXPECT_THAT(slurp(filesIn(logs, "robot-city-").back().string()), HasSubstr(loggedAtOneSecond));
    std::filesystem::remove(base + ".png");
    for (const char* folder : {"_data", "_state", "_config"}) {
        std::filesystem::remove_all(base + folder);
    }
}

// The bake writes each scene's mesh into the content it was pointed at, and an engine on that
// content then loads it instead of building.
TEST(CommandLine, BakeNavMeshWritesMeshesTheScenesThenLoad) {
    namespace fs = std::filesystem;
    const fs::path content = ::testing::TempDir() + "rc_cli_bake_" + std::to_string(getpid());
    fs::remove_all(content);
    fs::copy(rc::assetsDirectory(), content, fs::copy_options::recursive);
    fs::remove_all(content / "nav");
    // Links left where the bake writes lead nowhere it writes: the temporary file is made new
    // and the mesh's rename replaces the link, not the file it points at.
    fs::create_directories(content / "nav");
    fs::create_symlink(content / "scenes" / "MainScene.json",
                       content / "nav" / "MainScene.navmesh.part");
    fs::create_symlink(content / "scenes" / "build.json", content / "nav" / "MainScene.navmesh");
    const std::string scene = slurp((content / "scenes" / "MainScene.json").string());
    const std::string build = slurp((content / "scenes" / "build.json").string());
    ASSERT_EQ(setenv("ROBOT_CITY_ASSETS", content.c_str(), 1), 0);

    Result r = runRobotCity({"--bake-navmesh"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp((content / "scenes" / "MainScene.json").string()), scene);
    EXPECT_EQ(slurp((content / "scenes" / "build.json").string()), build);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(content / "nav" / "MainScene.navmesh")));
    EXPECT_THAT(r.out, HasSubstr("wrote " + (content / "nav" / "MainScene.navmesh").string()));
    EXPECT_THAT(r.out, HasSubstr("robot-city: baked "));
    EXPECT_GT(fs::file_size(content / "nav" / "MainScene.navmesh"), 1000u);

    rc::RunOptions options;
    options.headless = true;
    std::string error;
    auto engine = rc::Engine::create(options, error);
    ASSERT_TRUE(engine) << error;
    engine->world().log().setEcho(false);
    ASSERT_TRUE(engine->world().loadSceneNow("MainScene"));
    EXPECT_EQ(engine->world().system<rc::NavigationSystem>()->meshOrigin(),
              rc::NavMeshOrigin::Baked);

    unsetenv("ROBOT_CITY_ASSETS");
    fs::remove_all(content);
}

// A bake that cannot load a scene or write its folder exits like any other bad file.
TEST(CommandLine, BakeNavMeshFailuresExitTwo) {
    namespace fs = std::filesystem;
    const fs::path content = ::testing::TempDir() + "rc_cli_badbake_" + std::to_string(getpid());
    struct Case {
        const char* scene;
        bool navIsAFile;
        const char* message;
    };
    const Case cases[] = {
        {R"({"objects": []})", true, "cannot make"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})", false,
         "the scene \"A\" could not be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        fs::remove_all(content);
        fs::create_directories(content / "scenes");
        std::ofstream(content / "scenes" / "build.json")
            << R"({"scenes": [{"name": "A", "file": "a.json"}]})";
        std::ofstream(content / "scenes" / "a.json") << c.scene;
        if (c.navIsAFile) {
            std::ofstream(content / "nav") << "";
        }
        ASSERT_EQ(setenv("ROBOT_CITY_ASSETS", content.c_str(), 1), 0);
        Result r = runRobotCity({"--bake-navmesh"});
        unsetenv("ROBOT_CITY_ASSETS");
        EXPECT_EQ(r.code, 2);
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
    fs::remove_all(content);
}

// A trace or a screenshot never replaces a file of the game's own: its content, its saves, the
// script that runs, directly or through a link.
TEST(CommandLine, OutputsNeverReplaceTheGamesOwnFiles) {
    namespace fs = std::filesystem;
    const fs::path root = ::testing::TempDir() + "rc_cli_own_" + std::to_string(getpid());
    fs::remove_all(root);
    const fs::path content = root / "content";
    const fs::path data = root / "data";
    fs::create_directories(content / "scenes");
    fs::create_directories(data);
    std::ofstream(content / "scenes" / "build.json")
        << R"({"scenes": [{"name": "A", "file": "a.json"}]})";
    std::ofstream(content / "scenes" / "a.json") << R"({"objects": []})";
    std::ofstream(content / "settings.json") << "{}";
    const fs::path script = root / "run.script";
    std::ofstream(script) << "wait 0.1\n";
    fs::create_symlink(content / "scenes" / "a.json", root / "link.jsonl");
    fs::create_hard_link(script, root / "hard.jsonl");
    ASSERT_EQ(setenv("ROBOT_CITY_ASSETS", content.c_str(), 1), 0);
    const std::vector<std::string> headless = {"--headless", "--data-dir", data.string(),
                                               "--script", script.string()};
    struct Case {
        std::vector<std::string> args;
        fs::path own; // the file that must stay as it was
    };
    const Case cases[] = {
        {{"--trace", (content / "scenes" / "a.json").string()}, content / "scenes" / "a.json"},
        {{"--trace", (root / "link.jsonl").string()}, content / "scenes" / "a.json"},
        {{"--trace", (data / "prefs.sqlite").string()}, data / "prefs.sqlite"},
        {{"--trace", (data / "prefs.sqlite-wal").string()}, data / "prefs.sqlite-wal"},
        {{"--trace", script.string()}, script},
        {{"--trace", (root / "hard.jsonl").string()}, script},
        {{"--screenshot", (content / "settings.json").string()}, content / "settings.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        if (c.args.front() == "--trace") {
            args.insert(args.begin(), headless.begin(), headless.end());
        } else {
            args.insert(args.end(), {"--data-dir", data.string()});
        }
        const std::string before = slurp(c.own.string());
        Result r = runRobotCity(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_THAT(r.err, HasSubstr("would replace the game's own file " +
                                     fs::weakly_canonical(c.own).string()));
        EXPECT_EQ(slurp(c.own.string()), before);
    }
    std::vector<std::string> free = headless;
    free.insert(free.end(), {"--trace", (data / "run.jsonl").string()});
    EXPECT_EQ(runRobotCity(free).code, 0);
    unsetenv("ROBOT_CITY_ASSETS");
    fs::remove_all(root);
}

// One game per data directory: a second one names the process that holds it and stops, unless
// it only reads the saves.
TEST(CommandLine, ASecondGameOnTheSameSavesStopsOrOnlyReads) {
    namespace fs = std::filesystem;
    const fs::path data = ::testing::TempDir() + "rc_cli_lock_" + std::to_string(getpid());
    fs::remove_all(data);
    fs::create_directories(data);
    std::string error;
    auto held = rc::DataDirectoryLock::acquire(data, error);
    ASSERT_TRUE(held && held->locked()) << error;

    Result second = runRobotCity({"--headless", "--data-dir", data.string(), "--seconds", "0.1"});
    EXPECT_EQ(second.code, 2);
    EXPECT_THAT(second.err, HasSubstr("is in use by robot-city, process " + std::to_string(getpid())));
    EXPECT_THAT(second.err, HasSubstr("--read-only"));

    Result reader = runRobotCity(
        {"--headless", "--data-dir", data.string(), "--seconds", "0.1", "--read-only"});
    EXPECT_EQ(reader.code, 0) << reader.err;
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite")) << "a run that only reads writes nothing";

    held.reset();
    EXPECT_EQ(runRobotCity({"--headless", "--data-dir", data.string(), "--seconds", "0.1"}).code, 0);
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));
    fs::remove_all(data);
}
