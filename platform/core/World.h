#pragma once
// The world: every scene object and component, the clock, the frame, routines, delayed calls,
// destruction, scenes and lookups. One per process (tests make their own).
//
// advance(frameSeconds) runs one frame, in this order:
//   1. game time += frameSeconds x time scale (the unscaled delta is kept too);
//   2. physics steps of 0.02 s while the accumulated game time allows: start pass, then
//      onPhysicsStep of every running behaviour, then each system's physics step (simulation,
//      then its contact callbacks);
//   3. start pass, then onFrame in creation order;
//   4. routines whose wait has ended resume; then due delayed calls run, earliest first;
//   5. start pass, then onLateFrame;
//   6. systems' end of frame; due destructions are carried out; a requested scene load happens.
// Structural changes asked for during a frame (destroy, scene load) wait for step 6, so no
// list the frame walks changes under it.

#include "platform/core/CreationOrderList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/core/TagGrid.h"
#include "platform/core/Template.h"
#include "platform/core/Trace.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rc {

struct Clock {
    double time = 0;              // game time, seconds
    double unscaledTime = 0;
    float deltaTime = 0;          // frame delta; 0.02 inside a physics step
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;
    bool inPhysicsStep = false;
};

inline constexpr float kPhysicsStep = 0.02f;
// Waits and delayed calls end within this much of their due time, so that ten frames of
// 0.1 s end a one-second wait despite rounding.
inline constexpr double kTimeTolerance = 1e-6;

// An engine service or simulation that takes part in the frame (physics, navigation, input,
// audio, animation, ...). Systems are owned by the world and found by type.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void onFrameBegin() {}
    // After the behaviours' onPhysicsStep of this step.
    virtual void onPhysicsStep(float /*dt*/) {}
    // After onLateFrame, before destruction.
    virtual void onFrameEnd() {}
    // After a scene's objects were created.
    virtual void onSceneLoaded() {}
    // A live object got another parent (or none): its subtree's ancestors changed.
    virtual void onReparented(GameObject& /*object*/) {}
};

// Builds a scene's objects, staged, into roots; false with a reason when the scene is bad.
using SceneBuilder = std::function<bool(World&, std::vector<GameObject*>& roots, std::string& error)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

class AsyncSceneLoad {
public:
    // 0 until loaded, 0.9 while activation is held, 1 when the scene has replaced the old one.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class World;
    int index_ = -1;
    bool built_ = false;
    bool done_ = false;
    float progress_ = 0;
    std::vector<GameObject*> staged_;
};

// Numbers from 0 up, one per system class (see World::system).
std::size_t newSystemSlot();
template <class T>
std::size_t systemSlotOf() {
    static const std::size_t slot = newSystemSlot();
    return slot;
}

