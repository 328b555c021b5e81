// Models without a GL context: reading a .glb into the game's frame, finding models by name
// (with hand work shadowing generated files), and posing them as the window does (clips and
// their cross-fades, wheels that roll, a weapon that follows the hand holding it).

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/ui/ModelReference.h"
#include "render/ClipVocabulary.h"
#include "render/ModelFile.h"
#include "render/ModelLibrary.h"
#include "render/ModelPose.h"
#include "render/ModelScene.h"
#include "render/Renderer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace rc {
namespace {

namespace fs = std::filesystem;

// RC_SOURCE_DIR names the source tree; when it is unset or empty, the working directory is taken
// for it.
fs::path modelsFolder() {
    const char* src = std::getenv("RC_SOURCE_DIR");
    return fs::path(src && *src ? src : ".") / "assets" / "models";
}

Vec3 origin(const Mat4& m) {
    return m.transformPoint(Vec3::zero());
}

TEST(ModelFile, ReadsARobotInTheGamesFrameRightHandOnTheRight) {
    ModelData titan;
    std::string error;
    ASSERT_TRUE(readModelFile(modelsFolder() / "Titan.glb", titan, error)) << error;
    std::vector<Mat4> rest;
    // With the identity as the root, the matrices place each part in the model's own space.
    partMatrices(titan, restPose(titan), Mat4::identity(), rest);
    const int right = titan.findNode("HandR"), left = titan.findNode("HandL"),
              head = titan.findNode("Head");
    // findNode answers a missing part with a negative number, which as a size_t would index far
    // outside rest, so the test stops here instead.
    ASSERT_GE(right, 0);
    ASSERT_GE(left, 0);
    EXPECT_GT(origin(rest[static_cast<std::size_t>(right)]).x, 0.3f)
        << "glTF's +X is the model's left";
    EXPECT_LT(origin(rest[static_cast<std::size_t>(left)]).x, -0.3f);
    EXPECT_GT(origin(rest[static_cast<std::size_t>(head)]).y, 1.5f);
    EXPECT_NEAR(titan.centre.y, 1.1f, 0.2f);
    // The twelfth float of a vertex picks the node that carries it, so it has to stay below the
    // number of nodes.
    for (std::size_t v = 0; v < titan.vertexCount(); ++v) {
        ASSERT_LT(titan.vertices[v * kModelVertexFloats + 11],
                  static_cast<float>(titan.nodes.size()));
    }
    const ModelClip* run = titan.findClip("Run");
    ASSERT_NE(run, nullptr);
    EXPECT_NEAR(run->duration, 0.8f, 1e-3f);
    // A stride swings the legs: half a cycle apart, the left leg is somewhere else.
    Pose a = restPose(titan), b = restPose(titan);
    sampleClip(*run, 0, a);
    sampleClip(*run, 0.4f, b);
    const auto leg = static_cast<std::size_t>(titan.findNode("LegL"));
    EXPECT_GT(angle(a[leg].rotation, b[leg].rotation), 30);
}

TEST(ModelFile, AFileThatIsNoModelIsAnErrorThatNamesIt) {
    const fs::path bad = fs::path(::testing::TempDir()) / "not_a_model.glb";
    std::ofstream(bad) << "this is no model";
    ModelData m;
    std::string error;
    EXPECT_FALSE(readModelFile(bad, m, error));
    EXPECT_NE(error.find("not_a_model.glb"), std::string::npos) << error;
    EXPECT_TRUE(m.indices.empty());
}

TEST(ModelLibrary, HandWorkShadowsTheGeneratedFileAndAMissingNameIsOnePlaceholderReport) {
    const fs::path folder = fs::path(::testing::TempDir()) / "library_models";
    // Leftovers of an earlier run have to go first, since copy_file fails when its target exists.
    fs::remove_all(folder);
    fs::create_directories(folder / "custom");
    // Two different models go by the name Box, one in the folder and one in custom; the custom one
    // must win, and the name must be listed once.
    fs::copy_file(modelsFolder() / "Crate.glb", folder / "Box.glb");
    fs::copy_file(modelsFolder() / "Barrel.glb", folder / "custom" / "Box.glb");
    std::vector<std::string> reports;
    ModelLibrary library(folder, [&](const std::string& r) { reports.push_back(r); });
    EXPECT_EQ(library.fileOf("Box"), folder / "custom" / "Box.glb");
    EXPECT_EQ(library.names(), std::vector<std::string>{"Box"});
    EXPECT_FALSE(ModelLibrary::isPlaceholder(library.get("Box")));
    EXPECT_TRUE(ModelLibrary::isPlaceholder(library.get("Nothing")));
    EXPECT_TRUE(ModelLibrary::isPlaceholder(library.get("Nothing")));
    EXPECT_TRUE(ModelLibrary::isPlaceholder(library.get("../Crate")))
        << "names are looked up, never opened";
    // Three lookups failed but only two names were missing: "Nothing" is reported the first time
    // and not again, and "../Crate" is the second.
    ASSERT_EQ(reports.size(), 2u) << "one for each missing name";
    EXPECT_NE(reports[0].find("\"Nothing\""), std::string::npos) << reports[0];
}

TEST(ClipVocabulary, TheShippedTableChoosesVariantsByTheirBoolsAndABadTableSaysWhy) {
    std::string error;
    auto clips = ClipVocabulary::read(modelsFolder() / "clips.json", error);
    ASSERT_TRUE(clips) << error;
    // Builds the question clipFor asks about each bool. The set is captured by copy because the
    // returned lambda outlives the parameter.
    auto set = [](std::set<std::string> on) {
        return [on](const std::string& b) { return on.count(b) > 0; };
    };
    EXPECT_EQ(clips->clipFor("Combo_03", set({})), "Combo_03");
    EXPECT_EQ(clips->clipFor("Combo_03", set({"isUFO"})), "Robot_To_UFO");
    EXPECT_EQ(clips->clipFor("Roll2", set({"isBike"})), "BikeToRobot");
    EXPECT_EQ(clips->clipFor("Stand", set({"isCrouch", "isStand"})), "Crouch");
    EXPECT_TRUE(clips->loops("Run"));
    EXPECT_FALSE(clips->loops("Die"));

    const fs::path bad = fs::path(::testing::TempDir()) / "bad_clips.json";
    // The first text breaks off in the middle of its JSON; the second is well formed, but its
    // variant names a clip that the clips list does not have.
    for (const char* text : {R"({"clips": [{"name": "Idle", "loop": true}], "variants": [)",
                             R"({"clips": [{"name": "Idle", "loop": true}],
                                 "variants": [{"state": "Idle", "bool": "isX", "clip": "Nope"}]})"}) {
        std::ofstream(bad) << text;
        EXPECT_FALSE(ClipVocabulary::read(bad, error));
        EXPECT_NE(error.find("bad_clips.json"), std::string::npos) << error;
    }
}

