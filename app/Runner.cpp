/*
 * Plays the game in frames of fixed length, steered by a script, the autopilot or nobody, and
 * reports what happened. runFixedFrames checks the script and the output paths before it builds
 * the engine, connects a Recorder to the world's trace, lets the FramePlayer begin, loads the
 * start scene and hands over to a Session. The Session sends its frames through step(), and a
 * script's expectations read the world, the preferences and the Recorder. Then the preferences
 * finish, the report is printed, the player ends and the trace file closes, in that order.
 */
#include "app/Runner.h"

#include "app/Autopilot.h"
#include "app/Engine.h"
#include "app/OwnFiles.h"
#include "app/Script.h"
#include "platform/files/ReadFile.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

namespace rc {

namespace {

// Escapes only quotes and backslashes, so a"b becomes "a\"b"; a line break passes through
// unchanged.
std::string quoteText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + '"';
}

// Fixed at milliseconds: 1.5 gives "1.500". The largest --seconds, 1000000.000, takes 11
// characters and fits the buffer.
std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

// Every event of the run, kept for `expect trace` and the report, and written to the trace
// file as it happens so that a run that stops early still leaves its trace. Without a script
// nothing looks events up, so only the first ones (those the report shows) are kept: an hour
// of autopilot must not grow the process.
constexpr std::size_t kShownEvents = 200;

// Keeps three things in step: the count of all events, the events held in memory and the text of
// the current frame. The count can exceed what is held, and the report relies on that for its
// "more events" line.
class Recorder {
public:
    explicit Recorder(bool keepAll) : keepAll_(keepAll) {}

    // Empties a file that is already there, so the path must have passed refuseOutput first.
    bool open(const std::string& path) {
        file_.open(path, std::ios::binary | std::ios::trunc);
        return file_.is_open();
    }
    void record(const TraceEvent& e) {
        ++total_;
        // Without keepAll the 201st event is still counted and goes to the trace file, but is not
        // held.
        if (keepAll_ || events_.size() < kShownEvents) {
            events_.push_back(e);
        }
        if (file_.is_open()) {
            frameLines_ += toJsonLine(e);
            frameLines_ += '\n';
        }
    }
    // Writes out the events of the frame that just ended, so that a run killed later still
    // leaves every finished frame in the file, and no frame in part.
    void endFrame() {
        if (frameLines_.empty() || !file_.is_open()) {
            return;
        }
        file_.write(frameLines_.data(), static_cast<std::streamsize>(frameLines_.size()));
        file_.flush();
        frameLines_.clear();
    }
    // True when no file was opened, so a run without a trace does not fail here. Events recorded
    // since the last frame are written first, and fail() also remembers a write that went wrong
    // earlier in the run.
    bool close() {
        if (!file_.is_open()) {
            return true;
        }
        endFrame();
        file_.close();
        return !file_.fail();
    }
    const std::vector<TraceEvent>& events() const { return events_; }
    std::size_t total() const { return total_; }

private:
    bool keepAll_;
    std::size_t total_ = 0;
    std::ofstream file_;
    std::string frameLines_; // the current frame's events, not yet written
    std::vector<TraceEvent> events_;
};

// A screenshot run given neither --seconds nor a script takes the first screen that waits for
// the player: loading bars, splashes and cut scenes play out, then a second for the screen to
// settle.
constexpr double kMostSecondsToWait = 60;
constexpr double kSettleSeconds = 1;

// Whether the player has something to do on this screen: a button a finger can reach, and no
// full-screen ad over the game.
bool waitsForThePlayer(World& world) {
    const UISystem* ui = world.system<UISystem>();
    Services* services = world.system<Services>();
    if (!ui || (services && services->adSimulation().topAd())) {
        return false;
    }
    for (GameObject* root : world.roots()) {
        // An inactive root rules out everything below it, so its buttons are not asked.
        if (!root->activeInHierarchy()) {
            continue;
        }
        for (Button* b : root->getComponentsInChildren<Button>()) {
            if (b->canClick() && ui->canTap(b->gameObject())) {
                return true;
            }
        }
    }
    return false;
}

// One run, from its first frame to the reason it ended. endReason_ is also the end flag: empty
// while the run goes on, and once it is set step() plays nothing more. Scripted waits and free
// play both go through step(), so the limit, the autopilot and the trace file work alike in both.
class Session {
public:
    Session(Engine& engine, const RunOptions& options, FramePlayer& player, Recorder& recorder,
            std::ostream& err, bool withScript, Autopilot* autopilot)
        : engine_(engine), world_(engine.world()), player_(player), recorder_(recorder), err_(err),
          autopilot_(autopilot), frameSeconds_(1.0 / options.fps), fps_(options.fps) {
        // Three cases. A script without --seconds keeps the unlimited default; a run with
        // --seconds, or a headless one without a script, stops at that time (10 s at 60 frames a
        // second is 600 frames); a screenshot alone waits for a screen, for at most 60 s.
        if (options.screenshot.empty() || withScript || options.secondsGiven) {
            if (!withScript || options.secondsGiven) {
                frameLimit_ = framesFor(options.seconds);
                limitText_ = "reached --seconds " + seconds(options.seconds) +
                             (options.secondsGiven ? "" : " (the default)");
            }
        } else {
            waitForThePlayer_ = true;
            frameLimit_ = framesFor(kMostSecondsToWait);
            limitText_ =
                "no screen waited for the player within " + seconds(kMostSecondsToWait) + " s";
        }
    }

