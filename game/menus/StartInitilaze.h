#pragma once
// Start-up hook: initialises the mobile ad SDK once its scene starts, with a completion
// callback that does nothing. The callback is made on first use and kept, so every start
// hands the SDK the same one.

#include "platform/core/World.h"
#include "platform/services/MobileAdsSdk.h"

#include <functional>

class StartInitilaze : public rc::Behaviour {
public:
    using Completion = std::function<void(const rc::InitializationStatus&)>;

    void onStart() override;

    // The process-wide callback, created on the first call.
    static const Completion& completion();
};
