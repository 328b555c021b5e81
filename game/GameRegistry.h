#pragma once
// Every component type of the game, registered with its file name, configured fields and
// named handlers. Each subsystem folder defines its own register function.

namespace rc {
class Registry;
}

void registerStateComponents(rc::Registry& registry);
void registerPlayerComponents(rc::Registry& registry);
void registerMissileComponents(rc::Registry& registry);
void registerWorldComponents(rc::Registry& registry);
void registerMenuComponents(rc::Registry& registry);
void registerAdComponents(rc::Registry& registry);

// All of the above that this build has.
void registerGameComponents(rc::Registry& registry);
