#pragma once
// A gameplay scene built in code for the world actors: real physics, input, audio and
// preferences, the world components registered, and on demand a minimal mission controller
// with the HUD objects these components use (score popup, death icon, pain overlay,
// civilian warning) and one robot tagged "Player".

#include "game/GameRegistry.h"
#include "tests/game/GameTestWorld.h"
#include "game/state/PrefKeys.h"
#include "game/state/SharedState.h"
#include "game/state/vGameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/HealthController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace world_test {

constexpr double kFrame = 1.0 / 60;

class WorldScene : public ::testing::Test, protected game_test::GameWorld {
protected:
    rc::PhysicsWorld& physics = world.addSystem<rc::PhysicsWorld>(world);
    rc::InputSystem& input = world.addSystem<rc::InputSystem>();
    rc::AudioSystem& audio = world.addSystem<rc::AudioSystem>(world);

    vGameController* gc = nullptr;
    rc::GameObject* robot = nullptr;
    rc::GameObject* popup = nullptr;
    rc::GameObject* deathIcon = nullptr;
    rc::GameObject* painScreen = nullptr;
    rc::GameObject* civilianWarning = nullptr;

    WorldScene() {
        registerWorldComponents(world.registry());
        // A mission that neither ends by time nor by kills while a test runs.
        level_settingShared::missiontime = 300;
        level_settingShared::enemies_count = 1000;
    }

    // The mission controller and its HUD, started; the robot stands far from everything.
    void missionController() {
        auto& r = world.stageObject("Robot");
        r.setTag("Player");
        r.transform().setPosition({500, 0, 500});
        r.addComponent<rc::HealthController>();
        auto& hud = world.stageObject("HUD");
        auto hudObject = [&](const char* name, bool active) {
            auto& o = world.stageObject(name, &hud.transform());
            o.setActive(active);
            return &o;
        };
        popup = hudObject("destroyOrKillReward_txt", true);
        popup->addComponent<rc::Text>();
        deathIcon = hudObject("enemyDeathIcon_img", false);
        painScreen = hudObject("bikePainScreen_img", true);
        civilianWarning = hudObject("dontKillCivillian_txt", false);
        auto& controller = world.stageObject("GameController");
        auto& g = controller.addComponent<vGameController>();
        g.displayInfoInFadeText = false;
        g.GamePlayers = {&r};
        g.destroyOrKillReward_txt = popup;
        g.enemyDeathIcon_img = deathIcon;
        g.bikePainScreen_img = painScreen;
        g.dontKillCivillian_txt = civilianWarning;
        world.commit({&r, &hud, &controller});
        gc = &g;
        robot = &r;
        world.advance(kFrame);
    }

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

    // A small kinematic body that code moves into and out of trigger volumes.
    rc::GameObject& visitor(const std::string& name, const std::string& tag,
                            rc::Vec3 at = {0, 0, -50}) {
        auto& o = object(name, at, tag);
        o.addComponent<rc::SphereCollider>().radius = 0.3f;
        o.addComponent<rc::Rigidbody>().setKinematic(true);
        return o;
    }

    void moveTo(rc::GameObject& o, rc::Vec3 at) { o.transform().setPosition(at); }

    void frames(double seconds, double frame = kFrame) {
        int n = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < n; ++i) {
            world.advance(frame);
        }
    }

    // A template of one named object; counts its builds.
    rc::TemplateRef prefab(const std::string& name, int* builds = nullptr) {
        return rc::makeTemplate(name, [name, builds](rc::World& w) {
            if (builds) {
                ++*builds;
            }
            return &w.stageObject(name);
        });
    }

    // Live objects of that name among the roots (templates instantiate as roots).
    int live(const std::string& name) const {
        int n = 0;
        for (const rc::GameObject* o : world.roots()) {
            n += o->name() == name && !o->isDestroying();
        }
        return n;
    }

    int coins() const { return prefs.getInt(keys::Score, 0); }
    std::string popupText() const { return popup->getComponent<rc::Text>()->text; }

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
};

} // namespace world_test
