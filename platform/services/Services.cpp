/*
 * Builds one ad simulation shared by both networks, and at frame end ticks it before reaping
 * finished URL openers.
 */
#include "platform/services/Services.h"

namespace rc {

Services::Services(World& world)
    : simulation_(world), mobileAds_(makeSimulatedMobileAds(simulation_)),
      videoAds_(makeSimulatedVideoAds(simulation_)), android_(world), urls_(world), app_(world) {}

Services::~Services() = default;

void Services::onFrameEnd() {
    simulation_.tick();
    urls_.reapFinished();
}

} // namespace rc
