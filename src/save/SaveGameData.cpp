/*
 * Puts progress and settings in the record in memory back to their starting values.
 */
#include "SaveGameData.h"

namespace game {

void SaveGameData::ResetGame() {
    Score = 0;
    HighScore = 0;
    GamePlayCounter = 0;
    GameOverScoreList = {};
    AlphaModifier = 0.0f;
    BackgroundMusicEnabled = true;
    SoundEffectsEnabled = true;
    BackgroundMusicVolume = 1.0f;
    SoundEffectsVolume = 1.0f;
    VibrateEnabled = true;
    TutorialEnabled = true;
    CrossPromotionUsedPidList = {};
    AgeRangeType = 0;
    CCPAComplianceEnabled = false;
    Coin = 0;
    CurrentEquippedShopItem = 0;
    OwnShopItemArray = DefaultShopItems();
    // Runs last, so whatever is connected finds the shop fields already reset.
    _links.EquipCurrentShopItem();
}

} // namespace game
