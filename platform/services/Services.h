#pragma once
// The platform services, in one world system so components reach them all through
// world.system<rc::Services>(): the two ad networks and their simulation, the Android bridge,
// opening URLs, quitting and the screen sleep time-out.
//
// Its end of frame (after onLateFrame) runs the ad simulation's due work, so ad callbacks
// and events run there, and collects finished URL openers.

#include "platform/core/World.h"
#include "platform/services/AdSimulation.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/AppServices.h"
#include "platform/services/MobileAdsSdk.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/VideoAdsSdk.h"

#include <memory>

namespace rc {

class Services : public WorldSystem {
public:
    explicit Services(World& world);
    ~Services() override;

    AdSimulation& adSimulation() { return simulation_; }
    MobileAdsSdk& mobileAds() { return *mobileAds_; }
    VideoAdsSdk& videoAds() { return *videoAds_; }
    AndroidBridge& android() { return android_; }
    UrlOpener& urls() { return urls_; }
    AppServices& app() { return app_; }

    // A real network binding in place of a simulated one.
    void setMobileAds(std::unique_ptr<MobileAdsSdk> sdk) { mobileAds_ = std::move(sdk); }
    void setVideoAds(std::unique_ptr<VideoAdsSdk> sdk) { videoAds_ = std::move(sdk); }

    void onFrameEnd() override;

private:
    // Declared before the networks: they are destroyed first and it outlives them.
    AdSimulation simulation_;
    std::unique_ptr<MobileAdsSdk> mobileAds_;
    std::unique_ptr<VideoAdsSdk> videoAds_;
    AndroidBridge android_;
    UrlOpener urls_;
    AppServices app_;
};

} // namespace rc
