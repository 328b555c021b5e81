#pragma once
// Model names to models. The library lists the .glb files of the models folder and of its
// custom/ folder when it is made (a file in custom/ wins over the generated one of the same
// name), so a name from the content is looked up in that list and never becomes a path of its
// own. A model is read on first use, once per process whatever the number of libraries and
// windows; a name with no file, or a file that cannot be read, gives the placeholder (a
// magenta block) and one report per name.

#include "render/ClipVocabulary.h"
#include "render/ModelData.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rc {

class ModelLibrary {
public:
    using Reporter = std::function<void(const std::string&)>;

    // folder: the models folder (assets/models); empty or missing: no models, placeholders
    // only. report hears of each missing or unreadable model and of a missing clip table.
    explicit ModelLibrary(std::filesystem::path folder, Reporter report = {});

    // The file a name resolves to; empty when there is none.
    std::filesystem::path fileOf(const std::string& name) const;
    // Every model name the folders hold, sorted.
    std::vector<std::string> names() const;

    // The model of that name, or the placeholder (reported once per name).
    const ModelData& get(const std::string& name);
    static bool isPlaceholder(const ModelData& model) { return &model == &placeholder(); }
    static const ModelData& placeholder();

    // The clip names (clips.json in the folder); an empty table when it is missing (reported).
    const ClipVocabulary& clips();

private:
    std::filesystem::path folder_;
    Reporter report_;
    std::map<std::string, std::filesystem::path> files_;
    std::map<std::string, std::shared_ptr<const ModelData>> loaded_;
    std::set<std::string> reported_;
    std::optional<ClipVocabulary> clips_;
};

// The model in a file, read once per process (shared by every library); null with a reason
// when it cannot be read.
std::shared_ptr<const ModelData> loadModelOnce(const std::filesystem::path& file,
                                               std::string& error);

} // namespace rc
