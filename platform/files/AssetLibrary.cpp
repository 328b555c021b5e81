/*
 * Turns scene and template text, from an assets root or from memory, into objects staged in one
 * world. Opening a root or adding text records a Source per name without compiling it; the first
 * staging, instancing or validation compiles it, and the result, good or bad, is kept. Compiling
 * calls back into Impl as its context, so a file pulls in the templates it places, depth first.
 * Scene builders and template references hold Impl weakly and fail with a message once the library
 * is gone. Templates must be in place before files that name them compile.
 */
#include "platform/files/AssetLibrary.h"

#include "platform/files/FileCompiler.h"
#include "platform/files/ReadFile.h"

#include <algorithm>
#include <array>
#include <map>
#include <system_error>

namespace rc {
namespace {

using files::CompiledFile;
using files::FileKind;

// Larger than any scene the game has by far; a bigger file is refused rather than read.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// Moves one way: untouched, compiling, compiled. Once compiled is set, a null file means failure
// and error holds the reason; nothing resets it, so a failed source is not tried again.
struct Source {
    std::string name;
    std::string label;          // how messages name the file
    std::filesystem::path path; // from a directory listing; empty for text held in memory
    std::string text;           // text held in memory, until compiled
    bool compiled = false;
    bool compiling = false;
    std::shared_ptr<const CompiledFile> file;
    std::string error;
};

// Every regular file in a folder, by its file name. Names from files are looked up here.
bool listFolder(const std::filesystem::path& dir,
                std::map<std::string, std::filesystem::path, std::less<>>& out,
                std::string& error) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    if (ec) {
        error = dir.string() + ": cannot be listed: " + ec.message();
        return false;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            error = dir.string() + ": cannot be listed: " + ec.message();
            return false;
        }
        // An entry whose type cannot be read counts as not regular and is skipped. Its own error
        // code keeps that failure out of the one the loop uses for the listing.
        std::error_code fileEc;
        if (it->is_regular_file(fileEc)) {
            out.emplace(it->path().filename().string(), it->path());
        }
    }
    return true;
}

bool readWhole(const std::filesystem::path& path, const std::string& label, std::string& out,
               std::string& error) {
    // An empty problem string from readWholeFile means the read succeeded.
    if (std::string problem = readWholeFile(path, kMaxFileBytes, out); !problem.empty()) {
        error = label + ": " + problem;
        return false;
    }
    return true;
}

} // namespace

// The shared state behind AssetLibrary, and the context the compiler asks for types, layers and
// templates. The world is held by reference, so it must outlive every call made through here.
struct AssetLibrary::Impl final : files::CompileContext {
    explicit Impl(World& w) : world(w) {}

    World& world;
    bool opened = false;
    std::vector<std::pair<int, int>> separatedLayers;
    std::vector<std::unique_ptr<Source>> scenes; // in build order
    // Sources sit behind pointers so the Source reference held by a running compile stays valid
    // whatever happens to the container.
    std::map<std::string, std::unique_ptr<Source>, std::less<>> templates;
    // Every key here is also a key of templates, and templates are never removed;
    // compileReferencedTemplates dereferences its lookup on that basis.
    std::map<std::string, TemplateRef, std::less<>> templateRefs;
    std::vector<std::string> compiling; // template names, outermost first
    std::weak_ptr<Impl> self;

    const Registry& registry() const override { return world.registry(); }
    void warn(const std::string& message) override { world.log().warning(message); }
    int layerIndex(std::string_view name) const override { return world.layerIndex(name); }

    // Called while a file that places this template is being compiled, so the template is compiled
    // right here, nested inside the outer compile. Meeting a template that is still compiling
    // means it places itself, directly or through others.
    std::shared_ptr<const CompiledFile> instanceTemplate(std::string_view name,
                                                         std::string& error) override {
        auto it = templates.find(name);
        if (it == templates.end()) {
            error = "unknown template " + files::quoteText(name);
            return nullptr;
        }
        Source& s = *it->second;
        if (s.compiling) {
            std::string cycle;
            bool in = false;
            // Lists the names from the first occurrence of the repeated one, leaving out the outer
            // ones that only led to it. With a, b, c compiling and b asked for again, a is skipped
            // and the message reads "b -> c -> b".
            for (const auto& n : compiling) {
                in = in || n == name;
                if (in)
                    cycle += n + " -> ";
            }
            error = "template cycle: " + cycle + std::string(name);
            return nullptr;
        }
        return compile(s, FileKind::Template, error);
    }

