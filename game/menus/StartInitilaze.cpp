#include "game/menus/StartInitilaze.h"

#include "platform/services/Services.h"

const StartInitilaze::Completion& StartInitilaze::completion() {
    static const Completion cached = [](const rc::InitializationStatus&) {};
    return cached;
}

void StartInitilaze::onStart() {
    if (auto* services = world().system<rc::Services>()) {
        // The application id comes from the app's own configuration here; the ad units pass
        // the configured one themselves.
        services->mobileAds().initialize("", completion());
    }
}
