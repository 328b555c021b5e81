#pragma once
// The game's content on disk: scenes listed in the build list, and templates. An AssetLibrary
// opens an assets root once, reads assets/scenes/build.json and lists assets/templates/, and
// from then on hands out scene builders and template references by name. Names are only ever
// looked up in those lists; no path is made from a name or a file's content, and nothing is
// written. docs/scene-format.md describes the files.
//
// Each file is read and compiled once, on first use, against the world's registry (register
// every component type before the first load); staging then runs from the compiled form.
// Loading is all or nothing: a failed build leaves nothing staged behind and reports the
// file, the JSON path and what was expected.

#include "platform/core/World.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

class AssetLibrary {
public:
    // Bound to one world: compiled files point at its registry's types.
    explicit AssetLibrary(World& world);
    ~AssetLibrary();
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    // Reads <root>/scenes/build.json and lists <root>/scenes and <root>/templates. Gives the
    // world the build list's layer names. False with a reason when the build list is bad; the
    // library then holds nothing from that root.
    bool open(const std::filesystem::path& root, std::string& error);

    // Content held in memory (tests, fuzzing): a scene appended to the build list, or a
    // template. `label` names the source in error messages.
    void addSceneText(std::string name, std::string text, std::string label = "");
    void addTemplateText(std::string name, std::string text, std::string label = "");

    // The build list for World::setBuildList, in order; each builder stages its scene.
    std::vector<SceneEntry> buildList() const;
    // Gives the world this library's build list.
    void install() const;
    std::vector<std::string> sceneNames() const;
    std::vector<std::string> templateNames() const;
    // Layer pairs whose colliders never touch ("separateLayers" in the build list), for the
    // physics to take into its collision matrix.
    const std::vector<std::pair<int, int>>& separatedLayers() const;

    // The one reference per template name (null for a name not in the index). Its build stages
    // the template's tree, or logs why it cannot and returns null.
    TemplateRef templateRef(std::string_view name) const;

    // Stages the named scene's roots. On failure nothing stays staged and roots is empty.
    bool stageScene(std::string_view name, std::vector<GameObject*>& roots,
                    std::string& error) const;
    // Stages one instance of a template, as a staged root.
    GameObject* stageTemplate(std::string_view name, std::string& error) const;

    // Compiles every scene and template without staging anything; one message per bad file.
    std::vector<std::string> validateAll() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

} // namespace rc
