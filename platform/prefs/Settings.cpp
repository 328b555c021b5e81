/*
 * Reads the asset and user JSON files into two flat maps of dotted keys, and writes the player's
 * changes back to the user file. Loading parses a file as a whole, then flatten turns nested
 * objects into keys and toValue sorts each value by kind; saving goes the other way through nested
 * and toJson. Lookups go through find, which asks the user's map before the asset's. The setters
 * and reset end in change, which updates the user's map, moves the revision on and saves.
 */
#include "platform/prefs/Settings.h"

#include "platform/core/Log.h"
#include "platform/files/ReadFile.h"
#include "platform/files/WriteFile.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <system_error>

namespace rc {

namespace {

using Json = nlohmann::json;

// 1-based line and column of a byte offset (nlohmann counts the offending byte as read).
std::pair<std::size_t, std::size_t> lineAndColumn(const std::string& text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Why a value cannot be a setting; empty when it can (it is then in out).
template <class Value> std::string toValue(const Json& value, Value& out) {
    using Kind = typename Value::Kind;
    switch (value.type()) {
    case Json::value_t::string:
        out = {Kind::Text, value.get<std::string>(), {}};
        return {};
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        // The JSON text is kept rather than a double, so an integer such as 42 stays "42" for
        // getInt to read.
        out = {Kind::Number, value.dump(), {}};
        return {};
    case Json::value_t::boolean:
        out = {Kind::Bool, value.dump(), {}};
        return {};
    case Json::value_t::null:
        out = {Kind::Null, {}, {}};
        return {};
    default:
        break;
    }
    // Only arrays get here, because flatten goes into objects itself. On a problem out is left
    // half filled, and the caller must drop it.
    out = {Kind::Texts, {}, {}};
    for (const Json& item : value) {
        if (!item.is_string()) {
            return "is a list of other things than texts; settings are texts, numbers, booleans "
                   "or lists of texts";
        }
        out.texts.push_back(item.get<std::string>());
    }
    return {};
}

// The inverse of toValue. Value is a template parameter because Settings::Value is private: a
// function outside the class can deduce the type but not name it.
template <class Value> Json toJson(const Value& value) {
    using Kind = typename Value::Kind;
    switch (value.kind) {
    case Kind::Text:
        return value.text;
    case Kind::Number:
    case Kind::Bool:
        // Parsed so that numbers and booleans go into the file bare; as plain text they would be
        // quoted and come back as Kind::Text.
        return Json::parse(value.text);
    case Kind::Null:
        return nullptr;
    case Kind::Texts:
        return value.texts;
    }
    return nullptr;
}

// Dotted keys back into nested objects ("a.b" under "a"); a key whose path meets a value keeps
// its dots where it is.
template <class Values> Json nested(const Values& values) {
    // An object even when there are no values: the file is then {}, which loadFile accepts, while
    // a null root would be refused at the next start.
    Json root = Json::object();
    for (const auto& [key, value] : values) {
        Json* at = &root;
        std::string rest = key;
        for (std::size_t dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.')) {
            // Indexing creates a missing member as null, and indexing that null later makes it an
            // object. So "a.b.c" steps into "a", then "b", and leaves "c" as the name to set.
            Json& next = (*at)[rest.substr(0, dot)];
            // The map is sorted, so "a" comes before "a.b". If "a" is 1, the walk stops there and
            // the result is {"a": 1, "a.b": 2}, which flatten reads back as the same two keys.
            if (!next.is_null() && !next.is_object()) {
                break;
            }
            at = &next;
            rest = rest.substr(dot + 1);
        }
        (*at)[rest] = toJson(value);
    }
    return root;
}

// Settings are a few levels deep at most; a deeper object is a broken file, and refusing it
// keeps the recursion (and the dotted keys it builds) small whatever the file holds.
constexpr int kMaxDepth = 32;

template <class Values>
void flatten(const Json& object, const std::string& prefix, Values& out,
             std::vector<std::string>& problems, int depth = 1) {
    for (const auto& [name, value] : object.items()) {
        std::string key = prefix.empty() ? name : prefix + "." + name;
        if (value.is_object()) {
            // The root's members are at depth 1, so an object inside the 32nd level is skipped
            // with all it holds, while its siblings are still read.
            if (depth >= kMaxDepth) {
                problems.push_back("\"" + key + "\" is nested deeper than " +
                                   std::to_string(kMaxDepth) + " levels");
                continue;
            }
            flatten(value, key, out, problems, depth + 1);
            continue;
        }
        typename Values::mapped_type setting;
        std::string problem = toValue(value, setting);
        if (problem.empty()) {
            out[key] = std::move(setting);
        } else {
            problems.push_back("\"" + key + "\" " + problem);
        }
    }
}

} // namespace

Settings::Settings(const std::filesystem::path& assetFile, const std::filesystem::path& userFile,
                   Log& log, Changes changes)
    : log_(log), userFile_(userFile), changes_(changes) {
    // The result is not needed here: this file is never written back, so a failed read puts
    // nothing at risk.
    loadFile(assetFile, true, assetValues_);
    if (!userFile.empty()) {
        // A missing user file counts as read, so the first change may create it. One that is there
        // but failed to load blocks saving for the whole run, since writing only the values in
        // memory would lose what it holds.
        userFileUnreadable_ = !loadFile(userFile, false, userValues_);
    }
}

// False when the file is there but could not be read as a whole.
bool Settings::loadFile(const std::filesystem::path& file, bool required, Values& into) {
    std::error_code ec;
    // symlink_status does not follow links, so a link that leads nowhere counts as present and
    // goes on to be read instead of passing for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        if (required) {
            log_.error("settings: " + file.string() + " not found");
        }
        return true;
    }
    std::string text;
    if (std::string problem = readWholeFile(file, kMaxFileBytes, text); !problem.empty()) {
        log_.error("settings: " + file.string() + " " + problem + "; its settings are ignored");
        return false;
    }

    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        auto [line, column] = lineAndColumn(text, e.byte);
        std::string reason = e.what();
        // Keep nlohmann's reason without its "[json.exception...] parse error at ...:" prefix.
        if (auto colon = reason.find(": "); colon != std::string::npos) {
            reason = reason.substr(colon + 2);
        }
        log_.error("settings: " + file.string() + ":" + std::to_string(line) + ":" +
                   std::to_string(column) + ": malformed JSON (" + reason +
                   "); its settings are ignored");
        return false;
    } catch (const Json::exception& e) {
        // Not a syntax error but a value JSON cannot hold here (a number such as 1e400).
        std::string reason = e.what();
        if (auto end = reason.find("] "); end != std::string::npos) {
            reason = reason.substr(end + 2);
        }
        log_.error("settings: " + file.string() + ": unreadable JSON (" + reason +
                   "); its settings are ignored");
        return false;
    }
    if (!root.is_object()) {
        log_.error("settings: " + file.string() +
                   ":1:1: expected an object of settings; its settings are ignored");
        return false;
    }
    // A bad value drops only its own key; the rest of the file still applies.
    std::vector<std::string> problems;
    // Runs only once the whole file has parsed to an object, so a refused file adds nothing to the
    // map.
    flatten(root, "", into, problems);
    for (const std::string& problem : problems) {
        log_.error("settings: " + file.string() + ": " + problem + "; ignored");
    }
    return true;
}

