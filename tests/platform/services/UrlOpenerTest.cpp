/*
 * Checks that a URL reaches an external opener program as one unchanged argument, and that refused
 * texts never reach it. UrlFixture names a scratch file in RC_ARGV_OUT, the spawned recorder
 * writes its arguments there, and recorded reads them back. The child must have exited before the
 * file is read. Without useDesktopOpener, open is expected only to trace.
 */
#include "ServicesFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace rc;
using rc::test::ServicesFixture;
namespace fs = std::filesystem;

namespace {

// A scratch directory; the stand-in opener writes its arguments to argv.out there.
struct UrlFixture : ServicesFixture {
    fs::path dir;
    fs::path out;
    UrlFixture() {
        // mkdtemp replaces the X characters in place, so it needs a writable string and not a
        // temporary.
        std::string pattern = (fs::temp_directory_path() / "rc-url-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        out = dir / "argv.out";
        // The child inherits the environment, so this must be set before anything is spawned.
        setenv("RC_ARGV_OUT", out.c_str(), 1);
    }
    ~UrlFixture() override { fs::remove_all(dir); }

    // The arguments the recorder got after its own name; empty when it did not run.
    std::vector<std::string> recorded() const {
        std::ifstream f(out, std::ios::binary);
        if (!f)
            return {};
        int argc = 0;
        f >> argc;
        // Reading the number stops before the newline; without this the first argument would begin
        // with it.
        f.get();
        std::vector<std::string> args;
        std::string arg;
        // Splitting at NUL keeps newlines inside an argument, and the URL from hostileUrl contains
        // one.
        while (std::getline(f, arg, '\0'))
            args.push_back(arg);
        // argc counts the program name too, so a single URL gives argc 2 and one entry in args.
        EXPECT_EQ(static_cast<std::size_t>(argc), args.size() + 1);
        return args;
    }
    // Blocks until the child exits, so its recording is complete. A failed ASSERT returns from
    // this helper only, and the calling test goes on.
    static void wait(pid_t pid) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    // A URL that would create files here if any shell saw it.
    std::string hostileUrl() const {
        std::string d = dir.string();
        // Each touch names a different file, so a leftover file tells which shell construct was
        // run.
        return "https://example.org/a b?x=1;touch " + d + "/semicolon&y=$(touch " + d +
               "/dollar)`touch " + d + "/backtick`'\"q\" | touch " + d + "/pipe\n\t*";
    }
    bool onlyTheRecordingExists() const {
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path() != out)
                return false;
        }
        return true;
    }
};

TEST_F(UrlFixture, HostileUrlReachesTheOpenerByteForByteAndRunsNothing) {
    const std::string url = hostileUrl();
    SpawnResult r = spawnOpener(RC_ARGV_RECORDER, url);
    ASSERT_TRUE(r.started) << r.error;
    wait(r.pid);
    EXPECT_EQ(recorded(), std::vector<std::string>{url});
    EXPECT_TRUE(onlyTheRecordingExists());
}

TEST_F(UrlFixture, DesktopOpenerTracesAndHandsOverTheExactText) {
    services.urls().useDesktopOpener(RC_ARGV_RECORDER);
    const std::string url = hostileUrl();
    ASSERT_TRUE(services.urls().open(url));
    // The opener is this test's only child; the opener may have reaped it already.
    int status = 0;
    // Waits for the child if it has not been reaped. Otherwise waitpid returns -1 and there is no
    // status to check.
    if (waitpid(-1, &status, 0) > 0) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(recorded(), std::vector<std::string>{url});
    EXPECT_TRUE(onlyTheRecordingExists());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "url");
    EXPECT_EQ(events[0].text("text"), url);
}

TEST_F(UrlFixture, RefusedTextsAreLoggedNotTracedAndNotSpawned) {
    services.urls().useDesktopOpener(RC_ARGV_RECORDER);
    const std::string refused[] = {"-n https://example.org", "--help", "",
                                   std::string("https://a\0b", 11)};
    for (const std::string& text : refused) {
        EXPECT_NE(urlRefusal(text), "");
        EXPECT_FALSE(spawnOpener(RC_ARGV_RECORDER, text).started);
        EXPECT_FALSE(services.urls().open(text));
    }
    EXPECT_TRUE(recorded().empty());
    EXPECT_TRUE(events.empty());
    // Each text is tried in three ways but leaves one log line, so four texts give four lines.
    EXPECT_EQ(world.log().lines().size(), std::size(refused));
}

TEST_F(UrlFixture, HeadlessOnlyTraces) {
    ASSERT_TRUE(services.urls().open("https://example.org/?a=$(id)"));
    EXPECT_TRUE(recorded().empty());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text("text"), "https://example.org/?a=$(id)");
}

TEST(UrlSpawn, MissingProgramIsAnError) {
    SpawnResult r = spawnOpener("/nonexistent/opener", "https://example.org");
    // posix_spawnp reports a missing program either at once or as the child's exit 127.
    if (r.started) {
        int status = 0;
        ASSERT_EQ(waitpid(r.pid, &status, 0), r.pid);
        EXPECT_EQ(WEXITSTATUS(status), 127);
    } else {
        EXPECT_NE(r.error, "");
    }
}

} // namespace
