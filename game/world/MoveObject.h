#pragma once
// Moves its object steadily along one of its candidate velocities, picked at random when the
// object is created (units per second, in the object's own frame).

#include "platform/core/World.h"

#include <vector>

namespace TopDownShooter {

class MoveObject : public rc::Behaviour {
public:
    std::vector<rc::Vec3> MovementDirection;

    void onCreate() override;
    void onFrame() override;

    int chosenIndex() const { return _randomPosition; }

private:
    int _randomPosition = 0;
    int _lastRandomPosition = 0; // kept for the scenes; unused
};

} // namespace TopDownShooter
