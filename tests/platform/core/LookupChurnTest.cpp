// The world's lookups and world poses under a long run of random changes (activation, tags,
// names, reparenting, moves, destruction), checked after each change against a plain search
// of every object: the indexes keep creation order through holes and late arrivals, a kept
// world pose is the one the parent chain gives, and the nearest object with a tag is the one
// a search of every tagged object in creation order finds.

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace rc {
namespace {

// Few tags and names for many objects make duplicates common, so the order among equals is tested
// all the time.
const char* const kTags[] = {"Enemy", "Player", "Untagged"};
const char* const kNames[] = {"a", "b", "c", "d"};

void collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    // Goes down through inactive objects as well; the searches filter by activity themselves.
    for (Transform* c : o.transform().children()) {
        collect(c->gameObject(), out);
    }
}

std::vector<GameObject*> everyObject(const World& world) {
    std::vector<GameObject*> all;
    for (GameObject* r : world.roots()) {
        collect(*r, all);
    }
    // The walk gives the order of the tree, which reparenting changes. Lookups answer in creation
    // order, so the list is sorted by that before it is compared.
    std::sort(all.begin(), all.end(), [](GameObject* a, GameObject* b) {
        return a->creationSequence() < b->creationSequence();
    });
    return all;
}

// The world pose as the parent chain composes it, without anything kept.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};
Pose composed(const Transform& t) {
    if (!t.parent()) {
        return {t.localPosition(), t.localRotation(), t.localScale()};
    }
    const Pose p = composed(*t.parent());
    // The parent's scale comes first, then its rotation, then its position. With a parent at x 10,
    // yaw 90 and scale 2, a child at local (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), and ends
    // at (12, 0, 0).
    return {p.position + p.rotation * rc::scale(p.scale, t.localPosition()),
            p.rotation * t.localRotation(), rc::scale(p.scale, t.localScale())};
}

void expectLookupsMatchASearch(World& world, int step) {
    SCOPED_TRACE("after change " + std::to_string(step));
    const std::vector<GameObject*> all = everyObject(world);
    for (const char* tag : kTags) {
        std::vector<GameObject*> expected;
        for (GameObject* o : all) {
            // An object under an inactive ancestor is left out even if it is active itself.
            if (o->activeInHierarchy() && o->tag() == tag) {
                expected.push_back(o);
            }
        }
        ASSERT_EQ(world.findAllWithTag(tag), expected) << tag;
        ASSERT_EQ(world.findWithTag(tag), expected.empty() ? nullptr : expected.front()) << tag;
    }
    for (const char* name : kNames) {
        GameObject* expected = nullptr;
        for (GameObject* o : all) {
            if (o->activeInHierarchy() && o->name() == name) {
                // Several objects may share the name; the first one created is the answer.
                expected = o;
                break;
            }
        }
        ASSERT_EQ(world.find(name), expected) << name;
    }
    std::vector<GameObject*> roots;
    for (GameObject* o : all) {
        if (!o->transform().parent()) {
            roots.push_back(o);
        }
    }
    // The list must be in creation order and hold only objects without a parent.
    ASSERT_EQ(world.roots(), roots);
    for (GameObject* o : all) {
        const Pose p = composed(o->transform());
        // Reading every pose after each change also means that a world pose kept from an earlier
        // step would show up here if a move, a new parent or a new scale had not refreshed it.
        ASSERT_TRUE(o->transform().position() == p.position) << o->name();
        ASSERT_TRUE(o->transform().rotation() == p.rotation) << o->name();
        ASSERT_TRUE(o->transform().lossyScale() == p.scale) << o->name();
    }
}

TEST(LookupChurn, IndexesAndPosesMatchAPlainSearchThroughThousandsOfChanges) {
    World world;
    // The fixed seed gives the same changes on every run, so the step number in a failure can be
    // reached again.
    Random random(11);
    std::vector<Ref<GameObject>> live;
    auto pick = [&]() -> GameObject* {
        // Objects also vanish together with a destroyed ancestor, so empty handles are dropped
        // before one is drawn. The result is null when nothing is left.
        std::erase_if(live, [](const Ref<GameObject>& r) { return !r; });
        return live.empty() ? nullptr
                            : live[static_cast<std::size_t>(
                                       random.range(0, static_cast<int>(live.size())))]
                                  .get();
    };
    for (int step = 0; step < 3000; ++step) {
        GameObject* o = pick();
        // The upper bound is exclusive, so the draw is 0 to 7 and 7 falls to default. With no live
        // object the choice is forced to 0, which keeps o from being null in the other cases.
        switch (o ? random.range(0, 8) : 0) {
        case 0: { // a new object, at the root or under another
            GameObject* parent = random.range(0, 2) ? pick() : nullptr;
            GameObject& n = world.createObject(kNames[random.range(0, 4)],
                                               parent ? &parent->transform() : nullptr);
            n.setTag(kTags[random.range(0, 3)]);
            n.transform().setLocalPosition({random.range(-5.0f, 5.0f), 0, random.range(-5.0f, 5.0f)});
            live.emplace_back(&n);
            break;
        }
        case 1:
            o->setActive(!o->activeSelf());
            break;
        case 2:
            o->setTag(kTags[random.range(0, 3)]);
            break;
        case 3:
            o->setName(kNames[random.range(0, 4)]);
            break;
        case 4: { // to the root, or under an object that is not its descendant
            GameObject* parent = random.range(0, 3) ? pick() : nullptr;
            // A parent taken from the object's own descendants would close a loop in the tree, so
            // the object goes to the root instead.
            if (parent && parent->transform().isChildOf(o->transform())) {
                parent = nullptr;
            }
            // The second argument is drawn as well, so setParent is tested with both of its
            // values.
            o->transform().setParent(parent ? &parent->transform() : nullptr, random.range(0, 2) == 0);
            break;
        }
        case 5:
            o->transform().setLocalRotation(Quat::euler(0, random.range(0.0f, 360.0f), 0));
            o->transform().setLocalScale(Vec3::one() * random.range(0.5f, 2.0f));
            break;
        case 6:
            o->transform().translate({0, 0, 1});
            break;
        default:
            world.destroy(*o);
            // destroy only marks the object. An advance of 0 s reaches the end of the frame
            // without game time passing, so the tree is gone before the lookups are compared.
            world.advance(0);
            break;
        }
        expectLookupsMatchASearch(world, step);
        // A failed ASSERT in the helper leaves only the helper, so the loop has to stop here or it
        // would go on through the remaining steps.
        if (HasFatalFailure()) {
            return;
        }
    }
}

// What a search of every tagged object in creation order finds: the first of the nearest in
// the band, distances compared squared.
GameObject* nearestBySearch(const World& world, const std::string& tag, Vec3 point, float minD,
                            float maxD) {
    const float minSq = minD * minD, maxSq = maxD * maxD;
    float best = std::numeric_limits<float>::infinity();
    GameObject* found = nullptr;
    for (GameObject* o : world.findAllWithTag(tag)) {
        const float d2 = (o->transform().position() - point).sqrMagnitude();
        // The strict comparison with best keeps the first of several equally near objects, while
        // both borders of the band count as inside. A NaN distance fails every comparison and an
        // infinite one is not below the starting best, so neither is ever found.
        if (d2 <= maxSq && d2 < best && d2 >= minSq) {
            found = o;
            best = d2;
        }
    }
    return found;
}

TEST(LookupChurn, NearestWithTagIsTheFirstOfTheNearestInTheBand) {
    World world;
    Random random(5);
    std::vector<GameObject*> movers;
    auto spot = [&](float spread) {
        // On a lattice now and then, so that equal distances and border positions come up.
        if (random.range(0, 3) == 0) {
            // Whole-number coordinates make exact ties likely, which free floats would hardly ever
            // give.
            return Vec3{std::round(random.range(-spread, spread)), 0,
                        std::round(random.range(-spread, spread))};
        }
        return Vec3{random.range(-spread, spread), random.range(-2.0f, 2.0f),
                    random.range(-spread, spread)};
    };
    // These serve as object positions and as question points. From the infinite or NaN point no
    // distance is finite, so the answer there must be null.
    const Vec3 offGrid[] = {{1e7f, 0, 0},
                            {std::numeric_limits<float>::infinity(), 0, 0},
                            {std::numeric_limits<float>::quiet_NaN(), 0, 0}};
    GameObject& carrier = world.createObject("carrier"); // moves its tagged children along
    for (int step = 0; step < 4000; ++step) {
        const int what = random.range(0, 10);
        // Draws 0 to 2 create an object, and so does any draw while there are fewer than eight.
        // The switch below therefore sees 3 to 9, where 8 and 9 change nothing and only the
        // questions follow.
        if (what < 3 || movers.size() < 8) {
            Transform* parent = random.range(0, 5) == 0 ? &carrier.transform() : nullptr;
            GameObject& o = world.createObject("t", parent);
            o.setTag(random.range(0, 4) ? "Enemy" : "Untagged");
            // From step 2000 on, new objects spread ten times as wide, so sparse regions join the
            // crowded one.
            o.transform().setPosition(random.range(0, 40) ? spot(step < 2000 ? 60.0f : 600.0f)
                                                          : offGrid[random.range(0, 3)]);
            movers.push_back(&o);
        } else {
            GameObject* o = movers[static_cast<std::size_t>(random.range(0, static_cast<int>(movers.size())))];
            switch (what) {
            case 3:
                o->transform().translate({random.range(-3.0f, 3.0f), 0, random.range(-3.0f, 3.0f)}, Space::World);
                break;
            case 4:
                o->setActive(!o->activeSelf());
                break;
            case 5:
                o->setTag(o->tag() == "Enemy" ? "Untagged" : "Enemy");
                break;
            case 6:
                // The children are moved without being touched themselves, so the nearest search
                // has to follow a change made on their parent.
                carrier.transform().translate({random.range(-20.0f, 20.0f), 0, 0}, Space::World);
                break;
            case 7:
                if (movers.size() > 8 && o != &carrier) {
                    // movers holds bare pointers, so the object leaves the list before it dies.
                    // Movers sit at the root or directly under the carrier and have no children,
                    // so no other entry goes with it.
                    std::erase(movers, o);
                    world.destroy(*o);
                    world.advance(0);
                }
                break;
            default:
                break;
            }
        }
        // A few questions from here and there, with bands of every kind.
        for (int q = 0; q < 3; ++q) {
            const Vec3 point = random.range(0, 30) ? spot(step < 2000 ? 90.0f : 900.0f)
                                                   : offGrid[random.range(0, 3)];
            // The lower bound can reach 20 while the upper one may be as small as 1, so empty
            // bands come up too, and both searches must then give null.
            const float minD = random.range(0, 3) ? 0.0f : random.range(0.0f, 20.0f);
            // The widest band squares to 1e18, which a float holds, and it takes in even an object
            // at 1e7.
            const float maxD = random.range(0, 4) ? random.range(1.0f, 200.0f) : 1e9f;
            ASSERT_EQ(world.findNearestWithTag("Enemy", point, minD, maxD),
                      nearestBySearch(world, "Enemy", point, minD, maxD))
                << "change " << step << ", question " << q;
        }
    }
}

} // namespace
} // namespace rc
