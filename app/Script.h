#pragma once
// The headless runner's script language: one command a line, '#' starts a comment.
//
//   wait S                       advance S seconds of frames
//   wait-until scene NAME [max S]
//   click PATH                   a finger presses the on-screen button at that object path
//   press NAME                   a virtual or standard button goes down next frame
//   stick TAG X Y                deflection of the joystick with that tag, until changed
//   axis NAME V                  a standard axis, until changed
//   tap X Y                      pointer down and up at reference-screen coordinates
//   set-pref KEY V
//   expect scene NAME | active PATH | inactive PATH | text PATH "T" | pref KEY V
//   expect log "LINE"            such a line was logged so far
//   expect trace KIND FIELD=VALUE...   such an event was traced so far
//
// Texts may be quoted anywhere a word is expected; quotes take \" and \\.
// The whole script is parsed before the run starts, so a typo never wastes a run.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rc {

enum class ScriptOp {
    Wait,
    WaitUntilScene,
    Click,
    Press,
    Stick,
    Axis,
    Tap,
    SetPref,
    ExpectScene,
    ExpectActive,
    ExpectInactive,
    ExpectText,
    ExpectPref,
    ExpectLog,
    ExpectTrace,
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;
    std::string source;     // the line as written, without comment or surrounding blanks
    std::string name;       // scene, path, button, tag, axis, pref key or trace kind
    std::string text;       // expected text or log line
    double x = 0;           // seconds (wait, the max of wait-until), deflection, axis value, tap x
    double y = 0;           // deflection or tap y
    std::int32_t value = 0; // preference value
    std::vector<std::pair<std::string, std::string>> fields; // expect trace FIELD=VALUE
};

struct Script {
    std::string fileName;
    std::vector<ScriptCommand> commands;
};

struct ScriptParseResult {
    Script script;
    // "file:line: message", one per bad line; the script is usable only when empty.
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// How long wait-until waits when the line gives no max.
inline constexpr double kDefaultWaitUntilSeconds = 10;

ScriptParseResult parseScript(std::string_view text, const std::string& fileName);

} // namespace rc