const Settings::Value* Settings::find(const std::string& key) const {
    // The first layer that has the key wins, whatever the kind of its value. A user value of null
    // or of the wrong kind therefore hides the asset's, and the typed getters do not fall back to
    // it.
    for (const Values* layer : {&userValues_, &assetValues_}) {
        if (auto it = layer->find(key); it != layer->end()) {
            return &it->second;
        }
    }
    return nullptr;
}

std::string Settings::get(const std::string& key) const {
    const Value* v = find(key);
    return v ? v->text : std::string();
}

std::optional<double> Settings::getNumber(const std::string& key) const {
    const Value* v = find(key);
    if (!v || v->kind != Value::Kind::Number) {
        return std::nullopt;
    }
    return Json::parse(v->text).get<double>();
}

std::optional<std::vector<std::string>> Settings::getTexts(const std::string& key) const {
    const Value* v = find(key);
    if (v && v->kind == Value::Kind::Texts) {
        return v->texts;
    }
    if (v && v->kind == Value::Kind::Text) {
        return std::vector<std::string>{v->text};
    }
    return std::nullopt;
}

std::vector<std::string> Settings::keysUnder(const std::string& prefix) const {
    std::set<std::string> keys;
    for (const Values* layer : {&userValues_, &assetValues_}) {
        // In a sorted map the keys starting with "bindings." stand together, so the scan begins at
        // the first and ends at the first that differs. The dot keeps out "bindingsOld" and
        // "bindings" itself.
        for (auto it = layer->lower_bound(prefix + "."); it != layer->end() &&
                                                         it->first.starts_with(prefix + ".");
             ++it) {
            // The set merges a key that both layers have into one and keeps the order across them.
            keys.insert(it->first);
        }
    }
    return {keys.begin(), keys.end()};
}