class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Registry& registry() { return registry_; }
    Trace& trace() { return trace_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    const HandleTable& handles() const { return handles_; }

    // ---- time ----
    const Clock& clock() const { return clock_; }
    double time() const { return clock_.time; }
    float deltaTime() const { return clock_.deltaTime; }
    float timeScale() const { return clock_.timeScale; }
    void setTimeScale(float scale) { clock_.timeScale = scale < 0 ? 0 : scale; }
    std::int64_t frameCount() const { return clock_.frameCount; }

    void advance(double frameSeconds);

    // ---- objects ----
    // A live object, at once part of the world (active, its components created as added).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // A staged object: exists, but no hook runs and no lookup finds it until committed.
    GameObject& stageObject(std::string name, Transform* parent = nullptr);
    // Makes staged roots part of the world: indexed first, then onCreate and onEnable,
    // parents before children, root by root.
    void commit(const std::vector<GameObject*>& stagedRoots);
    void commit(GameObject& stagedRoot) { commit(std::vector<GameObject*>{&stagedRoot}); }
    // Deletes a staged tree without running any hook.
    void discard(GameObject& stagedRoot);

    // Builds the template and commits it at the given pose; null when the template is unset
    // or failed to build. The caller may set fields before the new components' onStart.
    GameObject* instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject* instantiate(const TemplateRef& t) { return instantiate(t, Vec3::zero(), Quat::identity()); }

    // Destroys at the end of the frame in which the delay has passed (0: this frame). An
    // object destroyed without delay while it is being created (from an onCreate or onEnable
    // of its own tree) goes at once instead and gets no further hook: it never starts.
    void destroy(GameObject& object, double delaySeconds = 0);
    void destroy(Component& component, double delaySeconds = 0);
    // Keeps a root object alive across scene loads.
    void markSurvivesLoads(GameObject& object);

    // ---- lookups (active objects, creation order, from indexes) ----
    // A list returned by reference stays valid until objects are next activated, deactivated,
    // created, destroyed or renamed, or change their tag.
    GameObject* findWithTag(const std::string& tag) const;
    const std::vector<GameObject*>& findAllWithTag(const std::string& tag) const;
    GameObject* find(const std::string& name) const;
    // The active object with the tag nearest to point whose distance lies in [minDistance,
    // maxDistance] (squared distances compared, both bounds inclusive); of equally near ones
    // the first created. Null when none. A tag asked for this way gets a spatial index of its
    // objects, so the answer costs about the same however many objects carry the tag.
    GameObject* findNearestWithTag(const std::string& tag, Vec3 point, float minDistance, float maxDistance);
    // "Root/Child/Grandchild" by names, inactive objects included.
    GameObject* findPath(std::string_view path) const;
    const std::vector<GameObject*>& roots() const { return roots_.items(); }
    std::size_t objectCount() const { return objectCount_; }

    // ---- scenes ----
    void setBuildList(std::vector<SceneEntry> scenes);
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    int sceneIndex(const std::string& name) const;
    // Replaces the running scene at the end of the frame; an unknown name or index is a
    // logged error that changes nothing.
    bool loadScene(const std::string& name);
    bool loadScene(int index);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const;
    int activeSceneIndex() const { return activeScene_; }
    // Loads at once (between frames): the runner's and the tests' way in.
    bool loadSceneNow(const std::string& name);

    // ---- layers ----
    const std::string& layerName(int layer) const;
    int layerIndex(std::string_view name) const;
    void setLayerName(int layer, std::string name);

    // ---- systems ----
    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        const std::size_t slot = systemSlotOf<T>();
        if (slot >= systemsBySlot_.size()) {
            systemsBySlot_.resize(slot + 1, nullptr);
        }
        systemsBySlot_[slot] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    // Components ask for their system whenever they are enabled: a number per system class,
    // not a hash of its type's name.
    template <class T>
    T* system() const {
        const std::size_t slot = systemSlotOf<T>();
        return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
    }

    // ---- quitting ----
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // ---- used by components, objects and routines ----
    RoutineId startRoutine(Behaviour& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(Behaviour& owner);
    void schedule(Component& owner, std::function<void()> call, double delay, double interval, bool repeating);
    void cancelDelayedCalls(Component& owner);
    void onParentChanged(GameObject& object);
    void setObjectActive(GameObject& object, bool active);
    void setBehaviourEnabled(Behaviour& behaviour, bool enabled);
    void onAttached(GameObject& object, Component& component);
    void onTagChanged(GameObject& object, const std::string& oldTag);
    // Objects with a watched transform (see Transform::watch) whose transform or layer
    // changed since the list was last taken; a destroyed one reads empty.
    void noteChanged(GameObject& object) { changedObjects_.emplace_back(&object); }
    std::vector<Ref<GameObject>> takeChangedObjects() { return std::exchange(changedObjects_, {}); }
    void onNameChanged(GameObject& object, const std::string& oldName);
    std::size_t routineCount() const { return routines_.size(); }
    // The delayed calls still to come (those whose owner went or that were cancelled are not).
    std::size_t delayedCallCount() const;

private:
    // Active objects by a key (their tag or their name), each key's in creation order, and on
    // a grid once grid() was asked for that key.
    class ObjectIndex {
    public:
        explicit ObjectIndex(CreationOrderList::Slot slot) : slot_(slot) {}
        void add(const std::string& key, GameObject& o);
        void remove(const std::string& key, GameObject& o);
        GameObject* first(const std::string& key) const;
        const std::vector<GameObject*>& all(const std::string& key) const;
        TagGrid& grid(const std::string& key);

    private:
        struct Key {
            explicit Key(CreationOrderList::Slot slot) : objects(slot) {}
            CreationOrderList objects;
            std::unique_ptr<TagGrid> grid;
        };
        using Map = std::unordered_map<std::string, Key>;
        // The same key is asked for over and over (every missile, every step): the last one
        // found is compared before the key is hashed.
        Key* find(const std::string& name) const;
        Key& key(const std::string& name);
        CreationOrderList::Slot slot_;
        Map map_;
        mutable Map::value_type* last_ = nullptr;
        static const std::vector<GameObject*> empty_;
    };

    struct RoutineEntry {
        RoutineId id = 0;
        Behaviour* owner = nullptr;
        Routine::Handle handle;
        bool running = false;
        bool finished = false;
    };
    // A call ends with its owner: once the owner is being destroyed it never runs again.
    struct DelayedCall {
        std::uint64_t sequence = 0;
        Ref<Component> owner;
        std::function<void()> call;
        double due = 0;
        double interval = 0;
        bool repeating = false;
        bool cancelled = false;
    };
    struct TimedDestroy {
        double due;
        Ref<GameObject> object;
        Ref<Component> component;
    };

    GameObject& newObject(std::string name, Transform* parent, bool staged);
    void runStartPass();
    // The behaviours that declare one per-step hook, in creation order, with their running
    // flags beside them as bits: the pass reads a word for 64 behaviours (a scene keeps many
    // that are off, its other levels' among them) and touches only the behaviours that run.
    struct DispatchList {
        std::vector<Behaviour*> items;
        std::vector<std::uint64_t> running; // bit i of word i / 64: items[i] runs
        std::size_t holes = 0; // places of unlisted behaviours, squeezed out once they are many

        void add(Behaviour* b);
        void setRunning(std::size_t i, bool on);
        bool isRunning(std::size_t i) const { return (running[i / 64] >> (i % 64)) & 1u; }
    };
    template <std::uint32_t HookBit>
    void dispatch(DispatchList& list);
    void setRunning(Behaviour& b, bool running);
    // Out of the dispatch lists for good (destroyed or discarded).
    void unlist(Behaviour& b);
    void runRoutines();
    void resume(RoutineEntry& entry);
    void runDelayedCalls();
    static bool endedCall(const DelayedCall& call);
    static bool dueLater(const std::unique_ptr<DelayedCall>& a,
                         const std::unique_ptr<DelayedCall>& b);
    void activateTree(GameObject& root);
    void deactivateTree(GameObject& root);
    void createAndEnable(GameObject& object);
    // Its creation hooks are running now (on it or a parent), or are still to come in the
    // commit or activation under way.
    bool inCreation(const GameObject& object) const;
    void notifyEnabled(Component& component);
    void notifyDisabled(Component& component);
    void updateRunning(Behaviour& b);
    void indexAdd(GameObject& o);
    void indexRemove(GameObject& o);
    void flushDestruction();
    void teardown(GameObject& root);
    void teardownComponent(Component& component);
    void compactLists();
    void performLoad(int index, std::vector<GameObject*>* prebuilt);
    bool buildScene(int index, std::vector<GameObject*>& staged);
    void deleteTree(GameObject& root);

    HandleTable handles_;
    Registry registry_;
    Trace trace_;
    Log log_;
    Random random_;
    Clock clock_;
    double physicsAccumulator_ = 0;

    CreationOrderList roots_{&GameObject::rootSlot_}; // committed roots
    CreationOrderList stagedRoots_{&GameObject::rootSlot_};
    std::size_t objectCount_ = 0;
    std::uint64_t nextSequence_ = 1;
    ObjectIndex tags_{&GameObject::tagSlot_};
    ObjectIndex names_{&GameObject::nameSlot_};

    DispatchList physicsList_, frameList_, lateList_;
    std::vector<Ref<Behaviour>> pendingStarts_;
    bool listsDirty_ = false;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutineId_ = 1;
    // A heap, the soonest due (the first scheduled among equals) on top: a frame looks at the
    // calls that are due, not at all of them. Ended calls leave it when they come up.
    std::vector<std::unique_ptr<DelayedCall>> delayed_;
    std::vector<std::unique_ptr<DelayedCall>> runningCalls_; // the due ones, while they run
    std::uint64_t nextCallSequence_ = 1;

    std::vector<Ref<GameObject>> changedObjects_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    // Destroyed during their own creation: torn down already, deleted at the next flush.
    std::vector<GameObject*> tornDown_;

    std::vector<SceneEntry> buildList_;
    int activeScene_ = -1;
    std::optional<int> pendingLoad_;
    std::shared_ptr<AsyncSceneLoad> pendingAsync_;

    std::array<std::string, 32> layerNames_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemsBySlot_; // by systemSlotOf; null where none was added
    bool quitRequested_ = false;
};

} // namespace rc
