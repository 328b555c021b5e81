#pragma once
// Flies as the standard kind and releases its payload however it ends (contact, proximity
// fuse or life time).

#include "game/missiles/MissileScript.h"

#include <vector>

namespace Missiles {

class SpawnMissile : public MissileScript {
public:
    std::vector<rc::TemplateRef> spawn; // the payload; empty entries are skipped
    rc::Vec3 rotation;                  // Euler angles, world rotation of every payload object

    void MissileContact() override;
    void Spawn();

private:
    rc::Vec3 m_Position;
};

} // namespace Missiles
