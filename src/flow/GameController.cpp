/*
 * Changes score, coins and play time, and applies the app-wide settings. A change is written into
 * the live save data, coin changes then ask for a save, and the counters are told last through the
 * shared static links. OnCreated works out the video reward and claims the single instance,
 * OnFirstFrame applies frame rate and multi-touch, and OnFrame adds up play time while the world
 * reports a game in progress. OnValidate and the clipboard methods serve project set-up rather
 * than play.
 */
#include "GameController.h"

#include "ShopConfiguration.h"
#include "WorldController.h"

#include "common/Culture.h"
#include "common/SingleInstance.h"
#include "common/StringExtension.h"
#include "diagnostics/Debug.h"
#include "save/SaveGameController.h"
#include "services/AudioController.h"

#include "engine/Application.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace game {

// Play time, the two counters and the worked-out reward are left out of the fields because they
// are run-time state, not settings.
void GameController::Describe(engine::TypeBuilder<GameController>& type) {
    type.Field("_debugPanelObject", &GameController::_debugPanelObject)
        .Field("_trackingControllerObject", &GameController::_trackingControllerObject)
        .Field("_targetFrameRate", &GameController::_targetFrameRate)
        .Field("_multiTouchEnabled", &GameController::_multiTouchEnabled)
        .Field("_useGamePlayTimeAsScore", &GameController::_useGamePlayTimeAsScore)
        .Field("_currencySprite", &GameController::_currencySprite)
        .Field("_currencyName", &GameController::_currencyName)
        .Field("_currencyNamePlural", &GameController::_currencyNamePlural)
        .Field("_currencyColorType", &GameController::_currencyColorType)
        .Field("_currencyColorText", &GameController::_currencyColorText)
        .Field("_currencyColor", &GameController::_currencyColor)
        .Field("_currencyRewardVideoAdRewardAmountType",
               &GameController::_currencyRewardVideoAdRewardAmountType)
        .Field("_currencyRewardVideoAdShopItemType", &GameController::_currencyRewardVideoAdShopItemType)
        .Field("_currencyRewardVideoAdRewardAmount", &GameController::_currencyRewardVideoAdRewardAmount)
        .Field("_rewardColor", &GameController::_rewardColor)
        .Field("_warningColor", &GameController::_warningColor)
        .Field("_buildType", &GameController::_buildType)
        .Field("_appleID", &GameController::_appleID)
        .Field("_androidURL", &GameController::_androidURL)
        .Field("_iOSURL", &GameController::_iOSURL)
        .Operation("SetGamePlayTime", &GameController::SetGamePlayTime)
        .Operation("PauseGame", &GameController::PauseGame)
        .Operation("ResumeGame", &GameController::ResumeGame)
        .Operation("Vibrate", &GameController::Vibrate)
        .Operation("RateGame", &GameController::RateGame)
        .Operation("OnValidate", &GameController::OnValidate)
        .Operation("TestAndroidURL", &GameController::TestAndroidURL)
        .Operation("TestIOSURL", &GameController::TestIOSURL)
        .Operation("AdMobBannerName", &GameController::AdMobBannerName)
        .Operation("AdMobInterstitialName", &GameController::AdMobInterstitialName)
        .Operation("AdMobRewardedVideoName", &GameController::AdMobRewardedVideoName);
}
ENGINE_DEFINE_TYPE(GameController)

namespace {

// Points into the save controller's own data, so writes through it are live at once. It is null
// while there is no save controller; the callers then skip the write but still refresh the
// counters.
game::SaveGameData* Data() {
    SaveGameController* save = SaveGameController::Instance();
    return save != nullptr ? &save->SaveGameData() : nullptr;
}

} // namespace

void GameController::OnCreated() {
    // Runs before the claim, so even an instance that is refused below has a valid reward amount.
    ApplyRewardVideoAmount();
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    FindCounterViews();
}

void GameController::OnFirstFrame() {
    switch (_targetFrameRate) {
    case TargetFrameRateType::ThirtyFramesPerSecond:
        engine::Time::SetTargetFrameRate(30);
        engine::Time::SetVSyncCount(2);
        break;
    case TargetFrameRateType::SixtyFramesPerSecond:
        engine::Time::SetTargetFrameRate(60);
        engine::Time::SetVSyncCount(0);
        break;
    case TargetFrameRateType::Uncapped:
        // Uncapped leaves the engine's present frame rate and vsync settings as they are; it does
        // not reset them.
        break;
    }
    ApplyMultiTouch(_multiTouchEnabled);
}

