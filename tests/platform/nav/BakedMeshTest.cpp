// Meshes baked ahead of time: loaded on a scene load in place of a build when they fit the
// scene exactly, refused (and built instead, with one line) when they do not.

#include "NavFixture.h"

#include <functional>
#include <gmock/gmock.h>

namespace rc::test {
namespace {

using ::testing::HasSubstr;

// A street with two walls to walk round and three walkers; `change` edits it before it loads.
SceneBuilder street(std::function<void(std::vector<GameObject*>&)> change = nullptr) {
    // The builder keeps its own copy of change, so the returned function stays valid after
    // street() has returned and can run once per load.
    return [change](World& w, std::vector<GameObject*>& roots, std::string&) {
        GameObject& g = w.stageObject("Ground");
        g.transform().setPosition({0, -0.1f, 0});
        addBox(g, {30, 0.2f, 30}, NavArea::Walkable);
        GameObject& wall = w.stageObject("Wall");
        wall.transform().setPosition({0, 1, 0});
        addBox(wall, {10, 2, 1}, NavArea::Obstacle);
        GameObject& wall2 = w.stageObject("Wall2");
        wall2.transform().setPosition({-6, 1, 6});
        addBox(wall2, {1, 2, 8}, NavArea::Obstacle);
        // The order is relied on: the case with a moved wall reaches the wall as roots[1].
        roots = {&g, &wall, &wall2};
        for (int i = 0; i < 3; ++i) {
            GameObject& a = w.stageObject("Walker" + std::to_string(i));
            // The walkers stand side by side at x -4, 0 and 4, all at z -8, so each has a
            // different way to the same goal.
            a.transform().setPosition({-4.0f + 4.0f * static_cast<float>(i), 0, -8});
            a.addComponent<NavMeshAgent>();
            roots.push_back(&a);
        }
        // Runs last, when the ground, the walls and the walkers are all in roots, so an edit can
        // reach any of them.
        if (change) {
            change(roots);
        }
        return true;
    };
}

// A world whose build list is an empty launch scene and the street, with `shipped` as the
// street's baked mesh.
struct StreetWorld {
    // The world owns the navigation system, so it is declared before the reference to it.
    World world;
    NavigationSystem& nav;
    std::vector<unsigned char> shipped;

    explicit StreetWorld(NavMeshSettings settings = {}, SceneBuilder scene = street())
        : nav(world.addSystem<NavigationSystem>(world, settings)) {
        world.log().setEcho(false);
        // Places in this list are the indices passed to the bake callback: Launch is 0 and Street
        // is 1.
        world.setBuildList(
            {{"Launch", [](World&, std::vector<GameObject*>&, std::string&) { return true; }},
             {"Street", std::move(scene)}});
        // The bytes are looked up through this object when asked for, so a test can fill shipped
        // after construction, as long as that is before the load. Capturing the object's address
        // also means a StreetWorld must stay where it was built.
        nav.setBakedMeshes(
            [this](int index) { return index == 1 ? shipped : std::vector<unsigned char>{}; });
    }

