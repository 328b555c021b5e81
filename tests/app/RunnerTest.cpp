/*
 * Runs the headless runner inside the test process and checks its exit code, its two output
 * streams and the trace it leaves on disk. The fixture holds the options, and each test adjusts
 * them before calling its run helper, which stores the captured text for the checks that follow.
 * Options last from one run to the next within a test, so a script or scene set earlier stays in
 * force until it is cleared. The exit codes expected are 0 for a finished run, 1 for a script line
 * that failed and 2 for input that was refused.
 */
#include "app/Runner.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace rc;
using ::testing::HasSubstr;

namespace {

// Runs the demo game headless with a script and a trace file in a fresh directory.
struct Run : ::testing::Test {
    // Holds the scripts and traces of one test. SetUp empties it first, and nothing removes it
    // afterwards, so a failed test's trace can still be read.
    std::filesystem::path dir;
    RunOptions options;
    std::string out, err;

    void SetUp() override {
        // The engine-level runs use the demo scenes built in code, not the game's content.
        ::setenv("ROBOT_CITY_ASSETS",
                 (std::filesystem::path(::testing::TempDir()) / "no-assets").c_str(), 1);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests that run at the same time in separate
        // processes out of each other's files.
        dir = std::filesystem::path(::testing::TempDir()) /
              (std::string("rc_app_") + info->name() + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        options.headless = true;
        options.trace = (dir / "trace.jsonl").string();
    }
    // Later tests in this process (the command line's) run on the real content.
    void TearDown() override { ::unsetenv("ROBOT_CITY_ASSETS"); }

    // Writes the text to test.script, replacing the one before, and runs it. With no text it
    // leaves options.script alone, so a path the test set itself, or the previous script, is used.
    // The results replace out and err.
    int run(const std::string& scriptText = "") {
        if (!scriptText.empty()) {
            options.script = (dir / "test.script").string();
            // The unnamed stream closes at the end of this statement, so the script is complete on
            // disk before the runner opens it.
            std::ofstream(options.script) << scriptText;
        }
        std::ostringstream o, e;
        int code = runHeadless(options, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    // Reads whatever options.trace names now, as raw bytes so that traces can be compared exactly.
    // A file that isn't there yet gives an empty string, which the polling in the killed-run test
    // relies on.
    std::string traceText() const {
        std::ifstream in(options.trace, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

} // namespace

TEST_F(Run, FailedExpectationReportsLineExpectedAndFoundThenKeepsTheTrace) {
    int code = run("wait 0.5\n"
                   "expect scene Demo\n"
                   "expect scene Demo2\n"
                   "expect pref DemoVisits 1\n");
    EXPECT_EQ(code, 1);
    EXPECT_THAT(err, HasSubstr(options.script + ":3: expect scene Demo2\n"
                                                "  expected: scene \"Demo2\"\n"
                                                "  found:    scene \"Demo\"\n"));
    EXPECT_THAT(err, HasSubstr(":4: expect pref DemoVisits 1\n"
                               "  expected: DemoVisits = 1\n"
                               "  found:    DemoVisits not set\n"));
    EXPECT_THAT(err, ::testing::Not(HasSubstr(":2:")));
    std::string trace = traceText();
    EXPECT_THAT(trace, HasSubstr("\"kind\":\"expect\",\"line\":2,\"ok\":true"));
    EXPECT_THAT(trace, HasSubstr("\"kind\":\"expect\",\"line\":3,\"ok\":false"));
}

TEST_F(Run, ScriptDrivesTheDemoAndEveryCheckHolds) {
    int code = run("set-pref DemoVisits 4\n"
                   "wait-until scene Demo2 max 3\n"
                   "expect pref DemoVisits 5\n"
                   "expect log \"Demo: the robot is awake\"\n"
                   "expect trace scene name=Demo2 index=1\n"
                   "expect trace pref key=DemoVisits value=5\n"
                   "click HUD/Banner\n");
    EXPECT_EQ(code, 0) << err;
    // The wait-until and the four expect lines make the five checks; set-pref and click aren't
    // counted.
    EXPECT_THAT(out, HasSubstr("the script ended; 5 of 5 checks held"));
    // The director starts in the first frame (t = 1/60) and waits 2 s: frame 121 at 60 fps.
    EXPECT_THAT(
        traceText(),
        HasSubstr(
            "{\"t\":2.016667,\"frame\":121,\"kind\":\"scene\",\"name\":\"Demo2\",\"index\":1}"));
}

// A wait that runs out and a click on a missing object exit with 1 too, like a failed expect.
TEST_F(Run, LineFailuresThatAreNotExpectations) {
    struct Case {
        const char* script;
        const char* found;
    };
    // The first case must time out because Demo2 starts only after about 2.017 s, past its limit
    // of 1 s.
    const Case cases[] = {
        {"wait-until scene Demo2 max 1\n",
         "  expected: scene \"Demo2\" within 1.000 s\n  found:    scene \"Demo\"\n"},
        {"click HUD/Nothing\n", "  found:    no object at HUD/Nothing in scene \"Demo\"\n"},
        {"expect trace scene name=Demo3\n",
         "  found:    1 'scene' events, none matching; the last: "
         "{\"t\":0.000000,\"frame\":0,\"kind\":\"scene\",\"name\":\"Demo\",\"index\":0}\n"},
        {"expect text HUD/Title \"Robot City\"\n", "  found:    no text on HUD/Title\n"},
        {"expect active HUD/Pause_Panel\n", "  found:    HUD/Pause_Panel inactive\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(run(c.script), 1);
        EXPECT_THAT(err, HasSubstr(c.found));
    }
}

TEST_F(Run, BadScriptStopsBeforeTheRunStarts) {
    EXPECT_EQ(run("wait 1\njump\nexpect log \"open\n"), 2);
    EXPECT_EQ(err, options.script + ":2: unknown command 'jump'\n" + options.script +
                       ":3: unterminated quote\n");
    EXPECT_FALSE(std::filesystem::exists(options.trace)) << "no frame may run";
}

TEST_F(Run, BadSceneOrUnreadableFilesExitTwo) {
    options.scene = "Nowhere";
    EXPECT_EQ(run(), 2);
    EXPECT_THAT(err,
                HasSubstr("there is no scene \"Nowhere\" (the scenes are \"Demo\", \"Demo2\")"));

    // Cleared so that the script is the only thing wrong in the runs below.
    options.scene.clear();
    // Only a regular file of a sane size is read: a FIFO would wait forever, /dev/zero never ends.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // 5 << 20 is 5242880 bytes, above the limit of 4 MiB, which is 4194304.
    std::ofstream(dir / "huge.script") << std::string(5 << 20, '#');
    const std::pair<std::filesystem::path, const char*> unreadable[] = {
        {dir / "missing.script", "cannot be opened (No such file or directory)"},
        {dir, "is a directory, not a file"},
        {dir / "fifo", "is a FIFO, not a file"},
        {"/dev/zero", "is a device, not a file"},
        {dir / "huge.script", "is larger than 4 MiB"}};
    for (const auto& [path, why] : unreadable) {
        options.script = path.string();
        EXPECT_EQ(run(), 2) << path;
        EXPECT_THAT(err, HasSubstr("the script \"" + path.string() + "\" " + why)) << path;
    }

    // With the last bad script still set, the run could be refused for that instead of for the
    // trace's folder.
    options.script.clear();
    options.trace = (dir / "no-such-dir" / "t.jsonl").string();
    EXPECT_EQ(run(), 2);
    EXPECT_THAT(err, HasSubstr("cannot be written: there is no folder"));
}

TEST_F(Run, TraceIsJsonLinesWithTimeFrameAndKind) {
    ASSERT_EQ(run(), 0) << err;
    std::istringstream lines(traceText());
    std::string line;
    std::vector<std::string> kinds;
    double lastT = 0;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        nlohmann::json j = nlohmann::json::parse(line);
        ASSERT_TRUE(j.is_object());
        ASSERT_TRUE(j["t"].is_number());
        ASSERT_TRUE(j["frame"].is_number_integer());
        ASSERT_TRUE(j["kind"].is_string());
        // Equal times are allowed, since several events can fall in one frame; only a step back
        // fails.
        EXPECT_GE(j["t"].get<double>(), lastT);
        lastT = j["t"].get<double>();
        kinds.push_back(j["kind"]);
    }
    // The demo's assets folder has no settings.json: the engine logs that while it starts,
    // before anyone listens, and the trace still has it, at the launch. Without a script the
    // demo then runs until it quits, 3 s after its second scene started.
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"log", "scene", "log", "pref", "scene", "log", "quit"}));
    EXPECT_THAT(traceText(), ::testing::StartsWith("{\"t\":0.000000,\"frame\":0,\"kind\":\"log\","
                                                   "\"level\":\"error\",\"text\":\"settings: "));
    // 302 frames / 60 = 5.033333 s, which is 181 frames after Demo2 started at frame 121: its 3 s
    // are 180 frames, and one more.
    EXPECT_NEAR(lastT, 5.033333, 1e-6);
    EXPECT_THAT(out, HasSubstr("302 frames, 5.033 s of game time, scene \"Demo2\"; the game quit"));
}

TEST_F(Run, SecondsCutsARunShort) {
    options.seconds = 1;
    options.secondsGiven = true;
    EXPECT_EQ(run("wait 100\nexpect scene Nowhere\n"), 0) << "the unreached line is not run";
    EXPECT_THAT(out, HasSubstr("60 frames, 1.000 s of game time, scene \"Demo\"; reached --seconds "
                               "1.000 before line 2"));

    // Without this, run() would use the script from above again. At 10 frames a second, 0.5 s
    // makes the 5 frames expected below.
    options.script.clear();
    options.seconds = 0.5;
    options.fps = 10;
    EXPECT_EQ(run(), 0);
    EXPECT_THAT(out, HasSubstr("5 frames, 0.500 s"));
}

TEST_F(Run, SameSeedGivesTheSameTraceByteForByte) {
    const std::string script = "wait 1\nset-pref X 3\nwait-until scene Demo2\nwait 2\n";
    options.seed = 12345;
    ASSERT_EQ(run(script), 0) << err;
    // Kept in memory because the second run writes to the same path.
    std::string first = traceText();
    ASSERT_EQ(run(script), 0) << err;
    EXPECT_EQ(traceText(), first);
    // Guards against two traces that match only because both miss this part of the demo.
    EXPECT_THAT(first, HasSubstr("Demo2: rolled"));
}

// A run killed mid-way leaves in its trace every frame it had finished, each one whole: the
// killed trace is the start of the same run's full trace, cut between two frames.
TEST_F(Run, KilledRunKeepsEveryFinishedFrame) {
    ::unsetenv("ROBOT_CITY_ASSETS"); // the real game: its autopilot keeps the trace busy
    options.autopilot = true;
    // Far longer than the polling below, so that the kill is meant to land in the middle of the
    // run.
    options.seconds = 3600;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ostringstream o, e;
        // _exit ends the child here, without going on into the test framework or running the
        // parent's exit handlers a second time.
        _exit(runHeadless(options, o, e));
    }
    auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    // Waits for 200 finished lines, giving up after 1000 naps of 10 ms, about ten seconds. The
    // assertion on the count then reports a run that was too slow.
    for (int i = 0; i < 1000 && lines(traceText()) < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Read only after waitpid has returned, when the child can write nothing more.
    const std::string killed = traceText();
    ASSERT_GE(lines(killed), 200) << "the run wrote too little before it was killed";
    ASSERT_EQ(killed.back(), '\n') << "the trace ends inside an event";

    auto frameOf = [](const std::string& line) {
        return nlohmann::json::parse(line)["frame"].get<long>();
    };
    // Starting at size - 2 skips the final newline and finds the one before the last line. For
    // "a\nb\n", 4 bytes long, the search from index 2 finds index 1, so the last line starts at 2.
    const std::size_t lastStart = killed.rfind('\n', killed.size() - 2) + 1;
    const long lastFrame = frameOf(killed.substr(lastStart));
    // If the last frame was 600, this gives (600 + 1800) / 60 = 40 s.
    options.seconds = (lastFrame + 1800) / 60.0; // the same run, half a minute past the kill
    options.trace = (dir / "whole.jsonl").string();
    ASSERT_EQ(run(), 0) << err;
    const std::string whole = traceText();
    ASSERT_EQ(whole.compare(0, killed.size(), killed), 0)
        << "the killed trace is not the run's start";
    // The first line of the full trace that the killed one lacks. Its frame must be later than
    // lastFrame: the same number would mean that events of that frame were lost.
    const std::string next =
        whole.substr(killed.size(), whole.find('\n', killed.size()) - killed.size());
    ASSERT_FALSE(next.empty());
    EXPECT_GT(frameOf(next), lastFrame) << "the kill left a frame in part";
}
