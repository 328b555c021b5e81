/*
 * Builds live objects from a compiled file. For one file, Stager::stage first creates the objects
 * and components, then sets component fields, then applies overrides; it calls itself for a
 * template instance, so a template has its own values before the file placing it changes them.
 * Each call fills a Scope whose lists run parallel to the CompiledFile's indexes, and references
 * are index paths walked through nested Scopes. A failing call discards its own roots and leaves a
 * message in Stager::error, which the calls around it extend.
 */
#include "platform/files/CompiledFile.h"

namespace rc::files {
namespace {

// The objects one staged file produced, by local index, and the scopes of its instances.
struct Scope {
    const CompiledFile* file = nullptr;
    // Slot i belongs to file->objects[i]; for an instance entry it holds the root of the placed
    // template. A slot is null until its object is staged.
    std::vector<GameObject*> objects;
    // Flat over the whole file: component k of an object is at its firstComponent + k. Components
    // of placed templates are in the inner scopes.
    std::vector<Component*> components;
    std::vector<std::unique_ptr<Scope>> instances;
};

class Stager {
public:
    explicit Stager(World& world) : world_(world) {}

    bool stage(const CompiledFile& file, Transform* parent, Scope& scope);
    std::string error;

private:
    // Follows every step but the last, which the caller uses as an index in the returned scope.
    // For {4, 0, 2} it enters the instance at object 4, then the one at object 0 inside it, and 2
    // is an object there. Steps before the last must be instance entries that are already staged.
    const Scope& walk(const Scope& from, const ObjectPath& path) const {
        const Scope* s = &from;
        for (std::size_t k = 0; k + 1 < path.size(); ++k) {
            s = s->instances[static_cast<std::size_t>(
                                 s->file->objects[static_cast<std::size_t>(path[k])].instanceSlot)]
                    .get();
        }
        return *s;
    }
    GameObject* resolve(const Scope& from, const ObjectPath& path) const {
        if (path.empty()) {
            return nullptr;
        }
        return walk(from, path).objects[static_cast<std::size_t>(path.back())];
    }
    void build(const Scope& scope, const CompiledValue& value, FieldValue& out) const;
    bool assign(const Scope& scope, const FieldAssignment& a, void* owner);
    void discardRoots(const CompiledFile& file, Scope& scope);