// A world with objects showing models, posed as the window poses them.
class Posing : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so library has to stand before models,
    // which is built from it.
    World world{1};
    ModelLibrary library{modelsFolder()};
    ModelScene models{library};
    SceneSnapshot snapshot;

    // The object takes the model's name as its own, so a failure in pose says which model was not
    // drawn.
    GameObject& showing(const char* model, Transform* parent = nullptr) {
        GameObject& o = world.createObject(model, parent);
        o.addComponent<ModelReference>().model = model;
        return o;
    }
    // Takes a fresh snapshot of the world, poses its models from it and finds the one that belongs
    // to o. The result refers into models.instances(), which the next call collects anew, so copy
    // out what you need before posing again.
    const ModelInstance& pose(const GameObject& o) {
        snapshot.collect(world);
        models.collect(world, snapshot);
        for (const ModelInstance& i : models.instances()) {
            if (i.object == &o) {
                return i;
            }
        }
        ADD_FAILURE() << o.name() << " is not drawn";
        // There is no instance to refer to, so the test program cannot go on from here.
        std::abort();
    }
    // A part's world matrix with the model posed by hand.
    Mat4 posed(const char* model, const char* clip, float t, const char* part) {
        // The clip and the part must be ones the model has. The root is the identity, so the
        // result compares directly with a robot that stands unturned at the world's origin.
        const ModelData& m = library.get(model);
        Pose p = restPose(m);
        sampleClip(*m.findClip(clip), t, p);
        std::vector<Mat4> parts;
        partMatrices(m, p, Mat4::identity(), parts);
        return parts[static_cast<std::size_t>(m.findNode(part))];
    }
};

TEST_F(Posing, AChangeOfStateCrossFadesFromWhereTheOldClipWas) {
    GameObject& robot = showing("Titan");
    auto& anim = robot.addComponent<Animator>();
    anim.states = {{"Idle", 2, true}, {"Run", 0.8f, true}};
    world.advance(0.5);
    // Posed for its effect, not its result: the scene takes in the robot while it is still in
    // Idle.
    pose(robot);
    anim.play("Run");
    world.advance(0.1); // half the cross-fade
    const auto knee = static_cast<std::size_t>(library.get("Titan").findNode("ShinL"));
    const Vec3 mid = origin(pose(robot).parts[knee]);
    // Each clip is sampled at its own time: Idle had run 0.5 s when the state changed, and Run has
    // run 0.1 s since.
    const Vec3 idle = origin(posed("Titan", "Idle", 0.5f, "ShinL")),
               run = origin(posed("Titan", "Run", 0.1f, "ShinL"));
    EXPECT_GT(distance(mid, idle), 0.01f);
    EXPECT_GT(distance(mid, run), 0.01f);
    // The middle lies half the gap from either clip, so a limit of 0.4 of the gap fails a pose
    // that is still all Idle or already all Run.
    EXPECT_LT(distance(mid, (idle + run) * 0.5f), distance(idle, run) * 0.4f) << "half way between";
    // Run is now 0.3 s in, past the 0.2 s of the cross-fade, so nothing of Idle may be left in the
    // pose.
    world.advance(0.2);
    EXPECT_LT(
        distance(origin(pose(robot).parts[knee]), origin(posed("Titan", "Run", 0.3f, "ShinL"))),
        1e-3f)
        << "faded in: the clip alone";
}