    void runScript(const Script& script) {
        fileName_ = script.fileName;
        for (const ScriptCommand& c : script.commands) {
            // Once the run is over the remaining commands are not carried out, and the first of
            // them is named in the report. A wait that lands exactly on the frame limit has not
            // set the reason yet, so expectations right after it are still checked.
            if (ended()) {
                stoppedAt_ = c.line;
                return;
            }
            execute(c);
        }
        // A reason set during the last command, such as a quit, is kept.
        if (endReason_.empty()) {
            endReason_ = "the script ended";
        }
    }

    void runFree() {
        // This ends even if the game never quits: without a script the constructor has set a
        // finite frame limit in either branch.
        while (step()) {
        }
    }

    void report(std::ostream& out) const {
        const auto& events = recorder_.events();
        // Both bounds are needed: a scripted run holds all its events, a free run perhaps fewer
        // than are shown.
        for (std::size_t i = 0; i < events.size() && i < kShownEvents; ++i) {
            const TraceEvent& e = events[i];
            out << "  " << seconds(e.t) << "  frame " << e.frame << "  " << e.kind;
            for (const auto& field : e.fields) {
                out << ' ' << field.first << '=' << e.text(field.first);
            }
            out << '\n';
        }
        // Uses the count, not the list: 250 events give 200 lines and "... and 50 more events",
        // even when only 200 were held.
        if (recorder_.total() > kShownEvents) {
            out << "  ... and " << recorder_.total() - kShownEvents << " more events\n";
        }
        out << "robot-city: " << framesRun_ << " frames, " << seconds(world_.time())
            << " s of game time, scene " << quoteText(world_.activeSceneName()) << "; "
            << endReason_;
        if (stoppedAt_ > 0) {
            out << " before line " << stoppedAt_;
        }
        if (checks_ > 0) {
            out << "; " << checks_ - failures_ << " of " << checks_ << " checks held";
        }
        out << '\n';
    }

    int failures() const { return failures_; }
    std::int64_t frames() const { return framesRun_; }

private:
    // Rounds to the nearest frame, halves upwards: 0.25 s at 30 frames a second is 7.5, so 8
    // frames. Less than half a frame gives none.
    std::int64_t framesFor(double s) const { return std::llround(s * fps_); }

    bool ended() const { return !endReason_.empty(); }