    // Hands out a reference without compiling the template, so templates may refer to each other,
    // or to themselves, without counting as a cycle. A null result for an unknown name is not
    // remembered; the name works if it is added later.
    TemplateRef templateRef(std::string_view name) override {
        auto it = templates.find(name);
        if (it == templates.end()) {
            return nullptr;
        }
        auto ref = templateRefs.find(name);
        if (ref != templateRefs.end()) {
            return ref->second;
        }
        // Impl owns templateRefs, so a shared pointer captured here would make a cycle and keep
        // Impl alive for good. The name is copied because the view may not outlive this call.
        std::weak_ptr<Impl> weak = self;
        std::string key(name);
        TemplateRef t = makeTemplate(key, [weak, key](World& w) -> GameObject* {
            auto impl = weak.lock();
            std::string error;
            GameObject* root = nullptr;
            if (!impl) {
                error = "template \"" + key + "\": its asset library is closed";
            } else if (&impl->world != &w) {
                error = "template \"" + key + "\": its asset library belongs to another world";
            } else {
                root = impl->stageTemplate(key, error);
            }
            if (!root) {
                w.log().error(error);
            }
            return root;
        });
        templateRefs.emplace(key, t);
        return t;
    }

    // Compiles on the first call and afterwards returns the stored result. The error argument is
    // written only on failure, so callers must test the returned pointer and not the string.
    std::shared_ptr<const CompiledFile> compile(Source& s, FileKind kind, std::string& error) {
        if (!s.compiled) {
            s.compiling = true;
            // Only templates go on the stack, since scenes cannot be placed by name. The push and
            // pop must bracket compileFile, which may re-enter this function for nested templates.
            if (kind == FileKind::Template)
                compiling.push_back(s.name);
            std::string text;
            bool ok = true;
            if (!s.path.empty()) {
                ok = readWhole(s.path, s.label, text, s.error);
            } else {
                // Text held in memory is given up here: it is needed for one compile only, because
                // the result is kept even when it is a failure.
                text = std::move(s.text);
                s.text = std::string();
            }
            if (ok) {
                s.file = files::compileFile(text, s.label, kind, *this, s.error);
            }
            if (kind == FileKind::Template)
                compiling.pop_back();
            s.compiling = false;
            s.compiled = true;
        }
        if (!s.file) {
            error = s.error;
        }
        return s.file;
    }

    bool stageScene(std::size_t index, std::vector<GameObject*>& roots, std::string& error) {
        roots.clear();
        auto file = compile(*scenes[index], FileKind::Scene, error);
        if (file) {
            // Runs before staging, on every load; once all referenced templates are compiled it is
            // a single pass that finds nothing to do.
            compileReferencedTemplates();
        }
        return file && files::stageFile(world, *file, nullptr, roots, error);
    }

    // Every template a compiled file refers to (an explosion a missile leaves, the shot a gun
    // fires), and the ones those refer to, compiled now: the scene load pays for them once,
    // instead of the first frame of play that spawns each. A template that fails keeps its
    // error for the spawn that asks for it, as before.
    void compileReferencedTemplates() {
        for (bool more = true; more;) {
            more = false;
            // Compiling may add entries to templateRefs during this loop, which is allowed because
            // inserting into a std::map leaves its iterators valid. A name sorting before the
            // current one is missed, though: if compiling "missile" first refers to "blast", only
            // the next pass reaches it. Each repeated pass has compiled at least one more
            // template, so the loop ends.
            for (const auto& entry : templateRefs) {
                Source& t = *templates.find(entry.first)->second;
                if (!t.compiled && !t.compiling) {
                    // The message can be dropped because compile has stored it in the Source.
                    std::string ignored;
                    compile(t, FileKind::Template, ignored);
                    more = true; // it may have referred to more
                }
            }
        }
    }

    GameObject* stageTemplate(std::string_view name, std::string& error) {
        auto it = templates.find(name);
        if (it == templates.end()) {
            error = "unknown template " + files::quoteText(name);
            return nullptr;
        }
        auto file = compile(*it->second, FileKind::Template, error);
        std::vector<GameObject*> roots;
        if (!file || !files::stageFile(world, *file, nullptr, roots, error)) {
            return nullptr;
        }
        // Relies on a compiled template having exactly one root; front() on an empty vector would
        // be undefined.
        return roots.front();
    }
};

