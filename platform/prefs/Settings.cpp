#include "platform/prefs/Settings.h"

#include "platform/core/Log.h"
#include "platform/files/ReadFile.h"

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
std::string valueText(const Json& value, std::string& out) {
    switch (value.type()) {
    case Json::value_t::string:
        out = value.get<std::string>();
        return {};
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
    case Json::value_t::boolean:
        out = value.dump();
        return {};
    case Json::value_t::null:
        out.clear();
        return {};
    default:
        return "is a list; settings are strings, numbers or booleans";
    }
}

// Settings are a few levels deep at most; a deeper object is a broken file, and refusing it
// keeps the recursion (and the dotted keys it builds) small whatever the file holds.
constexpr int kMaxDepth = 32;

void flatten(const Json& object, const std::string& prefix, std::map<std::string, std::string>& out,
             std::vector<std::string>& problems, int depth = 1) {
    for (const auto& [name, value] : object.items()) {
        std::string key = prefix.empty() ? name : prefix + "." + name;
        if (value.is_object()) {
            if (depth >= kMaxDepth) {
                problems.push_back("\"" + key + "\" is nested deeper than " +
                                   std::to_string(kMaxDepth) + " levels");
                continue;
            }
            flatten(value, key, out, problems, depth + 1);
            continue;
        }
        std::string text;
        std::string problem = valueText(value, text);
        if (problem.empty()) {
            out[key] = std::move(text);
        } else {
            problems.push_back("\"" + key + "\" " + problem);
        }
    }
}

} // namespace

Settings::Settings(const std::filesystem::path& assetFile, const std::filesystem::path& userFile,
                   Log& log)
    : log_(log) {
    loadFile(assetFile, true);
    if (!userFile.empty()) {
        loadFile(userFile, false);
    }
}

void Settings::loadFile(const std::filesystem::path& file, bool required) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        if (required) {
            log_.error("settings: " + file.string() + " not found");
        }
        return;
    }
    std::string text;
    if (std::string problem = readWholeFile(file, kMaxFileBytes, text); !problem.empty()) {
        log_.error("settings: " + file.string() + " " + problem + "; its settings are ignored");
        return;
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
        return;
    } catch (const Json::exception& e) {
        // Not a syntax error but a value JSON cannot hold here (a number such as 1e400).
        std::string reason = e.what();
        if (auto end = reason.find("] "); end != std::string::npos) {
            reason = reason.substr(end + 2);
        }
        log_.error("settings: " + file.string() + ": unreadable JSON (" + reason +
                   "); its settings are ignored");
        return;
    }
    if (!root.is_object()) {
        log_.error("settings: " + file.string() +
                   ":1:1: expected an object of settings; its settings are ignored");
        return;
    }
    // A bad value drops only its own key; the rest of the file still applies.
    std::map<std::string, std::string> found;
    std::vector<std::string> problems;
    flatten(root, "", found, problems);
    for (const std::string& problem : problems) {
        log_.error("settings: " + file.string() + ": " + problem + "; ignored");
    }
    for (auto& [key, value] : found) {
        values_[key] = std::move(value);
    }
}

std::string Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

int Settings::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.empty()) {
        return defaultValue;
    }
    const std::string& text = it->second;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) {
        return value;
    }
    if (reportedBadInts_.insert(key).second) {
        log_.error("settings: \"" + key + "\" is \"" + text + "\", not a 32-bit integer; using " +
                   std::to_string(defaultValue));
    }
    return defaultValue;
}

} // namespace rc
