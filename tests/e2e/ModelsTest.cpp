// The content's art: every scene and template, as the game stages it, names models that are
// files of assets/models with the clips its animation controllers play, and nothing a player
// sees falls back to a primitive shape.

#include "app/Engine.h"
#include "game/menus/SplashScreen.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/files/AssetLibrary.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/ui/MeshRenderer.h"
#include "platform/ui/ModelReference.h"
#include "render/ClipVocabulary.h"
#include "render/ModelFile.h"
#include "render/ModelLibrary.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path assetsRoot() {
    const char* src = std::getenv("RC_SOURCE_DIR");
    return fs::path(src && *src ? src : ".") / "assets";
}

std::string pathOf(const rc::GameObject& o) {
    std::string out = o.name();
    for (const rc::Transform* p = o.transform().parent(); p; p = p->parent()) {
        out = p->gameObject().name() + "/" + out;
    }
    return out;
}

// Every object of every scene and template as the game stages them (instances expanded,
// overrides applied, hidden ones included), with where it comes from.
class StagedContent : public ::testing::Test {
protected:
    void SetUp() override {
        rc::registerEngineComponents(world.registry());
        std::string error;
        ASSERT_TRUE(library.open(assetsRoot(), error)) << error;
        for (const std::string& name : library.sceneNames()) {
            std::vector<rc::GameObject*> staged;
            ASSERT_TRUE(library.stageScene(name, staged, error)) << name << ": " << error;
            for (rc::GameObject* r : staged) {
                roots.push_back({"scene " + name, r});
            }
        }
        for (const std::string& name : library.templateNames()) {
            rc::GameObject* r = library.stageTemplate(name, error);
            ASSERT_NE(r, nullptr) << name << ": " << error;
            roots.push_back({"template " + name, r});
        }
    }
    void TearDown() override {
        for (auto& [file, r] : roots) {
            world.discard(*r);
        }
    }

    void forEachObject(
        const std::function<void(const std::string& where, const rc::GameObject&)>& visit) const {
        std::function<void(const std::string&, const rc::GameObject&)> walk =
            [&](const std::string& file, const rc::GameObject& o) {
                visit(file + ": " + pathOf(o), o);
                for (const rc::Transform* c : o.transform().children()) {
                    walk(file, c->gameObject());
                }
            };
        for (const auto& [file, r] : roots) {
            walk(file, *r);
        }
    }

    rc::World world{1};
    rc::AssetLibrary library{world};
    std::vector<std::pair<std::string, rc::GameObject*>> roots;
};

// Scenes -> templates -> model names -> files -> clips: a name with no file, a file that does
// not read, a state with no clip in the table or in the model, a part to attach to that the
// holder's model lacks: each is listed and fails the test. Model files nothing names are listed.
TEST_F(StagedContent, EveryModelNameResolvesToAFileWithTheClipsItsAnimationPlays) {
    std::vector<std::string> problems;
    rc::ModelLibrary models(assetsRoot() / "models",
                            [&](const std::string& p) { problems.push_back(p); });
    const rc::ClipVocabulary& clips = models.clips();
    std::set<std::string> used;
    forEachObject([&](const std::string& where, const rc::GameObject& o) {
        for (const rc::ModelReference* ref : o.getComponents<rc::ModelReference>()) {
            used.insert(ref->model);
            const rc::ModelData& model = models.get(ref->model);
            if (rc::ModelLibrary::isPlaceholder(model)) {
                problems.push_back(where + ": model \"" + ref->model + "\" has no file");
                continue;
            }
            if (const rc::Animator* a = o.getComponent<rc::Animator>()) {
                for (const rc::AnimatorState& s : a->states) {
                    if (!clips.has(s.name)) {
                        problems.push_back(where + ": state \"" + s.name +
                                           "\" is not in clips.json");
                        continue;
                    }
                    if (clips.loops(s.name) != s.loop) {
                        problems.push_back(
                            where + ": state \"" + s.name +
                            "\" loops where clips.json does not, or not where it does");
                    }
                    for (const std::string& clip : clips.clipsOf(s.name)) {
                        if (!model.findClip(clip)) {
                            problems.push_back(where + ": model \"" + ref->model +
                                               "\" has no clip \"" + clip + "\"");
                        }
                    }
                }
            }
            if (!ref->attachTo.empty()) {
                const rc::ModelReference* holder = nullptr;
                for (const rc::Transform* p = o.transform().parent(); p && !holder;
                     p = p->parent()) {
                    holder = p->gameObject().getComponent<rc::ModelReference>();
                }
                if (!holder || models.get(holder->model).findNode(ref->attachTo) < 0) {
                    problems.push_back(where + ": no part \"" + ref->attachTo + "\" to attach to");
                }
            }
        }
    });
    for (const std::string& name : models.names()) {
        const rc::ModelData& model = models.get(name);
        for (const rc::ModelClip& c : model.clips) {
            if (!clips.has(c.name)) {
                problems.push_back(models.fileOf(name).filename().string() + ": clip \"" + c.name +
                                   "\" is not in clips.json");
            }
        }
        if (!used.count(name)) {
            std::cout << "not named by the content: " << models.fileOf(name).filename().string()
                      << "\n";
        }
    }
    EXPECT_GT(used.size(), 40u) << "the content names its models";
    for (const std::string& p : problems) {
        ADD_FAILURE() << p;
    }
}

// What a player sees is a model of its kind; the simple shapes of MeshRenderer are left for
// code-built scenes. Effects show their particles, whatever colour their emitter's shape gives.
TEST_F(StagedContent, NothingAPlayerSeesFallsBackToAPrimitiveShape) {
    std::vector<std::string> primitive;
    forEachObject([&](const std::string& where, const rc::GameObject& o) {
        if (o.getComponent<rc::ParticleSystem>()) {
            return;
        }
        for (const rc::MeshRenderer* m : o.getComponents<rc::MeshRenderer>()) {
            if (m->enabled()) {
                primitive.push_back(where);
            }
        }
    });
    for (const std::string& p : primitive) {
        ADD_FAILURE() << p << " is drawn as a primitive shape, not a model";
    }
}

} // namespace