void GameController::OnFrame() {
    const WorldController* world = WorldController::Instance();
    if (world == nullptr || !world->GamePlaying()) {
        return;
    }
    // Time grows only on frames where a game is being played, so menus and the game-over screen
    // add nothing.
    _gamePlayTime += engine::Time::DeltaTime();
    if (_useGamePlayTimeAsScore) {
        // The cast drops the fraction: 12.9 seconds scores 12. As the score is replaced on each
        // playing frame, points from AddScore do not last while this setting is on.
        SetScore(static_cast<int>(_gamePlayTime), 0.0f);
    }
}

void GameController::SetScore(int amount, float duration) {
    if (game::SaveGameData* data = Data()) {
        // A negative amount is stored as 0.
        data->Score = std::max(amount, 0);
    }
    UpdateScoreView(duration);
}

void GameController::AddScore(int amount, float duration) {
    if (game::SaveGameData* data = Data()) {
        data->Score = SaturatingAdd(data->Score, amount);
    }
    UpdateScoreView(duration);
}

void GameController::AddCoin(int amount, float duration) {
    if (game::SaveGameData* data = Data()) {
        data->Coin = SaturatingAdd(data->Coin, amount);
    }
    // The save is asked for before the counter starts to move, so the stored coins do not wait for
    // the animation. RemoveCoin and SetCoin keep the same order.
    SaveGame();
    UpdateCoinView(duration);
}

void GameController::RemoveCoin(int amount, float duration) {
    if (game::SaveGameData* data = Data()) {
        // The amount is widened before it is negated because the negative of the smallest int does
        // not fit in an int. The result stops at 0: taking 50 from 30 coins gives -20, stored as
        // 0. A caller that must refuse a purchase has to compare the balance first.
        data->Coin = std::max(SaturatingAdd(data->Coin, -static_cast<std::int64_t>(amount)), 0);
    }
    SaveGame();
    UpdateCoinView(duration);
}

void GameController::SetCoin(int amount, float duration) {
    if (game::SaveGameData* data = Data()) {
        data->Coin = std::max(amount, 0);
    }
    SaveGame();
    UpdateCoinView(duration);
}

// Leaves the play time alone; that is reset through SetGamePlayTime.
void GameController::ResetGameCounters() {
    _gamePlayCounter = 0;
    _gameOverCounter = 0;
}

void GameController::PauseGame() {
    engine::Time::SetTimeScale(0.0f);
}
void GameController::ResumeGame() {
    // Sets normal speed rather than the speed before the pause. Pauses are not counted, so one
    // call ends any number of them.
    engine::Time::SetTimeScale(1.0f);
}

void GameController::Vibrate() {
    const game::SaveGameData* data = Data();
    // Without save data the player's choice is unknown, and the device stays still.
    if (data != nullptr && data->VibrateEnabled) {
        VibrateDevice();
    }
}

void GameController::RateGame() {
    PlayButtonClickSound();
    // On a desktop the store's web page is where a player rates the game: the
    // same page as on Android, opened in the browser.
    engine::Application::OpenURL(_androidURL);
}

bool GameController::CheckInternetAvailability() const {
    return engine::Application::InternetReachability() != engine::Application::Reachability::NotReachable;
}

std::string GameController::NumberToStringCommaNumber(int number) {
    return Culture::FormatGrouped(number);
}

