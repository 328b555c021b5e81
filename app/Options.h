#pragma once
// The robot-city command line.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace rc {

struct RunOptions {
    bool headless = false;
    std::string scene;  // empty: the launch scene (build index 0)
    std::string script; // empty: no script
    std::string trace;  // empty: no trace file
    std::uint64_t seed = 1;
    int fps = 60;
    double seconds = 10;
    bool secondsGiven = false; // with a script the run has no time limit unless asked
    std::string dataDir;       // empty: the XDG data directory
    bool readOnly = false;     // read the saves, never write them (beside a game that holds them)
    bool autopilot = false;    // the game plays itself (Autopilot.h)
    bool bakeNavMesh = false;  // bake each scene's navigation mesh into assets/nav/ and exit
    bool verbose = false;      // the window: log lines and the libraries' messages on the terminal
    // The window (ignored headless).
    bool fullscreen = false;
    bool windowed = false;     // -w: a window even where fullscreen would be the default
    int width = 0, height = 0; // 0: the default size for the display
    std::string screenshot;    // play --seconds (or --script) in fixed frames, write this PNG, exit

    // Headless and screenshot runs play fixed frames from a fresh game (saves in memory unless
    // --data-dir is given), so that they repeat exactly.
    bool repeatable() const { return headless || !screenshot.empty(); }
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitExpectationFailed = 1;
inline constexpr int kExitUsage = 2;

// "robot-city 0.1.0".
std::string versionName();
// What --version prints: the version, then the libraries this build was made with.
std::string versionText();

// Parses the arguments into options. Returns an exit code when the program should stop
// at once: 0 after --help or --version (printed to out), 2 after a bad flag or value (a
// message on err). Returns nothing when the run should go on.
std::optional<int> parseCommandLine(int argc, const char* const* argv, RunOptions& options,
                                    std::ostream& out, std::ostream& err);

} // namespace rc
