#pragma once
// The clip names of the models (assets/models/clips.json): every animation state the game
// plays has a clip of its own name, and a few states show another clip while one of the
// animation controller's bool parameters is set (a survivor's "StandInjured" as "KneeInjured"
// while "isKneeInjured" is set). The model generator, the renderer and the content tests read
// the same table.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rc {

class ClipVocabulary {
public:
    // Null with a reason (the file, what is wrong) when the table cannot be read.
    static std::optional<ClipVocabulary> read(const std::filesystem::path& file,
                                              std::string& error);

    bool has(const std::string& clip) const;
    bool loops(const std::string& clip) const;
    float crossFadeSeconds() const { return crossFade_; }

    // The clip shown in a state, given which bool parameters are set.
    const std::string& clipFor(const std::string& state,
                               const std::function<bool(const std::string&)>& isSet) const;
    // Every clip a state can show: its own and its variants'.
    std::vector<std::string> clipsOf(const std::string& state) const;

private:
    struct Clip {
        std::string name;
        bool loop = false;
    };
    struct Variant {
        std::string state, boolean, clip;
    };
    std::vector<Clip> clips_;
    std::vector<Variant> variants_;
    float crossFade_ = 0.2f;
};

} // namespace rc
