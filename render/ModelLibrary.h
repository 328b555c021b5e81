#pragma once
// Model names to models. The library lists the .glb files of the models folder and of its
// override/ folder when it is made (a file in override/ wins over the generated one of the same
// name), so a name from the content is looked up in that list and never becomes a path of its
// own. A model is read on first use, once per process whatever the number of libraries and
// windows; a name with no file, or a file that cannot be read, gives the placeholder (a
// magenta block) and one log line per name.

#include "render/ClipVocabulary.h"
#include "render/ModelData.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rc {

class Log;

class ModelLibrary {
public:
    // folder: the models folder (assets/models); empty or missing: no models, placeholders only.
    explicit ModelLibrary(std::filesystem::path folder);

    // The file a name resolves to; empty when there is none.
    std::filesystem::path fileOf(const std::string& name) const;
    // Every model name the folders hold, sorted.
    std::vector<std::string> names() const;

    // The model of that name, or the placeholder (logged once per name to log).
    const ModelData& get(const std::string& name, Log& log);
    bool isPlaceholder(const ModelData& model) const { return &model == &placeholder(); }
    static const ModelData& placeholder();

    // The clip names (clips.json in the folder); an empty table when it is missing (logged once).
    const ClipVocabulary& clips(Log& log);

private:
    std::filesystem::path folder_;
    std::map<std::string, std::filesystem::path> files_;
    std::map<std::string, std::shared_ptr<const ModelData>> loaded_;
    std::set<std::string> reported_;
    std::optional<ClipVocabulary> clips_;
};

// The model in a file, read once per process (shared by every library); null with a reason
// when it cannot be read.
std::shared_ptr<const ModelData> loadModelOnce(const std::filesystem::path& file, std::string& error);

} // namespace rc