AssetLibrary::AssetLibrary(World& world) : impl_(std::make_shared<Impl>(world)) {
    // Has to wait until make_shared has returned, as no shared owner exists while Impl is being
    // constructed.
    impl_->self = impl_;
}

// Releases the lasting owner of Impl, which makes the weak pointers in builders and template
// references expire.
AssetLibrary::~AssetLibrary() = default;

// Works in two halves: everything that can be refused is read and checked into locals first, then
// handed over. A failed call leaves opened false, so open may be called again.
bool AssetLibrary::open(const std::filesystem::path& root, std::string& error) {
    RC_ASSERT(!impl_->opened, "an AssetLibrary opens one assets root");
    const std::filesystem::path scenesDir = root / "scenes";
    const std::filesystem::path templatesDir = root / "templates";

    std::map<std::string, std::filesystem::path, std::less<>> sceneFiles;
    if (!listFolder(scenesDir, sceneFiles, error)) {
        return false;
    }
    auto buildFile = sceneFiles.find("build.json");
    if (buildFile == sceneFiles.end()) {
        error = "scenes/build.json: missing";
        return false;
    }
    std::string text;
    files::BuildList list;
    if (!readWhole(buildFile->second, "scenes/build.json", text, error) ||
        !files::parseBuildList(text, "scenes/build.json", list, error)) {
        return false;
    }

    std::vector<std::unique_ptr<Source>> scenes;
    for (std::size_t i = 0; i < list.scenes.size(); ++i) {
        const auto& [name, fileName] = list.scenes[i];
        auto f = sceneFiles.find(fileName);
        // Keys are bare file names, so an entry such as "sub/a.json" never matches. The build list
        // is in the same folder and has to be excluded by name.
        if (f == sceneFiles.end() || fileName == "build.json") {
            error = "scenes/build.json: scenes[" + std::to_string(i) + "].file: no scene file " +
                    files::quoteText(fileName) + " in scenes/";
            return false;
        }
        auto s = std::make_unique<Source>();
        s->name = name;
        s->label = "scenes/" + f->first;
        s->path = f->second;
        scenes.push_back(std::move(s));
    }

    // A game without templates has no templates folder.
    std::map<std::string, std::filesystem::path, std::less<>> templateFiles;
    std::error_code ec;
    if (std::filesystem::exists(templatesDir, ec) &&
        !listFolder(templatesDir, templateFiles, error)) {
        return false;
    }

    // The layer pairs name layers as they will be once this list's names are in, so resolve
    // them against that table before anything is handed over: a bad pair changes nothing.
    std::array<std::string, 32> layerNames;
    for (int i = 0; i < 32; ++i) {
        layerNames[static_cast<std::size_t>(i)] = impl_->world.layerName(i);
    }
    for (const auto& [name, layer] : list.layers) {
        // Indexing is unchecked, so parsed layer numbers must be within 0 to 31. If the world
        // calls layer 8 "Enemy" and the list renames it "Foe", a pair naming "Enemy" is then
        // refused unless another layer has that name.
        layerNames[static_cast<std::size_t>(layer)] = name;
    }
    auto layerIndex = [&layerNames](const std::string& name) {
        for (std::size_t i = 0; i < layerNames.size(); ++i) {
            // Unnamed layers are passed over, so an empty name in a pair is refused instead of
            // matching the first unnamed layer.
            if (!layerNames[i].empty() && layerNames[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    std::vector<std::pair<int, int>> separated;
    for (const auto& [a, b] : list.separateLayers) {
        int la = layerIndex(a), lb = layerIndex(b);
        if (la < 0 || lb < 0) {
            error = "scenes/build.json: separateLayers: " + files::quoteText(la < 0 ? a : b) +
                    " is not a layer name";
            return false;
        }
        separated.emplace_back(la, lb);
    }

    impl_->opened = true;
    for (auto& s : scenes) {
        // Appended, so scenes added from memory before open keep their earlier places in the build
        // order.
        impl_->scenes.push_back(std::move(s));
    }
    for (const auto& [fileName, path] : templateFiles) {
        if (path.extension() != ".json") {
            continue;
        }
        auto s = std::make_unique<Source>();
        // The template name is the file name without its last extension: "door.json" gives "door"
        // and "big.door.json" gives "big.door".
        s->name = path.stem().string();
        s->label = "templates/" + fileName;
        s->path = path;
        // An existing entry wins: a template already added from memory under this name stays, and
        // the file is dropped.
        impl_->templates.emplace(s->name, std::move(s));
    }
    for (const auto& [name, layer] : list.layers) {
        impl_->world.setLayerName(layer, name);
    }
    impl_->separatedLayers = std::move(separated);
    return true;
}

const std::vector<std::pair<int, int>>& AssetLibrary::separatedLayers() const { return impl_->separatedLayers; }

void AssetLibrary::addSceneText(std::string name, std::string text, std::string label) {
    RC_ASSERT(std::none_of(impl_->scenes.begin(), impl_->scenes.end(),
                           [&](const auto& s) { return s->name == name; }),
              "a scene name is added twice");
    auto s = std::make_unique<Source>();
    // The label is set before name is moved from, because it falls back to name. The path stays
    // empty, which is how compile knows to use the text.
    s->label = label.empty() ? name : std::move(label);
    s->name = std::move(name);
    s->text = std::move(text);
    impl_->scenes.push_back(std::move(s));
}

// A file that has already been compiled is not compiled again, so it does not see a template added
// afterwards.
void AssetLibrary::addTemplateText(std::string name, std::string text, std::string label) {
    RC_ASSERT(!impl_->templates.count(name), "a template name is added twice");
    auto s = std::make_unique<Source>();
    s->label = label.empty() ? name : std::move(label);
    s->name = name;
    s->text = std::move(text);
    impl_->templates.emplace(std::move(name), std::move(s));
}

// A snapshot: scenes added later are missing from a list already returned. The captured index
// stays right because scenes are only appended.
std::vector<SceneEntry> AssetLibrary::buildList() const {
    std::vector<SceneEntry> out;
    std::weak_ptr<Impl> weak = impl_;
    for (std::size_t i = 0; i < impl_->scenes.size(); ++i) {
        out.push_back(
            SceneEntry{impl_->scenes[i]->name,
                       [weak, i](World& w, std::vector<GameObject*>& roots, std::string& error) {
                           auto impl = weak.lock();
                           // Compiled files point at types in this world's registry, so staging
                           // them into another world is refused.
                           if (!impl || &impl->world != &w) {
                               error = impl ? "the asset library belongs to another world"
                                            : "the asset library is closed";
                               return false;
                           }
                           return impl->stageScene(i, roots, error);
                       }});
    }
    return out;
}

void AssetLibrary::install() const {
    impl_->world.setBuildList(buildList());
}

std::vector<std::string> AssetLibrary::sceneNames() const {
    std::vector<std::string> out;
    for (const auto& s : impl_->scenes)
        out.push_back(s->name);
    return out;
}

std::vector<std::string> AssetLibrary::templateNames() const {
    std::vector<std::string> out;
    for (const auto& [name, s] : impl_->templates)
        out.push_back(name);
    return out;
}

// Const covers only the pointer to Impl, so this and the staging calls can still fill its caches.
TemplateRef AssetLibrary::templateRef(std::string_view name) const {
    return impl_->templateRef(name);
}

bool AssetLibrary::stageScene(std::string_view name, std::vector<GameObject*>& roots,
                              std::string& error) const {
    for (std::size_t i = 0; i < impl_->scenes.size(); ++i) {
        if (impl_->scenes[i]->name == name) {
            return impl_->stageScene(i, roots, error);
        }
    }
    // Matches the failure result of Impl::stageScene, which clears roots itself when the name is
    // found.
    roots.clear();
    error = "scene " + files::quoteText(name) + " is not in the build list";
    return false;
}

GameObject* AssetLibrary::stageTemplate(std::string_view name, std::string& error) const {
    return impl_->stageTemplate(name, error);
}

// Results are kept, so this also preloads everything. A broken template can show up more than
// once: under its own entry and in the errors of files that place it.
std::vector<std::string> AssetLibrary::validateAll() const {
    std::vector<std::string> errors;
    std::string error;
    for (auto& s : impl_->scenes) {
        if (!impl_->compile(*s, FileKind::Scene, error))
            errors.push_back(error);
    }
    for (auto& [name, s] : impl_->templates) {
        if (!impl_->compile(*s, FileKind::Template, error))
            errors.push_back(error);
    }
    return errors;
}

} // namespace rc
