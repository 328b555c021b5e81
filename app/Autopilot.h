#pragma once
// The autopilot: plays the game by itself for demos, soak runs and the difficulty curve, as a
// fair player would. It knows what the screen shows: the enemies in the main camera's view,
// in sight range and not hidden behind a building (and where it last saw those that went out of
// sight, for a while), the minimap's markers, the health bar, the buttons it can see. It acts
// through the same input a player has: it presses the on-screen buttons (found by the handlers
// they run), deflects the on-screen joysticks and presses "Fire1"; it never calls into the game.
//
// It presses only what a finger could reach: a button drawn under a panel (a loading screen over
// the showroom) is out of reach.
//
// The road: title menu (play) -> showroom (Play) -> level selection (the highest open level,
// or a lower one after two losses in a row there) -> loading (skip) -> the mission: continue
// the briefing, walk at the nearest enemy it knows of (or the nearest minimap marker, or about,
// looking round), fire missiles, use the powers and turrets, transform now and then -> after a
// win Next_Level, after a loss Restart, or home after a second loss; and round again.
//
// At the end of each mission it prints one line to out with the health the bar showed last
// and the process's memory:
//   autopilot: level N won|lost at T s, health H %, rss X MiB, peak Y MiB
// The peak is the highest resident size since the previous line (the first: since start).

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/input/Vec2.h"

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

class Button;
class GameObject;
class World;

// Resident and peak resident memory of this process, in KiB.
struct MemoryUse {
    std::int64_t rssKiB = 0;
    std::int64_t peakKiB = 0;
};

// Reads VmRSS and VmHWM out of the text of /proc/<pid>/status; nothing when either is missing.
std::optional<MemoryUse> parseMemoryStatus(std::string_view status);
// This process's memory; nothing where /proc is not there.
std::optional<MemoryUse> readMemoryUse();
// Starts a new peak at the current resident size (Linux clear_refs); false when refused.
bool resetMemoryPeak();

// The joystick deflection (+x right, +y forward, length at most 1) that walks along
// toTarget for a player who sees the world through a camera looking along viewForward; only
// the horizontal parts count. Zero when either has no horizontal part.
Vec2 stickTowards(Vec3 viewForward, Vec3 toTarget);

// An enemy the pilot has seen, where and when it saw it last.
struct Sighting {
    Ref<GameObject> enemy;
    Vec3 at;
    double when = 0;
    bool inView = false; // seen at the last look
};

class Autopilot {
public:
    Autopilot(World& world, std::ostream& out, std::uint64_t seed);

    // Looks at the screen and acts; call once before each World::advance.
    void beforeFrame();

    int levelsWon() const { return won_; }
    int levelsLost() const { return lost_; }
    // The closing line of a run: "autopilot: 1 level won, 0 lost" ("levels" for more).
    std::string summary() const;

private:
    struct Buttons {
        std::map<std::string, std::vector<GameObject*>, std::less<>> byHandler;
        GameObject* first(std::string_view handler) const;
    };
    Buttons visibleButtons() const;
    bool click(GameObject* object);
    void decide();
    void endMission(bool won);
    void chooseLevel(const Buttons& buttons);
    void fight(const Buttons& buttons);
    void steer();
    GameObject* usableStick(const char* tag) const;
    // Looks at the screen: the enemies in view join the sightings, old ones are forgotten.
    void look(Vec3 robot);
    bool inSight(const GameObject& enemy) const;
    // The nearest enemy seen lately, and where it was seen; nothing when none.
    const Sighting* nearestSighting(Vec3 from) const;
    void readHealthBar();
    std::optional<Vec3> nearestMarker(Vec3 from);
    void releaseSticks();
    double sinceSceneStart() const;
    float chance();

    World& world_;
    std::ostream& out_;
    std::uint64_t rng_;

    std::string scene_;
    double sceneStart_ = 0;
    double nextDecision_ = 0;
    std::vector<std::string> heldSticks_;

    // What the pilot has seen of the enemies: each one's place when last in view.
    std::vector<Sighting> sightings_;
    float healthShown_ = 1; // the health bar's fill, as last seen

    // The mission in play, as the player chose it.
    int level_ = 0;
    bool missionOver_ = false;
    std::map<int, int> lossesInARow_;
    int won_ = 0;
    int lost_ = 0;

    // Fighting.
    double nextShot_ = 0;
    double nextPower_ = 0;
    double nextTransform_ = 0;
    double backToRobot_ = 0;
    bool inVehicle_ = false;
    Vec3 wanderTo_;
    double nextWander_ = 0;
    std::vector<const void*> reachedMarkers_;
};

} // namespace rc
