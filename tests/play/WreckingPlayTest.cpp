// Wrecking the city, played: blast points, props, traffic cars and the burning bus, each
// doing what it is there for when the player gets at it the way a player does.

#include "tests/play/PlayGame.h"

#include "platform/physics/ParticleSystem.h"

#include <string>
#include <vector>

namespace {

using play::PlayGame;

// The live objects with this name within reach of a point.
int countNear(rc::World& world, const std::string& name, rc::Vec3 at, float reach) {
    int n = 0;
    for (rc::GameObject* root : world.roots()) {
        n += root->name() == name && !root->isDestroying() &&
             rc::distance(root->transform().position(), at) < reach;
    }
    return n;
}

TEST(WreckingPlay, ABlastPointBlowsUpItsBarrelsForAllToSeeAndHear) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    rc::GameObject* point = game.find("BlastPoint0");
    ASSERT_NE(point, nullptr);
    const rc::Vec3 at = point->transform().position();
    std::vector<rc::Ref<rc::GameObject>> barrels;
    for (rc::Transform* child : point->transform().children()) {
        if (child->gameObject().name() == "Barrel") {
            barrels.emplace_back(&child->gameObject());
        }
    }
    ASSERT_EQ(barrels.size(), 3u);

    // Into the trigger, 4 m across round the point.
    game.placeRobot(at + rc::Vec3{0, 0, -8}, at);
    ASSERT_TRUE(game.walkTo(at, 4, 1.5f));
    EXPECT_TRUE(std::none_of(barrels.begin(), barrels.end(), [](const auto& b) { return bool(b); }))
        << "the barrels stand";
    game.run(0.1);
    EXPECT_EQ(countNear(game.world(), "Debris", at, 5), 3);

    rc::GameObject* blast = game.world().findPath("BlastPoint0/Blast");
    ASSERT_NE(blast, nullptr) << "the blast went with the trigger";
    const auto* effect = blast->getComponent<rc::ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isPlaying() && !effect->particles().empty()) << "no blast to see";
    EXPECT_TRUE(game.heard().playing("big_explosion")) << "no blast to hear";
}

} // namespace
