#pragma once
// Everything that survives a restart: progress, settings and privacy answers.
// The members, in this order and under these names, are the members of the
// save file's JSON object (UnknownMembers holds lines of it rather than being
// one); HashOfContents must stay last, since the file's digest covers
// everything before it.

#include "common/Connection.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace game {

// What a reset of the record asks of the parts above the save: the robot wears
// the first look again. The arena connects it at start-up (ConnectArena).
struct SaveDataLinks {
    Connection<void()> EquipCurrentShopItem;
};

struct SaveGameData {
    static constexpr std::size_t kShopItemCount = 50;
    static constexpr std::size_t kScoreListLength = 10;

    std::string Version;
    std::int32_t Score = 0;
    std::int32_t HighScore = 0;
    std::int32_t GamePlayCounter = 0;
    // Newest first, at most ten.
    std::vector<std::int32_t> GameOverScoreList;
    float AlphaModifier = 0.0f;
    bool BackgroundMusicEnabled = true;
    bool SoundEffectsEnabled = true;
    float BackgroundMusicVolume = 1.0f;
    float SoundEffectsVolume = 1.0f;
    bool VibrateEnabled = true;
    bool TutorialEnabled = true;
    std::vector<std::int32_t> CrossPromotionUsedPidList;
    // The age-gate answer as the privacy screen's AgeRangeType number:
    // None = 0, YoungerThanThirteen = 1, OlderThanThirteen = 2.
    std::int32_t AgeRangeType = 0;
    bool CCPAComplianceEnabled = false;
    bool UIRateGameEnabled = true;
    std::int64_t UIRateGameNextShowTime = 0;
    std::int32_t Coin = 0;
    std::int32_t CurrentEquippedShopItem = 0;
    // Owned shop items by index; the first item is owned from the start.
    std::array<bool, kShopItemCount> OwnShopItemArray = DefaultShopItems();
    std::string AdAction;
    bool FirstInstallAndroid = false;
    // Members of a newer game's file that this one does not know, as the
    // member lines they were read as; written back before the digest, so the
    // newer game finds them again.
    std::string UnknownMembers;
    std::string HashOfContents;

    // Back to a fresh game's progress and settings; the version, the rate-game
    // and ad members, a newer game's members and the digest stay. Does not
    // write the file.
    void ResetGame();
    // Called whenever a game starts; nothing in the record belongs to one game.
    void NewGameReset() {}

    static SaveDataLinks& Links() { return _links; }

    static constexpr std::array<bool, kShopItemCount> DefaultShopItems() {
        std::array<bool, kShopItemCount> items{};
        items[0] = true;
        return items;
    }

private:
    static inline SaveDataLinks _links;
};

// Counters stop at their limit instead of wrapping round to a negative count.
constexpr std::int32_t SaturatingAdd(std::int32_t value, std::int64_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(sum < kLeast ? kLeast : sum > kMost ? kMost : sum);
}

} // namespace game
