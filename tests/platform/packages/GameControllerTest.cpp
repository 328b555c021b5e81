/*
 * Checks how a controller gets its player, what it does when that player dies, and how long the
 * HUD shows its fade text. A controller looks for a player in its first frame and uses its
 * template only if there is none. A death reaches it within the health setter, so its effects are
 * read straight after the write, while later steps only show that nothing more follows.
 */
#include "PackagesFixture.h"

#include "platform/packages/CharacterHud.h"
#include "platform/packages/GameControllerBase.h"
#include "platform/packages/HealthController.h"

namespace rc::test {
namespace {

// What a mission controller built on the base sees of it.
class MissionController : public GameControllerBase {
public:
    using GameControllerBase::findPlayer;
};

class GameControllerTest : public PackagesTest {
protected:
    TemplateRef playerTemplate() {
        // The builder works on the world it is handed, not on the fixture's, so the same template
        // can also be given to a controller in another world.
        return makeTemplate("player", [](World& w) {
            GameObject& o = w.stageObject("spawned player");
            o.setTag("Player");
            o.addComponent<HealthController>();
            return &o;
        });
    }
    CharacterHud& hud() { return spawn("hud").addComponent<CharacterHud>(); }
};

TEST_F(GameControllerTest, FindsThePlayerOrSpawnsItFromTheTemplateAtTheSpawnPoint) {
    GameObject& existing = spawn("robot", {}, "Player");
    auto& a = spawn("controller a").addComponent<MissionController>();
    // A template is set although a player exists, to show that the existing one is preferred.
    a.playerPrefab = playerTemplate();
    frames(1);
    EXPECT_EQ(a.currentPlayer(), &existing);

    world.destroy(existing);
    // The old player has to be gone before the second controller looks for one, or it would be
    // found instead of a spawn.
    frames(1);
    auto& b = spawn("controller b").addComponent<MissionController>();
    b.playerPrefab = playerTemplate();
    b.spawnPoint = &spawn("spawn", {3, 0, 4});
    frames(1);
    ASSERT_NE(b.currentPlayer(), nullptr);
    EXPECT_EQ(b.currentPlayer()->name(), "spawned player");
    EXPECT_EQ(b.currentPlayer()->transform().position(), Vec3(3, 0, 4));
}

TEST_F(GameControllerTest, ADeathIsOnlyRecordedAndShowsTheFadeTextWithoutATemplate) {
    struct Case {
        const char* name;
        bool withTemplate, displayInfo, withHud;
        const char* fadeText;
    };
    const Case cases[] = {
        {"no template, info on, HUD", false, true, true, "Restarting Scene..."},
        {"template configured", true, true, true, ""},
        {"info off", false, false, true, ""},
        {"no HUD", false, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no player or HUD of an earlier case can be found in a
        // later one.
        World fresh{1};
        fresh.log().setEcho(false);
        fresh.setBuildList(
            {{"Level", [](World&, std::vector<GameObject*>&, std::string&) { return true; }}});
        ASSERT_TRUE(fresh.loadSceneNow("Level"));
        GameObject& robot = fresh.createObject("robot");
        robot.setTag("Player");
        auto& health = robot.addComponent<HealthController>();
        GameObject& hudObject = fresh.createObject("hud");
        auto& hudComponent = hudObject.addComponent<CharacterHud>();
        auto& controller = fresh.createObject("controller").addComponent<MissionController>();
        if (c.withTemplate)
            controller.playerPrefab = playerTemplate();
        controller.displayInfoInFadeText = c.displayInfo;
        // The HUD component exists in every case and only the controller's link to it varies, so
        // its text can be read even where it must stay empty.
        if (c.withHud)
            controller.hud = hudComponent;
        // Lets the controller start and take up the robot as its player before the robot dies.
        fresh.advance(kPhysicsStep);

        health.setCurrentHealth(0);
        EXPECT_EQ(controller.lastDeadCharacter(), &robot);
        EXPECT_EQ(hudComponent.fadeText(), c.fadeText);
        // Gives a respawn or a reload time to happen, so that the checks below would see it.
        for (int i = 0; i < 10; ++i)
            fresh.advance(kPhysicsStep);
        EXPECT_EQ(fresh.findWithTag("Player"), &robot) << "no respawn";
        EXPECT_EQ(fresh.findAllWithTag("Player").size(), 1u);
        EXPECT_TRUE(robot.activeInHierarchy()) << "no reload";
    }
}

TEST_F(GameControllerTest, TheFadeTextFadesAfterItsTime) {
    auto& h = hud();
    h.fadeTextSeconds = 1;
    frames(1);
    h.showFadeText("Restarting Scene...");
    // The two checks, at 0.9 and 1.1 s, lie on either side of the one second set above.
    seconds(0.9);
    EXPECT_EQ(h.fadeText(), "Restarting Scene...");
    seconds(0.2);
    EXPECT_EQ(h.fadeText(), "");
}

} // namespace
} // namespace rc::test
