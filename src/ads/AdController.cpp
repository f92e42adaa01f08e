/*
 * Decides which banner the game shows (the feed's, the ad network's or the game's own
 * placeholder), loads and shows full-screen ads, and pays coins for a rewarded video. The one
 * claimed instance sets itself up on creation and starts the ad network; SetupAdmob is a separate
 * step that makes the first ad requests and, where age and opt-out allow, asks for the feed.
 * Answers arrive in callbacks that check whether the controller still exists. Failed loads are
 * retried from OnFrame. Screens call in through AdLinks, and ScreenState is told which edge a
 * banner covers and how high it is.
 */
#include "AdController.h"

#include "AdSettings.h"
#include "CustomBannerFeed.h"

#include "common/SingleInstance.h"
#include "flow/GameController.h"
#include "save/SaveGameController.h"
#include "services/AudioController.h"
#include "services/ScreenState.h"
#include "ui/AdLinks.h"
#include "ui/UIController.h"
#include "ui/UIInfo.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/net/Net.h"
#include "engine/ui/UI.h"
#include "engine/webview/WebView.h"
#include "engine/Reflect.h"
#include "engine/Time.h"

#include <algorithm>

namespace game {

namespace Ads = engine::ads::Ads;
using engine::ads::AdError;
using engine::ads::AdFormat;
using engine::ads::FullScreenAd;

// The strings are independent of the C++ names: renaming a member leaves its registered name as it
// was, while changing a string breaks the match with data that still uses the old one.
void AdController::Describe(engine::TypeBuilder<AdController>& type) {
    engine::DescribeEnum<CustomAdPosition>({{CustomAdPosition::Top, "Top"}, {CustomAdPosition::Bottom, "Bottom"}});
    type.Field("_customAdPosition", &AdController::_customAdPosition)
        .Field("_adPosition", &AdController::_adPosition)
        .Field("_customBannerSlot", &AdController::_customBannerSlot)
        .Field("_placeholderBanner", &AdController::_placeholderBanner)
        .Field("_androidLumoraId", &AdController::_androidLumoraId)
        .Field("_iOSLumoraId", &AdController::_iOSLumoraId)
        .Field("_androidAdmobAppId", &AdController::_androidAdmobAppId)
        .Field("_iOSAdmobAppId", &AdController::_iOSAdmobAppId)
        .Field("_admobBannerAd", &AdController::_admobBannerAd)
        .Field("_androidAdmobBannerId", &AdController::_androidAdmobBannerId)
        .Field("_iOSAdmobBannerId", &AdController::_iOSAdmobBannerId)
        .Field("_admobInterstitialAd", &AdController::_admobInterstitialAd)
        .Field("_secondsUntilNextInterstitial", &AdController::_secondsUntilNextInterstitial)
        .Field("_androidAdmobInterstitialId", &AdController::_androidAdmobInterstitialId)
        .Field("_iOSAdmobInterstitialId", &AdController::_iOSAdmobInterstitialId)
        .Field("_admobRewardBasedVideoAd", &AdController::_admobRewardBasedVideoAd)
        .Field("_androidAdmobRewardBasedVideoId", &AdController::_androidAdmobRewardBasedVideoId)
        .Field("_iOSAdmobRewardBasedVideoId", &AdController::_iOSAdmobRewardBasedVideoId)
        .Field("_admobRewardBasedVideoRewardAmount", &AdController::_admobRewardBasedVideoRewardAmount)
        .Field("_retryInterval", &AdController::_retryInterval)
        .Operation("SetupAdmob", &AdController::SetupAdmob)
        .Operation("DisplayBanner", &AdController::DisplayBanner)
        .Operation("HideBanner", &AdController::HideBanner)
        .Operation("HideAllAds", &AdController::HideAllAds)
        .Operation("DisplayInterstitial", &AdController::DisplayInterstitial)
        .Operation("DisplayRewardBasedVideo", &AdController::DisplayRewardBasedVideo)
        .Operation("CheckInternetConnectionAndRequest", &AdController::CheckInternetConnectionAndRequest)
        .Operation("NoWifiBannerAdClicked", &AdController::NoWifiBannerAdClicked);
}
ENGINE_DEFINE_TYPE(AdController)

engine::ads::RequestConfiguration AdController::RequestConfigurationFor(UIPrivacyController::AgeRangeType ageRange,
                                                                        bool personalDataOptOut) {
    using namespace engine::ads;
    // Only the answer OlderThanThirteen leads to the T rating and to personalised ads. With that
    // answer nonPersonalized follows the opt-out; with any other it is true whatever the opt-out
    // says.
    RequestConfiguration configuration;
    configuration.underAgeOfConsent = UnderAgeOfConsentTag::True;
    if (ageRange == UIPrivacyController::AgeRangeType::OlderThanThirteen) {
        configuration.maxContentRating = ContentRating::T;
        configuration.nonPersonalized = personalDataOptOut;
    } else {
        // Unanswered counts as a child.
        configuration.childDirected = ChildDirectedTag::True;
        configuration.maxContentRating = ContentRating::G;
        configuration.nonPersonalized = true;
    }
    return configuration;
}

namespace {
// A screen's call, answered by the controller when there is one.
template <void (AdController::*Call)()> void OnController() {
    // The instance is looked up at each call and not bound when the link is connected, so a link
    // outlives the controller: it does nothing while there is none and reaches a new one once it
    // exists.
    if (AdController* ads = AdController::Instance()) {
        (ads->*Call)();
    }
}
} // namespace

void AdController::ConnectLinks() {
    AdLinks& links = AdLinks::Get();
    links.DisplayBanner.Connect(&OnController<&AdController::DisplayBanner>);
    links.HideBanner.Connect(&OnController<&AdController::HideBanner>);
    links.DisplayInterstitial.Connect(&OnController<&AdController::DisplayInterstitial>);
    links.DisplayRewardBasedVideo.Connect(&OnController<&AdController::DisplayRewardBasedVideo>);
    links.CheckInternetConnectionAndRequest.Connect(&OnController<&AdController::CheckInternetConnectionAndRequest>);
    // Answers false while there is no controller, so a screen may ask at any time.
    links.CustomAdDisplaying.Connect([] {
        const AdController* ads = Instance();
        return ads != nullptr && ads->CustomAdDisplaying();
    });
    // Asks the network directly and so needs no controller.
    links.FullScreenAdShowing.Connect([] { return Ads::Network().FullScreenAdShowing(); });
}

void AdController::OnCreated() {
    // A second controller stops here. It starts no ad network, and OnFrame turns it away too, so
    // it counts down no retries.
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    Setup();
    _retryTimer = _retryInterval;
    _nextRetryInterval = _retryInterval;
}

void AdController::OnDestroyed() {
    if (_bannerView != nullptr) {
        _bannerView->Destroy();
    }
    // An ad may still be open at this point. Its onClosed will find no controller and restore
    // nothing, so the sound has to be brought back here.
    if (_audioStoppedForAd) {
        RestoreAudioAfterAd();
    }
}

void AdController::Setup() {
    // One of the two named positions overrides _adPosition; any other value leaves _adPosition as
    // configured. This comes before SetCustomAdPosition and before a banner is requested, because
    // both read _adPosition.
    if (_customAdPosition == CustomAdPosition::Top || _customAdPosition == CustomAdPosition::Bottom) {
        _adPosition = static_cast<std::int32_t>(_customAdPosition);
    }
    if (const GameController* game = GameController::Instance()) {
        _admobRewardBasedVideoRewardAmount = game->RewardVideoAmount();
    }
    // The ad canvas counts in density-independent pixels, like the network's banner.
    if (auto* canvas = Object().GetComponentInChildren<engine::ui::Canvas>(engine::IncludeInactive::Yes)) {
        canvas->SetScaleFactor(Ads::BannerScale());
    }
    SetCustomAdPosition();
    if (engine::SceneObject* slot = _customBannerSlot.Get()) {
        slot->SetActive(false);
    }
    SetPlaceholderActive(false);
    // Without a feed the network's banner fills the slot; with one, the feed decides.
    const AdSettings settings = AdSettings::Load();
    _feedEnabled = settings.FeedEnabled();
    // An id of 0 in the settings counts as not given and keeps the value the component already
    // has.
    if (settings.gameId != 0) {
        _androidLumoraId = settings.gameId;
    }
    // With a feed this starts false and turns true only when the feed answers NetworkBanner. Until
    // an answer allows a banner, DisplayBanner falls through to the placeholder.
    _displayAdmobBannerAd = !_feedEnabled;
    // The desktop counts as a platform whose ad network initialises.
    InitializeAdmob();
}

void AdController::InitializeAdmob() {
    // OnFrame calls this whenever the retry timer has run out, so the flags keep a second
    // initialisation from starting while one is running or after one has succeeded.
    if (_isInitializing || _isInitialized) {
        return;
    }
    _isInitializing = true;
    // The answer may come after the controller is destroyed, so the callback keeps a Ref and asks
    // it again instead of capturing this. The other callbacks that reach the controller follow the
    // same rule.
    engine::Ref<AdController> self(this);
    Ads::Network().Initialize([self](std::optional<engine::ads::InitializationStatus> status) {
        if (AdController* ads = self.Get()) {
            ads->OnInitializationComplete(status.has_value());
        }
    });
}

void AdController::OnInitializationComplete(bool succeeded) {
    _isInitializing = false;
    _isInitialized = succeeded;
    if (succeeded) {
        _nextRetryInterval = _retryInterval;
        return;
    }
    engine::Log::Error("AdController Error - the ad network failed to initialise.");
    // Each failure waits twice as long before the next try, up to a minute.
    _retryTimer = _nextRetryInterval;
    // With an interval of 10 and a cap of 60, failures in a row wait 10, 20, 40, 60 and then 60
    // each time. A success puts the next wait back to 10.
    _nextRetryInterval = std::min(kMaxRetryInterval, _nextRetryInterval * 2.0f);
}

void AdController::OnFrame() {
    if (_instance.Get() != this) {
        return;
    }
    // Unscaled time keeps the retries going while the game's time scale is zero.
    const float delta = engine::Time::UnscaledDeltaTime();
    if (!_isInitialized && !_isInitializing) {
        _retryTimer -= delta;
        if (_retryTimer <= 0.0f) {
            InitializeAdmob();
        }
    }
    // A delay above zero means that a reload is pending, and remaining is what is left of it. The
    // delay is cleared before the request is made, so a failure reported during that call can set
    // up the next wait without it being wiped afterwards.
    const auto tick = [delta](Reload& reload, void (AdController::*request)(), AdController& self) {
        if (reload.delay <= 0.0f) {
            return;
        }
        reload.remaining -= delta;
        if (reload.remaining <= 0.0f) {
            reload.delay = 0.0f;
            (self.*request)();
        }
    };
    tick(_interstitialReload, &AdController::RequestInterstitial, *this);
    tick(_rewardedReload, &AdController::RequestRewardBasedVideo, *this);
}

bool AdController::InternetAvailable() const {
    // Without a GameController the game counts as offline.
    const GameController* game = GameController::Instance();
    return game != nullptr && game->CheckInternetAvailability();
}

// Runs before each ad request, so a change of age answer or opt-out counts from the next request
// on. Without a privacy controller the age is None, which gets the child settings; without a save
// controller the player counts as not opted out.
void AdController::ApplyRequestConfiguration() const {
    const UIPrivacyController* privacy = UIPrivacyController::Instance();
    const SaveGameController* save = SaveGameController::Instance();
    const auto age = privacy != nullptr ? privacy->AgeRange() : UIPrivacyController::AgeRangeType::None;
    const bool optedOut = save != nullptr && save->SaveGameData().CCPAComplianceEnabled;
    Ads::Network().SetRequestConfiguration(RequestConfigurationFor(age, optedOut));
}

void AdController::SetupAdmob() {
    _setUp = true;
    if (_admobBannerAd) {
        // HideBanner after the request also clears the placeholder and the custom slot and
        // publishes an empty band, so no banner shows until DisplayBanner is called. On a repeated
        // call RequestBanner replaces the old view.
        RequestBanner();
        HideBanner();
    }
    if (_admobInterstitialAd) {
        RequestInterstitial();
    }
    HideInterstitial();
    if (_admobRewardBasedVideoAd) {
        RequestRewardBasedVideo();
    }
    RequestFeedIfAllowed();
}

engine::webview::WebView* AdController::CustomBannerWebView() const {
    engine::SceneObject* slot = _customBannerSlot.Get();
    return slot != nullptr ? slot->GetComponent<engine::webview::WebView>() : nullptr;
}

// Anchors and pivot get the same point, which puts the banner flush against its edge or corner.
// Position 1 gives (0.5, 0): the middle of the bottom edge, with the banner reaching upward from
// it. Values outside 0 to 5 take the last point, the centre.
void AdController::SetCustomAdPosition() {
    static const engine::Vector2 kPoints[] = {{0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f},
                                              {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}};
    const engine::Vector2 point = _adPosition >= 0 && _adPosition < 6 ? kPoints[_adPosition] : kPoints[6];
    for (engine::SceneObject* banner : {_customBannerSlot.Get(), _placeholderBanner.Get()}) {
        if (engine::RectTransform* rect = banner != nullptr ? banner->GetRectTransform() : nullptr) {
            rect->SetAnchors(point, point);
            rect->SetPivot(point);
        }
    }
}

void AdController::SetPlaceholderActive(bool active) {
    if (engine::SceneObject* placeholder = _placeholderBanner.Get()) {
        placeholder->SetActive(active);
    }
}

bool AdController::PlaceholderDisplaying() const {
    const engine::SceneObject* placeholder = _placeholderBanner.Get();
    return placeholder != nullptr && placeholder->ActiveSelf();
}

// Works out the band from what is showing now, so it has to run after the flags and active states
// have changed, not before. Any one of the three kinds of banner is enough to claim the edge.
void AdController::PublishBannerBand() const {
    const bool shown = _networkBannerShown || PlaceholderDisplaying() ||
                       (_customBannerSlot.Get() != nullptr && _customBannerSlot.Get()->ActiveSelf());
    BannerEdge edge = BannerEdge::None;
    if (shown) {
        switch (static_cast<engine::ads::BannerPosition>(_adPosition)) {
        case engine::ads::BannerPosition::Top:
        case engine::ads::BannerPosition::TopLeft:
        case engine::ads::BannerPosition::TopRight:
            edge = BannerEdge::Top;
            break;
        case engine::ads::BannerPosition::Bottom:
        case engine::ads::BannerPosition::BottomLeft:
        case engine::ads::BannerPosition::BottomRight:
            edge = BannerEdge::Bottom;
            break;
        // A centred banner covers no edge, so the edge stays None and the height published is 0.
        case engine::ads::BannerPosition::Center:
            break;
        }
    }
    // The banner's height is in density-independent pixels and is scaled here: a height of 50 at a
    // scale of 2 publishes 100.
    ScreenState::SetBanner(*this, edge, edge == BannerEdge::None ? 0.0f : engine::ads::AdSize::Banner().height * Ads::BannerScale());
}

void AdController::NoWifiBannerAdClicked() { engine::Application::OpenURL(kPlaceholderPageURL); }

void AdController::RequestFeedIfAllowed() {
    // The feed is asked for at most once in a controller's life. A refusal over age, opt-out or a
    // missing controller leaves _feedRequested false, so a later SetupAdmob can try again.
    if (_feedRequested || !_feedEnabled) {
        return;
    }
    const UIPrivacyController* privacy = UIPrivacyController::Instance();
    const SaveGameController* save = SaveGameController::Instance();
    if (privacy == nullptr || privacy->AgeRange() != UIPrivacyController::AgeRangeType::OlderThanThirteen ||
        save == nullptr || save->SaveGameData().CCPAComplianceEnabled) {
        return;
    }
    // Set before the settings are checked, so a bad key is reported once and not at every
    // SetupAdmob.
    _feedRequested = true;
    const AdSettings settings = AdSettings::Load();
    // A trial encryption whose result is thrown away. It shows that the key and IV are usable
    // before any lookup or request is started.
    if (!CustomBannerFeed::EncryptAes("", settings.cipherKey, settings.cipherIvBase64)) {
        engine::Log::Warning("AdController: the feed's cipher key must be 32 bytes and its IV 32 bytes in Base64; "
                             "the feed is not used");
        return;
    }
    // The address is looked up on a worker: the resolver may wait on the network.
    engine::Ref<AdController> self(this);
    engine::net::LookUpIPv4(engine::net::LocalHostName(), [self](const std::vector<std::string>& addresses) {
        if (AdController* ads = self.Get()) {
            // With several addresses the last one is sent; with none, an empty string is sent and
            // the request still goes out.
            ads->SendFeed(addresses.empty() ? std::string() : addresses.back());
        }
    });
}

// Builds the request in steps: the data object, its cipher text, then the address that carries it.
// A failed cipher leaves the address empty as well, so the one check on url covers both, and
// nothing is sent unless IsAllowedUrl accepts the result.
void AdController::SendFeed(const std::string& ipv4) {
    const AdSettings settings = AdSettings::Load();
    const std::string data = CustomBannerFeed::DataObject(
        _androidLumoraId, engine::Application::ProductName(), ipv4, engine::ads::DeviceModel(),
        engine::ads::AppScopedDeviceId(engine::Application::ProductName() + " ad feed"));
    const std::optional<std::string> cipher =
        CustomBannerFeed::EncryptAes(data, settings.cipherKey, settings.cipherIvBase64);
    const std::optional<std::string> url =
        cipher ? CustomBannerFeed::FeedUrl(settings.feedEndpoint, *cipher) : std::nullopt;
    if (!url || !engine::net::IsAllowedUrl(*url)) {
        engine::Log::Warning("AdController: the feed endpoint must be an https address with {dataobject}; "
                             "the feed is not used");
        return;
    }
    engine::net::HttpRequest request;
    request.url = *url;
    request.caFile = settings.caFile;
    engine::Ref<AdController> self(this);
    engine::net::Get(std::move(request), [self](const engine::net::HttpResult& result) {
        if (AdController* ads = self.Get()) {
            ads->OnFeedAnswer(result);
        }
    });
}

// Turns the feed's answer into the flags DisplayBanner reads. It shows nothing itself, so a banner
// already on screen stays until the next DisplayBanner or hide call.
void AdController::OnFeedAnswer(const engine::net::HttpResult& result) {
    const UIPrivacyController* privacy = UIPrivacyController::Instance();
    SaveGameController* save = SaveGameController::Instance();
    // An answer that comes after an under-13 answer or the opt-out is dropped.
    if ((privacy != nullptr && privacy->AgeRange() == UIPrivacyController::AgeRangeType::YoungerThanThirteen) ||
        save == nullptr || save->SaveGameData().CCPAComplianceEnabled ||
        result.error != engine::net::HttpError::None || result.status != 200) {
        _customAdInitialized = false;
        return;
    }
    const std::optional<CustomBannerFeed::CustomAdData> data = CustomBannerFeed::ParseAnswer(result.body);
    // A body that cannot be parsed changes neither the saved action nor the banner flags.
    if (!data) {
        return;
    }
    save->SaveGameData().AdAction = data->Action;
    save->SaveAfterChange();
    switch (CustomBannerFeed::ActionFor(*data)) {
    case CustomBannerFeed::FeedAction::ShowBanner:
        if (engine::webview::WebView* view = CustomBannerWebView()) {
            // The page is loaded hidden, and _customAdInitialized is set only once the view really
            // holds a page. DisplayBanner takes that flag as leave to show the slot.
            view->LoadHtml(data->Body);
            view->Hide();
            if (!view->HasPage()) {
                engine::Log::Warning("AdController: the feed's banner nests too deep to lay out; it is not shown");
                _customAdInitialized = false;
                break;
            }
            _customAdInitialized = true;
            CustomBannerPrivacyCheck();
        }
        break;
    case CustomBannerFeed::FeedAction::NetworkBanner:
        _displayAdmobBannerAd = true;
        break;
    case CustomBannerFeed::FeedAction::NoBanner:
        _customAdInitialized = false;
        break;
    }
}

// Withdraws leave for the custom banner but does not take it off the screen. HideAllAds still
// finds it through _customAdDisplaying.
void AdController::CustomBannerPrivacyCheck() {
    const UIPrivacyController* privacy = UIPrivacyController::Instance();
    const SaveGameController* save = SaveGameController::Instance();
    if ((privacy != nullptr && privacy->AgeRange() == UIPrivacyController::AgeRangeType::YoungerThanThirteen) ||
        (save != nullptr && save->SaveGameData().CCPAComplianceEnabled)) {
        _customAdInitialized = false;
    }
}

// Drops the old view and starts a new one with its flags cleared. The request configuration goes
// to the network first, so that the banner is asked for under the current age and opt-out.
void AdController::RequestBanner() {
    if (_bannerView != nullptr) {
        _bannerView->Destroy();
    }
    ApplyRequestConfiguration();
    _bannerView = Ads::Network().CreateBanner(_androidAdmobBannerId, engine::ads::AdSize::Banner(),
                                              static_cast<engine::ads::BannerPosition>(_adPosition));
    _bannerLoadFailed = false;
    _networkBannerShown = false;
    engine::Ref<AdController> self(this);
    _bannerView->onLoaded = [] { engine::Log::Info("Banner ad loaded."); };
    _bannerView->onFailedToLoad = [self](const AdError& error) {
        engine::Log::Info("Banner ad failed to load with error: " + error.message);
        if (AdController* ads = self.Get()) {
            // Kept for later too: DisplayBanner passes over the network's banner while this is
            // set, and only the next RequestBanner clears it.
            ads->_bannerLoadFailed = true;
            // A banner on screen waiting for this creative gives way to ours.
            if (ads->_networkBannerShown) {
                ads->_networkBannerShown = false;
                ads->_bannerView->Hide();
                ads->SetPlaceholderActive(true);
                ads->PublishBannerBand();
            }
        }
    };
    // The handlers are in place before Load, so an answer that comes at once is not missed. Hide
    // follows because loading must not put the banner on screen; DisplayBanner does that.
    _bannerView->Load();
    _bannerView->Hide();
}

// Sets up the wait that OnFrame counts down and doubles the one after it, up to the cap. If next
// is 8, this failure waits 8 and the following one 16.
void AdController::LoadFailed(Reload& reload, const char* what, const std::string& message) {
    engine::Log::Info(std::string(what) + " ad failed to load with error: " + message);
    reload.delay = reload.next;
    reload.remaining = reload.next;
    reload.next = std::min(kMaxRetryInterval, reload.next * 2.0f);
}

void AdController::RequestInterstitial() { RequestFullScreen(AdFormat::Interstitial); }
void AdController::RequestRewardBasedVideo() { RequestFullScreen(AdFormat::Rewarded); }

// One path for both formats; they differ only in the ad id and the loader. The format travels with
// the callback so that OnFullScreenLoaded can pick the matching ad and reload state.
void AdController::RequestFullScreen(AdFormat format) {
    ApplyRequestConfiguration();
    engine::Ref<AdController> self(this);
    auto done = [self, format](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        if (AdController* ads = self.Get()) {
            ads->OnFullScreenLoaded(format, std::move(ad), error);
        }
    };
    if (format == AdFormat::Interstitial) {
        Ads::Network().LoadInterstitial(_androidAdmobInterstitialId, std::move(done));
    } else {
        Ads::Network().LoadRewarded(_androidAdmobRewardBasedVideoId, std::move(done));
    }
}

void AdController::OnFullScreenLoaded(AdFormat format, std::shared_ptr<FullScreenAd> ad,
                                      const std::optional<AdError>& error) {
    const bool interstitial = format == AdFormat::Interstitial;
    const char* what = interstitial ? "Interstitial" : "Rewarded";
    // Each format has its own reload state, so failing interstitials do not slow down rewarded
    // videos.
    Reload& reload = interstitial ? _interstitialReload : _rewardedReload;
    if (error || ad == nullptr) {
        LoadFailed(reload, what, error ? error->message : std::string("no ad"));
        return;
    }
    engine::Log::Info(std::string(what) + " ad loaded.");
    // Back to the starting values: no reload is pending, and the next failure begins with the
    // shortest wait again.
    reload = {};
    (interstitial ? _interstitialAd : _rewardBasedVideoAd) = ad;
    engine::Ref<AdController> self(this);
    // The sound comes back however the ad ends, on every screen (the game-over
    // screen too), and a used ad is replaced at once.
    ad->onClosed = [self, format] {
        if (AdController* owner = self.Get()) {
            owner->RestoreAudioAfterAd();
            owner->RequestFullScreen(format);
        }
    };
    // The pointer in what may be captured because it points to a string literal. Neither handler
    // captures ad itself: the ad stores its handlers, so a shared pointer in them would keep it
    // alive for good.
    ad->onFailedToOpen = [self, format, what](const AdError& openError) {
        if (AdController* owner = self.Get()) {
            engine::Log::Info(std::string(what) + " ad failed to open: " + openError.message);
            owner->RestoreAudioAfterAd();
            owner->RequestFullScreen(format);
        }
    };
}

// Renews an ad that was loaded once but can no longer be shown. One that has never loaded is null
// and is left to its running request or the reload timer. Nothing is requested while a full-screen
// ad is up, as its closing brings the replacement, or while a reload is pending, which would load
// twice.
void AdController::CheckInternetConnectionAndRequest() {
    if (!InternetAvailable()) {
        return;
    }
    if (_admobInterstitialAd && _interstitialAd != nullptr && !_interstitialAd->CanShow() &&
        !Ads::Network().FullScreenAdShowing() && _interstitialReload.delay <= 0.0f) {
        RequestInterstitial();
    }
    if (_admobRewardBasedVideoAd && _rewardBasedVideoAd != nullptr && !_rewardBasedVideoAd->CanShow() &&
        !Ads::Network().FullScreenAdShowing() && _rewardedReload.delay <= 0.0f) {
        RequestRewardBasedVideo();
    }
}

// Tries the banners in a fixed order: the feed's if it is ready, then the network's if it is
// allowed and has not failed, then the placeholder. Each way out publishes the band after the
// change.
void AdController::DisplayBanner() {
    if (!_admobBannerAd) {
        engine::Log::Error("AdController Error - Must enable admob banner ad.");
        return;
    }
    if (InternetAvailable()) {
        SetPlaceholderActive(false);
        if (_customAdInitialized) {
            if (engine::SceneObject* slot = _customBannerSlot.Get()) {
                slot->SetActive(true);
            }
            if (engine::webview::WebView* view = CustomBannerWebView()) {
                view->SetEnabled(true);
                view->Show();
            }
            _customAdDisplaying = true;
            PublishBannerBand();
            return;
        }
        // A banner that is still loading passes this test too. If its load fails later,
        // onFailedToLoad swaps in the placeholder.
        if (_displayAdmobBannerAd && _bannerView != nullptr && !_bannerLoadFailed) {
            _bannerView->Show();
            _networkBannerShown = true;
            PublishBannerBand();
            return;
        }
    }
    // Offline, or nothing else to show: our own banner.
    SetPlaceholderActive(true);
    PublishBannerBand();
}

void AdController::HideBanner() {
    if (!_admobBannerAd) {
        return;
    }
    // HideAllAds has to come first because it reads _customAdDisplaying. With the flag cleared
    // before it, a custom banner whose permission was withdrawn would stay on screen.
    HideAllAds();
    _customAdDisplaying = false;
}

// Like HideBanner, whether banners are enabled or not, and the custom banner's
// displaying flag stays as it was.
void AdController::HideAllAds() {
    SetPlaceholderActive(false);
    // Also a custom banner whose permission was withdrawn while it was up.
    if (_customAdInitialized || _customAdDisplaying) {
        if (engine::webview::WebView* view = CustomBannerWebView()) {
            view->Hide();
            view->SetEnabled(false);
        }
        if (engine::SceneObject* slot = _customBannerSlot.Get()) {
            slot->SetActive(false);
        }
    }
    if (_admobBannerAd && _bannerView != nullptr) {
        _bannerView->Hide();
        _networkBannerShown = false;
    }
    // Last, so that the band is worked out from the hidden state and the edge is given back.
    PublishBannerBand();
}

void AdController::HideInterstitial() {
    if (!_admobInterstitialAd) {
        engine::Log::Error("AdController Error - Must enable admob interstitial ad.");
    }
}

// Interstitials are held apart by _interstitialReady: a call during the wait returns without
// showing anything and without starting the wait again.
void AdController::DisplayInterstitial() {
    if (!_admobInterstitialAd) {
        engine::Log::Error("AdController Error - Must enable admob interstitial ad.");
        return;
    }
    if (!_interstitialReady) {
        return;
    }
    _interstitialTimer = StartRoutine(NextInterstitialTimer());
    if (_interstitialAd != nullptr && InternetAvailable() && _interstitialAd->CanShow()) {
        // The sound stops before Show, so that a failure reported while the ad opens restores it
        // afterwards and not too early.
        StopAudioForAd();
        _interstitialAd->Show();
    }
}

// Closes the gate for _secondsUntilNextInterstitial and then opens it again. DisplayInterstitial
// is what starts it.
engine::Routine AdController::NextInterstitialTimer() {
    _interstitialReady = false;
    co_await engine::Wait::Seconds(_secondsUntilNextInterstitial);
    _interstitialReady = true;
}

// Unlike an interstitial, this is something the player asked for, so being offline or having no ad
// is reported through UIInfo when there is one.
void AdController::DisplayRewardBasedVideo() {
    if (!_admobRewardBasedVideoAd) {
        engine::Log::Error("AdController Error - Must enable admob reward based video ad.");
        return;
    }
    UIController* ui = UIController::Instance();
    UIInfo* info = ui != nullptr ? ui->UIInfo() : nullptr;
    if (!InternetAvailable()) {
        if (info != nullptr) {
            info->FailedInternetConnection();
        }
        return;
    }
    if (_rewardBasedVideoAd == nullptr || !_rewardBasedVideoAd->CanShow()) {
        engine::Log::Error("No ad");
        if (info != nullptr) {
            info->FailedToLoadRewardBasedVideoAd();
        }
        return;
    }
    StopAudioForAd();
    engine::Ref<AdController> self(this);
    // Cleared for each showing and set by the first reward callback, so a repeated callback for
    // the same video pays no second time.
    _rewardPending = false;
    _rewardBasedVideoAd->Show([self](const engine::ads::Reward&) {
        AdController* ads = self.Get();
        if (ads == nullptr || ads->_rewardPending) {
            return;
        }
        ads->_rewardPending = true;
        ads->StartRoutine(ads->RewardBasedVideoRewardTimer());
    });
}

// On real time: a paused or game-over time scale must not hold the coins back.
engine::Routine AdController::RewardBasedVideoRewardTimer() {
    co_await engine::Wait::RealSeconds(kRewardDelay);
    GameController* game = GameController::Instance();
    // The amount is read when the coins are paid, so a change to the game's value since Setup
    // counts.
    const int amount = game != nullptr ? game->RewardVideoAmount() : _admobRewardBasedVideoRewardAmount;
    if (game != nullptr) {
        game->AddCoin(amount, kRewardCountDuration);
    }
}

bool AdController::IsRewardBasedVideoAdLoaded() const {
    // CanShow is asked as well, because an ad that is still held may no longer be showable.
    return _rewardBasedVideoAd != nullptr && _rewardBasedVideoAd->CanShow();
}

void AdController::StopAudioForAd() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->StopAudio();
    }
    // Set even when there is no AudioController. OnDestroyed reads it to tell whether an ad still
    // owes the game its sound.
    _audioStoppedForAd = true;
}

// Runs when an ad closes, when it fails to open, and from OnDestroyed if neither has happened yet.
// The flag is cleared first, so the restore is not owed a second time.
void AdController::RestoreAudioAfterAd() {
    _audioStoppedForAd = false;
    if (AudioController* audio = AudioController::Instance()) {
        audio->SetAudioToNormalValue();
    }
}

} // namespace game
