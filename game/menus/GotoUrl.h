#pragma once
// Two small button components: one opens the URL configured on its button, the other shows a
// test toast.

#include "platform/core/World.h"

#include <string>

class GotoUrl : public rc::Behaviour {
public:
    // The URL goes to the opener exactly as configured.
    void GoTuUrl(std::string url);
};

class ToastExample : public rc::Behaviour {
public:
    static constexpr const char* kText = "This is a Toast";
    void Toast();
};
