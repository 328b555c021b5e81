#pragma once
// An on-screen button that drives a named virtual button of the InputSystem ("Teleport"):
// held while a finger is on it, went down on the frame the first finger touched it.

#include "platform/core/Component.h"

#include <string>

namespace rc {

class VirtualButton : public Behaviour {
public:
    std::string buttonName;
};

} // namespace rc