TEST_F(Posing, TheVehicleOfAChangeChoosesTheFold) {
    GameObject& robot = showing("Titan");
    auto& anim = robot.addComponent<Animator>();
    anim.states = {{"Idle", 1, true}, {"Combo_03", 2, false}};
    const auto wheel = static_cast<std::size_t>(library.get("Titan").findNode("FoldWheelFront"));
    const auto disc = static_cast<std::size_t>(library.get("Titan").findNode("FoldDisc"));
    for (const bool bike : {true, false}) {
        SCOPED_TRACE(bike ? "bike" : "UFO");
        // Both bools are set on each pass, because the animator would otherwise keep the bike's
        // choice when the UFO's turn comes.
        anim.setBool("isBike", bike);
        anim.setBool("isUFO", !bike);
        anim.play("Combo_03");
        // Just short of the state's 2 s, when the fold is all but complete and Combo_03 is still
        // playing.
        world.advance(1.9);
        const ModelInstance& folded = pose(robot);
        // The length of the matrix's first column is the part's scale along its own x axis: 1 is
        // full size, 0 is folded away.
        const float wheelScale =
            Vec3{folded.parts[wheel].at(0, 0), folded.parts[wheel].at(1, 0), 0}.magnitude();
        const float discScale =
            Vec3{folded.parts[disc].at(0, 0), folded.parts[disc].at(1, 0), 0}.magnitude();
        EXPECT_NEAR(wheelScale, bike ? 1 : 0, 0.01f) << "its wheels grow out of it";
        EXPECT_NEAR(discScale, bike ? 0 : 1, 0.01f) << "its saucer grows under it";
        // Takes the state to 2.4 s, past its end, before the next vehicle starts it again.
        world.advance(0.5);
    }
}

TEST_F(Posing, WheelsRollAsFarAsTheCarDrivesForwards) {
    GameObject& car = showing("Car");
    car.transform().setRotation(Quat::euler(0, 90, 0)); // facing east
    const auto wheel = static_cast<std::size_t>(library.get("Car").findNode("WheelFrontL"));
    // A copy, since the second pose replaces the instance. This first pose also gives the roll its
    // starting point.
    const Mat4 before = pose(car).parts[wheel];
    // A wheel that rolls without slipping turns by distance over radius: 0.33 * pi / 2 is about
    // 0.52 m, and divided by 0.33 m that is pi / 2, or 90 degrees.
    car.transform().setPosition({0.33f * kPi / 2, 0, 0}); // a quarter turn of a 0.33 m wheel
    const Mat4 after = pose(car).parts[wheel];
    // The wheel's up has turned forwards, onto east.
    const Vec3 upBefore{before.at(0, 1), before.at(1, 1), before.at(2, 1)};
    // The second column of the matrix is the wheel's own up axis in the world. Had the wheel
    // rolled backwards it would point west, and the dot product below would be -1 instead of 1.
    const Vec3 upAfter{after.at(0, 1), after.at(1, 1), after.at(2, 1)};
    EXPECT_NEAR(dot(upBefore.normalized(), Vec3::up()), 1, 1e-3f);
    // A cosine of 0.98 allows the wheel to be about 11 degrees off.
    EXPECT_NEAR(dot(upAfter.normalized(), Vec3::right()), 1, 0.02f);
}

TEST_F(Posing, AWeaponAttachedToTheHandFollowsThePunch) {
    GameObject& robot = showing("Titan");
    auto& anim = robot.addComponent<Animator>();
    anim.states = {{"Idle", 2, true}, {"Attack", 0.6f, false}};
    GameObject& holder = world.createObject("RightHand", &robot.transform());
    holder.transform().setLocalPosition({0.6f, 1.2f, 0.4f});
    GameObject& sword = showing("Weapon_Sword", &holder.transform());
    // The sword is a child of the holder, but attachTo names the robot's part it must follow.
    // Nothing here moves the holder during the punch, so a sword placed by its parent alone would
    // be left behind.
    sword.getComponent<ModelReference>()->attachTo = "HandR";
    const auto hand = static_cast<std::size_t>(library.get("Titan").findNode("HandR"));
    pose(robot);
    EXPECT_LT(distance(origin(pose(sword).parts[0]), origin(pose(robot).parts[hand])), 1e-3f);
    anim.play("Attack");
    // Long enough for the cross-fade from Idle to be over, and still inside the 0.6 s of Attack.
    world.advance(0.33);
    const ModelInstance& punching = pose(robot);
    // The fist is copied out here because posing the sword below collects the instances again.
    const Vec3 fist = origin(punching.parts[hand]);
    EXPECT_GT(fist.z, 0.5f) << "the punch reaches forwards";
    EXPECT_LT(distance(origin(pose(sword).parts[0]), fist), 1e-3f) << "and the sword with it";
}

} // namespace
} // namespace rc
