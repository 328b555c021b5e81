/*
 * Checks what the minimap shows, and around which object. A test places an object tagged
 * follow_this, a map and markers pointing at targets, advances a frame so the map recomputes its
 * blips, and reads them back. Changes to tags, targets or rotation are therefore always followed
 * by at least one frame before the next check.
 */
#include "platform/packages/Minimap.h"

#include "PackagesFixture.h"

#include "platform/packages/MinimapMarker.h"

namespace rc::test {
namespace {

class MinimapTest : public PackagesTest {
protected:
    // The marker sits on an object of its own and refers to the target, so the target can be
    // destroyed while the marker remains to be inspected.
    MinimapMarker& marker(const std::string& icon, GameObject& target) {
        auto& m = spawn("marker " + icon).addComponent<MinimapMarker>();
        m.icon = {icon};
        m.target = target;
        return m;
    }
    std::vector<std::string> icons(const Minimap& map) {
        std::vector<std::string> out;
        for (const auto& b : map.blips())
            out.push_back(b.icon.name);
        return out;
    }
};

TEST_F(MinimapTest, ShowsMarkersWithinItsRadiusRelativeToTheFollowedObject) {
    GameObject& robot = spawn("robot", {10, 0, 10}, "follow_this");
    auto& map = spawn("minimap").addComponent<Minimap>();
    map.radius = 50;
    marker("key", spawn("key", {10, 0, 40}));
    marker("far", spawn("far", {10, 0, 100}));
    marker("east", spawn("east", {30, 5, 10}));
    frames(1);
    ASSERT_EQ(icons(map), (std::vector<std::string>{"key", "east"}));
    // Offsets are taken from the robot at (10, 0, 10): the key is 40 - 10 = 30 north, and v is
    // that offset over the radius, 30 / 50 = 0.6. The far object is 90 away and drops out.
    EXPECT_FLOAT_EQ(map.blips()[0].y, 30);
    EXPECT_FLOAT_EQ(map.blips()[0].v, 0.6f);
    EXPECT_FLOAT_EQ(map.blips()[1].x, 20);

    map.rotateWithTarget = true;
    robot.transform().setEulerAngles({0, 90, 0}); // facing east: east is map up
    frames(1);
    EXPECT_NEAR(map.blips()[1].x, 0, 1e-4f);
    EXPECT_NEAR(map.blips()[1].y, 20, 1e-4f);
    EXPECT_NEAR(map.blips()[0].x, -30, 1e-4f) << "north is then to the left";
}

TEST_F(MinimapTest, AMarkerWhoseTargetIsClearedIsRemovedForGood) {
    spawn("robot", {}, "follow_this");
    auto& map = spawn("minimap").addComponent<Minimap>();
    GameObject& cage = spawn("cage", {5, 0, 5});
    GameObject& gate = spawn("gate", {-5, 0, 5});
    auto& cageMarker = marker("cage", cage);
    auto& gateMarker = marker("gate", gate);
    frames(1);
    ASSERT_EQ(map.blips().size(), 2u);

    cageMarker.target = nullptr; // an objective done
    world.destroy(gate);         // or its target gone
    frames(2);
    EXPECT_TRUE(map.blips().empty());
    EXPECT_TRUE(cageMarker.isRemoved());
    EXPECT_TRUE(gateMarker.isRemoved());

    // The cage itself still exists, so a marker that merely tested its target each frame would
    // show up again here; removal has to be remembered.
    cageMarker.target = cage;
    frames(1);
    EXPECT_TRUE(map.blips().empty()) << "a removed marker does not come back";
}

TEST_F(MinimapTest, FollowsWhicheverObjectCarriesTheTag) {
    GameObject& robot = spawn("robot", {0, 0, 0}, "follow_this");
    GameObject& bike = spawn("bike", {0, 0, 100});
    auto& map = spawn("minimap").addComponent<Minimap>();
    frames(1);
    EXPECT_EQ(map.followed(), &robot);

    robot.setTag("Untagged"); // the form controller hands the tag to the vehicle in play
    bike.setTag("follow_this");
    frames(1);
    EXPECT_EQ(map.followed(), &bike);
    // With two objects tagged, the robot wins although the bike got the tag earlier; the robot was
    // created first.
    robot.setTag("follow_this"); // back to the robot while the bike still carries the tag
    frames(1);
    EXPECT_EQ(map.followed(), &robot) << "looked up every frame: the first object tagged";
    robot.setTag("Untagged");
    bike.setActive(false);
    // The bike keeps its tag but is inactive, so the lookup must pass over it and leave the map
    // following nothing.
    frames(1);
    EXPECT_EQ(map.followed(), nullptr);
    EXPECT_TRUE(map.blips().empty());
}

} // namespace
} // namespace rc::test
