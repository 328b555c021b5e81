/*
 * Checks when behaviours get their hooks and when objects leave the world, then how lookups by
 * tag, path and component and transforms behave. Small probe behaviours act from inside a hook,
 * since the hard cases are changes made while the world is walking its own lists. Most tests build
 * objects, call advance to run whole frames, and compare the journal's lines with an exact
 * sequence, so both a missing and an extra hook fail. The journal is often cleared between phases
 * so that a comparison covers just the hooks after that point. Frame lengths matter: a physics
 * step needs 0.02 s of accumulated time, so a first frame of 0.01 s runs none.
 */
#include "CoreFixture.h"

using namespace rc;
using namespace rc::test;

namespace {

// Copies value when onStart runs, so a test can tell whether a write made after instantiation
// arrived before the start hook.
class SetFieldProbe : public Behaviour {
public:
    int value = 1;
    int seenAtStart = 0;
    void onStart() override { seenAtStart = value; }
};

// Drops a held (staged) tree from its frame hook, as a second async load or a destroy does.
class DropStaged : public Behaviour {
public:
    GameObject* staged = nullptr;
    void onFrame() override {
        if (staged) {
            world().destroy(*staged);
            // Cleared so the drop happens once; the pointer would dangle in later frames.
            staged = nullptr;
        }
    }
};

// Destroys its own object (or its root) from onCreate, as a duplicate of a persistent object does.
class SelfRemover : public Behaviour {
public:
    bool removeRoot = false;
    void onCreate() override {
        Transform* root = &transform();
        // With removeRoot unset the loop never runs and the object itself is destroyed; otherwise
        // it climbs until a transform has no parent.
        while (removeRoot && root->parent()) {
            root = root->parent();
        }
        world().destroy(root->gameObject());
    }
};

// Notes its turn in a frame; can switch others off or on when its turn comes.
class TurnTaker : public Behaviour {
public:
    // Must be set before the first frame, because onFrame dereferences it unchecked.
    std::vector<int>* turns = nullptr;
    int id = 0;
    std::vector<Behaviour*> switchOff, switchOn;
    void onFrame() override {
        turns->push_back(id);
        // Switching happens inside the turn, while the world is still going through the behaviours
        // of this frame.
        for (Behaviour* b : switchOff) b->setEnabled(false);
        for (Behaviour* b : switchOn) b->setEnabled(true);
        // Each request applies to one turn only. Emptying the lists also drops pointers to
        // behaviours that may be destroyed later.
        switchOff.clear();
        switchOn.clear();
    }
};

} // namespace

TEST(Lifecycle, AnObjectDestroyedDuringItsCreationGetsNoFurtherHook) {
    struct Case {
        const char* name;
        bool onChild; // the remover sits on a child and removes the whole tree
    };
    for (const Case& c : {Case{"on the object", false}, Case{"on a child, removing its root", true}}) {
        SCOPED_TRACE(c.name);
        Journal j;
        World world;
        auto tmpl = makeTemplate("copy", [&](World& w) {
            auto& root = w.stageObject("copy");
            addRecorder(root, j, "before"); // created before the remover: let go of again
            // In the first case holder is the root itself, giving copy > child; in the second the
            // tree is copy > part > child and the remover has to climb one level.
            GameObject& holder = c.onChild ? w.stageObject("part", &root.transform()) : root;
            holder.addComponent<SelfRemover>().removeRoot = c.onChild;
            addRecorder(holder, j, "beside");
            addRecorder(w.stageObject("child", &holder.transform()), j, "child");
            return &root;
        });
        ObjectRef copy = world.instantiate(tmpl);
        // Only "before" had been created when the remover ran, so it alone gets the matching
        // disable and destroy. "beside" and "child" come later in the tree and must leave no line
        // at all, not even a destroy.
        EXPECT_EQ(j.lines, (std::vector<std::string>{"before.create", "before.enable", "before.disable",
                                                     "before.destroy"}));
        EXPECT_EQ(world.find("copy"), nullptr) << "gone from the lookups at once";
        EXPECT_EQ(world.find("child"), nullptr);
        j.lines.clear();
        world.advance(0.02);
        world.advance(0.02);
        EXPECT_TRUE(j.lines.empty()) << "never started, never stepped";
        EXPECT_FALSE(copy);
        EXPECT_EQ(world.objectCount(), 0u);
    }
}