std::string Settings::setNumber(const std::string& key, double value) {
    // A double dumps with a decimal point, 1 as "1.0": such a key is for getNumber, as getInt
    // takes whole digits only.
    const Value v{Value::Kind::Number, Json(value).dump(), {}};
    return change(key, &v);
}

std::string Settings::setBool(const std::string& key, bool value) {
    const Value v{Value::Kind::Bool, value ? "true" : "false", {}};
    return change(key, &v);
}

std::string Settings::setTexts(const std::string& key, const std::vector<std::string>& texts) {
    const Value v{Value::Kind::Texts, {}, texts};
    return change(key, &v);
}

std::string Settings::reset(const std::string& prefix) {
    // keysUnder returns a copy, so erasing while looping is fine; keys that only the asset file
    // sets are not in userValues_ and erase nothing.
    for (const std::string& key : keysUnder(prefix)) {
        userValues_.erase(key);
    }
    // Erases the prefix's own key, then counts and saves once for the whole reset.
    return change(prefix, nullptr);
}

std::string Settings::change(const std::string& key, const Value* value) {
    if (value) {
        userValues_[key] = *value;
    } else {
        userValues_.erase(key);
    }
    // Moves on even if the save fails, because the new value already applies in memory.
    ++revision_;
    return save();
}

std::string Settings::save() {
    // Keeping changes in memory, or having no user file, is a success and not an error.
    if (changes_ == Changes::KeptInMemory || userFile_.empty()) {
        return "";
    }
    std::string problem;
    if (userFileUnreadable_) {
        problem = "it could not be read when the game started, and is left as it is";
    } else {
        // The player's own file, wherever a link of theirs leads.
        std::error_code ec;
        std::filesystem::path file = userFile_;
        if (std::filesystem::is_symlink(file, ec)) {
            // The link is resolved first because the replacement is renamed into place: done on
            // the link's own path, it would replace the link and leave its target unchanged.
            file = std::filesystem::canonical(file, ec);
        }
        std::filesystem::create_directories(file.parent_path(), ec);
        problem = replaceFile(file, nested(userValues_).dump(2) + "\n");
    }
    if (!problem.empty()) {
        problem = "settings: not saved to " + userFile_.string() + ": " + problem +
                  "; the change holds until the game ends";
        log_.error(problem);
    }
    return problem;
}

int Settings::getInt(const std::string& key, int defaultValue) const {
    const Value* v = find(key);
    // Lists and nulls have no text, so they give the default without a log line, as an empty text
    // does.
    if (!v || v->text.empty()) {
        return defaultValue;
    }
    const std::string& text = v->text;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "42" gives 42, while "42px" and "1.5" stop early and
    // 3000000000 is out of range, so these give the default.
    if (error == std::errc() && end == text.data() + text.size()) {
        return value;
    }
    // insert succeeds only the first time for a key, which keeps a getter called every frame from
    // filling the log.
    if (reportedBadInts_.insert(key).second) {
        log_.error("settings: \"" + key + "\" is \"" + text + "\", not a 32-bit integer; using " +
                   std::to_string(defaultValue));
    }
    return defaultValue;
}

} // namespace rc
