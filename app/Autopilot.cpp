#include "app/Autopilot.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/EnemyAI.h"
#include "platform/packages/Minimap.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/VirtualButton.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace rc {

namespace {

constexpr const char* kMission = "MainScene";
// A new screen settles (bars, fades) before the pilot looks at it.
constexpr double kSettleSeconds = 0.6;
constexpr double kDecisionSeconds = 0.25;
// Close enough for the missiles to hit before the enemy dodges; backing off loses more
// missions than it saves (the enemies chase and the missiles miss).
constexpr float kStandOff = 7;
// Seconds between presses of the fire button, at least (up to twice that).
constexpr double kFireEvery = 0.3;
constexpr float kMeleeReach = 3;
constexpr float kFiringRange = 70;
// Losses in a row on one level before the pilot goes home and picks another.
constexpr int kRetries = 2;
// How far the pilot makes out an enemy on the screen, and how long it remembers where it saw
// one that went out of sight.
constexpr float kSightRange = 60;
constexpr double kMemorySeconds = 10;
// Arrived where an enemy was last seen without seeing it again: it has gone.
constexpr float kLostTrail = 2;
// Buildings (the default layer) hide what is behind them.
constexpr LayerMask kSightBlockers{1u << 0};

std::optional<std::int64_t> statusKiB(std::string_view status, std::string_view key) {
    for (std::size_t at = status.find(key); at != std::string_view::npos;
         at = status.find(key, at + 1)) {
        if (at != 0 && status[at - 1] != '\n') {
            continue;
        }
        std::size_t pos = at + key.size();
        if (pos >= status.size() || status[pos] != ':') {
            continue;
        }
        ++pos;
        while (pos < status.size() && (status[pos] == ' ' || status[pos] == '\t')) {
            ++pos;
        }
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(status.data() + pos, status.data() + status.size(), v);
        if (ec != std::errc() || end == status.data() + pos) {
            return std::nullopt;
        }
        return v;
    }
    return std::nullopt;
}

double mib(std::int64_t kib) {
    return static_cast<double>(kib) / 1024.0;
}

// Horizontal part, normalised; zero when there is none.
Vec3 flat(Vec3 v) {
    v.y = 0;
    return v.sqrMagnitude() > 1e-8f ? v.normalized() : Vec3::zero();
}

const ButtonBinding* bindingFor(const Button& button, std::string_view handler) {
    for (const ButtonBinding& b : button.onClick) {
        if (b.handler == handler) {
            return &b;
        }
    }
    return nullptr;
}

// A fallen soldier is plain to see.
bool fallen(const GameObject& enemy) {
    const EnemyAI* ai = enemy.getComponent<EnemyAI>();
    return ai && ai->isDead;
}

GameObject* childNamed(GameObject& parent, const std::string& name) {
    for (Transform* child : parent.transform().children()) {
        if (child->gameObject().name() == name) {
            return &child->gameObject();
        }
    }
    return nullptr;
}

} // namespace

std::optional<MemoryUse> parseMemoryStatus(std::string_view status) {
    auto rss = statusKiB(status, "VmRSS");
    auto peak = statusKiB(status, "VmHWM");
    if (!rss || !peak) {
        return std::nullopt;
    }
    return MemoryUse{*rss, *peak};
}