    // One frame, unless the run is over; false when it is.
    bool step() {
        if (ended()) {
            return false;
        }
        // A quit asked for between frames, before this call, ends the run without another frame.
        if (world_.quitRequested()) {
            endReason_ = "the game quit";
            return false;
        }
        if (framesRun_ >= frameLimit_) {
            endReason_ = limitText_;
            return false;
        }
        // Before the frame, so that what the autopilot does can count in the frame about to be
        // played.
        if (autopilot_) {
            autopilot_->beforeFrame();
        }
        const bool goesOn = player_.frame(frameSeconds_);
        // This also writes what was recorded since the previous frame, such as the results of
        // expectations.
        recorder_.endFrame();
        ++framesRun_;
        if (waitForThePlayer_ && waitsForThePlayer(world_)) {
            // The picture a second later, when the screen's fades and bars have run.
            waitForThePlayer_ = false;
            // Counted from now, not from the start: a screen that is ready after frame 180 at 60
            // frames a second moves the limit to 240. The flag above is cleared so that later
            // screens do not move it again.
            frameLimit_ = framesRun_ + framesFor(kSettleSeconds);
            limitText_ = "the screen waited for the player from " + seconds(world_.time()) +
                         " s; the picture is of " + seconds(kSettleSeconds) + " s later";
        }
        // The quit is tested first, so a frame that both quits and returns false is reported as a
        // quit.
        if (world_.quitRequested()) {
            endReason_ = "the game quit";
        } else if (!goesOn) {
            endReason_ = "the window was closed";
        }
        // True even if a reason was just set, because the frame was played; the next call returns
        // false.
        return true;
    }

    void advanceFrames(std::int64_t frames) {
        for (std::int64_t i = 0; i < frames && step(); ++i) {
        }
    }

    // Emits an "expect" event whether the check holds or not, so the results stand in the trace
    // among the game's own events. Only a failure prints the script line with both texts.
    void check(const ScriptCommand& c, bool ok, const std::string& expected,
               const std::string& found) {
        ++checks_;
        world_.trace().emit("expect", {{"line", static_cast<std::int64_t>(c.line)}, {"ok", ok}});
        if (!ok) {
            ++failures_;
            err_ << fileName_ << ":" << c.line << ": " << c.source << "\n  expected: " << expected
                 << "\n  found:    " << found << "\n";
        }
    }

    // An action the platform could not carry out fails its line like an expectation.
    void act(const ScriptCommand& c, const std::string& what, const std::string& problem) {
        // An action that works is not counted, so the report's "checks held" covers expectations
        // and failed actions only.
        if (!problem.empty()) {
            check(c, false, what, problem);
        }
    }

    // Null once the failure has been recorded, so callers just skip the rest and a line fails no
    // more than once.
    GameObject* object(const ScriptCommand& c, const std::string& expected) {
        GameObject* o = world_.findPath(c.name);
        if (!o) {
            check(c, false, expected,
                  "no object at " + c.name + " in scene " + quoteText(world_.activeSceneName()));
        }
        return o;
    }

    // Only the two wait commands call step(). The others act or look between frames, so a script
    // needs a wait before it can expect what later frames bring about.
    void execute(const ScriptCommand& c) {
        ScriptInput& input = engine_.input();
        switch (c.op) {
        case ScriptOp::Wait:
            advanceFrames(framesFor(c.x));
            break;
        case ScriptOp::WaitUntilScene:
            waitUntilScene(c);
            break;
        case ScriptOp::Click:
            if (GameObject* o = object(c, "a button at " + c.name)) {
                act(c, "a click on " + c.name, input.click(c.name, *o));
            }
            break;
        case ScriptOp::Press:
            act(c, "a press of " + c.name, input.press(c.name));
            break;
        case ScriptOp::Stick:
            act(c, "a joystick tagged " + c.name,
                input.stick(c.name, static_cast<float>(c.x), static_cast<float>(c.y)));
            break;
        case ScriptOp::Axis:
            act(c, "an axis " + c.name, input.axis(c.name, static_cast<float>(c.x)));
            break;
        case ScriptOp::Tap:
            act(c, "a tap", input.tap(static_cast<float>(c.x), static_cast<float>(c.y)));
            break;
        case ScriptOp::SetPref:
            engine_.prefs().setInt(c.name, c.value);
            break;
        case ScriptOp::ExpectScene:
            check(c, world_.activeSceneName() == c.name, "scene " + quoteText(c.name),
                  "scene " + quoteText(world_.activeSceneName()));
            break;
        case ScriptOp::ExpectActive:
        case ScriptOp::ExpectInactive:
            expectActive(c);
            break;
        case ScriptOp::ExpectText:
            expectText(c);
            break;
        case ScriptOp::ExpectPref:
            expectPref(c);
            break;
        case ScriptOp::ExpectLog:
            expectLog(c);
            break;
        case ScriptOp::ExpectTrace:
            expectTrace(c);
            break;
        }
    }