engine::Color GameController::CurrencyDisplayColor() const {
    switch (_currencyColorType) {
    case CurrencyColorType::MatchCurrencyTextColor:
        if (const engine::ui::Text* text = _currencyColorText.Get()) {
            return text->GetColor();
        }
        // The colour text is not set or is gone, so the white below is used.
        break;
    case CurrencyColorType::SetToColor:
        return _currencyColor;
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void GameController::OnValidate() {
    // The id is clamped first so that the stored id and the page built from it agree. Both store
    // pages are then overwritten, including values entered by hand.
    _appleID = std::max<std::int64_t>(_appleID, 0);
    StorePages pages = StorePagesFor(ProjectName(engine::Application::DataPath().generic_string()), _appleID);
    _androidURL = std::move(pages.androidURL);
    _iOSURL = std::move(pages.iOSURL);
    ApplyRewardVideoAmount();
}

std::string GameController::ProjectName(const std::string& dataFolder) {
    // The second-to-last piece between slashes: the folder that holds the data folder.
    std::string dataPath = dataFolder;
    // A trailing slash would add an empty last piece: "bolt-brawl/assets/" would then yield
    // "assets" instead of "bolt-brawl". The size test keeps a lone "/" from being emptied.
    while (dataPath.size() > 1 && dataPath.back() == '/') {
        dataPath.pop_back();
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = dataPath.find('/', start);
        parts.push_back(
            dataPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    // A path with a single piece, such as "assets", has no parent folder and gives an empty name.
    std::string project = parts.size() >= 2 ? parts[parts.size() - 2] : std::string();
    // ASCII only, so the store id never depends on the machine's locale.
    std::transform(project.begin(), project.end(), project.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    // Only '-' and ' ' are removed; other characters stay in the name, and CheckGameController
    // reports those a store id could not hold.
    std::erase_if(project, [](char c) { return c == '-' || c == ' '; });
    return project;
}

// The project name is appended as it is, so pass one made by ProjectName. An id of 0 still gives a
// full address, ending in "id0?mt=8".
GameController::StorePages GameController::StorePagesFor(const std::string& projectName, std::int64_t appleID) {
    return {kAndroidStorePage + projectName,
            "https://apps.apple.com/ca/app/id" + std::to_string(std::max<std::int64_t>(appleID, 0)) + "?mt=8"};
}

// Puts the page on the clipboard for pasting into a browser; nothing is opened. With an empty page
// it logs the error and leaves the clipboard as it was.
void GameController::TestAndroidURL() {
    if (_androidURL.empty()) {
        Debug::LogError(
            "Build Error - Android store page URL not setup properly.\nWill fail android publish build.");
        return;
    }
    engine::Application::SetClipboard(_androidURL);
}

void GameController::TestIOSURL() {
    if (_iOSURL.empty()) {
        Debug::LogError("Build Error - iOS store page URL not setup properly.\nWill fail iOS publish build.");
        return;
    }
    engine::Application::SetClipboard(_iOSURL);
}

void GameController::AdMobBannerName() {
    CopyAdUnitName("_Android_Banner");
}
void GameController::AdMobInterstitialName() {
    CopyAdUnitName("_Android_Interstitial");
}
void GameController::AdMobRewardedVideoName() {
    CopyAdUnitName("_Android_RewardedVideo");
}

// Spaces are removed after joining, so the product name "Bolt Brawl" with "_Android_Banner" is
// copied as "BoltBrawl_Android_Banner".
void GameController::CopyAdUnitName(const char* suffix) {
    engine::Application::SetClipboard(
        StringExtension::RemoveWhiteSpaces(engine::Application::ProductName() + suffix));
}

void GameController::SaveGame() {
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveAfterChange();
    }
}

// The counter views (UIViewCoin, UIViewScore) are looked up here once they exist.
void GameController::FindCounterViews() {
    // Nothing to keep: the views are found at each change (below), so a counter
    // that comes or goes with its screen is never missed.
}
void GameController::UpdateScoreView(float duration) {
    // The links are static, so what the screens connected does not depend on which controller
    // instance makes the call.
    _links.UpdateScoreView(duration);
}
void GameController::UpdateCoinView(float duration) {
    _links.UpdateCoinView(duration);
}
void GameController::PlayButtonClickSound() {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
}
// A desktop has no vibration motor; a game controller's rumble stands in for it.
void GameController::VibrateDevice() {
    engine::Input::Rumble(kVibrationStrength, kVibrationSeconds);
}
void GameController::ApplyMultiTouch(bool enabled) {
    engine::Input::SetMultiTouchEnabled(enabled);
}

// The result is not clamped, which lets CheckGameController see a price or amount of 0 or less.
// ApplyRewardVideoAmount raises negatives to 0 before the value is kept for paying out.
int GameController::RewardVideoCoinAmount() const {
    if (_currencyRewardVideoAdRewardAmountType == CurrencyRewardVideoAdRewardAmountType::SetToAmount) {
        return _currencyRewardVideoAdRewardAmount;
    }
    const ShopConfiguration* shop = ShopConfiguration::TryInstance();
    if (shop == nullptr) {
        return _currencyRewardVideoAdRewardAmount;
    }
    // The stored number serves as a catalogue index. With the defaults, 2 asks for the price of
    // ShopItemList[2], and 25 is the answer if that entry is missing.
    return shop->PriceAtTypeIndex(static_cast<ShopType::ItemType>(_currencyRewardVideoAdShopItemType),
                                  _currencyRewardVideoAdRewardAmount);
}

// Worked out once, so the offer's text and the coins paid are one number.
void GameController::ApplyRewardVideoAmount() { _rewardVideoAmount = std::max(0, RewardVideoCoinAmount()); }

} // namespace game