std::optional<MemoryUse> readMemoryUse() {
    std::ifstream in("/proc/self/status");
    if (!in) {
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseMemoryStatus(text);
}

bool resetMemoryPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

Vec2 stickTowards(Vec3 viewForward, Vec3 toTarget) {
    const Vec3 forward = flat(viewForward);
    const Vec3 along = flat(toTarget);
    if (forward.sqrMagnitude() == 0 || along.sqrMagnitude() == 0) {
        return {};
    }
    // The camera's right on the ground, for +Y up, +Z forward and +X right.
    const Vec3 right{forward.z, 0, -forward.x};
    return {dot(along, right), dot(along, forward)};
}

Autopilot::Autopilot(World& world, std::ostream& out, std::uint64_t seed)
    : world_(world), out_(out), rng_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

float Autopilot::chance() {
    // xorshift64*: the pilot's own numbers, so the game's random sequence stays the game's.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

double Autopilot::sinceSceneStart() const {
    return world_.time() - sceneStart_;
}

GameObject* Autopilot::Buttons::first(std::string_view handler) const {
    auto it = byHandler.find(handler);
    return it == byHandler.end() || it->second.empty() ? nullptr : it->second.front();
}

Autopilot::Buttons Autopilot::visibleButtons() const {
    Buttons buttons;
    const UISystem* ui = world_.system<UISystem>();
    for (GameObject* root : world_.roots()) {
        if (!root->activeInHierarchy()) {
            continue;
        }
        for (Button* b : root->getComponentsInChildren<Button>()) {
            // A button under a panel (a loading screen over the menu) is out of a finger's
            // reach: pressing it again would only start what is already under way.
            if (!b->canClick() || !ui || !ui->canTap(b->gameObject())) {
                continue;
            }
            for (const ButtonBinding& binding : b->onClick) {
                auto& list = buttons.byHandler[binding.handler];
                if (list.empty() || list.back() != &b->gameObject()) {
                    list.push_back(&b->gameObject());
                }
            }
        }
    }
    return buttons;
}

bool Autopilot::click(GameObject* object) {
    auto* ui = world_.system<UISystem>();
    return object && ui && ui->clickObject(*object);
}

void Autopilot::beforeFrame() {
    const double now = world_.time();
    if (world_.activeSceneName() != scene_) {
        scene_ = world_.activeSceneName();
        sceneStart_ = now;
        nextDecision_ = now + kSettleSeconds;
        heldSticks_.clear(); // the old scene's joysticks are gone
        if (scene_ == kMission) {
            if (level_ == 0) {
                // Dropped straight into a mission (--scene): the level the game stored, or
                // the first on a first start.
                const auto* prefs = world_.system<Preferences>();
                level_ = std::max(1, prefs ? prefs->getInt("CurrentLevel", 1) : 1);
            }
            missionOver_ = false;
            inVehicle_ = false;
            nextShot_ = now + 1;
            nextPower_ = now + 3;
            nextTransform_ = now + 15 + 15 * chance();
            nextWander_ = 0;
            reachedMarkers_.clear();
            sightings_.clear();
            healthShown_ = 1;
        }
    }
    if (now >= nextDecision_) {
        nextDecision_ = now + kDecisionSeconds;
        decide();
    }
    if (scene_ == kMission && !missionOver_) {
        steer();
    }
}

void Autopilot::decide() {
    const Buttons buttons = visibleButtons();
    if (GameObject* next = buttons.first("Next_Level")) {
        endMission(true);
        click(next);
        return;
    }
    if (GameObject* resume = buttons.first("resume")) {
        click(resume); // paused (the pilot never pauses, but a player may have)
        return;
    }
    if (GameObject* restart = buttons.first("Restart")) {
        endMission(false);
        GameObject* home = buttons.first("home");
        click(lossesInARow_[level_] >= kRetries && home ? home : restart);
        return;
    }
    if (buttons.first("MadClick")) {
        chooseLevel(buttons);
        return;
    }
    for (const char* handler :
         {"Continue", "story_continue", "SkipButton", "StartButton", "Play", "play"}) {
        if (GameObject* b = buttons.first(handler)) {
            click(b);
            return;
        }
    }
    if (scene_ == kMission && !missionOver_) {
        fight(buttons);
    }
}

void Autopilot::endMission(bool won) {
    if (missionOver_) {
        return;
    }
    missionOver_ = true;
    releaseSticks();
    if (won) {
        ++won_;
        lossesInARow_.clear(); // a win earns the harder levels another go
    } else {
        ++lost_;
        ++lossesInARow_[level_];
    }
    char line[160];
    std::string level = level_ > 0 ? std::to_string(level_) : "?";
    const int health = static_cast<int>(std::lround(healthShown_ * 100));
    if (auto memory = readMemoryUse()) {
        std::snprintf(line, sizeof line,
                      "autopilot: level %s %s at %.1f s, health %d %%, rss %.1f MiB, peak %.1f MiB",
                      level.c_str(), won ? "won" : "lost", world_.time(), health,
                      mib(memory->rssKiB), mib(memory->peakKiB));
        resetMemoryPeak();
    } else {
        std::snprintf(line, sizeof line, "autopilot: level %s %s at %.1f s, health %d %%",
                      level.c_str(), won ? "won" : "lost", world_.time(), health);
    }
    out_ << line << std::endl;
}

void Autopilot::chooseLevel(const Buttons& buttons) {
    // The levels the player can see open: a level button without its lock showing.
    std::vector<std::pair<int, GameObject*>> open;
    for (GameObject* o : buttons.byHandler.at("MadClick")) {
        const Button* b = o->getComponent<Button>();
        const ButtonBinding* binding = b ? bindingFor(*b, "MadClick") : nullptr;
        const int* n = binding ? std::get_if<int>(&binding->argument) : nullptr;
        GameObject* lock = childNamed(*o, "Lock");
        if (n && !(lock && lock->activeInHierarchy())) {
            open.emplace_back(*n, o);
        }
    }
    if (open.empty()) {
        return;
    }
    std::sort(open.begin(), open.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    auto pick = std::find_if(open.begin(), open.end(),
                             [&](const auto& l) { return lossesInARow_[l.first] < kRetries; });
    if (pick == open.end()) {
        // Stuck everywhere: any open level, with a fresh count of tries.
        pick =
            open.begin() + static_cast<std::ptrdiff_t>(chance() * static_cast<float>(open.size()));
        lossesInARow_[pick->first] = 0;
    }
    level_ = pick->first;
    click(pick->second);
}

GameObject* Autopilot::usableStick(const char* tag) const {
    GameObject* o = world_.findWithTag(tag);
    Joystick* stick = o ? o->getComponent<Joystick>() : nullptr;
    if (!stick || !stick->isActiveAndEnabled()) {
        return nullptr;
    }
    // A finger cannot grab a joystick whose image is off: the game has taken the controls.
    if (const Image* image = o->getComponent<Image>(); image && !image->isActiveAndEnabled()) {
        return nullptr;
    }
    return o;
}

bool Autopilot::inSight(const GameObject& enemy) const {
    const Camera* camera = Camera::main(world_);
    const UISystem* ui = world_.system<UISystem>();
    if (!camera) {
        return false;
    }
    const Vec2 screen = ui ? ui->screenSize() : Vec2{1280, 720};
    const Vec3 at = enemy.transform().position();
    const Vec3 shown = camera->worldToScreenPoint(at, screen);
    if (shown.z < camera->nearClipPlane || shown.z > kSightRange || shown.x < 0 ||
        shown.x > screen.x || shown.y < 0 || shown.y > screen.y) {
        return false;
    }
    PhysicsWorld* physics = world_.system<PhysicsWorld>();
    RaycastHit hit;
    return !physics || !physics->linecast(camera->transform().position(), at, kSightBlockers, hit);
}

void Autopilot::look(Vec3 robot) {
    const double now = world_.time();
    for (Sighting& s : sightings_) {
        s.inView = false;
    }
    for (GameObject* e : world_.findAllWithTag("Enemy")) {
        if (fallen(*e) || !inSight(*e)) {
            continue;
        }
        const Sighting seen{e, e->transform().position(), now, true};
        auto known = std::find_if(sightings_.begin(), sightings_.end(),
                                  [&](const Sighting& s) { return s.enemy.get() == e; });
        if (known == sightings_.end()) {
            sightings_.push_back(seen);
        } else {
            *known = seen;
        }
    }
    std::erase_if(sightings_, [&](const Sighting& s) {
        const GameObject* e = s.enemy.get();
        const bool trailLost = !s.inView && distance(robot, s.at) < kLostTrail;
        return !e || !e->activeInHierarchy() || fallen(*e) || trailLost ||
               now - s.when > kMemorySeconds;
    });
}

const Sighting* Autopilot::nearestSighting(Vec3 from) const {
    const Sighting* best = nullptr;
    for (const Sighting& s : sightings_) {
        if (!best || distance(from, s.at) < distance(from, best->at)) {
            best = &s;
        }
    }
    return best;
}

void Autopilot::readHealthBar() {
    const GameObject* bar = world_.find("HealthFront");
    const Image* image = bar ? bar->getComponent<Image>() : nullptr;
    if (image && image->isActiveAndEnabled()) {
        healthShown_ = image->fillAmount();
    }
}

std::optional<Vec3> Autopilot::nearestMarker(Vec3 from) {
    std::optional<Vec3> best;
    float bestDistance = 0;
    for (GameObject* root : world_.roots()) {
        if (!root->activeInHierarchy()) {
            continue;
        }
        for (Minimap* map : root->getComponentsInChildren<Minimap>()) {
            for (const MinimapBlip& blip : map->blips()) {
                MinimapMarker* marker = blip.marker.get();
                if (!marker || std::find(reachedMarkers_.begin(), reachedMarkers_.end(), marker) !=
                                   reachedMarkers_.end()) {
                    continue;
                }
                GameObject* shown = marker->target ? marker->target.get() : &marker->gameObject();
                const Vec3 at = shown->transform().position();
                const float d = distance(from, at);
                if (d < 2.5f) {
                    reachedMarkers_.push_back(marker);
                    continue;
                }
                if (!best || d < bestDistance) {
                    best = at;
                    bestDistance = d;
                }
            }
        }
    }
    return best;
}

void Autopilot::fight(const Buttons& buttons) {
    InputSystem* input = world_.system<InputSystem>();
    GameObject* player = world_.findWithTag("Player");
    if (!input || !player) {
        return;
    }
    const double now = world_.time();
    const Vec3 at = player->transform().position();
    readHealthBar();
    look(at);
    const Sighting* enemy = nearestSighting(at);
    const float enemyDistance = enemy ? distance(at, enemy->at) : 1e9f;

    if (enemy && enemyDistance < kFiringRange && now >= nextShot_) {
        input->pressButton("Fire1");
        if (GameObject* fire = world_.findWithTag("FireButton");
            fire && fire->activeInHierarchy()) {
            click(fire);
        }
        nextShot_ = now + kFireEvery * (1 + chance());
    }
    if (enemy && enemyDistance < kMeleeReach) {
        click(buttons.first("attack"));
    }
    if (enemy && enemyDistance < kFiringRange && now >= nextPower_) {
        std::vector<GameObject*> powers;
        for (const char* handler :
             {"FireBall_Power", "Fire_Power", "MegicSpell_Power", "Shoot", "ShootTorret",
              "ShootSideTorret", "ShootUpTorret", "ShootSideTorretNormalBullet"}) {
            if (GameObject* b = buttons.first(handler)) {
                powers.push_back(b);
            }
        }
        if (!powers.empty()) {
            click(powers[static_cast<std::size_t>(chance() * static_cast<float>(powers.size()))]);
        }
        nextPower_ = now + 3 + 3 * chance();
    }

    // Transforming: out to a vehicle now and then, back to the robot a few seconds later.
    GameObject* toBike = buttons.first("RobotToBike");
    GameObject* toUfo = buttons.first("Robot_To_UFO");
    GameObject* back = buttons.first("BikeToRobot");
    if (!back) {
        back = buttons.first("UFO_To_Robot");
    }
    if (inVehicle_ && (toBike || toUfo) && !back) {
        inVehicle_ = false; // the game put the robot back on its feet
    }
    if (!inVehicle_ && now >= nextTransform_ && (toBike || toUfo)) {
        GameObject* to = toBike && (!toUfo || chance() < 0.5f) ? toBike : toUfo;
        if (click(to)) {
            releaseSticks();
            inVehicle_ = true;
            backToRobot_ = now + 4 + 4 * chance();
        }
        nextTransform_ = now + 20 + 20 * chance();
    } else if (inVehicle_ && now >= backToRobot_ && back) {
        if (click(back)) {
            releaseSticks();
            inVehicle_ = false;
        }
    }

    if (!enemy && now >= nextWander_) {
        // Nothing to fight: roam about near where the robot is, so triggers get walked into.
        const float a = chance() * 2 * kPi;
        const float r = 10 + 25 * chance();
        wanderTo_ = at + Vec3{std::sin(a) * r, 0, std::cos(a) * r};
        nextWander_ = now + 8;
    }
}

void Autopilot::steer() {
    GameObject* player = world_.findWithTag("Player");
    if (!player) {
        releaseSticks();
        return;
    }
    const Vec3 at = player->transform().position();
    Vec3 toGoal = wanderTo_ - at;
    bool arrived = false;
    if (const Sighting* enemy = nearestSighting(at)) {
        // At one in view, to stand off; at the place one was last seen, to look there.
        toGoal = enemy->at - at;
        toGoal.y = 0;
        arrived = enemy->inView && toGoal.magnitude() < kStandOff;
    } else if (auto marker = nearestMarker(at)) {
        toGoal = *marker - at;
    } else {
        toGoal.y = 0;
        if (toGoal.magnitude() < 2) {
            arrived = true;
            nextWander_ = 0; // pick another spot at the next look
        }
    }

    GameObject* camera = world_.findWithTag("MainCamera");
    const Vec3 view = camera ? camera->transform().forward() : player->transform().forward();
    const Vec2 walk = arrived ? Vec2{} : stickTowards(view, toGoal);

    auto deflect = [this](const char* tag, Vec2 v) {
        if (GameObject* o = usableStick(tag)) {
            o->getComponent<Joystick>()->setDeflection(v.x, v.y);
            if (std::find(heldSticks_.begin(), heldSticks_.end(), tag) == heldSticks_.end()) {
                heldSticks_.emplace_back(tag);
            }
        }
    };
    // On foot the left stick walks and the right one turns; the bike and the saucer steer
    // with their own sticks.
    deflect("JoyStick1", walk);
    deflect("JoyStick2", {walk.x * 0.5f, 0});
    deflect("BikeStick", walk);
    deflect("Joystick_Fly", walk);
}

void Autopilot::releaseSticks() {
    for (const std::string& tag : heldSticks_) {
        if (GameObject* o = world_.findWithTag(tag)) {
            if (Joystick* stick = o->getComponent<Joystick>()) {
                stick->setDeflection(0, 0);
            }
        }
    }
    heldSticks_.clear();
}

std::string Autopilot::summary() const {
    return "autopilot: " + std::to_string(won_) + (won_ == 1 ? " level won, " : " levels won, ") +
           std::to_string(lost_) + " lost";
}

} // namespace rc