    void waitUntilScene(const ScriptCommand& c) {
        std::int64_t frames = framesFor(c.x);
        // The scene is tested before each frame, so one that is already active passes without
        // playing any.
        for (std::int64_t i = 0; i < frames && world_.activeSceneName() != c.name; ++i) {
            if (!step()) {
                return; // the run is over; that is not this line's failure
            }
        }
        check(c, world_.activeSceneName() == c.name,
              "scene " + quoteText(c.name) + " within " + seconds(c.x) + " s",
              "scene " + quoteText(world_.activeSceneName()));
    }

    void expectActive(const ScriptCommand& c) {
        bool wantActive = c.op == ScriptOp::ExpectActive;
        std::string expected =
            c.name + (wantActive ? " active" : " inactive") + " in the hierarchy";
        if (GameObject* o = object(c, expected)) {
            bool active = o->activeInHierarchy();
            // Tells an object switched off itself from one that is on but has an inactive parent;
            // both count as inactive.
            std::string found = c.name + (active            ? " active"
                                          : o->activeSelf() ? " inactive (a parent is inactive)"
                                                            : " inactive");
            check(c, active == wantActive, expected, found);
        }
    }

    void expectText(const ScriptCommand& c) {
        std::string expected = "text " + quoteText(c.text) + " on " + c.name;
        if (GameObject* o = object(c, expected)) {
            std::optional<std::string> shown = engine_.input().text(*o);
            // An object without any text fails even when the expected text is empty.
            check(c, shown && *shown == c.text, expected,
                  shown ? "text " + quoteText(*shown) : "no text on " + c.name);
        }
    }

    // What the store holds: a value kept in memory while the disk takes nothing is not progress
    // the player keeps.
    void expectPref(const ScriptCommand& c) {
        GamePreferences& prefs = engine_.prefs();
        const std::optional<int> saved = prefs.savedInt(c.name);
        std::string found = saved ? c.name + " = " + std::to_string(*saved) : c.name + " not set";
        // An unset saved value differs from any number, so a key held only in memory is noted as
        // well. With 3 saved and 5 in memory the text reads "= 3 (5 in memory, not saved)"; the
        // check below goes by the saved 3 alone.
        if (prefs.hasKey(c.name) && prefs.getInt(c.name, 0) != saved) {
            const std::string memory = std::to_string(prefs.getInt(c.name, 0));
            found = saved ? found + " (" + memory + " in memory, not saved)"
                          : c.name + " not saved (" + memory + " in memory)";
        }
        check(c, saved == c.value, c.name + " = " + std::to_string(c.value), found);
    }

    void expectLog(const ScriptCommand& c) {
        const Log& log = world_.log();
        std::string found = "no such line among " + std::to_string(log.lines().size()) + " logged";
        if (!log.lines().empty()) {
            // Quotes just the last line as a hint, while the check asks the whole log.
            found += "; the last: " + quoteText(log.lines().back().text);
        }
        check(c, log.contains(c.text), "a logged line " + quoteText(c.text), found);
    }

