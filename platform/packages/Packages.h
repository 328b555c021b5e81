#pragma once
// The character, vehicle, minimap and traffic packages: registration for scene files.

namespace rc {

class Registry;

// Registers every package component with its configured fields and button handlers.
void registerPackageComponents(Registry& registry);

} // namespace rc
