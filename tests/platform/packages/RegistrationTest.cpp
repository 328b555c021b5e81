/*
 * Checks that components can be found by name, created and filled in through the registry, without
 * the caller knowing their types. Values pass as FieldValue through a field's descriptor, and the
 * test then reads the typed members to see what arrived. Registration has to come first, since
 * both the name lookup and setField depend on it.
 */
#include "PackagesFixture.h"

#include "platform/packages/EnemyAI.h"
#include "platform/packages/Packages.h"
#include "platform/packages/TrafficSpawner.h"

#include <memory>

namespace rc::test {
namespace {

using RegistrationTest = PackagesTest;

const std::string& setField(Component& c, std::string_view field, FieldValue value) {
    static std::string error;
    // typeid on the reference yields the object's actual class, so an EnemyAI passed as a
    // Component finds its own descriptor. The type must be registered, as the lookup result is
    // used unchecked.
    const FieldDescriptor* d = c.world().registry().find(std::type_index(typeid(c)))->field(field);
    error = d ? d->set(&c, value) : "no field " + std::string(field);
    // The string is shared by all calls and overwritten by the next one, so compare it before
    // calling again.
    return error;
}

TEST_F(RegistrationTest, SceneFilesCanBuildAndConfigureThePackages) {
    registerPackageComponents(world.registry());
    for (const char* name :
         {"HealthController", "EnemyAI", "WaypointArea", "MeleeManager", "MeleeWeapon",
          "ThirdPersonController", "GameControllerBase", "CharacterHud", "FlightController",
          "FlightCamera", "BikeController", "BikeCamera", "CarController", "CarCamera", "Minimap",
          "MinimapMarker", "TrafficSpawner", "TrafficCar", "ObjectRotator"}) {
        EXPECT_NE(world.registry().find(name), nullptr) << name;
    }

    GameObject& areaObject = spawn("area");
    areaObject.addComponent<WaypointArea>();
    GameObject& o = spawn("enemy");
    auto& enemy = static_cast<EnemyAI&>(world.registry().find("EnemyAI")->create(o));
    EXPECT_EQ(setField(enemy, "maxHealth", {std::int64_t{250}}), "");
    EXPECT_EQ(setField(enemy, "check_death", {true}), "");
    // The value refers to the object, while the field ends up holding the WaypointArea component
    // on it.
    EXPECT_EQ(setField(enemy, "waypointArea", {ObjectRef(areaObject)}), "");
    EXPECT_EQ(enemy.maxHealth, 250);
    EXPECT_TRUE(enemy.check_death);
    EXPECT_EQ(enemy.waypointArea.get(), areaObject.getComponent<WaypointArea>());

    auto& traffic = o.addComponent<TrafficSpawner>();
    // A lane is a nested record: the array for lanes holds one record, whose points entry is
    // itself an array of two positions.
    auto lane = std::make_shared<FieldRecord>();
    lane->fields.emplace_back("points", FieldValue{FieldArray{{Vec3{0, 0, 0}}, {Vec3{0, 0, 50}}}});
    EXPECT_EQ(setField(traffic, "lanes", {FieldArray{{lane}}}), "");
    ASSERT_EQ(traffic.lanes.size(), 1u);
    EXPECT_EQ(traffic.lanes[0].points.back(), Vec3(0, 0, 50));
}

} // namespace
} // namespace rc::test