    World& world_;
};

void applyProps(GameObject& o, const ObjectProps& p) {
    if (p.name)
        o.setName(*p.name);
    if (p.tag)
        o.setTag(*p.tag);
    if (p.layer)
        o.setLayer(*p.layer);
    if (p.active)
        o.setActive(*p.active);
    Transform& t = o.transform();
    if (p.position)
        t.setLocalPosition(*p.position);
    if (p.rotation)
        t.setLocalRotation(*p.rotation);
    if (p.scale)
        t.setLocalScale(*p.scale);
}

// Needs the objects of the scope to exist already, because references become pointers here. Paths
// start at the scope of the file that wrote the value.
void Stager::build(const Scope& scope, const CompiledValue& value, FieldValue& out) const {
    switch (value.kind) {
    case CompiledValue::Kind::Constant:
        out = value.constant;
        return;
    case CompiledValue::Kind::Ref: {
        GameObject* target = resolve(scope, value.ref);
        if (target) {
            out.value = ObjectRef(target);
        } else {
            out.value = std::monostate{};
        }
        return;
    }
    case CompiledValue::Kind::Button: {
        // The compiled file is shared between stagings, so the target goes into a copy of the
        // binding.
        ButtonBinding b = std::get<ButtonBinding>(value.constant.value);
        b.target = resolve(scope, value.ref);
        out.value = std::move(b);
        return;
    }
    case CompiledValue::Kind::Array: {
        FieldArray items(value.items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            build(scope, value.items[i], items[i]);
        }
        out.value = std::move(items);
        return;
    }
    case CompiledValue::Kind::Record: {
        auto record = std::make_shared<FieldRecord>();
        record->fields.resize(value.fields.size());
        for (std::size_t i = 0; i < value.fields.size(); ++i) {
            record->fields[i].first = value.fields[i].name;
            build(scope, value.fields[i].value, record->fields[i].second);
        }
        out.value = std::move(record);
        return;
    }
    }
}

bool Stager::assign(const Scope& scope, const FieldAssignment& a, void* owner) {
    std::string problem;
    if (a.value.kind == CompiledValue::Kind::Constant) {
        problem = a.field->set(owner, a.value.constant);
    } else {
        FieldValue v;
        build(scope, a.value, v);
        problem = a.field->set(owner, v);
    }
    if (problem.empty()) {
        return true;
    }
    // The scope is that of the file holding the assignment, also for an override, so the label and
    // the JSON path belong together.
    error = scope.file->label + ": " + a.where + ": " + problem;
    return false;
}

// Null slots are roots that staging had not reached. Clearing a slot keeps a later call from
// discarding the same object twice.
void Stager::discardRoots(const CompiledFile& file, Scope& scope) {
    for (int r : file.roots) {
        if (GameObject* o = scope.objects[static_cast<std::size_t>(r)]) {
            world_.discard(*o);
            scope.objects[static_cast<std::size_t>(r)] = nullptr;
        }
    }
}

bool Stager::stage(const CompiledFile& file, Transform* parent, Scope& scope) {
    scope.file = &file;
    scope.objects.assign(file.objects.size(), nullptr);
    scope.components.assign(static_cast<std::size_t>(file.componentCount), nullptr);
    scope.instances.resize(static_cast<std::size_t>(file.instanceCount));

    // Every object and component first, so that references anywhere in the file resolve.
    for (std::size_t i = 0; i < file.objects.size(); ++i) {
        const CompiledObject& co = file.objects[i];
        // Parents come before children in the list, so the parent's slot is filled by now. A root
        // of the file takes the caller's parent.
        Transform* p = co.parent >= 0
                           ? &scope.objects[static_cast<std::size_t>(co.parent)]->transform()
                           : parent;
        if (co.instanceOf) {
            auto inner = std::make_unique<Scope>();
            // The failed inner call has discarded its own root; the message gains this file's
            // label and place in front of the template's.
            if (!stage(*co.instanceOf, p, *inner)) {
                error = file.label + ": " + co.where + ": in template \"" + co.templateName +
                        "\": " + error;
                discardRoots(file, scope);
                return false;
            }
            GameObject* root =
                inner->objects[static_cast<std::size_t>(co.instanceOf->roots.front())];
            // The entry's own properties go on after the template's, so they replace those of its
            // root.
            applyProps(*root, co.props);
            scope.objects[i] = root;
            scope.instances[static_cast<std::size_t>(co.instanceSlot)] = std::move(inner);
            continue;
        }
        // The compiler gives every entry that is not an instance a name, so this optional is set.
        GameObject& o = world_.stageObject(*co.props.name, p);
        applyProps(o, ObjectProps{std::nullopt, co.props.tag, co.props.layer, co.props.active,
                                  co.props.position, co.props.rotation, co.props.scale});
        scope.objects[i] = &o;
        for (std::size_t k = 0; k < co.components.size(); ++k) {
            const CompiledComponent& cc = co.components[k];
            Component& c = cc.type->create(o);
            if (cc.enabled) {
                if (auto* b = componentCast<Behaviour>(&c)) {
                    b->setEnabled(*cc.enabled);
                }
            }
            scope.components[static_cast<std::size_t>(co.firstComponent) + k] = &c;
        }
    }

    // Instance entries have no components of their own; their fields were set by the nested call.
    for (const CompiledObject& co : file.objects) {
        for (std::size_t k = 0; k < co.components.size(); ++k) {
            Component* c = scope.components[static_cast<std::size_t>(co.firstComponent) + k];
            for (const FieldAssignment& a : co.components[k].fields) {
                if (!assign(scope, a, c)) {
                    discardRoots(file, scope);
                    return false;
                }
            }
        }
    }

    // Overrides last: the instance's own values are in place and this file's win.
    for (const CompiledObject& co : file.objects) {
        if (co.overrides.empty()) {
            continue;
        }
        const Scope& inner = *scope.instances[static_cast<std::size_t>(co.instanceSlot)];
        for (const Override& ov : co.overrides) {
            // The target path begins in the template's file, so the walk starts at the instance's
            // scope, not at this file's.
            const Scope& at = walk(inner, ov.target);
            const auto last = static_cast<std::size_t>(ov.target.back());
            applyProps(*at.objects[last], ov.props);
            for (const ComponentOverride& cov : ov.components) {
                // With firstComponent 5 and component 1, the override goes to slot 6 of that
                // scope.
                const auto index =
                    static_cast<std::size_t>(at.file->objects[last].firstComponent + cov.component);
                for (const FieldAssignment& a : cov.fields) {
                    // The component lives in the inner scope but the value resolves in this
                    // file's, so an override can point a template's component at an object outside
                    // the template.
                    if (!assign(scope, a, at.components[index])) {
                        discardRoots(file, scope);
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

} // namespace

bool stageFile(World& world, const CompiledFile& file, Transform* parent,
               std::vector<GameObject*>& roots, std::string& error) {
    roots.clear();
    Stager stager(world);
    Scope scope;
    if (!stager.stage(file, parent, scope)) {
        error = std::move(stager.error);
        return false;
    }
    roots.reserve(file.roots.size());
    for (int r : file.roots) {
        roots.push_back(scope.objects[static_cast<std::size_t>(r)]);
    }
    return true;
}

} // namespace rc::files
