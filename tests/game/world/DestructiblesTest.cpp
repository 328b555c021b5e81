// Props, traffic cars, the burning bus, the beaten car and blast points, with the score
// popup and the coin awards they pay.

#include "WorldFixture.h"

#include "game/world/Blast_Trigger.h"
#include "game/world/Bus_Health.h"
#include "game/world/CarHealth_dec.h"
#include "game/world/DestroyProps.h"
#include "game/world/DestroyTraficCars.h"
#include "platform/physics/ParticleSystem.h"

namespace world_test {
namespace {

// Breaks scenery and vehicles and checks what each break pays, shows, spawns and removes. Helpers
// stage an object, add its components and fields, and then commit it, so the component under test
// is configured before it goes live. A hit arrives in one of two ways: the test calls the
// component's callback directly when the exact speed, count or moment matters, or it moves a body
// and advances a physics step. The results are read from the coins, the mission counter
// gc->missionPoint_count, the popup and the objects left in the world. Delays are checked by
// stopping just before and just after the expected moment.
class Destructibles : public WorldScene {
protected:
    void SetUp() override { missionController(); }

    // Sets playOnAwake before the commit, so the caller decides whether the effect is already
    // running when the component under test first sees it.
    rc::ParticleSystem& effect(const std::string& name, bool playing = false) {
        auto& o = world.stageObject(name);
        auto& p = o.addComponent<rc::ParticleSystem>();
        p.playOnAwake = playing;
        world.commit(o);
        return p;
    }

    // Runs one frame before returning, because the component's start has to be over by then: the
    // ramming test reads p.rb as its next step.
    DestroyProps& prop(rc::Vec3 at = {0, 3, 0}) {
        auto& o = world.stageObject("Crate");
        o.transform().setPosition(at);
        o.addComponent<rc::BoxCollider>();
        o.addComponent<rc::Rigidbody>();
        auto& p = o.addComponent<DestroyProps>();
        world.commit(o);
        world.advance(kFrame);
        return p;
    }

