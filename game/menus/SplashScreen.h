#pragma once
// The launch scene's splash: shows for a few seconds of game time, then loads the title menu.
// The launch scene has nothing else that moves on, so this is our own small step.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <string>

namespace rc {
class Registry;
}

class SplashScreen : public rc::Behaviour {
public:
    std::string nextScene = "MainMenu";
    float seconds = 2;

    void onStart() override;

private:
    rc::Routine leaveAfterSplash();
};

// Registers the content's own components (SplashScreen).
void registerContentComponents(rc::Registry& registry);
