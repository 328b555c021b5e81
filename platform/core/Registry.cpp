/*
 * Owns the component types in registration order and finds them by name or C++ type through two
 * maps of plain pointers to them. A call by handler name goes from the component to its type to
 * the handler.
 */
#include "platform/core/Registry.h"

namespace rc {

// With duplicate names the first one added wins. The pointer leads into the fields vector, so
// adding another field may invalidate it.
const FieldDescriptor* ComponentType::field(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

const Handler* ComponentType::handler(std::string_view handlerName) const {
    auto it = handlers.find(handlerName);
    return it == handlers.end() ? nullptr : &it->second;
}

ComponentType& Registry::insert(std::unique_ptr<ComponentType> type) {
    RC_ASSERT(!byName_.count(type->name), "a component type name is registered twice");
    // Taken before the move below empties the pointer; it stays valid as types_ grows, since only
    // the owning pointers move.
    ComponentType& ref = *type;
    byName_[ref.name] = &ref;
    byType_[ref.type] = &ref;
    types_.push_back(std::move(type));
    return ref;
}

const ComponentType* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> Registry::types() const {
    std::vector<const ComponentType*> out;
    for (const auto& t : types_) {
        out.push_back(t.get());
    }
    return out;
}

bool Registry::invoke(Component& component, std::string_view handlerName, const HandlerArg& arg) const {
    const ComponentType* type = component.type();
    const Handler* h = type ? type->handler(handlerName) : nullptr;
    if (!h) {
        return false;
    }
    (*h)(component, arg);
    return true;
}

} // namespace rc
