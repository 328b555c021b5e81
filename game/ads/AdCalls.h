#pragma once
// How the rest of the game asks for ads: each call looks up the object named "AdsManager" or
// "BigBannerAd" at the moment of the call and takes the ad unit component from it. When the
// object or the unit is not there, the call does nothing and the caller goes on.

namespace rc {
class World;
}

namespace ads {

void requestBigBanner(rc::World& world);  // BigBannerAd.RequestBigBannerAd on "BigBannerAd"
void hideBigBanner(rc::World& world);     // BigBannerAd.HideBigBanner on "BigBannerAd"
void showInterstitial(rc::World& world);  // InterstitialAds.ShowInterstitial on "AdsManager"
void showRewardedAd(rc::World& world);    // videoAdManager.ShowRewardedAd on "AdsManager"

} // namespace ads
