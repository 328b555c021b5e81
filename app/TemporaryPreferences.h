#pragma once
// TEMPORARY: an in-memory stand-in for the persistent preferences until platform/prefs
// (rc::Preferences over SQLite) is part of the build. It has the same getInt/setInt shape and
// traces writes the same way, so the runner and the demo switch over by changing the type in
// app/Engine.h. Nothing here outlives the process; --data-dir is not used yet.

#include "platform/core/World.h"

#include <cstdint>
#include <map>
#include <string>

namespace rc {

class TemporaryPreferences : public WorldSystem {
public:
    explicit TemporaryPreferences(Trace& trace) : trace_(trace) {}

    std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const {
        auto it = values_.find(key);
        return it == values_.end() ? defaultValue : it->second;
    }
    void setInt(const std::string& key, std::int32_t value) {
        values_[key] = value;
        trace_.emit("pref", {{"key", key}, {"value", static_cast<std::int64_t>(value)}});
    }
    bool hasKey(const std::string& key) const { return values_.count(key) > 0; }

private:
    Trace& trace_;
    std::map<std::string, std::int32_t> values_;
};

} // namespace rc
