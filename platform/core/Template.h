#pragma once
// Object templates: a description of an object tree that the world instantiates at a position
// and rotation. A template builds its tree inside the world's staging area (objects that exist
// but take no part in the game yet); instantiation then commits it.

#include <functional>
#include <memory>
#include <string>

namespace rc {

class GameObject;
class World;

class Template {
public:
    using Build = std::function<GameObject*(World&)>;

    Template(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    // Builds a staged, uncommitted tree; null when the build failed (the reason is logged).
    GameObject* build(World& world) const { return build_ ? build_(world) : nullptr; }

private:
    std::string name_;
    Build build_;
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef makeTemplate(std::string name, Template::Build build) {
    return std::make_shared<const Template>(std::move(name), std::move(build));
}

} // namespace rc