    // Searches from the start of the run, not from the previous command, so an early event can
    // satisfy a late line. This needs a Recorder that keeps everything, which runFixedFrames asks
    // for whenever there is a script.
    void expectTrace(const ScriptCommand& c) {
        std::size_t sameKind = 0;
        const TraceEvent* last = nullptr;
        bool ok = false;
        for (const TraceEvent& e : recorder_.events()) {
            if (e.kind != c.name) {
                continue;
            }
            ++sameKind;
            last = &e;
            bool all = true;
            for (const auto& [field, value] : c.fields) {
                // A field must be present and its text equal. A line that names no fields is met
                // by the first event of that kind.
                all = all && e.field(field) && e.text(field) == value;
            }
            if (all) {
                ok = true;
                break;
            }
        }
        std::string expected = "a '" + c.name + "' event";
        for (const auto& [field, value] : c.fields) {
            expected += " " + field + "=" + quoteText(value);
        }
        // Made before check() is called: check() emits an event of its own, which can grow the
        // recorder's list and move the event that last points to.
        std::string found = sameKind == 0
                                ? "no '" + c.name + "' event so far"
                                : std::to_string(sameKind) + " '" + c.name +
                                      "' events, none matching; the last: " + toJsonLine(*last);
        check(c, ok, expected, found);
    }

    Engine& engine_;
    World& world_;
    FramePlayer& player_;
    Recorder& recorder_;
    std::ostream& err_;
    // Null when nobody plays by itself; owned by runFixedFrames, which keeps it alive longer than
    // the session.
    Autopilot* autopilot_;
    double frameSeconds_;
    int fps_;
    bool waitForThePlayer_ = false;
    // The maximum means no limit; only a script without --seconds keeps it.
    std::int64_t frameLimit_ = std::numeric_limits<std::int64_t>::max();
    // The end reason for frameLimit_, so the two are changed together.
    std::string limitText_;
    std::int64_t framesRun_ = 0;
    std::string endReason_;
    std::string fileName_;
    // The script line that was not reached; 0 when none was left over.
    int stoppedAt_ = 0;
    int checks_ = 0;
    int failures_ = 0;
};

// Far more than any script a person or a tool writes; typed scripts end at end of input.
constexpr std::size_t kMaxScriptBytes = 4u << 20;

std::string sceneNames(const World& world) {
    std::string names;
    for (const SceneEntry& s : world.buildList()) {
        names += (names.empty() ? "" : ", ") + quoteText(s.name);
    }
    return names;
}

// Headless, a frame is the world advancing.
class HeadlessFrames final : public FramePlayer {
public:
    // The world is borrowed from the engine, so begin() must come before the first frame().
    std::string begin(Engine& engine) override {
        world_ = &engine.world();
        return "";
    }
    bool frame(double seconds) override {
        world_->advance(seconds);
        // There is no window to close, so a headless run ends by a quit, its limit or its script.
        return true;
    }
    std::string end(std::int64_t, std::ostream&) override { return ""; }

private:
    World* world_ = nullptr;
};

} // namespace

// An empty result means failure, with the reason in error. Without --scene the first entry of the
// build list is taken.
std::string startScene(const World& world, const RunOptions& options, std::string& error) {
    const std::string scene = options.scene.empty() && !world.buildList().empty()
                                  ? world.buildList().front().name
                                  : options.scene;
    if (world.sceneIndex(scene) < 0) {
        error =
            "there is no scene " + quoteText(scene) + " (the scenes are " + sceneNames(world) + ")";
        return "";
    }
    return scene;
}

std::string sceneLoadFailure(World& world, const std::string& scene) {
    std::string message = "the scene " + quoteText(scene) + " could not be loaded";
    // Adds everything logged so far, not just this load's lines, so after several loads the
    // earlier scenes' lines appear too.
    for (const LogLine& line : world.log().lines()) {
        message += "\n  " + line.text;
    }
    return message;
}

int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err) {
    HeadlessFrames frames;
    return runFixedFrames(options, frames, out, err);
}

