#pragma once
// The component registry: for every component type, its name in the files, how to create it,
// its configured fields and its named handlers (what buttons and delayed calls by name reach).
// One registration per type serves scene files, templates, buttons and delayed calls:
//
//   registry.add<level_setting>("level_setting")
//       .field("enemies", &level_setting::enemies)
//       .field("Position", &level_setting::Position)
//       .handler("NextLevelOpen", &LevelManagerFunctions::NextLevelOpen);
//
// A number field may carry the range an editor allows for it: .field(...).range(1, 30).

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rc {

using Handler = std::function<void(Component&, const HandlerArg&)>;

struct ComponentType {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<Component&(GameObject&)> create;
    std::vector<FieldDescriptor> fields;
    std::map<std::string, Handler, std::less<>> handlers;

    const FieldDescriptor* field(std::string_view fieldName) const;
    const Handler* handler(std::string_view handlerName) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    template <class M, class C>
    TypeBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must be a member of the type or its base");
        FieldDescriptor d = describeField<M>(std::move(name));
        d.set = [member](void* owner, const FieldValue& v) {
            return assignField(static_cast<T*>(static_cast<Component*>(owner))->*member, v);
        };
        type_.fields.push_back(std::move(d));
        return *this;
    }

    // The editor range of the field just added (a number): a file's value outside it is kept
    // and warned about by the loader.
    TypeBuilder& range(double min, double max) {
        setRange(type_.fields, min, max);
        return *this;
    }

    template <class C>
    TypeBuilder& handler(std::string name, void (C::*fn)()) {
        type_.handlers[std::move(name)] = [fn](Component& c, const HandlerArg&) {
            (static_cast<T&>(c).*fn)();
        };
        return *this;
    }
    template <class C>
    TypeBuilder& handler(std::string name, void (C::*fn)(int)) {
        type_.handlers[std::move(name)] = [fn](Component& c, const HandlerArg& a) {
            int v = 0;
            if (auto* i = std::get_if<int>(&a)) v = *i;
            else if (auto* f = std::get_if<float>(&a)) v = static_cast<int>(*f);
            (static_cast<T&>(c).*fn)(v);
        };
        return *this;
    }
    template <class C>
    TypeBuilder& handler(std::string name, void (C::*fn)(float)) {
        type_.handlers[std::move(name)] = [fn](Component& c, const HandlerArg& a) {
            float v = 0;
            if (auto* f = std::get_if<float>(&a)) v = *f;
            else if (auto* i = std::get_if<int>(&a)) v = static_cast<float>(*i);
            (static_cast<T&>(c).*fn)(v);
        };
        return *this;
    }
    template <class C>
    TypeBuilder& handler(std::string name, void (C::*fn)(std::string)) {
        type_.handlers[std::move(name)] = [fn](Component& c, const HandlerArg& a) {
            auto* s = std::get_if<std::string>(&a);
            (static_cast<T&>(c).*fn)(s ? *s : std::string());
        };
        return *this;
    }

    ComponentType& type() { return type_; }

private:
    ComponentType& type_;
};

class Registry {
public:
    // Registers T under its file name. Registering a name twice is a programming error.
    template <class T>
    TypeBuilder<T> add(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->type = std::type_index(typeid(T));
        type->create = [](GameObject& o) -> Component& { return o.addComponent<T>(); };
        return TypeBuilder<T>(insert(std::move(type)));
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    // The same, by the number of the class (kept per class once found: every component added
    // asks, and hashing a type's name each time showed in every spawn).
    const ComponentType* find(const ComponentClass& componentClass) const;
    template <class T>
    const ComponentType* find() const {
        return find(std::type_index(typeid(T)));
    }
    std::vector<const ComponentType*> types() const;

    // Runs a named handler on a component; false (and nothing run) when its type has none.
    bool invoke(Component& component, std::string_view handler, const HandlerArg& arg = {}) const;

private:
    ComponentType& insert(std::unique_ptr<ComponentType> type);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::map<std::string, ComponentType*, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    mutable std::vector<const ComponentType*> byClass_; // by class id; null: not looked up yet
};

} // namespace rc