    // A traffic car with its damage trigger as a child.
    DestroyTraficCars& car(const std::string& name, const std::string& triggerTag) {
        // The damage component sits on the child while the visible car is the parent. The returned
        // reference is therefore the child's, and a test reaches the whole car through _parent.
        auto& body = world.stageObject(name);
        auto& t = world.stageObject(name + "Trigger", &body.transform());
        t.setTag(triggerTag);
        triggerBox(t);
        auto& d = t.addComponent<DestroyTraficCars>();
        d.spwanCar = prefab("Wreck");
        // The effect does not start by itself, so a playing blast in a test shows that the car's
        // code started it.
        d.blastPrticles = rc::makeTemplate("Blast", [](rc::World& w) {
            auto& o = w.stageObject("Blast");
            o.addComponent<rc::ParticleSystem>().playOnAwake = false;
            return &o;
        });
        world.commit(body);
        return d;
    }
};

// The limit is strict: exactly 7 leaves the prop frozen and unpaid, while 7.01 frees it and pays
// 50.
TEST_F(Destructibles, PropBreaksOnlyWhenRammedFasterThanSeven) {
    for (float speed : {7.0f, 7.01f}) {
        const bool breaks = speed > 7.0f;
        // The balance carries over between passes, so the payment is measured as a difference.
        const int before = coins();
        DestroyProps& p = prop();
        auto& bike = object("Bike", {}, "Player1");
        EXPECT_TRUE(p.rb->isKinematic());
        EXPECT_EQ(p.rb->constraints(), static_cast<std::uint32_t>(rc::FreezeAll));
        // The speed is handed straight to the callback, so no physics rounding can blur the
        // difference between 7.0 and 7.01.
        p.onCollision({&bike, nullptr, {0, 0, speed}, {}});
        EXPECT_EQ(p.isDestroyed, breaks) << speed;
        EXPECT_EQ(p.rb->isKinematic(), !breaks) << speed;
        EXPECT_EQ(coins() - before, breaks ? 50 : 0) << speed;
        world.destroy(bike);
        if (!breaks) {
            // The unbroken crate must go before the next pass, which looks crates up by name and
            // would find this one after its own had expired.
            world.destroy(p.gameObject());
            world.advance(kFrame);
            continue;
        }
        EXPECT_EQ(p.rb->constraints(), static_cast<std::uint32_t>(rc::FreezeNone));
        EXPECT_EQ(popupText(), "+50");
        EXPECT_EQ(gc->missionPoint_count, 50);
        // Together with the 0.2 s below this brackets the 5 s life: present at 4.9 s, gone at 5.1
        // s.
        frames(4.9);
        EXPECT_NE(world.find("Crate"), nullptr);
        frames(0.2);
        EXPECT_EQ(world.find("Crate"), nullptr) << "a rammed prop lives 5 s";
    }
}

TEST_F(Destructibles, RamAnswersWithTheTagOfTheCollidingCollider) {
    // The robot: a "Player" body whose "Player1" child collider hits the prop. Only the
    // child's tag makes it a ram; a "Player1" body with a "Player" child is no ram.
    for (bool childIsPlayer1 : {true, false}) {
        const int before = coins();
        DestroyProps& p = prop({0, 0.5f, 0});
        auto& body = object("Robot", {0, 0.5f, -3}, childIsPlayer1 ? "Player" : "Player1");
        auto& rb = body.addComponent<rc::Rigidbody>();
        // Without gravity the body keeps its height of 0.5 and meets the prop level instead of
        // sinking on the way.
        rb.setUseGravity(false);
        auto& part = object("Body", {0, 0.5f, -3}, childIsPlayer1 ? "Player1" : "Player", &body);
        part.addComponent<rc::SphereCollider>().radius = 0.4f;
        rb.setVelocity({0, 0, 12});
        // The pass that should break the prop stops as soon as it does. The other pass uses up its
        // 30 steps, so its contact has time to happen and be ignored.
        for (int step = 0; step < 30 && !p.isDestroyed; ++step) {
            world.advance(rc::kPhysicsStep);
        }
        EXPECT_EQ(p.isDestroyed, childIsPlayer1) << childIsPlayer1;
        EXPECT_EQ(coins() - before, childIsPlayer1 ? 50 : 0) << childIsPlayer1;
        world.destroy(body);
        world.destroy(p.gameObject());
        world.advance(kFrame);
    }
}

TEST_F(Destructibles, MissileKnocksAPropLooseOnceAndItFalls) {
    int effects = 0;
    DestroyProps& p = prop({0, 3, 0});
    // The effect is assigned after the prop has started, which is early enough because it is
    // spawned at the hit.
    p.particles = prefab("Dust", &effects);
    auto& missile = visitor("Missile", "Missile");
    // As a trigger the missile reports through the trigger callback and does not push the prop, so
    // the later fall comes from the prop's own physics.
    missile.getComponent<rc::Collider>()->isTrigger = true;
    moveTo(missile, {0, 3, 0});
    world.advance(rc::kPhysicsStep);
    ASSERT_TRUE(p.isDestroyed);
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(effects, 1);
    // The dust appears 2.5 above the prop, 3 + 2.5 = 5.5, and is tipped by -90 degrees about X.
    EXPECT_TRUE(rc::nearlyEqual(world.find("Dust")->transform().position(), {0, 5.5f, 0}));
    EXPECT_TRUE(
        rc::nearlyEqual(world.find("Dust")->transform().rotation(), rc::Quat::euler(-90, 0, 0)));
    // Both entry points are called again by hand, since a missile may arrive as a collision or as
    // a trigger. The destroyed state has to hold back a second payment on either path.
    p.onCollision({&missile, nullptr, {}, {}});
    p.onTriggerEnter(*missile.getComponent<rc::Collider>());
    EXPECT_EQ(coins(), 50) << "a second missile pays nothing";
    moveTo(missile, {0, 0, -50});
    frames(1);
    // The prop started at height 3, so it must drop more than 3 m within the second. A prop still
    // frozen or kinematic would stay where it was.
    EXPECT_LT(p.transform().position().y, 0.0f) << "falls under physics once loose";
    // 1 + 2.1 = 3.1 s after the hit, just past the 3 s life. This is shorter than the 5 s of a
    // rammed prop.
    frames(2.1);
    EXPECT_EQ(world.find("Crate"), nullptr) << "a hit prop lives 3 s";
}

TEST_F(Destructibles, PoliceCarCostsAHundredAndMayLeaveADebt) {
    // Starting at 50 makes the penalty larger than the balance: 50 - 100 = -50. The balance is not
    // cut off at zero, and the mission counter, which starts at 0, drops to -100.
    prefs.setInt(keys::Score, 50);
    // The car gets no pointer to this object, so the explosion sound has to be found in the scene.
    auto& explosion = object("ExplosionSound", {}, "Its_Explosion");
    sound(explosion, "boom");
    DestroyTraficCars& police = car("PoliceCar", "PoliceCar");
    auto& missile = visitor("Missile", "Missile");
    world.advance(kFrame);
    moveTo(missile, {0, 0, 0});
    world.advance(rc::kPhysicsStep);
    EXPECT_EQ(coins(), -50);
    EXPECT_EQ(gc->missionPoint_count, -100);
    EXPECT_EQ(popupText(), "-100");
    // Hiding the parent also takes the component's own object out of action, so the delayed work
    // checked below has to survive that.
    EXPECT_FALSE(police._parent->activeSelf()) << "the whole car is hidden";
    EXPECT_EQ(sounds("boom"), 1);
    ASSERT_TRUE(police.particles);
    EXPECT_TRUE(police.particles->getComponent<rc::ParticleSystem>()->isPlaying());
    EXPECT_EQ(live("Wreck"), 1);
    frames(1.5);
    EXPECT_FALSE(popup->activeSelf()) << "the hide runs although the car is inactive";
    // 1.5 + 2.6 = 4.1 s after the hit, by which time the wreck and the blast must have cleaned
    // themselves away.
    frames(2.6);
    EXPECT_EQ(live("Wreck"), 0);
    EXPECT_EQ(live("Blast"), 0);
}

// Neither car cancels the other's pending hide. The first award at 0 s schedules one for 1.5 s,
// the second comes at 1.0 s, and the popup vanishes at 1.5 s, not at 2.5 s.
TEST_F(Destructibles, TwoCarsOneSecondApartShareThePopup) {
    DestroyTraficCars& first = car("CarA", "Untagged");
    DestroyTraficCars& second = car("CarB", "Untagged");
    world.advance(kFrame);
    // The hammer stays 50 m away from the cars, so no physics contact adds a hit to the two made
    // by hand.
    auto& damage = object("Hammer", {0, 0, -50}, "Give_Damage");
    auto& hammer = damage.addComponent<rc::SphereCollider>();
    first.onTriggerEnter(hammer);
    frames(1.0);
    second.onTriggerEnter(hammer);
    EXPECT_EQ(coins(), 300) << "both awards are paid";
    EXPECT_EQ(gc->missionPoint_count, 300);
    frames(0.4);
    EXPECT_TRUE(popup->activeSelf());
    // The second award rewrites the text with its own amount. The popup does not add up the 300
    // that both cars paid.
    EXPECT_EQ(popupText(), "+150");
    frames(0.2);
    EXPECT_FALSE(popup->activeSelf()) << "the first award's hide, 0.5 s after the second award";
}

TEST_F(Destructibles, BusPaysWhenTheTwoHundredAndFortiethHitPutsTheFireOut) {
    auto& smoke = effect("Smoke", true);
    auto& fire = effect("Fire", true);
    auto& fire1 = effect("Fire1", true);
    auto& snow = effect("Snow");
    auto& done = object("Position");
    // The two position objects start in opposite states, this one hidden and the snow one shown,
    // so the final hit has to flip both.
    done.setActive(false);
    auto& snowPosition = object("SnowPosition");
    auto& bus = object("Bus").addComponent<Bus_Health>();
    bus.Smoke_Particle = &smoke;
    bus.Fire_Particle = &fire;
    bus.Fire_Particle1 = &fire1;
    bus.Snow_Particles = &snow;
    bus.Position = &done;
    bus.Snow_Position = &snowPosition;
    world.advance(kFrame);
    auto& hose = object("Hose");

    // One checkpoint: the total number of hits so far and which of the three effects should still
    // be playing then.
    struct Stage {
        int hits;
        bool fire, fire1, smoke;
    };
    int hits = 0;
    // The rows sit on both sides of each change: the first fire stops at hit 80, the second at hit
    // 150 and the smoke at hit 239.
    for (const Stage& s : {Stage{79, true, true, true}, Stage{80, false, true, true},
                           Stage{149, false, true, true}, Stage{150, false, false, true},
                           Stage{238, false, false, true}, Stage{239, false, false, false}}) {
        while (hits < s.hits) {
            bus.onParticleHit(hose);
            ++hits;
        }
        EXPECT_EQ(fire.isPlaying(), s.fire) << s.hits;
        EXPECT_EQ(fire1.isPlaying(), s.fire1) << s.hits;
        EXPECT_EQ(smoke.isPlaying(), s.smoke) << s.hits;
    }
    // At hit 239 nothing burns or smokes any more, yet nothing has been paid. The reward belongs
    // to hit 240.
    EXPECT_EQ(coins(), 0);
    bus.onParticleHit(hose);
    EXPECT_EQ(coins(), 200);
    EXPECT_TRUE(snow.isPlaying());
    EXPECT_TRUE(done.activeSelf());
    EXPECT_FALSE(snowPosition.activeSelf());
    // Later hits still raise the count, 240 + 100 = 340, but must not pay again.
    for (int i = 0; i < 100; ++i) {
        bus.onParticleHit(hose);
    }
    EXPECT_EQ(coins(), 200);
    EXPECT_EQ(bus.particleCount, 340);
    EXPECT_EQ(gc->missionPoint_count, 0) << "the bus pays coins only";
}

TEST_F(Destructibles, BeatenCarTakesTwentyFiveHits) {
    auto& smoke = effect("Smoke");
    auto& fire = effect("Fire");
    auto& blast = effect("Blast");
    auto& wreck = object("Wreck");
    // The wreck starts hidden and the intact model shown, so the swap at the last hit can be seen
    // on both.
    wreck.setActive(false);
    auto& intact = object("Intact");
    auto& finish = object("Finish");
    finish.setActive(false);
    auto& o = object("Car");
    auto& box = triggerBox(o);
    auto& c = o.addComponent<CarHealth_dec>();
    c.On_Object = &wreck;
    c.Off_Object = &intact;
    c.Finish_Point = &finish;
    c.Smoke_Particle = &smoke;
    c.Fire_Particle = &fire;
    c.Blast_particles = &blast;
    world.advance(kFrame);
    // The weapon is kept away from the car so that the calls below are its only hits. One stray
    // contact would shift every row by 4 health.
    auto& weapon = object("Sword", {0, 0, -50}, "Weapon").addComponent<rc::SphereCollider>();

    // Each row: after this many hits, smoke and fire are playing or not.
    struct Row {
        int hits;
        bool smoke, fire;
    };
    int hits = 0;
    // A hit costs 4. Five hits leave 80 and no smoke, the sixth leaves 76 and starts it; twenty
    // leave 20 and no fire, the twenty-first leaves 16 and starts it.
    for (const Row& r : {Row{5, false, false}, Row{6, true, false}, Row{20, true, false},
                         Row{21, true, true}, Row{24, true, true}}) {
        while (hits < r.hits) {
            c.onTriggerEnter(weapon);
            ++hits;
        }
        EXPECT_EQ(smoke.isPlaying(), r.smoke) << r.hits;
        EXPECT_EQ(fire.isPlaying(), r.fire) << r.hits;
        EXPECT_EQ(c.Current_Health, 100 - 4 * r.hits);
    }
    // With 4 health left the car is still whole, so the wreck must not show and the trigger must
    // still accept a hit.
    EXPECT_FALSE(wreck.activeSelf());
    EXPECT_TRUE(box.enabled());
    c.onTriggerEnter(weapon);
    EXPECT_EQ(c.Current_Health, 0);
    EXPECT_TRUE(blast.isPlaying());
    EXPECT_TRUE(wreck.activeSelf());
    EXPECT_TRUE(finish.activeSelf());
    EXPECT_FALSE(box.enabled()) << "no 26th hit can arrive";
    EXPECT_FALSE(smoke.isPlaying());
    EXPECT_FALSE(fire.isPlaying());
    // The intact model is looked for one frame later, when its removal has taken effect.
    world.advance(kFrame);
    EXPECT_EQ(world.find("Intact"), nullptr);
    std::vector<std::string> logged;
    for (const rc::LogLine& line : world.log().lines()) {
        logged.push_back(line.text);
    }
    // An exact count, so the car may log once a hit and nothing else in this scene may log at all.
    // The last entry is 100 - 4 * 24 = 4.
    ASSERT_EQ(logged.size(), 25u);
    EXPECT_EQ(logged.front(), "100") << "the health before each hit";
    EXPECT_EQ(logged.back(), "4");
    EXPECT_EQ(coins(), 0);
}

TEST_F(Destructibles, BlastPointBlowsUpItsObjectsInOrderAndGoes) {
    auto& blast = effect("BlastEffect");
    std::vector<std::string> debris;
    std::vector<rc::ObjectRef> targets;
    for (const char* name : {"Barrel", "Crate"}) {
        // The list's current size serves as the z position: Barrel stands at 0 and Crate at 1.
        // That is why the crate's debris is expected at {3, 0, 1}.
        auto& t = object(name, {3, 0, static_cast<float>(targets.size())});
        std::string piece = std::string(name) + "Debris";
        t.addComponent<DestroyObjectScript>().destroyedObject =
            rc::makeTemplate(piece, [piece, &debris](rc::World& w) {
                debris.push_back(piece);
                return &w.stageObject(piece);
            });
        targets.push_back(&t);
    }
    // The pass with an empty list runs first. It must still play the effect and remove the point,
    // and the debris list at the end shows that it spawned nothing.
    for (bool empty : {true, false}) {
        auto& o = object("BlastPoint");
        triggerBox(o);
        auto& b = o.addComponent<Blast_Trigger>();
        b.Blast_particles = &blast;
        if (!empty) {
            b.ObjectToDestroy = targets;
        }
        // Both passes share one effect, so it is stopped here. Otherwise the second check could
        // pass on what the first pass started.
        blast.stop();
        auto& main = visitor("Main", "Player");
        world.advance(kFrame);
        moveTo(main, {0, 0, 0});
        world.advance(rc::kPhysicsStep);
        EXPECT_TRUE(blast.isPlaying()) << empty;
        EXPECT_EQ(world.find("BlastPoint"), nullptr) << empty;
        world.destroy(main);
        world.advance(kFrame);
    }
    EXPECT_EQ(debris, (std::vector<std::string>{"BarrelDebris", "CrateDebris"}));
    EXPECT_EQ(world.find("Barrel"), nullptr);
    EXPECT_TRUE(rc::nearlyEqual(world.find("CrateDebris")->transform().position(), {3, 0, 1}));
}

TEST_F(Destructibles, ParticleHitOnTheCubeIsLogged) {
    auto& cube = object("Cube").addComponent<destroy_Cube>();
    // The callback is called directly with the cube itself as the other object; the log line is
    // the whole expected result.
    cube.onParticleHit(cube.gameObject());
    EXPECT_TRUE(world.log().contains("Particle Hit"));
}

} // namespace
} // namespace world_test
