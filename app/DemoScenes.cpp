/*
 * Builds two small scenes in code and runs them on timed coroutines until the second one quits.
 * Each builder stages its objects and hands back the parentless ones; a behaviour on one of these
 * starts its routine in onStart, and the first scene's routine loads the second by name.
 */
#include "app/DemoScenes.h"

#include "platform/ui/Button.h"

#include "app/Engine.h"

namespace rc {

namespace {

class DemoDirector : public Behaviour {
public:
    void onStart() override { startRoutine(play()); }

private:
    Routine play() {
        co_await waitSeconds(1);
        world().log().info("Demo: the robot is awake");
        if (auto* prefs = world().system<GamePreferences>()) {
            // A missing key counts as 0, so the first visit stores 1 and the next 2.
            prefs->setInt("DemoVisits", prefs->getInt("DemoVisits", 0) + 1);
        }
        co_await waitSeconds(1);
        world().loadScene("Demo2");
    }
};

class DemoDice : public Behaviour {
public:
    void onStart() override {
        world().log().info("Demo2: rolled " + std::to_string(world().random().range(1, 7)));
        startRoutine(play());
    }

private:
    Routine play() {
        co_await waitSeconds(1);
        // The path must match the names staged in buildDemo2; if it finds nothing, the banner
        // stays hidden and the run still quits.
        if (GameObject* banner = world().findPath("HUD/Banner")) {
            banner->setActive(true);
        }
        co_await waitSeconds(2);
        world().quit();
    }
};

GameObject& child(World& w, GameObject& parent, const char* name, bool active = true) {
    GameObject& o = w.stageObject(name, &parent.transform());
    o.setActive(active);
    return o;
}

bool buildDemo(World& w, std::vector<GameObject*>& roots, std::string&) {
    GameObject& director = w.stageObject("Director");
    director.addComponent<DemoDirector>();
    GameObject& hud = w.stageObject("HUD");
    child(w, hud, "Title");
    child(w, hud, "Pause_Btn").addComponent<Button>();
    child(w, hud, "Pause_Panel", false);
    // Title, Pause_Btn and Pause_Panel are left out because they hang from hud's transform.
    roots = {&director, &hud};
    return true;
}

bool buildDemo2(World& w, std::vector<GameObject*>& roots, std::string&) {
    GameObject& dice = w.stageObject("Dice");
    dice.addComponent<DemoDice>();
    GameObject& hud = w.stageObject("HUD");
    child(w, hud, "Banner", false).addComponent<Button>();
    roots = {&dice, &hud};
    return true;
}

} // namespace

std::vector<SceneEntry> demoBuildList() {
    // "Demo2" has to match the name DemoDirector passes to loadScene.
    return {{"Demo", buildDemo}, {"Demo2", buildDemo2}};
}

} // namespace rc