int runFixedFrames(const RunOptions& options, FramePlayer& player, std::ostream& out,
                   std::ostream& err) {
    std::optional<Script> script;
    if (!options.script.empty()) {
        std::string text;
        if (std::string problem = readWholeFile(options.script, kMaxScriptBytes, text,
                                                FileSource::RegularFileOrTerminal);
            !problem.empty()) {
            err << "robot-city: the script " << quoteText(options.script) << " " << problem << "\n";
            return kExitUsage;
        }
        ScriptParseResult parsed = parseScript(text, options.script);
        if (!parsed.ok()) {
            // All the parse errors are shown at once, so a script can be mended in one go.
            for (const std::string& e : parsed.errors) {
                err << e << "\n";
            }
            return kExitUsage;
        }
        script = std::move(parsed.script);
    }

    // The run's outputs, before anything is set up or played.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"the trace file", &options.trace}, {"the screenshot", &options.screenshot}};
    // An option left empty is no output and passes. The test has to come before the recorder opens
    // the trace, because opening empties the file.
    for (const auto& [what, file] : outputs) {
        if (std::string refused = file->empty() ? "" : refuseOutput(what, *file, options);
            !refused.empty()) {
            err << "robot-city: " << refused << "\n";
            return kExitUsage;
        }
    }
    std::string error;
    std::unique_ptr<Engine> engine = Engine::create(options, error);
    if (!engine) {
        err << "robot-city: " << error << "\n";
        return kExitUsage;
    }
    World& world = engine->world(); // its log lines are in the report and the trace

    const std::string scene = startScene(world, options, error);
    if (scene.empty()) {
        err << "robot-city: " << error << "\n";
        return kExitUsage;
    }

    // Everything is kept only for a script, whose trace expectations may look back to the first
    // event.
    Recorder recorder(script.has_value());
    if (!options.trace.empty() && !recorder.open(options.trace)) {
        err << "robot-city: cannot write the trace file " << quoteText(options.trace) << "\n";
        return kExitUsage;
    }
    world.trace().addListener([&recorder](const TraceEvent& e) { recorder.record(e); });
    // Lines logged while the engine was set up (a bad settings file, say) came before anyone
    // listened; they are part of the run too, at the launch.
    for (const LogLine& line : world.log().lines()) {
        recorder.record(
            TraceEvent{world.clock().time,
                       world.clock().frameCount,
                       "log",
                       {{"level", std::string(logLevelName(line.level))}, {"text", line.text}}});
    }

    // Declared after the engine, so it runs first on every return below.
    struct Closer {
        FramePlayer& player;
        ~Closer() { player.close(); }
    } closer{player};
    // The Closer is already in place, so close() follows even a begin() that failed, and a
    // FramePlayer has to allow for that.
    if (std::string problem = player.begin(*engine); !problem.empty()) {
        recorder.close();
        err << "robot-city: " << problem << "\n";
        return kExitExpectationFailed;
    }
    // The listener is connected and the player has begun by now, so events emitted during the load
    // are recorded too.
    if (!world.loadSceneNow(scene)) {
        recorder.close();
        err << "robot-city: " << sceneLoadFailure(world, scene) << "\n";
        return kExitUsage;
    }

    std::optional<Autopilot> autopilot;
    if (options.autopilot) {
        // Takes the run's own seed, so its choices follow --seed as well.
        autopilot.emplace(world, out, options.seed);
    }
    Session session(*engine, options, player, recorder, err, script.has_value(),
                    autopilot ? &*autopilot : nullptr);
    if (script) {
        session.runScript(*script);
    } else {
        session.runFree();
    }
    // The run's last save; what it could not save is said on the terminal as well (the log is
    // not echoed headless).
    const std::string unsaved = engine->prefs().finish();
    session.report(out);
    if (!unsaved.empty()) {
        err << "robot-city: " << unsaved << "\n";
    }
    // Told the number of frames played. A problem here returns the usage code even if checks
    // failed too.
    if (std::string problem = player.end(session.frames(), out); !problem.empty()) {
        recorder.close();
        err << "robot-city: " << problem << "\n";
        return kExitUsage;
    }
    if (autopilot) {
        out << autopilot->summary() << "\n";
    }

    // Also writes what was recorded after the last frame, such as the script's closing
    // expectations, so its result is tested before success is claimed.
    if (!recorder.close()) {
        err << "robot-city: writing the trace file " << quoteText(options.trace) << " failed\n";
        return kExitUsage;
    }
    // Reached only when the player ended and the trace closed without a problem; failed checks
    // then make the difference between 1 and 0.
    return session.failures() > 0 ? kExitExpectationFailed : kExitOk;
}

} // namespace rc