    // Picks log lines by the words "baked mesh", so it depends on the wording of the message.
    std::vector<std::string> bakeLines() {
        std::vector<std::string> out;
        for (const LogLine& line : world.log().lines()) {
            if (line.text.find("baked mesh") != std::string::npos) {
                out.push_back(line.text);
            }
        }
        return out;
    }
};

// The street's mesh as the bake writes it (built, never restored from a bake).
std::vector<unsigned char> bake(NavMeshSettings settings = {}, SceneBuilder scene = street()) {
    // This world has nothing in shipped, which forces a build; the origin check below makes sure
    // of it.
    StreetWorld w(settings, std::move(scene));
    EXPECT_TRUE(w.world.loadSceneNow("Street"));
    EXPECT_EQ(w.nav.meshOrigin(), NavMeshOrigin::Built);
    return w.nav.mesh().bakedBytes();
}

// Each walker's remaining distance to a few goals round the walls.
std::vector<float> remaining(World& world) {
    std::vector<float> out;
    for (int i = 0; i < 3; ++i) {
        auto* a = world.find("Walker" + std::to_string(i))->getComponent<NavMeshAgent>();
        for (Vec3 goal : {Vec3{0, 0, 8}, Vec3{-10, 0, 9}, Vec3{12, 0, 3}}) {
            a->setDestination(goal);
            out.push_back(a->remainingDistance());
        }
    }
    return out;
}

TEST(BakedMesh, ABakedMeshWalksLikeAFreshBuild) {
    StreetWorld built;
    ASSERT_TRUE(built.world.loadSceneNow("Street"));
    ASSERT_EQ(built.nav.meshOrigin(), NavMeshOrigin::Built) << "nothing shipped yet";

    StreetWorld baked;
    baked.shipped = bake();
    ASSERT_FALSE(baked.shipped.empty());
    // The street was built twice above in this same process. Those builds are dropped so that the
    // load below has only the shipped bytes to go on.
    NavMesh::forgetBuilds();
    ASSERT_TRUE(baked.world.loadSceneNow("Street"));
    ASSERT_EQ(baked.nav.meshOrigin(), NavMeshOrigin::Baked);
    // A bake that fits is used silently; a line is logged only for one that is refused.
    EXPECT_TRUE(baked.bakeLines().empty());
    EXPECT_EQ(baked.nav.mesh().polygonCount(), built.nav.mesh().polygonCount());
    EXPECT_EQ(baked.nav.mesh().inputHash(), built.nav.mesh().inputHash());

    const std::vector<float> expected = remaining(built.world);
    EXPECT_GT(expected.front(), 16.0f) << "the walls are in the way";
    // Compared exactly, without a tolerance: a restored mesh has to give the very same routes, not
    // merely similar ones.
    EXPECT_EQ(remaining(baked.world), expected);
    const auto builtPath = built.nav.mesh().findPath({-4, 0, -8}, {-10, 0, 9});
    const auto bakedPath = baked.nav.mesh().findPath({-4, 0, -8}, {-10, 0, 9});
    ASSERT_EQ(bakedPath.size(), builtPath.size());
    for (std::size_t i = 0; i < bakedPath.size(); ++i) {
        EXPECT_EQ(distance(bakedPath[i], builtPath[i]), 0.0f) << "corner " << i;
    }

    // The crowd walks it, and the bake of a baked mesh is the same file.
    auto* walker = baked.world.find("Walker0")->getComponent<NavMeshAgent>();
    walker->setDestination({0, 0, 8});
    bool arrived = false;
    // At most 1000 physics steps, so a walker that gets stuck fails the test instead of hanging
    // it.
    for (int i = 0; i < 1000 && !arrived; ++i) {
        baked.world.advance(kPhysicsStep);
        arrived = walker->remainingDistance() == 0;
    }
    EXPECT_TRUE(arrived);
    // Done after the walk, so it also shows that moving agents over the mesh does not change what
    // it would write.
    EXPECT_EQ(baked.nav.mesh().bakedBytes(), baked.shipped);
}

TEST(BakedMesh, AnUnusableBakeIsBuiltInsteadWithOneLinePerScene) {
    const std::vector<unsigned char> good = bake();
    // The edits below touch bytes 0 and 8 and cut to 20 bytes; a bake this long makes sure each of
    // them really damages something.
    ASSERT_GT(good.size(), 200u);
    // Edits a copy, so every case starts from the same good bytes.
    auto with = [&](auto change) {
        std::vector<unsigned char> bytes = good;
        change(bytes);
        return bytes;
    };
    // The worlds under test use the default settings, so a bake made with this radius is sound in
    // itself but does not fit them.
    NavMeshSettings wider;
    wider.agentRadius = 0.8f;
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* says;
    };
    // Each refusal needs its own reason. Cut, flipped or added bytes are faults of the file, while
    // the last two are intact bakes of a different street: one has the wall moved by 0.5, the
    // other was made for a wider agent. The format case also expects the number found, 99, in the
    // message.
    const Case cases[] = {
        {"none shipped", {}, "missing"},
        {"wrong magic", with([](auto& b) { b[0] = 'X'; }), "not a baked navigation mesh"},
        {"cut in the header", with([](auto& b) { b.resize(20); }), "truncated"},
        {"cut in the tiles", with([](auto& b) { b.resize(b.size() / 2); }), "truncated"},
        {"a byte flipped", with([](auto& b) { b[b.size() / 2] ^= 0x40; }), "damaged"},
        {"extra bytes", with([](auto& b) { b.push_back(0); }), "damaged"},
        {"another format", with([](auto& b) { b[8] = 99; }), "format version 99"},
        {"a wall moved since", bake({}, street([](auto& roots) {
                                        roots[1]->transform().setPosition({0.5f, 1, 0});
                                    })),
         "stale: baked from other geometry"},
        {"other settings", bake(wider), "stale: baked with other settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreetWorld w;
        w.shipped = c.bytes;
        ASSERT_TRUE(w.world.loadSceneNow("Street"));
        // Going through the empty scene makes the next line a real second load of the street,
        // which refuses the same bytes again but must not log again.
        ASSERT_TRUE(w.world.loadSceneNow("Launch"));
        ASSERT_TRUE(w.world.loadSceneNow("Street"));
        EXPECT_EQ(w.nav.meshOrigin(), NavMeshOrigin::Built);
        // A refused bake must never leave the scene without a mesh; the walkers are sent on their
        // way below to show it is usable.
        EXPECT_TRUE(w.nav.hasMesh());
        const auto lines = w.bakeLines();
        ASSERT_EQ(lines.size(), 1u) << "once per scene, not per load";
        // The line has to name the scene as well as the reason, such as "Street" is missing.
        EXPECT_THAT(lines[0], HasSubstr("\"Street\" is " + std::string(c.says)));
        EXPECT_GT(remaining(w.world).front(), 16.0f);
    }
}

} // namespace
} // namespace rc::test
