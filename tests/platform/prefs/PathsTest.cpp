/*
 * Checks where the data and config folders are looked for, first from the environment alone and
 * then with a folder set by hand. Both the environment and the chosen folder belong to the whole
 * process, so each test has to put back what it changes: the variables through a scoped guard, the
 * chosen folder by clearing it.
 */
#include "platform/prefs/Paths.h"

#include "tests/platform/prefs/PrefsFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace rc::test {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable, which is not the same as setting it to empty. The name is
    // kept as a pointer, so it must outlive the guard; the old value is copied because setenv may
    // invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Paths, FollowXdgAndFallBackUnderHome) {
    TempDir dir;
    ScopedEnv home("HOME", (dir / "home").c_str());
    const std::string xdg = (dir / "xdg").string();
    struct Case {
        const char* value; // of XDG_DATA_HOME / XDG_CONFIG_HOME
        fs::path data;
        fs::path config;
    };
    // An empty or relative value counts as unset and falls back under HOME; an absolute one is
    // used.
    const Case cases[] = {
        {nullptr, dir / "home/.local/share/robot-city", dir / "home/.config/robot-city"},
        {"", dir / "home/.local/share/robot-city", dir / "home/.config/robot-city"},
        {"relative/dir", dir / "home/.local/share/robot-city", dir / "home/.config/robot-city"},
        {xdg.c_str(), dir / "xdg/robot-city", dir / "xdg/robot-city"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        ScopedEnv data("XDG_DATA_HOME", c.value);
        ScopedEnv config("XDG_CONFIG_HOME", c.value);
        EXPECT_EQ(dataDirectory(), c.data);
        EXPECT_EQ(configDirectory(), c.config);
        // Asking where they are makes no folders: whoever writes there does.
        EXPECT_FALSE(fs::exists(c.data));
        EXPECT_FALSE(fs::exists(c.config));
    }
}

TEST(Paths, CommandLineOverrideWins) {
    TempDir dir;
    ScopedEnv data("XDG_DATA_HOME", (dir / "xdg").c_str());
    setDataDirectory(dir / "chosen/data");
    EXPECT_EQ(dataDirectory(), dir / "chosen/data");
    // An empty path takes the override away again, so the environment decides once more.
    setDataDirectory({});
    EXPECT_EQ(dataDirectory(), dir / "xdg/robot-city");
}

} // namespace
} // namespace rc::test
