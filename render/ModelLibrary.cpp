/*
 * Finds model files by name, reads them on demand and remembers both successes and failures.
 * ModelLibrary lists the folders once when built; get looks a name up in that list, asks
 * loadModelOnce for the file and stores the answer, null included, so later calls return at once.
 * Beneath it, loadModelOnce keeps its tables for the whole process, so a second library does not
 * read the same file again. Where a model is lacking, the one static placeholder block stands in.
 */
#include "render/ModelLibrary.h"

#include "render/ModelFile.h"

#include <cmath>

namespace rc {

namespace {

void listModels(const std::filesystem::path& folder,
                std::map<std::string, std::filesystem::path>& out) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".glb") {
            // Assignment, not emplace: a later folder replaces an earlier entry of the same name,
            // so the constructor must list custom last.
            out[entry.path().stem().string()] = entry.path();
        }
    }
}

// A magenta block a metre tall, lit by nothing: a missing model is plain to see.
ModelData makePlaceholder() {
    ModelData m;
    m.nodes.push_back({"Placeholder", -1, {}, Quat::identity(), Vec3::one()});
    const Vec3 normals[6] = {Vec3::right(), Vec3::left(),    Vec3::up(),
                             Vec3::down(),  Vec3::forward(), Vec3::back()};
    for (Vec3 n : normals) {
        // u must not be parallel to n, or the cross product is zero and the face collapses; the up
        // and down faces therefore take right instead of up.
        Vec3 u = std::fabs(n.y) > 0.5f ? Vec3::right() : Vec3::up();
        Vec3 v = cross(n, u);
        auto base = static_cast<unsigned>(m.vertexCount());
        for (int i = 0; i < 4; ++i) {
            float su = (i == 1 || i == 2) ? 0.5f : -0.5f;
            float sv = i >= 2 ? 0.5f : -0.5f;
            // The lift of 0.5 stands the block on the ground, from y 0 to 1.
            Vec3 p = n * 0.5f + u * su + v * sv + Vec3{0, 0.5f, 0};
            m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, 1, 0, 1, 0, 1, 0});
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m.centre = {0, 0.5f, 0};
    // Half the diagonal of a unit cube, 0.866, rounded up so that the corners stay inside.
    m.radius = 0.87f;
    return m;
}

} // namespace

std::shared_ptr<const ModelData> loadModelOnce(const std::filesystem::path& file,
                                               std::string& error) {
    // Keyed by the file as found, so that every window of the process shares one copy.
    static std::map<std::filesystem::path, std::shared_ptr<const ModelData>> read;
    // Failures are remembered too: a bad file is not tried again until the process restarts, and
    // later callers get the first reason.
    static std::map<std::filesystem::path, std::string> failed;
    if (auto it = read.find(file); it != read.end()) {
        return it->second;
    }
    if (auto it = failed.find(file); it != failed.end()) {
        error = it->second;
        return nullptr;
    }
    auto model = std::make_shared<ModelData>();
    if (!readModelFile(file, *model, error)) {
        failed.emplace(file, error);
        return nullptr;
    }
    read.emplace(file, model);
    return model;
}

ModelLibrary::ModelLibrary(std::filesystem::path folder, Reporter report)
    : folder_(std::move(folder)), report_(std::move(report)) {
    if (!folder_.empty()) {
        listModels(folder_, files_);
        listModels(folder_ / "custom", files_);
    }
}

std::filesystem::path ModelLibrary::fileOf(const std::string& name) const {
    auto it = files_.find(name);
    return it == files_.end() ? std::filesystem::path() : it->second;
}

std::vector<std::string> ModelLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, file] : files_) {
        out.push_back(name);
    }
    return out;
}

// One static object, because isPlaceholder compares addresses.
const ModelData& ModelLibrary::placeholder() {
    static const ModelData block = makePlaceholder();
    return block;
}

const ModelData& ModelLibrary::get(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) {
        return it->second ? *it->second : placeholder();
    }
    std::string problem;
    std::shared_ptr<const ModelData> model;
    std::filesystem::path file = fileOf(name);
    if (file.empty()) {
        problem = "no file for it in " +
                  (folder_.empty() ? std::string("(no models folder)") : folder_.string());
    } else {
        model = loadModelOnce(file, problem);
    }
    if (!model && reported_.insert(name).second && report_) {
        report_("model \"" + name + "\": " + problem + "; drawn as a placeholder");
    }
    loaded_.emplace(name, model);
    return model ? *model : placeholder();
}

const ClipVocabulary& ModelLibrary::clips() {
    if (!clips_) {
        std::string error;
        clips_ = ClipVocabulary::read(folder_ / "clips.json", error);
        if (!clips_) {
            if (report_ && !folder_.empty()) {
                report_("model clips: " + error + "; every model stands at rest");
            }
            // An empty table is stored after a failure, so the file is not read and reported again
            // on each call.
            clips_.emplace();
        }
    }
    return *clips_;
}

} // namespace rc
