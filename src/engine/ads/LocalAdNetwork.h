#pragma once
// The built-in ad network: it needs no connection and shows our own ads.
//   banners        320 × 50 creatives at a screen edge, drawn over the UI
//   interstitials  a full-screen ad whose close button appears after a
//                  short wait
//   rewarded       a few seconds of animated clip with a countdown; the
//                  reward is earned only when the clip has played to the end,
//                  and closing early earns nothing
// Full-screen ads sit above every canvas and take every press, touch and key
// while they are up (Escape or the back key closes them once closing is
// allowed). Requests honour the request configuration: no personalised
// creative for a child-directed or non-personalised request, nothing rated
// above the maximum; each request is logged with what it was asked.
//
// Test mode forces failed initialisations, failed loads, failed openings and
// delays, so callers can reach every branch.

#include "engine/Vector.h"
#include "engine/ads/AdNetwork.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::ads {

class LocalAdNetwork final : public AdNetwork {
public:
    struct TestMode {
        int failInitializations = 0; // the next N initialisations fail
        int failBannerLoads = 0;     // the next N loads of each kind fail
        int failInterstitialLoads = 0;
        int failRewardedLoads = 0;
        int failShows = 0;            // the next N full-screen ads fail to open
        float initializeDelay = 0.0f; // seconds of real time before a completion
        float loadDelay = 0.0f;
    };

    struct Request {
        std::string format; // "banner", "interstitial", "rewarded"
        std::string unitId;
        RequestConfiguration configuration;
        std::string creative; // empty when the load was made to fail
    };

    static constexpr float kInterstitialCloseDelay = 3.0f;
    static constexpr float kRewardedClipSeconds = 6.0f;
    // What the network itself says a rewarded ad is worth (the game pays its own amount).
    static constexpr int kNetworkRewardAmount = 10;

    LocalAdNetwork();
    ~LocalAdNetwork() override;

    TestMode& Test();
    const std::vector<Request>& Requests() const;

    // The close button of the full-screen ad in window points (where a mouse
    // event must land), once it can be pressed.
    std::optional<Vector2> CloseButtonPoint() const;
    // Seconds of real time the full-screen ad has been up.
    float FullScreenSeconds() const;
    int VisibleBannerCount() const;

    void Initialize(InitializeCallback onComplete) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    const RequestConfiguration& GetRequestConfiguration() const override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             BannerPosition position) override;
    void LoadInterstitial(const std::string& unitId, LoadCallback onComplete) override;
    void LoadRewarded(const std::string& unitId, LoadCallback onComplete) override;
    bool FullScreenAdShowing() const override;

    class Core;

private:
    std::shared_ptr<Core> _core;
};

} // namespace engine::ads
