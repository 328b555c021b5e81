/*
 * Reads a JSON table of clips and state variants, and answers which clip a state plays. A state's
 * name is also the name of its plain clip, which is why read insists that both names in a variant
 * are in the clip list, and why clipFor can fall back to the state itself.
 */
#include "render/ClipVocabulary.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace rc {

std::optional<ClipVocabulary> ClipVocabulary::read(const std::filesystem::path& file,
                                                   std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    ClipVocabulary v;
    // Bad JSON, a missing key and a value of the wrong type all throw, so one catch reports them
    // and no half-filled table gets out. Only crossFadeSeconds may be absent, keeping its default.
    try {
        nlohmann::json table = nlohmann::json::parse(in);
        v.crossFade_ = table.value("crossFadeSeconds", v.crossFade_);
        for (const auto& c : table.at("clips")) {
            v.clips_.push_back({c.at("name").get<std::string>(), c.at("loop").get<bool>()});
        }
        for (const auto& r : table.at("variants")) {
            v.variants_.push_back({r.at("state").get<std::string>(),
                                   r.at("bool").get<std::string>(),
                                   r.at("clip").get<std::string>()});
        }
    } catch (const nlohmann::json::exception& e) {
        error = file.string() + ": " + e.what();
        return std::nullopt;
    }
    for (const Variant& r : v.variants_) {
        if (!v.has(r.clip) || !v.has(r.state)) {
            error = file.string() + ": the variant of \"" + r.state +
                    "\" names a clip not in the table";
            return std::nullopt;
        }
    }
    return v;
}

bool ClipVocabulary::has(const std::string& clip) const {
    for (const Clip& c : clips_) {
        if (c.name == clip) {
            return true;
        }
    }
    return false;
}

// A clip that is not in the table counts as not looping.
bool ClipVocabulary::loops(const std::string& clip) const {
    for (const Clip& c : clips_) {
        if (c.name == clip) {
            return c.loop;
        }
    }
    return false;
}

// Variants are tried in file order, and the first whose boolean is set wins. The result may refer
// to the state argument itself, so that string must outlive the use of the result.
const std::string&
ClipVocabulary::clipFor(const std::string& state,
                        const std::function<bool(const std::string&)>& isSet) const {
    for (const Variant& r : variants_) {
        if (r.state == state && isSet(r.boolean)) {
            return r.clip;
        }
    }
    return state;
}

// The plain clip comes first, then every variant whatever its boolean.
std::vector<std::string> ClipVocabulary::clipsOf(const std::string& state) const {
    std::vector<std::string> out{state};
    for (const Variant& r : variants_) {
        if (r.state == state) {
            out.push_back(r.clip);
        }
    }
    return out;
}

} // namespace rc
