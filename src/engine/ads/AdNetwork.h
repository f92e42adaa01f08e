#pragma once
// The ad network as the game sees it: one interface among the platform's
// services, whatever serves the ads underneath. The desktop build has no
// mobile ad SDK; its network is the built-in LocalAdNetwork, which draws its
// own ads offline.
//
// Every completion and event is delivered on the main thread, during a
// frame, and never inside the call that asked for it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::ads {

enum class ChildDirectedTag { Unspecified, True, False };
enum class UnderAgeOfConsentTag { Unspecified, True, False };
// The most mature ads a request may be served: general audiences, parental
// guidance, teen, mature.
enum class ContentRating { Unspecified, G, PG, T, MA };

// Applies to every request made after it is set.
struct RequestConfiguration {
    ChildDirectedTag childDirected = ChildDirectedTag::Unspecified;
    UnderAgeOfConsentTag underAgeOfConsent = UnderAgeOfConsentTag::Unspecified;
    ContentRating maxContentRating = ContentRating::Unspecified;
    // The player opted out of personal data sharing: no personalised ads.
    bool nonPersonalized = false;

    friend bool operator==(const RequestConfiguration&, const RequestConfiguration&) = default;
};
// "child-directed, under age of consent, max rating G, non-personalised" and the like, for logs.
std::string Describe(const RequestConfiguration& configuration);
// The same appended to `out`, which keeps its room.
void AppendDescription(std::string& out, const RequestConfiguration& configuration);

struct AdError {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string type;
    int amount = 0;
};

struct InitializationStatus {
    std::string description;
};

// Network banner positions, as the game's data numbers them.
enum class BannerPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// In density-independent pixels (BannerScale() raster pixels each).
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

class BannerView {
public:
    virtual ~BannerView() = default;
    // Requests a creative under the network's current request configuration.
    virtual void Load() = 0;
    // A banner shows once it has loaded; Show before that shows it when it does.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Gone for good; the object stays valid but does nothing more.
    virtual void Destroy() = 0;
    virtual bool IsLoaded() const = 0;
    virtual bool IsVisible() const = 0;

    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onFailedToLoad;
};

enum class AdFormat { Interstitial, Rewarded };

// A loaded interstitial or rewarded ad; each shows once.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat Format() const = 0;
    // Loaded, not shown yet, and no other full-screen ad is up.
    virtual bool CanShow() const = 0;
    // A rewarded ad calls `onReward` once, when the player has earned it.
    virtual void Show(std::function<void(const Reward&)> onReward = {}) = 0;

    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToOpen;
};

// Null status: initialisation failed.
using InitializeCallback = std::function<void(std::optional<InitializationStatus> status)>;
// Either an ad or an error.
using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void Initialize(InitializeCallback onComplete) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual const RequestConfiguration& GetRequestConfiguration() const = 0;

    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     BannerPosition position) = 0;
    virtual void LoadInterstitial(const std::string& unitId, LoadCallback onComplete) = 0;
    virtual void LoadRewarded(const std::string& unitId, LoadCallback onComplete) = 0;

    // A full-screen ad is on screen and has the player's input.
    virtual bool FullScreenAdShowing() const = 0;
};

namespace Ads {
// The network in use: the built-in local one unless another was installed.
AdNetwork& Network();
void SetNetwork(std::unique_ptr<AdNetwork> network);
// Raster pixels per density-independent pixel of the display (window pixels
// per window point; 1 on an ordinary screen, 2 on a doubled one).
float BannerScale();
} // namespace Ads

} // namespace engine::ads
