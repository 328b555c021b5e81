/*
 * Runs a button's bindings by name: each one is resolved to a live object, then to a component by
 * its type name, then to a handler in the registry. A step that fails is logged and the next
 * binding still runs.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace rc {

namespace {

Component* findByTypeName(GameObject& target, const std::string& typeName) {
    for (const auto& c : target.components()) {
        // The first match in component order wins; an object already being destroyed offers none.
        if (c->type() && c->type()->name == typeName && !c->gameObject().isDestroying()) {
            return c.get();
        }
    }
    return nullptr;
}

} // namespace

bool Button::click() {
    if (!canClick()) {
        return false;
    }
    // Copy: a handler may rebind this button (or destroy it, which is deferred).
    std::vector<ButtonBinding> bindings = onClick;
    for (const ButtonBinding& b : bindings) {
        GameObject* target = b.target.get();
        if (!target) {
            world().log().error("button \"" + name() + "\": a click target is missing");
            continue;
        }
        Component* c = findByTypeName(*target, b.component);
        if (!c) {
            world().log().error("button \"" + name() + "\": \"" + target->name() + "\" has no " +
                                b.component + " component");
            continue;
        }
        if (!world().registry().invoke(*c, b.handler, b.argument)) {
            world().log().error("button \"" + name() + "\": " + b.component + " has no handler \"" +
                                b.handler + "\"");
        }
    }
    // True means the click was allowed, even if some bindings failed.
    return true;
}

} // namespace rc
