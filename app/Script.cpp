/*
 * Turns script text into ScriptCommand values, plus one error message for each bad line.
 * parseScript cuts the text into lines, tokenize splits a line into words, and parseCommand reads
 * them through a Words cursor, handing 'expect' lines to parseExpect. A bad line surfaces either
 * as a false from tokenize or as a thrown LineError; parseScript records both and goes on, so one
 * pass reports the errors of the whole script. Names and paths are checked for form only, as no
 * world is at hand here.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace rc {

namespace {

// Thrown while the words of a line are read and caught in parseScript, which puts the file name
// and line number in front. The message itself carries neither.
struct LineError {
    std::string message;
};

// Splits a line into words. Quotes group blanks into a word and take \" and \\; a '#'
// outside quotes ends the line.
bool tokenize(std::string_view line, std::vector<std::string>& words, std::string& source,
              std::string& error) {
    std::string word;
    bool inWord = false;
    bool inQuote = false;
    std::size_t end = line.size();
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Tested before the other cases, so blanks and '#' inside quotes are plain text.
        if (inQuote) {
            if (c == '\\') {
                if (i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word += line[++i];
                } else {
                    error = "a quoted text takes only \\\" and \\\\ after a backslash";
                    return false;
                }
            } else if (c == '"') {
                // Closing a quote does not end the word: ab"c d"e is the single word abc de.
                inQuote = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            inQuote = true;
            // Set at the opening quote, not at the first character, so that "" still yields a
            // word. An expected text can be empty that way.
            inWord = true;
        } else if (c == '#') {
            // A '#' ends the line even in the middle of a word: 'wait 5#x' gives the words wait
            // and 5.
            end = i;
            // '\r' counts as a blank, so lines ending in CR LF parse like the others.
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string has an unspecified value; clearing it makes sure the next
                // word starts empty.
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inQuote) {
        error = "unterminated quote";
        return false;
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    // The source text is cut at the comment found above rather than at the first '#', so a '#'
    // within quotes stays in it.
    std::string_view kept = line.substr(0, end);
    std::size_t first = kept.find_first_not_of(" \t\r");
    std::size_t last = kept.find_last_not_of(" \t\r");
    source =
        first == std::string_view::npos ? "" : std::string(kept.substr(first, last - first + 1));
    return true;
}

// Takes the word only if all of it is a number: '5s' stops before the end and is refused.
// from_chars also reads 'inf' and 'nan', hence the isfinite test; a NaN would otherwise slip
// through the range check in Words::number, where both comparisons are false.
std::optional<double> toNumber(const std::string& s) {
    double d = 0;
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), last, d);
    if (ec != std::errc() || ptr != last || !std::isfinite(d)) {
        return std::nullopt;
    }
    return d;
}

// Decimal whole numbers only. '1.5' stops at the dot and is refused, and 2147483648 is refused
// because it does not fit in 32 bits.
std::optional<std::int32_t> toInt(const std::string& s) {
    std::int32_t v = 0;
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), last, v);
    if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return v;
}

// Every part between slashes must be non-empty: '/HUD', 'HUD/' and 'HUD//Pause_Btn' all fail.
bool validPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') {
        return false;
    }
    return path.find("//") == std::string::npos;
}

// Reads the words of one command, reporting the first problem as the line's error.
class Words {
public:
    // Holds a reference to the words, so the vector must outlive this object. first is the index
    // of the first argument: 1 after a plain command, 2 after 'expect' and its kind.
    Words(std::string command, const std::vector<std::string>& words, std::size_t first)
        : command_(std::move(command)), words_(words), next_(first) {}

    // Returns the next word and moves past it. what completes the message "'click' needs ..." when
    // the line is too short.
    const std::string& word(const std::string& what) {
        if (next_ >= words_.size()) {
            throw LineError{"'" + command_ + "' needs " + what};
        }
        return words_[next_++];
    }
    std::string path() {
        const std::string& p = word("an object path like HUD/Pause_Btn");
        if (!validPath(p)) {
            throw LineError{"'" + command_ + "' needs an object path like HUD/Pause_Btn, not '" +
                            p + "'"};
        }
        return p;
    }
    // Both bounds are allowed values. A word that is no number and one out of range give the same
    // message.
    double number(const std::string& what, double min, double max) {
        const std::string& w = word(what);
        std::optional<double> d = toNumber(w);
        if (!d || *d < min || *d > max) {
            throw LineError{"'" + command_ + "' needs " + what + ", not '" + w + "'"};
        }
        return *d;
    }
    std::int32_t integer(const std::string& what) {
        const std::string& w = word(what);
        std::optional<std::int32_t> v = toInt(w);
        if (!v) {
            throw LineError{"'" + command_ + "' needs " + what + ", not '" + w + "'"};
        }
        return *v;
    }
    bool more() const { return next_ < words_.size(); }
    // Has no bounds check, so call it only when more() is true.
    const std::string& peek() const { return words_[next_]; }
    // Called once a command has taken its arguments; a leftover word is an error instead of being
    // ignored.
    void end() const {
        if (more()) {
            throw LineError{"unexpected '" + words_[next_] + "' after '" + command_ + "'"};
        }
    }

private:
    std::string command_;
    const std::vector<std::string>& words_;
    std::size_t next_;
};

// Limit for waits and tap coordinates, which keeps out finite but absurd values such as 1e300.
constexpr double kHuge = 1e9;

void parseExpect(const std::vector<std::string>& words, ScriptCommand& c) {
    const char* kinds = "scene, active, inactive, text, pref, log or trace";
    if (words.size() < 2) {
        throw LineError{std::string("'expect' needs what to check: ") + kinds};
    }
    const std::string& what = words[1];
    Words w("expect " + what, words, 2);
    if (what == "scene") {
        c.op = ScriptOp::ExpectScene;
        c.name = w.word("a scene name");
    } else if (what == "active" || what == "inactive") {
        c.op = what == "active" ? ScriptOp::ExpectActive : ScriptOp::ExpectInactive;
        c.name = w.path();
    } else if (what == "text") {
        c.op = ScriptOp::ExpectText;
        c.name = w.path();
        c.text = w.word("a quoted text");
    } else if (what == "pref") {
        c.op = ScriptOp::ExpectPref;
        c.name = w.word("a preference key");
        c.value = w.integer("an integer value");
    } else if (what == "log") {
        c.op = ScriptOp::ExpectLog;
        c.text = w.word("a quoted log line");
    } else if (what == "trace") {
        c.op = ScriptOp::ExpectTrace;
        c.name = w.word("an event kind");
        while (w.more()) {
            const std::string& field = w.peek();
            // Splits at the first '=', so 'a=b=c' is field a with value b=c. 'a=' is allowed and
            // gives an empty value; '=b' is not.
            std::size_t eq = field.find('=');
            if (eq == std::string::npos || eq == 0) {
                throw LineError{"'expect trace' needs FIELD=VALUE, not '" + field + "'"};
            }
            c.fields.emplace_back(field.substr(0, eq), field.substr(eq + 1));
            // Only steps past the word just read; it cannot throw, since more() was true.
            w.word("");
        }
    } else {
        throw LineError{"unknown expectation '" + what + "' (use " + kinds + ")"};
    }
    w.end();
}

// Needs at least one word; parseScript skips empty lines before calling it.
ScriptCommand parseCommand(const std::vector<std::string>& words) {
    ScriptCommand c;
    const std::string& cmd = words[0];
    Words w(cmd, words, 1);
    if (cmd == "wait") {
        c.op = ScriptOp::Wait;
        c.x = w.number("a number of seconds", 0, kHuge);
    } else if (cmd == "wait-until") {
        c.op = ScriptOp::WaitUntilScene;
        if (w.word("'scene NAME'") != "scene") {
            throw LineError{"'wait-until' needs 'scene NAME'"};
        }
        c.name = w.word("a scene name");
        // Stands unless 'max' follows: 'wait-until scene Main' gets 10 seconds, with 'max 30' it
        // gets 30.
        c.x = kDefaultWaitUntilSeconds;
        if (w.more()) {
            if (w.peek() != "max") {
                throw LineError{"unexpected '" + w.peek() + "' after 'wait-until scene " + c.name +
                                "' (use 'max S')"};
            }
            w.word("");
            c.x = w.number("a number of seconds after 'max'", 0, kHuge);
        }
    } else if (cmd == "click") {
        c.op = ScriptOp::Click;
        c.name = w.path();
    } else if (cmd == "press") {
        c.op = ScriptOp::Press;
        c.name = w.word("a button name");
    } else if (cmd == "stick") {
        c.op = ScriptOp::Stick;
        c.name = w.word("a joystick tag");
        c.x = w.number("a deflection X from -1 to 1", -1, 1);
        c.y = w.number("a deflection Y from -1 to 1", -1, 1);
    } else if (cmd == "axis") {
        c.op = ScriptOp::Axis;
        c.name = w.word("an axis name");
        c.x = w.number("a value from -1 to 1", -1, 1);
    } else if (cmd == "tap") {
        c.op = ScriptOp::Tap;
        c.x = w.number("a number X (reference-screen coordinates)", -kHuge, kHuge);
        c.y = w.number("a number Y (reference-screen coordinates)", -kHuge, kHuge);
    } else if (cmd == "set-pref") {
        c.op = ScriptOp::SetPref;
        c.name = w.word("a preference key");
        c.value = w.integer("an integer value");
    } else if (cmd == "expect") {
        parseExpect(words, c);
        // Returns before w.end(): parseExpect read the arguments with its own cursor and checked
        // the end there. This w still stands at the first argument and would reject it.
        return c;
    } else {
        throw LineError{"unknown command '" + cmd + "'"};
    }
    w.end();
    return c;
}

} // namespace

ScriptParseResult parseScript(std::string_view text, const std::string& fileName) {
    ScriptParseResult result;
    result.script.fileName = fileName;
    int lineNumber = 0;
    std::size_t pos = 0;
    // '<=' gives a last lap to the text after the final newline, which may be empty and is then
    // skipped. The last line, having no newline, sets pos to size + 1 and so ends the loop.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before anything can skip the line, so blank and comment lines count too and
        // numbers match an editor's, from 1.
        ++lineNumber;

        std::vector<std::string> words;
        std::string source;
        std::string error;
        auto report = [&](const std::string& message) {
            result.errors.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + message);
        };
        if (!tokenize(line, words, source, error)) {
            report(error);
            continue;
        }
        if (words.empty()) {
            continue;
        }
        try {
            ScriptCommand c = parseCommand(words);
            c.line = lineNumber;
            c.source = std::move(source);
            result.script.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            report(e.message);
        }
    }
    return result;
}

} // namespace rc
