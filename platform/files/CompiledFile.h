#pragma once
// The compiled form of a scene or template file: what the JSON said, checked against the
// registry, with every name already resolved (component types, fields, enums, layers,
// templates, the ids that references name). Staging walks it without looking at any text.

#include "platform/core/Fields.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rc::files {

struct CompiledFile;

// Steps from a file to an object: the first is an object of that file; each further step is an
// object inside the template instance the previous step named. Always ends at an object that is
// not itself an instance entry (an instance stands for its template's root).
using ObjectPath = std::vector<int>;

struct NamedValue;

// A field value. Constants are ready to hand to a setter; the rest contain references to
// objects that only exist once the file is staged.
struct CompiledValue {
    enum class Kind : std::uint8_t { Constant, Ref, Button, Array, Record };
    Kind kind = Kind::Constant;
    FieldValue constant;              // Constant; Button: the binding without its target
    ObjectPath ref;                   // Ref and Button: the target (empty: no target)
    std::vector<CompiledValue> items; // Array
    std::vector<NamedValue> fields;   // Record
};

struct NamedValue {
    std::string name;
    CompiledValue value;
};

struct FieldAssignment {
    const FieldDescriptor* field = nullptr;
    CompiledValue value;
    std::string where; // JSON path, for messages
};

struct CompiledComponent {
    const ComponentType* type = nullptr;
    std::optional<bool> enabled;
    std::vector<FieldAssignment> fields;
};

// Object properties a file sets; for an instance entry or an override, only those given.
struct ObjectProps {
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
};

struct ComponentOverride {
    int component = 0; // index among the target object's compiled components
    std::vector<FieldAssignment> fields;
};

// A change to an object inside a template instance; values resolve in the overriding file.
struct Override {
    ObjectPath target; // from the instance's template file
    ObjectProps props;
    std::vector<ComponentOverride> components;
};

struct CompiledObject {
    std::string id;
    std::string where; // JSON path of the entry, for messages
    int parent = -1;   // local index, or -1 for a root of the file
    ObjectProps props;
    std::vector<CompiledComponent> components;
    int firstComponent = 0; // into the staged file's flat component list
    // Instance entries: the template, its slot among the file's instances, the overrides.
    std::shared_ptr<const CompiledFile> instanceOf;
    std::string templateName;
    int instanceSlot = -1;
    std::vector<Override> overrides;
};

// What one file may stage, its template instances' objects included: a template that places
// another twice, twenty deep, would build two million objects and never finish loading.
inline constexpr int kMaxTemplateNesting = 32;
inline constexpr std::size_t kMaxStagedObjects = 1'000'000;

struct CompiledFile {
    std::string label;
    std::vector<CompiledObject> objects; // parents before children
    std::vector<int> roots;              // a template has exactly one
    int componentCount = 0;
    int instanceCount = 0;
    std::size_t stagedObjects = 0; // objects one staging creates, instances' objects included
    int nesting = 0;               // templates inside templates: 0 when it places none
    std::unordered_map<std::string, int> ids;
};

// Stages a compiled file under parent (null: as staged roots). On failure everything this call
// staged is discarded, roots is empty and error says why.
bool stageFile(World& world, const CompiledFile& file, Transform* parent,
               std::vector<GameObject*>& roots, std::string& error);

} // namespace rc::files