TEST(Lifecycle, AnObjectDestroyedAfterItsCreationRunsToTheEndOfTheFrame) {
    Journal j;
    World world;
    auto& o = world.createObject("o");
    addRecorder(o, j, "r");
    world.destroy(o); // created (as it was added), not being created
    // The frame is exactly one physics step long, so the doomed object still gets its first start
    // and a step before the teardown at the end.
    world.advance(0.02);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.step", "r.frame",
                                                 "r.late", "r.disable", "r.destroy"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedWhenFirstActivated) {
    Journal j; // outlives the world: its teardown still reports
    World world;
    auto& parent = world.createObject("parent");
    parent.setActive(false);
    auto& child = world.createObject("child", &parent.transform());
    // The child's own flag is on, but an inactive ancestor holds back even the create hook that
    // adding a component to an active object runs at once.
    addRecorder(child, j, "c");
    EXPECT_TRUE(j.lines.empty());
    world.advance(0.01);
    EXPECT_TRUE(j.lines.empty()) << "nothing runs on an inactive object";
    parent.setActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"c.create", "c.enable"})) << "start waits for the next start pass";
    world.advance(0.01);
    EXPECT_TRUE(j.has("c.start"));
    EXPECT_TRUE(j.has("c.frame"));
    j.lines.clear();
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"c.disable", "c.enable"})) << "create and start run once";
}

TEST(Lifecycle, DisabledBehaviourSkipsHooksButIsCreated) {
    Journal j; // outlives the world: its teardown still reports
    World world;
    auto& o = world.createObject("o");
    auto& r = addRecorder(o, j, "r");
    // Starts the recorder and leaves 0.01 s of physics time over. Each later 0.02 s frame then
    // makes 0.03 s, which is one step with 0.01 s left again.
    world.advance(0.01);
    r.setEnabled(false);
    // Also discards the line from the disable just made, so the next comparison sees only what the
    // frame itself adds.
    j.lines.clear();
    world.advance(0.02);
    EXPECT_EQ(j.lines, (std::vector<std::string>{}));
    r.setEnabled(true);
    world.advance(0.02);
    // No second create or start: re-enabling resumes a behaviour that has already started.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.enable", "r.step", "r.frame", "r.late"}));
}

TEST(Lifecycle, InstantiatedFieldsCanBeSetBeforeStart) {
    World world;
    auto tmpl = makeTemplate("probe", [](World& w) {
        auto& o = w.stageObject("probe");
        o.addComponent<SetFieldProbe>();
        return &o;
    });
    GameObject* o = world.instantiate(tmpl, {1, 2, 3}, Quat::euler(0, 90, 0));
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(nearlyEqual(o->transform().position(), {1, 2, 3}));
    auto* probe = o->getComponent<SetFieldProbe>();
    ASSERT_NE(probe, nullptr);
    // Instantiation has returned but the start hook waits for the next advance, which leaves this
    // gap for the caller to fill in fields.
    probe->value = 42;
    world.advance(0.01);
    EXPECT_EQ(probe->seenAtStart, 42);
}

