/*
 * Fills a RunOptions from the command line with CLI11, in two stages. Validators refuse a bad
 * number or window size while the library parses; rules that span several flags are tested
 * afterwards, when all the values are in. Help and version requests arrive as exceptions and end
 * with the OK code, a refusal ends with the usage code and a message on err. The fields are bound
 * by reference, so they may be partly filled when an exit code comes back.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace rc {

namespace {

// A number from lo to hi, said in words when the text is none ("'abc' is not a whole number
// of frames a second from 1 to 1000"): the library's own message speaks of ranges and
// shows doubles with six decimals.
template <class T> CLI::Validator numberFrom(T lo, T hi, const std::string& what) {
    // A double such as 1e6 starts as "1000000.000000", loses its zeros up to the point and then
    // the point itself. A whole number has no point and is left alone, otherwise 1000 would shrink
    // to 1.
    auto shown = [](T v) {
        std::string text = std::to_string(v);
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') {
                text.pop_back();
            }
        }
        return text;
    };
    const std::string words = what + " from " + shown(lo) + " to " + shown(hi);
    return CLI::Validator(
        [lo, hi, words](std::string& text) {
            T v{};
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, v);
            // from_chars stops at the first character it cannot use, so ptr == end is what refuses
            // "60abc". A value too big for T shows in ec, and a NaN fails both comparisons with
            // the bounds.
            bool ok = !text.empty() && ec == std::errc() && ptr == end && v >= lo && v <= hi;
            // For CLI11 an empty string means the value is accepted; other text becomes the error
            // message.
            return ok ? std::string() : "'" + text + "' is not " + words;
        },
        "", what);
}

} // namespace

std::string versionName() {
    return std::string("robot-city ") + ROBOT_CITY_VERSION;
}

std::string versionText() {
    return versionName() + "\nbuilt with " + ROBOT_CITY_LIBRARIES + ", CLI11 " + CLI11_VERSION;
}

std::optional<int> parseCommandLine(int argc, const char* const* argv, RunOptions& options,
                                    std::ostream& out, std::ostream& err) {
    CLI::App app{"robot-city: a transforming robot fights through city missions.", "robot-city"};
    app.set_version_flag("-v,--version", versionText());
    app.add_flag("--headless", options.headless,
                 "Run without a window: fixed frames, seeded randomness, optional script");
    app.add_option("--scene", options.scene, "Start in this scene instead of the launch scene");
    app.add_option("--script", options.script, "Play this script of actions and expectations");
    app.add_option("--trace", options.trace, "Write the run's events to this file as JSON Lines");
    // capture_default_str copies the field's present value into the help, so defaults must be set
    // in RunOptions before this point.
    app.add_option("--seed", options.seed, "Seed of every random choice")
        ->check(numberFrom<std::uint64_t>(0, UINT64_MAX, "a whole number"))
        ->capture_default_str();
    app.add_option("--fps", options.fps, "Frames per second; each frame advances the game by 1/N s")
        ->check(numberFrom(1, 1000, "a whole number of frames a second"))
        ->capture_default_str();
    // Kept so that its count can be read after parsing: an explicit --seconds 10 and the default
    // 10 look the same in the field.
    auto* seconds =
        app.add_option("--seconds", options.seconds,
                       "Stop after this many seconds of game time (default 10 without a script)")
            ->check(numberFrom(0.0, 1e6, "a number of seconds"));
    app.add_flag("--autopilot", options.autopilot,
                 "The robot plays by itself: menus, missions, fights, transforms, round again");
    app.add_flag("--bake-navmesh", options.bakeNavMesh,
                 "Bake the navigation mesh of every scene with walkable ground into assets/nav/, "
                 "list the files written and exit (run it after regenerating the content)");
    app.add_option("--data-dir", options.dataDir,
                   "Keep the saves in this directory instead of the XDG data directory");
    app.add_flag("--read-only", options.readOnly,
                 "Play on the saved progress without saving anything (also beside a game that is "
                 "running on the same data directory)");
    app.add_flag("--verbose", options.verbose,
                 "The window: print the game's log lines and the sound and display libraries' "
                 "messages on the terminal too (they always go to the run's log file)");
    // Kept for the windowed flag below, which excludes it: -f together with -w is a parse error.
    auto* fullscreen = app.add_flag("-f,--fullscreen", options.fullscreen,
                                    "Open the window full screen (F11 toggles)");
    app.add_flag("-w,--windowed", options.windowed, "Open a window, not full screen")
        ->excludes(fullscreen);
    // Bound by reference like the fields, so it has to live until parse() is done.
    std::string size;
    app.add_option("-s,--size", size, "Window size in pixels, e.g. 1600x900")
        ->check(CLI::Validator(
            [](std::string& text) {
                int w = 0, h = 0;
                char x = 0, rest = 0;
                // The fourth conversion catches trailing text: "1600x900" fills three and passes,
                // "1600x900p" fills four and is refused, "1600" fills only one.
                bool ok = std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 &&
                          (x == 'x' || x == 'X') && w >= 160 && h >= 120 && w <= 16384 &&
                          h <= 16384;
                return ok ? std::string()
                          : "'" + text + "' is not a window size WxH from 160x120 to 16384x16384";
            },
            "WxH", "size"));
    app.add_option("--screenshot", options.screenshot,
                   "Play --seconds of game (or the --script; with neither, until a second after "
                   "the first screen that waits for the player) at 60 frames a second from a "
                   "fresh game, write the last frame to this PNG file and exit");

    // The help and version exceptions derive from ParseError, so their handlers must stand before
    // the general one, or both would be reported as errors.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        err << "robot-city: " << e.what() << "\nRun 'robot-city --help' for the flags.\n";
        return kExitUsage;
    }
    options.secondsGiven = seconds->count() > 0;
    if (!size.empty()) {
        char x = 0;
        // The validator has already accepted this text, so the result needs no second test.
        // Without --size both fields keep their 0.
        std::sscanf(size.c_str(), "%d%c%d", &options.width, &x, &options.height);
    }
    if (options.headless && !options.screenshot.empty()) {
        err << "robot-city: --screenshot needs the window; leave out --headless\n";
        return kExitUsage;
    }
    // The window plays what the player does; scripts and traces belong to the fixed-frame
    // runner, which a screenshot run shares.
    if (!options.repeatable() && app.count("--script") > 0) {
        err << "robot-city: --script runs headless or with --screenshot; add one of them\n";
        return kExitUsage;
    }
    // Stricter than for --script: a screenshot run does not qualify either, so it keeps the frame
    // rate that options came in with. The count is tested because fps holds a value even when the
    // flag is absent.
    for (const char* flag : {"--trace", "--fps"}) {
        if (!options.headless && app.count(flag) > 0) {
            err << "robot-city: " << flag << " runs headless; add --headless\n";
            return kExitUsage;
        }
    }
    // CLI11 takes an empty argument ("") as a value; none of these has a meaning empty.
    const std::pair<const char*, const std::string*> named[] = {
        {"--scene", &options.scene},
        {"--script", &options.script},
        {"--trace", &options.trace},
        {"--data-dir", &options.dataDir},
        {"--screenshot", &options.screenshot}};
    // An absent flag and an empty argument both leave an empty string; only the count tells them
    // apart.
    for (const auto& [flag, value] : named) {
        if (app.count(flag) > 0 && value->empty()) {
            err << "robot-city: " << flag << " needs a value\n";
            return kExitUsage;
        }
    }
    return std::nullopt;
}

} // namespace rc
