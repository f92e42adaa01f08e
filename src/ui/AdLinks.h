#pragma once
// What the screens ask of the ad layer, which sits above them: the ads folder
// connects these at start-up (ConnectAds). Until it does, the screens show no
// ads and nothing covers them.

#include "common/Connection.h"

namespace game {

struct AdLinks {
    Connection<void()> DisplayBanner;
    Connection<void()> HideBanner;
    Connection<void()> DisplayInterstitial;
    Connection<void()> DisplayRewardBasedVideo;
    Connection<void()> CheckInternetConnectionAndRequest;
    Connection<bool()> CustomAdDisplaying{false};
    // A full-screen ad has the player's input (the back key is its own then).
    Connection<bool()> FullScreenAdShowing{false};

    static AdLinks& Get() {
        static AdLinks links;
        return links;
    }
};

} // namespace game
