#pragma once
// The one owner of everything that shows advertising: the banner at the
// screen's edge, the interstitial between games (paced by game time) and the
// rewarded video that pays bolts. It talks to the ad network only through the
// engine's interface; every request carries the tags the player's age answer
// calls for, and nothing is requested before that answer.

#include "UIPrivacyController.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ads/Ads.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::webview {
class WebView;
}
namespace engine::net {
struct HttpResult;
}

namespace game {

class AdController : public engine::Component {
    ENGINE_TYPE(AdController, engine::Component)
public:
    enum class CustomAdPosition { Top = 0, Bottom = 1 };

    static AdController* Instance() { return _instance.Get(); }

    // The tags every request carries for an age answer (and the opt-out).
    static engine::ads::RequestConfiguration RequestConfigurationFor(UIPrivacyController::AgeRangeType ageRange,
                                                                     bool personalDataOptOut);

    void SetupAdmob();
    void CustomBannerPrivacyCheck();
    void DisplayBanner();
    void HideBanner();
    void HideAllAds();
    void DisplayInterstitial();
    void HideInterstitial();
    void DisplayRewardBasedVideo();
    void CheckInternetConnectionAndRequest();
    bool IsRewardBasedVideoAdLoaded() const;
    bool CheckForRewardedAd() const { return IsRewardBasedVideoAdLoaded(); }
    // The placeholder banner's button: our own page in the system browser.
    void NoWifiBannerAdClicked();

    bool CustomAdDisplaying() const { return _customAdDisplaying; }
    // Our own banner fills the slot (offline, or nothing else to show).
    bool PlaceholderDisplaying() const;
    bool InterstitialReady() const { return _interstitialReady; }
    bool CustomAdInitialized() const { return _customAdInitialized; }
    bool DisplayAdmobBannerAd() const { return _displayAdmobBannerAd; }
    bool FeedRequested() const { return _feedRequested; }
    engine::webview::WebView* CustomBannerWebView() const;
    bool IsInitialized() const { return _isInitialized; }
    bool IsInitializing() const { return _isInitializing; }
    bool AdmobBannerAd() const { return _admobBannerAd; }
    bool AdmobInterstitialAd() const { return _admobInterstitialAd; }
    bool AdmobRewardBasedVideoAd() const { return _admobRewardBasedVideoAd; }
    int AdmobRewardBasedVideoRewardAmount() const { return _admobRewardBasedVideoRewardAmount; }
    void SetAdmobRewardBasedVideoRewardAmount(int amount) { _admobRewardBasedVideoRewardAmount = amount; }
    const std::string& AndroidAdmobBannerId() const { return _androidAdmobBannerId; }
    const std::string& AndroidAdmobInterstitialId() const { return _androidAdmobInterstitialId; }
    const std::string& AndroidAdmobRewardBasedVideoId() const { return _androidAdmobRewardBasedVideoId; }
    int AdPosition() const { return _adPosition; }
    // The sound was silenced for a full-screen ad that has not ended yet.
    bool AudioHeldForAd() const { return _audioStoppedForAd; }
    // Seconds until the next try of a failed load (0: none waiting).
    float InterstitialReloadDelay() const { return _interstitialReload.delay; }
    float RewardedReloadDelay() const { return _rewardedReload.delay; }

    // Connects the screens' ad links (called once at start-up).
    static void ConnectLinks();

    static constexpr const char* kPlaceholderPageURL = "https://games.nimbrel.com/bolt-brawl";
    static constexpr float kMaxRetryInterval = 60.0f;
    static constexpr float kFirstReloadDelay = 2.0f;
    static constexpr float kRewardDelay = 0.5f;
    static constexpr float kRewardCountDuration = 0.25f;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // A failed load is tried again after a wait that doubles up to a cap.
    struct Reload {
        float delay = 0.0f;
        float next = kFirstReloadDelay;
        float remaining = 0.0f;
    };

    void Setup();
    // The feed goes out once a run, and only with consent: an older-than-thirteen
    // answer without the opt-out.
    void RequestFeedIfAllowed();
    void SendFeed(const std::string& ipv4);
    void OnFeedAnswer(const engine::net::HttpResult& result);
    void SetCustomAdPosition();
    void SetPlaceholderActive(bool active);
    // Tells the camera which edge band the banner slot takes while it shows.
    void PublishBannerBand() const;
    void InitializeAdmob();
    void OnInitializationComplete(bool succeeded);
    void ApplyRequestConfiguration() const;
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void RequestFullScreen(engine::ads::AdFormat format);
    void OnFullScreenLoaded(engine::ads::AdFormat format, std::shared_ptr<engine::ads::FullScreenAd> ad,
                            const std::optional<engine::ads::AdError>& error);
    void LoadFailed(Reload& reload, const char* what, const std::string& message);
    void StopAudioForAd();
    void RestoreAudioAfterAd();
    engine::Routine NextInterstitialTimer();
    engine::Routine RewardBasedVideoRewardTimer();
    bool InternetAvailable() const;

    static inline engine::Ref<AdController> _instance;

    CustomAdPosition _customAdPosition = CustomAdPosition::Bottom;
    std::int32_t _adPosition = 1;
    bool _customAdInitialized = false;
    bool _customAdDisplaying = false;
    // Without a custom feed answering, the network's banner fills the slot.
    bool _displayAdmobBannerAd = true;
    std::int32_t _androidLumoraId = 0;
    std::int32_t _iOSLumoraId = 0;
    std::string _androidAdmobAppId;
    std::string _iOSAdmobAppId;
    bool _admobBannerAd = true;
    std::string _androidAdmobBannerId = "local-banner";
    std::string _iOSAdmobBannerId;
    bool _admobInterstitialAd = true;
    bool _interstitialReady = true;
    float _secondsUntilNextInterstitial = 120.0f;
    std::string _androidAdmobInterstitialId = "local-interstitial";
    std::string _iOSAdmobInterstitialId;
    bool _admobRewardBasedVideoAd = true;
    std::string _androidAdmobRewardBasedVideoId = "local-rewarded";
    std::string _iOSAdmobRewardBasedVideoId;
    std::int32_t _admobRewardBasedVideoRewardAmount = 20;
    bool _isInitializing = false;
    bool _isInitialized = false;
    float _retryInterval = 1.0f;
    float _retryTimer = 1.0f;
    float _nextRetryInterval = 1.0f;

    engine::Ref<engine::SceneObject> _customBannerSlot;
    engine::Ref<engine::SceneObject> _placeholderBanner;
    // The network's banner could not load: the placeholder stands in for it.
    bool _bannerLoadFailed = false;
    bool _networkBannerShown = false;
    bool _feedEnabled = false;
    bool _feedRequested = false;
    bool _setUp = false;
    bool _audioStoppedForAd = false;
    bool _rewardPending = false;
    std::unique_ptr<engine::ads::BannerView> _bannerView;
    std::shared_ptr<engine::ads::FullScreenAd> _interstitialAd;
    std::shared_ptr<engine::ads::FullScreenAd> _rewardBasedVideoAd;
    Reload _interstitialReload;
    Reload _rewardedReload;
    engine::RoutineHandle _interstitialTimer;
};

} // namespace game