TEST(Lifecycle, DestructionWaitsForTheEndOfTheFrameThenRefsReadEmpty) {
    Journal j; // outlives the world: its teardown still reports
    World world;
    auto& parent = world.createObject("parent");
    auto& child = world.createObject("child", &parent.transform());
    addRecorder(child, j, "c");
    ObjectRef parentRef = &parent;
    Ref<Recorder> recorderRef = child.getComponent<Recorder>();
    world.advance(0.01);
    EXPECT_FALSE(child.destroyPending());
    world.destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_TRUE(parent.destroyPending());
    EXPECT_TRUE(child.destroyPending()) << "it goes with its parent";
    // Unlike an object destroyed during its own creation, one that is merely pending can still be
    // found by name.
    EXPECT_EQ(world.find("child"), &child);
    j.lines.clear();
    // Together with the earlier 0.01 s frame this reaches 0.02 s, hence the single c.step ahead of
    // the teardown.
    world.advance(0.01);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"c.step", "c.frame", "c.late", "c.disable", "c.destroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recorderRef) << "children go with their parent";
    EXPECT_EQ(world.find("child"), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Lifecycle, DelayedDestructionAndSingleComponent) {
    Journal j; // outlives the world: its teardown still reports
    World world;
    auto& o = world.createObject("o");
    auto& r = addRecorder(o, j, "r");
    ObjectRef ref = &o;
    world.destroy(r, 0.5);
    world.destroy(o, 1.0);
    // Five frames reach 0.5 s: the component's removal is due, while its object has half a second
    // left and must survive without it.
    for (int i = 0; i < 5; ++i) world.advance(0.1);
    EXPECT_TRUE(j.has("r.destroy"));
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    EXPECT_TRUE(ref);
    // Adding 0.1 ten times in double gives 0.9999999999999999, so a due check against 1.0 on such
    // a sum needs a small tolerance.
    for (int i = 0; i < 5; ++i) world.advance(0.1);
    EXPECT_FALSE(ref) << "due after ten frames of 0.1 s";
}

TEST(Lifecycle, DroppingAStagedTreeMidFrameSkipsNoOneAndEndsItsCalls) {
    Journal j; // outlives the world: its teardown still reports
    World world;
    auto& held = world.stageObject("held");
    auto& heldRecorder = addRecorder(held, j, "held"); // listed before the live behaviours
    int heldCalls = 0;
    // Due at 0.05 s, so still waiting when the tree is dropped in the 0.01 s frame; the later 0.1
    // s frame goes well past it.
    heldRecorder.invoke([&heldCalls] { ++heldCalls; }, 0.05);
    world.createObject("dropper").addComponent<DropStaged>().staged = &held;
    // Comes after the dropper on purpose: if removing "held" shifted the list during the walk,
    // this entry would slide into the place just visited and be skipped.
    addRecorder(world.createObject("after"), j, "after");
    world.advance(0.01);
    EXPECT_TRUE(j.has("after.frame")) << "a behaviour after the dropper still runs this frame";
    EXPECT_FALSE(j.has("held.frame"));
    world.advance(0.1);
    EXPECT_EQ(heldCalls, 0) << "a dropped tree's delayed calls end with it";
    EXPECT_EQ(world.delayedCallCount(), 0u);
}

TEST(Lifecycle, StaleHandleAfterSlotReuseStaysEmpty) {
    World world;
    auto& a = world.createObject("a");
    ObjectRef stale = &a;
    world.destroy(a);
    world.advance(0.01);
    auto& b = world.createObject("b"); // likely reuses a's slot
    // If b did take the slot, a handle that remembered the slot alone would now resolve to b.
    EXPECT_FALSE(stale);
    EXPECT_EQ(ObjectRef(&b).get(), &b);
}

TEST(Lookup, TagsSeeActiveObjectsInCreationOrder) {
    World world;
    auto& first = world.createObject("first");
    auto& second = world.createObject("second");
    auto& third = world.createObject("third");
    for (auto* o : {&first, &second, &third}) o->setTag("Enemy");
    EXPECT_EQ(world.findWithTag("Enemy"), &first);
    first.setActive(false);
    EXPECT_EQ(world.findWithTag("Enemy"), &second);
    first.setActive(true);
    // Reactivation puts first back in its old place by creation order, not at the end of the list.
    EXPECT_EQ(world.findAllWithTag("Enemy"), (std::vector<GameObject*>{&first, &second, &third}));
    second.setTag("Player");
    EXPECT_EQ(world.findAllWithTag("Enemy"), (std::vector<GameObject*>{&first, &third}));
    EXPECT_EQ(world.findWithTag("Player"), &second);
    EXPECT_EQ(world.findWithTag("enemy"), nullptr) << "tags compare exactly";
    // A child of an inactive parent is not found, and is found again when the parent returns.
    auto& parent = world.createObject("parent");
    auto& child = world.createObject("child", &parent.transform());
    child.setTag("Bonus");
    parent.setActive(false);
    EXPECT_EQ(world.findWithTag("Bonus"), nullptr);
    parent.setActive(true);
    EXPECT_EQ(world.findWithTag("Bonus"), &child);
    EXPECT_EQ(world.findPath("parent/child"), &child);
    parent.setActive(false);
    EXPECT_EQ(world.findPath("parent/child"), &child) << "paths find inactive objects";
}

TEST(Lookup, ComponentsOnAncestorsAndDescendants) {
    Journal j; // outlives the world: its teardown still reports
    World world;
    auto& root = world.createObject("root");
    auto& mid = world.createObject("mid", &root.transform());
    auto& leaf = world.createObject("leaf", &mid.transform());
    auto& top = addRecorder(root, j, "top");
    auto& low = addRecorder(leaf, j, "low");
    // The search upwards begins with the object itself, so leaf finds its own recorder before the
    // one on root.
    EXPECT_EQ(leaf.getComponentInParent<Recorder>(), &low);
    EXPECT_EQ(mid.getComponentInParent<Recorder>(), &top);
    EXPECT_EQ(mid.getComponentInChildren<Recorder>(), &low);
    leaf.setActive(false);
    EXPECT_EQ(mid.getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid.getComponentInChildren<Recorder>(true), &low);
    // The two are top on root itself and low on the inactive leaf, which counts because of the
    // true argument.
    EXPECT_EQ(root.getComponentsInChildren<Recorder>(true).size(), 2u);
}

TEST(Transform, WorldPoseThroughParents) {
    World world;
    auto& parent = world.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quat::euler(0, 90, 0));
    auto& child = world.createObject("child", &parent.transform());
    child.transform().setLocalPosition({0, 0, 1});
    // The parent's yaw of 90 degrees turns local +Z to world +X, so (0, 0, 1) becomes (1, 0, 0)
    // and is added to (10, 0, 0).
    EXPECT_TRUE(nearlyEqual(child.transform().position(), {11, 0, 0}));
    // Setting a world position under a turned parent has to undo the parent's pose: the local
    // position becomes about (-700, 0, -10).
    child.transform().setPosition({0, 0, 700});
    EXPECT_TRUE(nearlyEqual(child.transform().position(), {0, 0, 700}, 1e-3f));
    child.transform().setParent(nullptr);
    EXPECT_TRUE(nearlyEqual(child.transform().position(), {0, 0, 700}, 1e-3f)) << "world pose kept";
    // The detached child keeps the yaw it had from its parent; without this reset the next
    // translate would move it along world +X.
    child.transform().setRotation(Quat::identity());
    child.transform().translate({0, 0, 2});
    EXPECT_TRUE(nearlyEqual(child.transform().position(), {0, 0, 702}, 1e-3f));
    child.transform().rotate({0, 90, 0});
    child.transform().translate({0, 0, 1});
    EXPECT_TRUE(nearlyEqual(child.transform().position(), {1, 0, 702}, 1e-3f)) << "translate in its own frame";
}

