#pragma once
// A gameplay scene built in code for the player's components: real physics, audio and
// preferences, the game's components registered, and helpers for objects, templates that
// count their builds, trigger volumes and the sound trace.

#include "game/GameRegistry.h"
#include "tests/game/GameTestWorld.h"
#include "game/state/PrefKeys.h"
#include "game/state/SharedState.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Preferences.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace player_test {

constexpr double kFrame = 1.0 / 60;

class PlayerScene : public ::testing::Test, protected game_test::GameWorld {
protected:
    rc::PhysicsWorld& physics = world.addSystem<rc::PhysicsWorld>(world);
    rc::AudioSystem& audio = world.addSystem<rc::AudioSystem>(world);

    PlayerScene() { registerGameComponents(world.registry()); }

    rc::GameObject& object(const std::string& name, rc::Vec3 at = {},
                           const std::string& tag = "Untagged", rc::GameObject* parent = nullptr) {
        auto& o = world.createObject(name, parent ? &parent->transform() : nullptr);
        o.setTag(tag);
        o.transform().setPosition(at);
        return o;
    }

    rc::BoxCollider& triggerBox(rc::GameObject& o, rc::Vec3 size = {2, 2, 2}) {
        auto& box = o.addComponent<rc::BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        return box;
    }

    // A small kinematic body that code moves into and out of volumes.
    rc::GameObject& visitor(const std::string& name, const std::string& tag,
                            rc::Vec3 at = {0, 0, -50}) {
        auto& o = object(name, at, tag);
        o.addComponent<rc::SphereCollider>().radius = 0.3f;
        o.addComponent<rc::Rigidbody>().setKinematic(true);
        return o;
    }

    // A template of one named object, decorated by `extra`; counts its builds.
    rc::TemplateRef prefab(const std::string& name, std::function<void(rc::GameObject&)> extra = {},
                           int* builds = nullptr) {
        return rc::makeTemplate(name, [name, extra, builds](rc::World& w) {
            if (builds) {
                ++*builds;
            }
            auto& o = w.stageObject(name);
            if (extra) {
                extra(o);
            }
            return &o;
        });
    }

    // A flying body: no gravity, a small solid sphere.
    static void flyingBody(rc::GameObject& o) {
        o.addComponent<rc::Rigidbody>().setUseGravity(false);
        o.addComponent<rc::SphereCollider>().radius = 0.2f;
    }

    void frames(double seconds, double frame = kFrame) {
        int n = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < n; ++i) {
            world.advance(frame);
        }
    }

    // Live root objects of that name (templates instantiate as roots).
    std::vector<rc::GameObject*> live(const std::string& name) const {
        std::vector<rc::GameObject*> out;
        for (rc::GameObject* o : world.roots()) {
            if (o->name() == name && !o->isDestroying()) {
                out.push_back(o);
            }
        }
        return out;
    }
    int count(const std::string& name) const { return static_cast<int>(live(name).size()); }

    int sounds(const std::string& clip) const {
        int n = 0;
        for (const auto& e : events) {
            n += e.kind == "sound" && e.text("clip") == clip;
        }
        return n;
    }

    rc::AudioSource& sound(rc::GameObject& o, const std::string& clip) {
        auto& s = o.addComponent<rc::AudioSource>();
        s.playOnAwake = false;
        s.clip.name = clip;
        return s;
    }

    rc::Animator& animator(rc::GameObject& o, std::vector<std::string> states) {
        auto& a = o.addComponent<rc::Animator>();
        a.states.push_back({"Idle", 1, true});
        for (auto& s : states) {
            a.states.push_back({std::move(s), 1, false});
        }
        a.defaultState = "Idle";
        return a;
    }
};

} // namespace player_test
