#pragma once
// Score, coins and the settings that hold for the whole app. Score and coin
// changes all come through here so the save data and the counters on screen
// never disagree; the counters themselves are reached through Links().

#include "common/Connection.h"

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UI.h"

#include <cstdint>
#include <string>

namespace game {

// What score and coin changes ask of the screens above flow: every counter
// counts to the new value over `duration` seconds. The screens connect it at
// start-up (ConnectUI).
struct GameLinks {
    Connection<void(float)> UpdateScoreView;
    Connection<void(float)> UpdateCoinView;
};

class GameController : public engine::Component {
    ENGINE_TYPE(GameController, engine::Component)
public:
    enum class BuildType { DebugBuild = 0, QABuild = 1, PublishBuild = 2 };
    enum class TargetFrameRateType { Uncapped = 0, ThirtyFramesPerSecond = 1, SixtyFramesPerSecond = 2 };
    enum class CurrencyColorType { MatchCurrencyTextColor = 0, SetToColor = 1 };
    enum class CurrencyRewardVideoAdRewardAmountType { MatchShopItemTypePrice = 0, SetToAmount = 1 };

    static GameController* Instance() { return _instance.Get(); }
    static GameLinks& Links() { return _links; }

    // Score and coins. `duration` is how long the counter takes to count to the
    // new value (0: at once). Score changes are not saved by themselves; coin
    // changes are saved at once.
    void SetScore(int amount, float duration);
    void AddScore(int amount, float duration);
    void AddCoin(int amount, float duration);
    void RemoveCoin(int amount, float duration);
    void SetCoin(int amount, float duration);

    void IncrementGamePlayCounter() { _gamePlayCounter++; }
    void IncrementGameOverCounter() { _gameOverCounter++; }
    void ResetGameCounters();
    void SetGamePlayTime(float seconds) { _gamePlayTime = seconds; }
    void PauseGame();
    void ResumeGame();

    // One short vibration, when the player has vibration switched on.
    void Vibrate();
    static constexpr float kVibrationStrength = 1.0f;
    static constexpr float kVibrationSeconds = 0.3f;
    // Opens the game's store page so the player can rate it.
    void RateGame();
    bool CheckInternetAvailability() const;
    // The number with the player's digit grouping and no decimals ("1,234,567").
    static std::string NumberToStringCommaNumber(int number);

    // Editor-side: rebuilds the store pages from the Apple id and the project's
    // folder name, and sizes the rewarded-video reward.
    void OnValidate();
    // The store pages of a project. The project is named by the folder that
    // holds the data folder, lower-cased without '-' and ' ' ("bolt-brawl/assets"
    // gives "boltbrawl"); a negative Apple id counts as 0.
    struct StorePages {
        std::string androidURL;
        std::string iOSURL;
    };
    static std::string ProjectName(const std::string& dataPath);
    static StorePages StorePagesFor(const std::string& projectName, std::int64_t appleID);
    static constexpr const char* kAndroidStorePage = "https://play.google.com/store/apps/details?id=com.nimbrel.";
    void TestAndroidURL();
    void TestIOSURL();
    void AdMobBannerName();
    void AdMobInterstitialName();
    void AdMobRewardedVideoName();

    engine::SceneObject* DebugPanelObject() const { return _debugPanelObject.Get(); }
    engine::SceneObject* TrackingControllerObject() const { return _trackingControllerObject.Get(); }
    int GamePlayCounter() const { return _gamePlayCounter; }
    int GameOverCounter() const { return _gameOverCounter; }
    float GamePlayTime() const { return _gamePlayTime; }
    engine::ui::Image* CurrencySprite() const { return _currencySprite.Get(); }
    const std::string& CurrencyName() const { return _currencyName; }
    const std::string& CurrencyNamePlural() const { return _currencyNamePlural; }
    CurrencyColorType CurrentCurrencyColorType() const { return _currencyColorType; }
    engine::ui::Text* CurrencyColorText() const { return _currencyColorText.Get(); }
    const engine::Color& CurrencyColor() const { return _currencyColor; }
    // The colour texts show the currency in, by the currency colour settings.
    engine::Color CurrencyDisplayColor() const;
    CurrencyRewardVideoAdRewardAmountType CurrentCurrencyRewardVideoAdRewardAmountType() const {
        return _currencyRewardVideoAdRewardAmountType;
    }
    int CurrencyRewardVideoAdShopItemType() const { return _currencyRewardVideoAdShopItemType; }
    int CurrencyRewardVideoAdRewardAmount() const { return _currencyRewardVideoAdRewardAmount; }
    // What a watched rewarded video pays, worked out at start-up.
    int RewardVideoAmount() const { return _rewardVideoAmount; }
    // What a rewarded video would pay now: the set amount, or the price of the shop
    // entry at _currencyRewardVideoAdShopItemType (the set amount when the
    // catalogue has no such entry).
    int RewardVideoCoinAmount() const;
    const engine::Color& RewardColor() const { return _rewardColor; }
    const engine::Color& WarningColor() const { return _warningColor; }
    BuildType Build() const { return _buildType; }
    void SetBuild(BuildType build) { _buildType = build; }
    std::int64_t AppleID() const { return _appleID; }
    const std::string& AndroidURL() const { return _androidURL; }
    void SetAndroidURL(std::string url) { _androidURL = std::move(url); }
    const std::string& IOSURL() const { return _iOSURL; }
    void SetIOSURL(std::string url) { _iOSURL = std::move(url); }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // The counters (through Links()), the sound and the device; the reward
    // amount is worked out once, for the offer and the ad layer alike.
    void FindCounterViews();
    void UpdateScoreView(float duration);
    void UpdateCoinView(float duration);
    void PlayButtonClickSound();
    void VibrateDevice();
    void ApplyMultiTouch(bool enabled);
    void ApplyRewardVideoAmount();

    void SaveGame();
    void CopyAdUnitName(const char* suffix);

    static inline engine::Ref<GameController> _instance;
    static inline GameLinks _links;

    engine::Ref<engine::SceneObject> _debugPanelObject;
    engine::Ref<engine::SceneObject> _trackingControllerObject;
    TargetFrameRateType _targetFrameRate = TargetFrameRateType::SixtyFramesPerSecond;
    bool _multiTouchEnabled = true;
    std::int32_t _gamePlayCounter = 0;
    std::int32_t _gameOverCounter = 0;
    float _gamePlayTime = 0.0f;
    bool _useGamePlayTimeAsScore = false;
    engine::Ref<engine::ui::Image> _currencySprite;
    std::string _currencyName;
    std::string _currencyNamePlural;
    CurrencyColorType _currencyColorType = CurrencyColorType::MatchCurrencyTextColor;
    engine::Ref<engine::ui::Text> _currencyColorText;
    engine::Color _currencyColor{1.0f, 1.0f, 1.0f, 1.0f};
    CurrencyRewardVideoAdRewardAmountType _currencyRewardVideoAdRewardAmountType =
        CurrencyRewardVideoAdRewardAmountType::MatchShopItemTypePrice;
    // A ShopType::ItemType value (DefaultBot = 2); kept as a number so data
    // written before the shop keeps loading.
    std::int32_t _currencyRewardVideoAdShopItemType = 2;
    std::int32_t _currencyRewardVideoAdRewardAmount = 25;
    int _rewardVideoAmount = 25;
    engine::Color _rewardColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _warningColor{1.0f, 1.0f, 1.0f, 1.0f};
    BuildType _buildType = BuildType::DebugBuild;
    std::int64_t _appleID = 0;
    std::string _androidURL;
    std::string _iOSURL;
};

} // namespace game
