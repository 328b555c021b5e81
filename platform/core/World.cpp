/*
 * Runs the game's object tree: it creates, activates, looks up and destroys objects and drives
 * their hooks frame by frame. New trees are built staged, outside the game, and commit makes them
 * live by indexing the whole tree before the first creation hook runs. Each call to advance then
 * takes a fixed path through the physics steps, the frame pass, routines, delayed calls, the late
 * pass, destruction and finally scene loads. Hooks may change the tree at nearly any point, so
 * removal happens in two stages: teardown runs the hooks and unlinks, and flushDestruction frees
 * the memory later. The tag and name indexes follow activeInHierarchy_, and the dispatch lists
 * keep one running bit per behaviour; both must change together with the flags they mirror.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace rc {

// Handed out by all() for an unknown name, so callers get a reference that stays valid rather than
// a temporary.
const std::vector<GameObject*> World::ObjectIndex::empty_;

// ---------------------------------------------------------------- index

World::ObjectIndex::Key* World::ObjectIndex::find(const std::string& name) const {
    // The last hit is remembered, so asking for the same name again costs one string comparison.
    // Misses are not remembered, so a key made afterwards is found.
    if (last_ && last_->first == name) {
        return &last_->second;
    }
    auto it = map_.find(name);
    if (it == map_.end()) {
        return nullptr;
    }
    last_ = const_cast<Map::value_type*>(&*it); // entries are never erased
    return &last_->second;
}

// Finds the entry or makes an empty one. Only the paths that write or need a grid come here;
// first() and all() use find(), so looking up an unknown name adds nothing to the map.
World::ObjectIndex::Key& World::ObjectIndex::key(const std::string& name) {
    if (Key* k = find(name)) {
        return *k;
    }
    return map_.try_emplace(name, slot_).first->second;
}

void World::ObjectIndex::add(const std::string& name, GameObject& o) {
    Key& k = key(name);
    k.objects.add(o);
    // The grid exists once someone has asked for the nearest object under this key. Until then
    // joining costs just the list entry.
    if (k.grid) {
        k.grid->add(o);
    }
}

// The object must have been added under exactly this name, as the entry is used without a null
// check. That is why a rename passes the old name here.
void World::ObjectIndex::remove(const std::string& name, GameObject& o) {
    // A key's list is kept when it empties: a list handed out by all() stays valid.
    Key& k = *find(name);
    k.objects.remove(o);
    if (k.grid) {
        k.grid->remove(o);
    }
}

GameObject* World::ObjectIndex::first(const std::string& name) const {
    const Key* k = find(name);
    return k ? k->objects.front() : nullptr;
}

const std::vector<GameObject*>& World::ObjectIndex::all(const std::string& name) const {
    const Key* k = find(name);
    return k ? k->objects.items() : empty_;
}

// The first request seeds the grid from the objects listed now; add() and remove() then keep list
// and grid holding the same objects. A name without objects gets an entry and an empty grid.
TagGrid& World::ObjectIndex::grid(const std::string& name) {
    Key& k = key(name);
    if (!k.grid) {
        k.grid = std::make_unique<TagGrid>(k.objects.items());
    }
    return *k.grid;
}

// ---------------------------------------------------------------- world

std::size_t newSystemSlot() {
    // One counter for the whole process, so slots are shared by every World: the first call gives
    // 0, the next 1.
    static std::size_t next = 0;
    return next++;
}

// The clock functions capture this, so trace events carry this world's time and frame number.
// Layer 3 gets no name here, and layerIndex passes over unnamed layers.
World::World(std::uint64_t seed) : log_(trace_), random_(seed) {
    trace_.setClock([this] { return clock_.time; }, [this] { return clock_.frameCount; });
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
}

World::~World() {
    // Tear everything down with its hooks, so components can unregister from systems that
    // are still alive; systems go last.
    for (GameObject* r : std::vector<GameObject*>(roots_.items())) {
        // Usually this only queues the object, but one still in creation is torn down at once and
        // leaves roots_, so the loop walks a copy.
        destroy(*r);
    }
    flushDestruction();
    // A held load's trees are staged roots too: discard them once, through the load.
    if (pendingAsync_) {
        for (GameObject* r : pendingAsync_->staged_) {
            discard(*r);
        }
        // A caller may still share ownership of the load object after the world is gone; emptying
        // its list leaves no pointers to deleted trees in it.
        pendingAsync_->staged_.clear();
    }
    for (GameObject* r : std::vector<GameObject*>(stagedRoots_.items())) {
        discard(*r);
    }
    for (auto& e : routines_) {
        if (e->handle) {
            e->handle.destroy();
        }
    }
    routines_.clear();
    delayed_.clear();
    systems_.clear();
}

// Makes an object that is live at once or staged. It starts out marked staged and loses the mark
// below, once its place in the tree is known. Under a live but inactive parent it becomes live
// without being indexed or marked created; activateTree makes up for that later.
GameObject& World::newObject(std::string name, Transform* parent, bool staged) {
    auto* o = new GameObject(*this, std::move(name));
    o->handle_ = handles_.acquire(o);
    o->table_ = &handles_;
    o->sequence_ = nextSequence_++;
    o->staged_ = true;
    ++objectCount_;
    if (parent) {
        // Parent first: a child of a live object is live, of a staged one staged.
        o->transform_.parent_ = &parent->owner_.transform_;
        parent->children_.push_back(&o->transform_);
        staged = staged || parent->owner_.staged_;
    } else if (staged) {
        // Only parentless staged objects are listed here; a staged child is reached through its
        // parent.
        stagedRoots_.add(*o);
    }
    if (!staged) {
        if (!parent) {
            roots_.add(*o);
        }
        o->staged_ = false;
        bool parentActive = !parent || parent->owner_.activeInHierarchy_;
        if (parentActive) {
            o->activeInHierarchy_ = true;
            indexAdd(*o);
            o->created_ = true; // no components yet; each one is created as it is added
        }
    }
    return *o;
}

GameObject& World::createObject(std::string name, Transform* parent) {
    return newObject(std::move(name), parent, false);
}

GameObject& World::stageObject(std::string name, Transform* parent) {
    return newObject(std::move(name), parent, true);
}

// Makes staged trees live in three passes: root lists, then flags and indexes for all the trees,
// then hooks. A hook in the first tree can therefore already find an object of the last one.
void World::commit(const std::vector<GameObject*>& stagedTrees) {
    for (GameObject* r : stagedTrees) {
        Transform* p = r->transform_.parent_;
        RC_ASSERT(r->staged_ && (!p || !p->owner_.staged_),
                  "commit takes staged trees whose parent, if any, is live");
        // A tree staged below a live parent was never on this list, and instantiate takes a tree
        // off it before attaching it, so membership is tested first.
        if (stagedRoots_.contains(*r)) {
            stagedRoots_.remove(*r);
        }
        if (!p) {
            roots_.add(*r);
        }
    }
    // Index everything first so that creation hooks find the whole new tree.
    std::vector<GameObject*> stack;
    for (GameObject* r : stagedTrees) {
        stack.push_back(r);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->staged_ = false;
            Transform* p = o->transform_.parent_;
            // A parent is popped before its children are pushed, so its own activeInHierarchy_ is
            // already settled when a child reads it.
            o->activeInHierarchy_ = o->activeSelf_ && (!p || p->owner_.activeInHierarchy_);
            if (o->activeInHierarchy_) {
                indexAdd(*o);
            }
            for (Transform* c : o->transform_.children_) {
                stack.push_back(&c->owner_);
            }
        }
    }
    for (GameObject* r : stagedTrees) {
        // Hooks of an earlier tree may have switched this one off or torn it down. Both clear the
        // flag, and teardown does not free memory, so the pointer can still be read.
        if (r->activeInHierarchy_) {
            createAndEnable(*r);
        }
    }
}

// Frees a tree, children first, and runs no hooks. The caller must already have unlinked the root
// from its parent or root list. Handles are released before the memory goes, so that the handle
// table does not keep entries for deleted objects.
void World::deleteTree(GameObject& root) {
    for (Transform* c : root.transform_.children_) {
        deleteTree(c->owner_); // leaves this list alone: the whole tree goes
    }
    for (auto& c : root.components_) {
        handles_.release(c->handle_);
    }
    handles_.release(root.handle_);
    --objectCount_;
    delete &root;
}

// Removes a staged tree immediately and without hooks, since its components were never created. It
// unlinks the tree from its parent or the staged roots, empties its dispatch slots and then
// deletes it.
void World::discard(GameObject& stagedRoot) {
    RC_ASSERT(stagedRoot.staged_, "discard takes staged objects; destroy live ones");
    if (Transform* p = stagedRoot.transform_.parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &stagedRoot.transform_), siblings.end());
    }
    if (stagedRoots_.contains(stagedRoot)) {
        stagedRoots_.remove(stagedRoot);
    }
    // Staged components were never created, but they are listed for dispatch and may have
    // delayed calls. A discard can come from a hook in the middle of a pass: unlisting empties
    // their list slots in place (never run, never read) until the next flush compacts them.
    std::vector<GameObject*> stack{&stagedRoot};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) {
            c->destroying_ = true; // its delayed calls end with that
            if (c->behaviour_) {
                unlist(static_cast<Behaviour&>(*c));
            }
        }
        for (Transform* c : o->transform_.children_) {
            stack.push_back(&c->owner_);
        }
    }
    deleteTree(stagedRoot);
}

// Builds a staged tree, attaches and places it, then commits it. Below a staged parent it stays
// staged and goes live with that parent's own commit. The result is null for an empty template
// reference or a failed build.
GameObject* World::instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent) {
    if (!t) {
        return nullptr;
    }
    GameObject* root = t->build(*this);
    if (!root) {
        log_.error("template \"" + t->name() + "\" could not be built");
        return nullptr;
    }
    RC_ASSERT(root->staged_ && !root->transform_.parent_, "a template builds a staged root");
    if (parent) {
        // Once it hangs below a parent it is no longer a root, and leaving it listed would have it
        // treated as a separate tree.
        stagedRoots_.remove(*root);
        root->transform_.parent_ = parent;
        parent->children_.push_back(&root->transform_);
    }
    // Done after attaching, because the given pose is in world space and the local pose depends on
    // the parent, and before the commit, so creation hooks already see the final position.
    root->transform_.setPositionAndRotation(position, rotation);
    if (!parent || !parent->owner_.staged_) {
        commit(*root);
    }
    return root;
}

// ---------------------------------------------------------------- activation

void World::indexAdd(GameObject& o) {
    // Every caller pairs this with setting activeInHierarchy_, and indexRemove with clearing it.
    // If the two drifted apart, a later removal could look for an object that is not listed.
    tags_.add(o.tag_, o);
    names_.add(o.name_, o);
}

void World::indexRemove(GameObject& o) {
    tags_.remove(o.tag_, o);
    names_.remove(o.name_, o);
}

void World::onTagChanged(GameObject& o, const std::string& oldTag) {
    // Runs after tag_ has its new value, hence the separate old one. Staged and inactive objects
    // are not indexed, so for them there is nothing to move.
    if (!o.staged_ && o.activeInHierarchy_) {
        tags_.remove(oldTag, o);
        tags_.add(o.tag_, o);
    }
}

void World::onNameChanged(GameObject& o, const std::string& oldName) {
    if (!o.staged_ && o.activeInHierarchy_) {
        names_.remove(oldName, o);
        names_.add(o.name_, o);
    }
}

void World::DispatchList::add(Behaviour* b) {
    // There is one running bit per item, 64 to a word. Item 64 is the first that needs a second
    // word, so a word is added whenever the size is a multiple of 64. A new item's bit is 0: it is
    // listed but not yet running.
    if (items.size() % 64 == 0) {
        running.push_back(0);
    }
    items.push_back(b);
}

void World::DispatchList::setRunning(std::size_t i, bool on) {
    // Item 70, for example, is bit 6 of word 1.
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    running[i / 64] = on ? running[i / 64] | bit : running[i / 64] & ~bit;
}

// Keeps running_ and the bits in the dispatch lists the same. A list slot has meaning only for
// hooks the behaviour declares, so the others are left alone.
void World::setRunning(Behaviour& b, bool running) {
    b.running_ = running;
    if (b.hooks_ & HookPhysicsStep) physicsList_.setRunning(b.listSlot_[0], running);
    if (b.hooks_ & HookFrame) frameList_.setRunning(b.listSlot_[1], running);
    if (b.hooks_ & HookLateFrame) lateList_.setRunning(b.listSlot_[2], running);
}

void World::unlist(Behaviour& b) {
    // The bit goes before the slot is emptied. Dispatch reads only slots whose bit is set, so it
    // never meets the null left behind.
    setRunning(b, false);
    DispatchList* lists[3] = {&physicsList_, &frameList_, &lateList_};
    const std::uint32_t bits[3] = {HookPhysicsStep, HookFrame, HookLateFrame};
    for (int k = 0; k < 3; ++k) {
        if (b.hooks_ & bits[k]) {
            lists[k]->items[b.listSlot_[k]] = nullptr;
            ++lists[k]->holes;
        }
    }
    listsDirty_ = true;
}

// The one place where the conditions for running are combined. Dispatch tests only the resulting
// bit, so this has to be called again after one of these flags changes in the behaviour's favour.
void World::updateRunning(Behaviour& b) {
    setRunning(b, b.enabled_ && b.started_ && !b.destroying_ && b.owner_->activeInHierarchy_);
}

// Calls onEnable if the component is created, enabled and active and has not been told yet.
// enabledNotified_ pairs it with onDisable, so callers may call this freely without causing a
// second onEnable.
void World::notifyEnabled(Component& c) {
    if (c.enabledNotified_ || !c.created_ || c.destroying_ || !c.isEnabled() ||
        !c.owner_->activeInHierarchy_) {
        return;
    }
    // Set before the hook: if onEnable disables its own component, notifyDisabled sees the flag
    // and onDisable still follows.
    c.enabledNotified_ = true;
    c.onEnable();
    if (c.behaviour_) {
        auto* b = static_cast<Behaviour*>(&c);
        // A behaviour is started once in its life, in a later start pass. startQueued_ prevents a
        // second entry when it is switched off and on again before that pass.
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            pendingStarts_.push_back(Ref<Behaviour>(b));
        }
        // Read afresh after onEnable, which may have disabled the behaviour. One that was started
        // earlier runs again from here on without waiting for a start pass.
        updateRunning(*b);
    }
}

void World::notifyDisabled(Component& c) {
    if (c.behaviour_) {
        // Cleared even when onEnable was never called, so the list bit cannot outlast the enabled
        // state.
        setRunning(static_cast<Behaviour&>(c), false);
    }
    if (!c.enabledNotified_) {
        return;
    }
    c.enabledNotified_ = false;
    c.onDisable();
}

void World::createAndEnable(GameObject& object) {
    // Parents before children; each component gets onCreate then onEnable. A hook may
    // deactivate or destroy things, so every step re-checks.
    if (!object.activeInHierarchy_ || object.destroying_) {
        return;
    }
    // Its first creation (not a later activation): a destroy from its hooks now is one
    // during its own creation.
    object.creating_ = !object.created_;
    object.created_ = true;
    // Walks by index and reads the size each time, because a hook may add components and make the
    // vector grow.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // The components left over stay uncreated. When the object is activated again this
        // function runs again, creates them, and gives those created earlier just onEnable.
        if (!object.activeInHierarchy_) {
            break;
        }
        if (!c.created_ && !c.destroying_) {
            c.created_ = true;
            c.onCreate();
        }
        notifyEnabled(c);
    }
    // A child destroyed while it is created leaves the list at once: walk a copy.
    if (object.activeInHierarchy_ && !object.transform_.children_.empty()) {
        for (Transform* child : std::vector<Transform*>(object.transform_.children_)) {
            createAndEnable(child->owner_);
        }
    }
    // Cleared only after the children, so a child's hook that destroys this object still counts as
    // happening during its creation.
    object.creating_ = false;
}

bool World::inCreation(const GameObject& object) const {
    // Committed and active but not created yet: a later part of the tree being created now.
    if (!object.created_ && object.activeInHierarchy_) {
        return true;
    }
    // An ancestor in creation counts too, since its children are created inside its own call to
    // createAndEnable.
    for (const Transform* t = &object.transform_; t; t = t->parent_) {
        if (t->owner_.creating_) {
            return true;
        }
    }
    return false;
}

void World::onAttached(GameObject& object, Component& c) {
    c.handle_ = handles_.acquire(&c);
    c.table_ = &handles_;
    if (c.behaviour_) {
        auto* b = static_cast<Behaviour*>(&c);
        DispatchList* lists[3] = {&physicsList_, &frameList_, &lateList_};
        const std::uint32_t bits[3] = {HookPhysicsStep, HookFrame, HookLateFrame};
        for (int k = 0; k < 3; ++k) {
            if (b->hooks_ & bits[k]) {
                // The slot is the size before the append, which is the index the behaviour is
                // about to get. Staged behaviours are listed as well, with their running bit at 0.
                b->listSlot_[k] = static_cast<std::uint32_t>(lists[k]->items.size());
                lists[k]->add(b);
            }
        }
    }
    // On an object not created yet, createAndEnable will reach the component. On one being created
    // right now, created_ is already set, so the component is created here and the loop there
    // finds it done.
    if (!object.staged_ && object.activeInHierarchy_ && object.created_) {
        c.created_ = true;
        c.onCreate();
        notifyEnabled(c);
    }
}

// Switches on a tree whose parent is active. The flags and indexes of all the objects come first
// and the hooks after, so the first hook can find the rest of the tree.
void World::activateTree(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A child switched off by itself stays off and so does everything below it, because its
        // children are never pushed.
        if (!o->activeSelf_ || o->activeInHierarchy_) {
            continue;
        }
        o->activeInHierarchy_ = true;
        indexAdd(*o);
        for (Transform* c : o->transform_.children_) {
            stack.push_back(&c->owner_);
        }
    }
    createAndEnable(root);
}

// Clears flags and indexes for the whole tree before the first onDisable, so no hook finds a
// half-deactivated tree by lookup. Objects already inactive are skipped with everything below
// them.
void World::deactivateTree(GameObject& root) {
    std::vector<GameObject*> changed;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) {
            continue;
        }
        o->activeInHierarchy_ = false;
        indexRemove(*o);
        changed.push_back(o);
        for (Transform* c : o->transform_.children_) {
            stack.push_back(&c->owner_);
        }
    }
    for (GameObject* o : changed) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            notifyDisabled(c);
            if (c.behaviour_) {
                // Routines end here for good; activating the object again does not bring them
                // back.
                stopRoutines(static_cast<Behaviour&>(c));
            }
        }
    }
}

void World::setObjectActive(GameObject& o, bool active) {
    if (o.activeSelf_ == active) {
        return;
    }
    o.activeSelf_ = active;
    // A staged object just records the wish, which commit reads later. One being destroyed is past
    // activation.
    if (o.staged_ || o.destroying_) {
        return;
    }
    Transform* p = o.transform_.parent_;
    // Under an inactive parent only activeSelf_ changes, and the object comes on when that parent
    // does.
    bool parentActive = !p || p->owner_.activeInHierarchy_;
    if (active && parentActive) {
        activateTree(o);
    } else if (!active && o.activeInHierarchy_) {
        deactivateTree(o);
    }
}

void World::setBehaviourEnabled(Behaviour& b, bool enabled) {
    if (b.enabled_ == enabled) {
        return;
    }
    b.enabled_ = enabled;
    if (enabled) {
        notifyEnabled(b);
    } else {
        // Unlike deactivating the object, this leaves the behaviour's routines running.
        notifyDisabled(b);
    }
}

// Called with the new parent already in place. It brings the root list into line, tells the
// systems, and then switches the tree on or off if its new surroundings call for it, for example
// off when it moved below an inactive parent.
void World::onParentChanged(GameObject& o) {
    if (o.staged_) {
        return;
    }
    Transform* p = o.transform_.parent_;
    const bool listed = roots_.contains(o);
    if (p && listed) {
        roots_.remove(o);
    } else if (!p && !listed) {
        roots_.add(o); // sorted into creation order when the roots are next read
    }
    for (auto& s : systems_) {
        s->onReparented(o);
    }
    bool shouldBeActive = o.activeSelf_ && (!p || p->owner_.activeInHierarchy_);
    if (shouldBeActive && !o.activeInHierarchy_) {
        activateTree(o);
    } else if (!shouldBeActive && o.activeInHierarchy_) {
        deactivateTree(o);
    }
}

void World::markSurvivesLoads(GameObject& o) {
    // performLoad looks at this mark on roots alone, so on a child it would have no effect.
    if (o.transform_.parent_) {
        log_.error("only root objects can survive scene loads: \"" + o.name_ + "\" has a parent");
        return;
    }
    o.survives_ = true;
}

// ---------------------------------------------------------------- frame

void World::runStartPass() {
    // Goes on until nothing is pending: a behaviour enabled by another one's onStart is started in
    // this same pass. Swapping the batch out lets hooks append to pendingStarts_ while the batch
    // is walked.
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(pendingStarts_);
        for (const auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b) {
                continue;
            }
            // Cleared before the checks, so a behaviour skipped here because it is disabled can be
            // queued again by its next enabling.
            b->startQueued_ = false;
            if (b->started_ || b->destroying_ || !b->enabled_ || !b->owner_->activeInHierarchy_) {
                continue;
            }
            // Set before onStart, so switching the behaviour off and on inside that hook does not
            // queue a second start.
            b->started_ = true;
            updateRunning(*b);
            if (b->hooks_ & HookStart) {
                b->onStart();
            }
        }
    }
}

// Calls one hook on the running behaviours in list order. It jumps from set bit to set bit, so
// idle behaviours and holes cost almost nothing.
template <std::uint32_t HookBit>
void World::dispatch(DispatchList& list) {
    // Behaviours added during the pass (appended) wait for the next one; removal waits for
    // the end of the frame, so indices stay valid. A hook may start or stop the ones after it:
    // each is looked at when its turn comes, its word read again after every call.
    const std::size_t n = list.items.size();
    for (std::size_t first = 0; first < n; first += 64) {
        const std::size_t w = first / 64;
        // Masks off items appended during the pass. With 70 items the second word has 6 in the
        // pass, giving a mask of the low 6 bits. A full word is handled apart because shifting a
        // 64-bit value by 64 is undefined.
        const std::uint64_t inPass = n - first >= 64 ? ~std::uint64_t{0}
                                                     : (std::uint64_t{1} << (n - first)) - 1;
        std::uint64_t due = list.running[w] & inPass;
        while (due != 0) {
            const int bit = std::countr_zero(due);
            Behaviour* b = list.items[first + static_cast<std::size_t>(bit)];
            if constexpr (HookBit == HookPhysicsStep) {
                b->onPhysicsStep();
            } else if constexpr (HookBit == HookFrame) {
                b->onFrame();
            } else {
                b->onLateFrame();
            }
            // Keeps the bits above the one just run: after bit 3, bits 0 to 3 are cleared. The
            // shift is split in two so that bit 63 gives 0 instead of an undefined shift by 64.
            // The word is read through the list again because the hook may have grown the vector
            // and moved it.
            due = list.running[w] & inPass & ((~std::uint64_t{0} << bit) << 1);
        }
    }
}

// Runs one frame. The order is part of what hooks can rely on: the clock moves first, objects are
// freed after the last pass, and scenes change at the very end.
void World::advance(double frameSeconds) {
    if (frameSeconds < 0) {
        frameSeconds = 0;
    }
    ++clock_.frameCount;
    double frameDelta = frameSeconds * clock_.timeScale;
    clock_.unscaledDeltaTime = static_cast<float>(frameSeconds);
    clock_.unscaledTime += frameSeconds;
    // Game time moves to the end of the frame before the physics steps, so each step of a frame
    // sees the same time.
    clock_.time += frameDelta;
    clock_.deltaTime = static_cast<float>(frameDelta);

    for (auto& s : systems_) {
        s->onFrameBegin();
    }

    physicsAccumulator_ += frameDelta;
    // Time that does not fill a step is carried over: a frame of two and a half steps runs two and
    // leaves half. The small slack lets a sum that falls short through rounding still count as a
    // whole step.
    while (physicsAccumulator_ >= kPhysicsStep - 1e-9) {
        physicsAccumulator_ -= kPhysicsStep;
        clock_.inPhysicsStep = true;
        clock_.deltaTime = kPhysicsStep;
        runStartPass();
        dispatch<HookPhysicsStep>(physicsList_);
        for (auto& s : systems_) {
            s->onPhysicsStep(kPhysicsStep);
        }
        clock_.inPhysicsStep = false;
    }
    // The steps set deltaTime to their own length; the frame hooks need the frame's value back.
    clock_.deltaTime = static_cast<float>(frameDelta);

    runStartPass();
    dispatch<HookFrame>(frameList_);

    runRoutines();
    runDelayedCalls();

    // Behaviours that the frame pass, a routine or a delayed call brought in get onStart here and
    // so can take part in this frame's late pass.
    runStartPass();
    dispatch<HookLateFrame>(lateList_);

    for (auto& s : systems_) {
        s->onFrameEnd();
    }

    for (std::size_t i = 0; i < timedDestroys_.size();) {
        if (timedDestroys_[i].due <= clock_.time + kTimeTolerance) {
            if (GameObject* o = timedDestroys_[i].object.get()) {
                destroyQueue_.push_back(o);
            }
            if (Component* c = timedDestroys_[i].component.get()) {
                destroyComponentQueue_.push_back(c);
            }
            // The last entry fills the gap and i stays put, so that entry is examined next. The
            // order of the list does not matter.
            timedDestroys_[i] = std::move(timedDestroys_.back());
            timedDestroys_.pop_back();
        } else {
            ++i;
        }
    }
    flushDestruction();

    // The tree is built at the end of the first frame after the request, and held until
    // allowSceneActivation is set, which may be many frames later. A failed build drops the load.
    if (pendingAsync_) {
        auto load = pendingAsync_;
        if (!load->built_) {
            if (buildScene(load->index_, load->staged_)) {
                load->built_ = true;
                load->progress_ = 0.9f;
            } else {
                pendingAsync_.reset();
            }
        }
        if (load->built_ && load->allowSceneActivation && pendingAsync_) {
            pendingAsync_.reset();
            // An activated async load overrides a plain load requested before it. A request made
            // by hooks during performLoad comes after this reset and is carried out just below.
            pendingLoad_.reset();
            performLoad(load->index_, &load->staged_);
            load->progress_ = 1;
            load->done_ = true;
        }
    }
    if (pendingLoad_) {
        int index = *pendingLoad_;
        // Cleared before the load runs, so that a request made by the new scene's hooks is kept
        // for the end of the next frame.
        pendingLoad_.reset();
        performLoad(index, nullptr);
    }
}

// ---------------------------------------------------------------- routines

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    // Both conditions must hold. From frame 10 at time 1.0, a wait of 0.5 ends on the first frame
    // from 11 on whose time has reached 1.5. A wait of 0 therefore still takes one frame, and with
    // game time stopped a longer one does not end.
    p.wakeTime = p.world->time() + seconds;
    p.wakeFrame = p.world->frameCount() + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    // Makes the time test pass whatever the clock says, so the routine goes on next frame even
    // while game time stands still.
    p.wakeTime = -std::numeric_limits<double>::infinity();
    p.wakeFrame = p.world->frameCount() + 1;
}

// Takes over the coroutine and runs it at once up to its first wait. It returns 0 when nothing was
// started.
RoutineId World::startRoutine(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) {
        return 0;
    }
    if (!owner.owner_->activeInHierarchy_ || owner.destroying_ || owner.owner_->destroying_) {
        // Like starting a routine on an inactive object: nothing runs. Its object being torn
        // down counts too: the teardown has already ended the routines there.
        h.destroy();
        return 0;
    }
    // Must come before the first resume, as the waits read the world from the promise. The
    // coroutine starts suspended, which leaves room for this.
    h.promise().world = this;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->handle = h;
    // Refers to the entry on the heap, not to the vector's element, so it survives routines_
    // growing while the routine starts others.
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    ++owner.routineCount_;
    resume(e);
    return e.id;
}

void World::resume(RoutineEntry& e) {
    // While this is set, a stop only marks the entry finished: a coroutine may stop itself, and
    // its frame must not be destroyed beneath it. The destroy then happens below, once control is
    // back.
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.handle.done() && !e.finished) {
        e.finished = true;
        --e.owner->routineCount_;
    }
    if (e.finished && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

// Ends one routine; an unknown or finished id does nothing. The entry itself stays in the list
// until runRoutines sweeps it, so a pass in progress keeps its indices.
void World::stopRoutine(RoutineId id) {
    for (auto& e : routines_) {
        if (e->id == id && !e->finished) {
            e->finished = true;
            --e->owner->routineCount_;
            if (!e->running && e->handle) {
                e->handle.destroy();
                e->handle = {};
            }
            return;
        }
    }
}

void World::stopRoutines(Behaviour& owner) {
    // The count spares the walk over all routines when an object without any is switched off.
    if (owner.routineCount_ == 0) {
        return;
    }
    for (auto& e : routines_) {
        if (e->owner == &owner && !e->finished) {
            e->finished = true;
            --owner.routineCount_;
            if (!e->running && e->handle) {
                e->handle.destroy();
                e->handle = {};
            }
        }
    }
}

void World::runRoutines() {
    // Routines started during the pass have already run their first stretch, so they are left for
    // the next frame.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.finished) {
            continue;
        }
        const auto& p = e.handle.promise();
        if (clock_.frameCount >= p.wakeFrame && clock_.time >= p.wakeTime - kTimeTolerance) {
            resume(e);
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& e) { return e->finished && !e->running; }),
                    routines_.end());
}

// ---------------------------------------------------------------- delayed calls

// The heap's order: the later call sinks.
bool World::dueLater(const std::unique_ptr<DelayedCall>& a,
                     const std::unique_ptr<DelayedCall>& b) {
    // The standard heap functions put the largest element in front, so comparing backwards brings
    // the soonest call there. Calls due at the same time run in the order they were scheduled.
    return a->due != b->due ? a->due > b->due : a->sequence > b->sequence;
}

// Queues a call tied to its owner. A negative delay counts as 0, and such a call made from onFrame
// still runs in this frame, because delayed calls come after that pass.
void World::schedule(Component& owner, std::function<void()> call, double delay, double interval, bool repeating) {
    if (!call || owner.destroying_) {
        return;
    }
    auto d = std::make_unique<DelayedCall>();
    d->sequence = nextCallSequence_++;
    d->owner = Ref<Component>(owner);
    d->call = std::move(call);
    d->due = clock_.time + std::max(0.0, delay);
    d->interval = interval;
    d->repeating = repeating;
    delayed_.push_back(std::move(d));
    std::push_heap(delayed_.begin(), delayed_.end(), dueLater);
}

void World::cancelDelayedCalls(Component& owner) {
    // Calls are only marked, since taking them out of the middle would break the heap. The running
    // batch is searched too, so a call can cancel itself or one due after it in the same frame.
    for (auto* list : {&delayed_, &runningCalls_}) {
        for (auto& d : *list) {
            if (d->owner == &owner) {
                d->cancelled = true;
            }
        }
    }
}

std::size_t World::delayedCallCount() const {
    const auto live = [](const auto& d) { return !endedCall(*d); };
    return static_cast<std::size_t>(
        std::count_if(delayed_.begin(), delayed_.end(), live) +
        std::count_if(runningCalls_.begin(), runningCalls_.end(), live));
}

bool World::endedCall(const DelayedCall& d) {
    if (d.cancelled) {
        return true;
    }
    const Component* owner = d.owner.get();
    return !owner || owner->destroying_;
}

// Moves the due calls into a batch of their own, runs them, and puts the repeating ones back
// afterwards. Calls that have ended are dropped as they come off the heap.
void World::runDelayedCalls() {
    // The calls due now, soonest first; what they schedule waits for the next frame.
    std::vector<std::unique_ptr<DelayedCall>>& due = runningCalls_;
    while (!delayed_.empty() && delayed_.front()->due <= clock_.time + kTimeTolerance) {
        std::pop_heap(delayed_.begin(), delayed_.end(), dueLater);
        if (!endedCall(*delayed_.back())) {
            due.push_back(std::move(delayed_.back()));
        }
        delayed_.pop_back();
    }
    for (std::size_t i = 0; i < due.size(); ++i) {
        DelayedCall& d = *due[i];
        if (endedCall(d)) {
            continue;
        }
        // The next time is counted from the due time and not from now, so repeats do not drift.
        // With an interval of 0.1 and frames of 0.5 the call still runs once a frame, as it
        // returns to the heap only after the loop. This is settled before the call, which may
        // cancel it.
        if (d.repeating) {
            // At least one frame between runs, whatever the interval.
            d.due = std::max(d.due + d.interval, d.due + 1e-9);
        } else {
            // Marks a single call as spent before it runs, so it is neither counted as waiting nor
            // put back.
            d.cancelled = true;
        }
        auto call = d.call; // the call may schedule more, growing delayed_
        call();
    }
    for (auto& d : due) {
        if (!endedCall(*d)) {
            delayed_.push_back(std::move(d));
            std::push_heap(delayed_.begin(), delayed_.end(), dueLater);
        }
    }
    due.clear();
}

// ---------------------------------------------------------------- destruction

void World::destroy(GameObject& object, double delaySeconds) {
    // A staged root is discarded on the spot, whatever the delay, and no hooks run.
    if (object.staged_) {
        if (!object.transform_.parent_) {
            discard(object);
        }
        return;
    }
    if (delaySeconds > 0) {
        // The delay is in game time. A Ref is kept instead of a pointer because the object may be
        // gone by then.
        timedDestroys_.push_back({clock_.time + delaySeconds, Ref<GameObject>(&object), {}});
    } else if (inCreation(object) && !object.destroying_) {
        // Destroyed while it is being created (a copy that removes itself on creation): it
        // goes at once, so it never starts, never runs a step and no lookup finds it. What it
        // created so far is let go of (onDisable, onDestroy); the rest is never created.
        teardown(object);
        // The creation code up the call stack still holds this object, so its memory is freed by a
        // later flush.
        tornDown_.push_back(&object);
    } else {
        object.destroyQueued_ = true;
        destroyQueue_.push_back(&object);
    }
}

void World::destroy(Component& component, double delaySeconds) {
    if (delaySeconds > 0) {
        timedDestroys_.push_back({clock_.time + delaySeconds, {}, Ref<Component>(&component)});
    } else {
        destroyComponentQueue_.push_back(&component);
    }
}

void World::teardownComponent(Component& c) {
    if (c.destroying_) {
        return;
    }
    // onDisable comes before the destroying mark and the clean-up after it. A routine that
    // onDisable starts is thus ended below, and from the mark on schedule and startRoutine refuse
    // this component.
    notifyDisabled(c);
    c.destroying_ = true; // its delayed calls end with that
    if (c.behaviour_) {
        auto& b = static_cast<Behaviour&>(c);
        unlist(b);
        stopRoutines(b);
    }
    if (c.created_) {
        c.onDestroy();
    }
}

// Takes a live tree out of the game without freeing it, one stage at a time over the whole tree:
// mark, disable, onDestroy, unindex, unlink. No object gets onDestroy before the whole tree has
// been disabled.
void World::teardown(GameObject& root) {
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroying_) {
            continue;
        }
        // Set before the first hook, so a hook that destroys or switches a member of this tree
        // again changes nothing here.
        o->destroying_ = true;
        tree.push_back(o);
        for (Transform* c : o->transform_.children_) {
            stack.push_back(&c->owner_);
        }
    }
    for (GameObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            notifyDisabled(c);
            if (c.behaviour_) {
                auto& b = static_cast<Behaviour&>(c);
                unlist(b);
                stopRoutines(b);
            }
        }
    }
    for (GameObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroying_ = true; // its delayed calls end with that
            if (c.created_) {
                c.onDestroy();
            }
        }
    }
    for (GameObject* o : tree) {
        // Done after the hooks, so onDisable and onDestroy can still find the tree by tag or name.
        if (o->activeInHierarchy_) {
            indexRemove(*o);
            o->activeInHierarchy_ = false;
        }
    }
    // The root must leave its parent's list: if the parent is deleted in the same flush,
    // deleteTree would otherwise reach this object a second time.
    if (Transform* p = root.transform_.parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform_), siblings.end());
        root.transform_.parent_ = nullptr;
        root.transform_.markChanged();
    } else {
        roots_.remove(root);
    }
}

void World::compactLists() {
    // A pass skips a hole for the price of a bit; squeezing a list is a walk over all of it,
    // worth it once the holes are half of it (a frame that removes one explosion does not
    // walk every behaviour).
    constexpr std::size_t kFewHoles = 32;
    DispatchList* lists[3] = {&physicsList_, &frameList_, &lateList_};
    for (int k = 0; k < 3; ++k) {
        DispatchList& list = *lists[k];
        // With 100 items, 40 holes are left alone and 60 are squeezed out. At 32 holes or fewer
        // nothing is done, however short the list.
        if (list.holes <= kFewHoles || list.holes * 2 <= list.items.size()) {
            continue;
        }
        list.holes = 0;
        std::size_t kept = 0;
        // Unlisted behaviours left their slots empty: the dead are not touched again.
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            Behaviour* b = list.items[i];
            if (!b) {
                continue;
            }
            // Read before the write below, since kept may be the same index as i. As kept never
            // passes i, no bit is overwritten before it has been read.
            const bool on = list.isRunning(i);
            if (kept != i) {
                list.items[kept] = b;
                b->listSlot_[k] = static_cast<std::uint32_t>(kept);
            }
            list.setRunning(kept, on);
            ++kept;
        }
        list.items.resize(kept);
        list.running.resize((kept + 63) / 64);
        if (kept % 64 != 0) {
            // With 70 items kept, two words remain and the second keeps its low 6 bits. A stale
            // bit above them would make the next behaviour added look as if it were running.
            list.running.back() &= (std::uint64_t{1} << (kept % 64)) - 1; // room for the next
        }
    }
    listsDirty_ = false;
}

// Works off the queues and then frees the memory. This moves list entries and deletes objects, so
// advance calls it outside its dispatch passes.
void World::flushDestruction() {
    std::vector<GameObject*> doomed;
    doomed.swap(tornDown_);
    std::vector<Component*> doomedComponents;
    // Repeats because onDisable and onDestroy may queue further objects or components, which go in
    // this same flush.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        std::vector<Ref<Component>> components;
        components.swap(destroyComponentQueue_);
        for (const auto& ref : objects) {
            // An object queued twice, or torn down with an ancestor, is already marked and is
            // skipped, so it enters doomed once.
            if (GameObject* o = ref.get(); o && !o->destroying_) {
                teardown(*o);
                doomed.push_back(o);
            }
        }
        for (const auto& ref : components) {
            if (Component* c = ref.get(); c && !c->destroying_) {
                teardownComponent(*c);
                doomedComponents.push_back(c);
            }
        }
    }
    if (listsDirty_) {
        compactLists();
    }
    // Components destroyed on their own first: their objects may be going too.
    for (Component* c : doomedComponents) {
        GameObject* o = c->owner_;
        if (o->destroying_) {
            continue; // deleted with its object below
        }
        auto& list = o->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        // The handle goes first, because erasing the entry frees the component.
        handles_.release(c->handle_);
        list.erase(it);
    }
    for (GameObject* o : doomed) {
        deleteTree(*o);
    }
}

// ---------------------------------------------------------------- lookups

GameObject* World::findWithTag(const std::string& tag) const { return tags_.first(tag); }
const std::vector<GameObject*>& World::findAllWithTag(const std::string& tag) const { return tags_.all(tag); }
GameObject* World::find(const std::string& name) const { return names_.first(name); }

GameObject* World::findNearestWithTag(const std::string& tag, Vec3 point, float minDistance, float maxDistance) {
    // The grid compares squared distances, so the limits are squared. The first query for a tag
    // builds its grid, and later ones reuse it.
    return tags_.grid(tag).nearest(point, minDistance * minDistance, maxDistance * maxDistance);
}

// Walks from the roots, so it also sees inactive roots, which the name index leaves out. For
// "HUD/Pause_Btn" the root name is "HUD" and the rest is searched below it. Several roots may
// share a name, so a failed search goes on to the next one.
GameObject* World::findPath(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (GameObject* r : roots_.items()) {
        if (r->name() == rootName) {
            if (slash == std::string_view::npos) {
                return r;
            }
            if (Transform* t = r->transform().find(path.substr(slash + 1))) {
                return &t->gameObject();
            }
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::setBuildList(std::vector<SceneEntry> scenes) { buildList_ = std::move(scenes); }

int World::sceneIndex(const std::string& name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& World::activeSceneName() const {
    // Lives as long as the program, so a reference can be returned when no scene is active.
    static const std::string none;
    return activeScene_ >= 0 && activeScene_ < static_cast<int>(buildList_.size()) ? buildList_[activeScene_].name
                                                                                   : none;
}

bool World::loadScene(const std::string& name) {
    int index = sceneIndex(name);
    if (index < 0) {
        log_.error("scene \"" + name + "\" is not in the build list");
        return false;
    }
    // Only noted here and carried out at the end of the frame. A later request in the same frame
    // replaces this one.
    pendingLoad_ = index;
    return true;
}

bool World::loadScene(int index) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        log_.error("scene index " + std::to_string(index) + " is not in the build list");
        return false;
    }
    pendingLoad_ = index;
    return true;
}

std::shared_ptr<AsyncSceneLoad> World::loadSceneAsync(const std::string& name) {
    int index = sceneIndex(name);
    if (index < 0) {
        log_.error("scene \"" + name + "\" is not in the build list");
        return nullptr;
    }
    // Only one async load is held at a time; a new request throws away the trees the earlier one
    // had built.
    if (pendingAsync_) {
        for (GameObject* r : pendingAsync_->staged_) {
            discard(*r);
        }
    }
    pendingAsync_ = std::make_shared<AsyncSceneLoad>();
    pendingAsync_->index_ = index;
    return pendingAsync_;
}

// Fills the list with the scene's staged roots. After a failure it discards whatever was built so
// far and leaves the list empty.
bool World::buildScene(int index, std::vector<GameObject*>& staged) {
    const SceneEntry& entry = buildList_[index];
    std::string error;
    staged.clear();
    bool ok = entry.build && entry.build(*this, staged, error);
    if (!ok) {
        for (GameObject* r : staged) {
            if (r->staged_) {
                discard(*r);
            }
        }
        staged.clear();
        log_.error("scene \"" + entry.name + "\" failed to load: " + (error.empty() ? "no builder" : error));
    }
    return ok;
}

// Replaces the running scene. The new trees are built before the old ones are touched, so a failed
// build costs nothing.
void World::performLoad(int index, std::vector<GameObject*>* prebuilt) {
    std::vector<GameObject*> staged;
    if (prebuilt) {
        staged = std::move(*prebuilt);
    } else if (!buildScene(index, staged)) {
        return; // the running scene stays as it was
    }
    for (GameObject* r : std::vector<GameObject*>(roots_.items())) {
        if (!r->survives_) {
            destroy(*r);
        }
    }
    // The old objects must be gone, hooks included, before the new trees go live; otherwise
    // lookups from the new scene's hooks could return objects of the old one.
    flushDestruction();
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](const Ref<Behaviour>& b) { return b.empty(); }),
                         pendingStarts_.end());
    // Set before the commit, so creation hooks read the new scene's name.
    activeScene_ = index;
    trace_.emit("scene", {{"name", buildList_[index].name}, {"index", static_cast<std::int64_t>(index)}});
    commit(staged);
    for (auto& s : systems_) {
        s->onSceneLoaded();
    }
}

bool World::loadSceneNow(const std::string& name) {
    int index = sceneIndex(name);
    if (index < 0) {
        log_.error("scene \"" + name + "\" is not in the build list");
        return false;
    }

    std::vector<GameObject*> staged;
    // Built here rather than in performLoad, which reports no result, so that a failure can be
    // returned to the caller.
    if (!buildScene(index, staged)) {
        return false;
    }
    performLoad(index, &staged);

    return true;
}

// ---------------------------------------------------------------- layers, quitting

const std::string& World::layerName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < 32 ? layerNames_[layer] : none;
}

int World::layerIndex(std::string_view name) const {
    for (int i = 0; i < 32; ++i) {
        // Unnamed layers are passed over, so asking for an empty name gives -1 and not the first
        // free layer.
        if (!layerNames_[i].empty() && layerNames_[i] == name) {
            return i;
        }
    }
    return -1;
}

void World::setLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) {
        layerNames_[layer] = std::move(name);
    }
}

void World::quit() {
    // Repeated requests leave a single event in the trace.
    if (!quitRequested_) {
        quitRequested_ = true;
        trace_.emit("quit");
    }
}

} // namespace rc
