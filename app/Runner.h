#pragma once
// The fixed-frame runner: fixed frames, a seed for every random choice, an optional script of
// player actions and expectations, and an optional trace file (docs/trace.md). Headless runs
// and screenshot runs in the window both go through it.
//
// Without a script the run ends at --seconds (default 10) or when the game quits; with one it
// ends after the last line, at --seconds if given and reached first, or when the game quits.
// A screenshot run given neither ends a second after the first screen that waits for the
// player (a button a finger can reach, no ad over the game), or after 60 s without one.
// Exit codes: 0 when every expectation held, 1 when one failed, 2 for a bad command line,
// script, scene name or file.

#include "app/Options.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace rc {

class Engine;
class World;

// The scene a run starts in: --scene, or the first of the build list. Empty when there is no
// such scene, with the message that says so and lists the scenes in error.
std::string startScene(const World& world, const RunOptions& options, std::string& error);
// What to say when a scene did not load: that, and the lines the log has on why.
std::string sceneLoadFailure(World& world, const std::string& scene);

// Who plays the frames of a fixed-frame run. Headless the world just advances; a screenshot
// run plays and draws each frame in the window and writes the last one at the end.
class FramePlayer {
public:
    virtual ~FramePlayer() = default;
    // Once the engine is set up, before the first scene loads; "" or why the run cannot start
    // (exit 1).
    virtual std::string begin(Engine& engine) = 0;
    // One frame of the given seconds; false when the run must end here (the window closed).
    virtual bool frame(double seconds) = 0;
    // After the last frame; "" or what went wrong (exit 2). What was done goes to out.
    virtual std::string end(std::int64_t frames, std::ostream& out) = 0;
    // Before the engine goes, on every way out of the run once begin() was called: lets go of
    // whatever begin() made over the engine (a window holds on to its world).
    virtual void close() {}
};

// Plays the run the options describe with the frames of the player. The report of what
// happened goes to out; script errors and failed expectations go to err.
int runFixedFrames(const RunOptions& options, FramePlayer& player, std::ostream& out,
                   std::ostream& err);

// The same, headless.
int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

} // namespace rc