// Over many behaviours, most of them off (as a scene's other levels are), the frame runs the
// ones that are on in creation order; one switched off by an earlier turn in the same frame
// misses it, one switched on by an earlier turn takes it; the order holds after many are gone.
TEST(Lifecycle, FrameTurnsFollowCreationOrderThroughSwitchesAndRemovals) {
    World world;
    std::vector<int> turns;
    std::vector<TurnTaker*> takers;
    for (int i = 0; i < 200; ++i) {
        auto& t = world.createObject("t" + std::to_string(i)).addComponent<TurnTaker>();
        t.turns = &turns;
        t.id = i;
        takers.push_back(&t);
    }
    world.advance(0.02); // every one started
    for (TurnTaker* t : takers) {
        // Leaves the 29 multiples of 7 from 0 to 196 on.
        t->setEnabled(t->id % 7 == 0);
    }
    turns.clear();
    // 63 and 70 are on and 64 and 130 are off, and all four come after taker 0, so both kinds of
    // switch must show in this same frame.
    takers[0]->switchOff = {takers[63], takers[70]};
    takers[0]->switchOn = {takers[64], takers[130]};
    takers[140]->switchOn = {takers[2]}; // before it: its turn has passed
    world.advance(0.02);
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i) {
        if ((i % 7 == 0 && i != 63 && i != 70) || i == 64 || i == 130) {
            expected.push_back(i);
        }
    }
    EXPECT_EQ(turns, expected);

    for (int i = 0; i < 150; ++i) {
        world.destroy(takers[static_cast<std::size_t>(i)]->gameObject());
    }
    // The doomed takers still have their turns in this frame and go at its end, so turns is
    // cleared only afterwards.
    world.advance(0.02);
    turns.clear();
    // Created after 150 removals, it must still come last, even if it is stored in a place they
    // freed.
    auto& late = world.createObject("late").addComponent<TurnTaker>();
    late.turns = &turns;
    late.id = 1000;
    world.advance(0.02);
    expected.clear();
    // Takers 2, 64 and 130, switched on earlier, were among those removed, so the multiples of 7
    // from 154 to 196 remain, seven in all.
    for (int i = 150; i < 200; ++i) {
        if (i % 7 == 0) {
            expected.push_back(i);
        }
    }
    expected.push_back(1000);
    EXPECT_EQ(turns, expected);
}
