/*
 * Finds component types by name, C++ type or class id and runs their named handlers. types_ owns
 * the descriptors and the indexes hold plain pointers to them, which stay valid as types_ grows
 * because each descriptor is its own allocation. The class id index is filled on lookup from the
 * type index and emptied by insert().
 */
#include "platform/core/Registry.h"

namespace rc {

const FieldDescriptor* ComponentType::field(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) {
            // Points into the fields vector, so adding another field may invalidate it.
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
    ComponentType& ref = *type;
    byName_[ref.name] = &ref;
    byType_[ref.type] = &ref;
    // Registering the same C++ type under a second name repoints byType_, and a kept entry would
    // still give the older descriptor.
    byClass_.clear(); // a class may stand for this type now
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

const ComponentType* Registry::find(const ComponentClass& componentClass) const {
    const std::uint32_t id = componentClass.id;
    if (id < byClass_.size() && byClass_[id]) {
        return byClass_[id];
    }
    const ComponentType* type = find(componentClass.type);
    if (type) { // a class not registered is asked again: it may be registered later
        // With three slots, id 5 grows the table to six; slots 3 and 4 stay null and are looked up
        // when asked for.
        if (id >= byClass_.size()) {
            byClass_.resize(id + 1, nullptr);
        }
        byClass_[id] = type;
    }
    return type;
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
