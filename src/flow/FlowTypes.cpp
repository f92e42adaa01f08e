/*
 * Tells the data loader the string names of the flow enums, then registers the flow classes
 * themselves. Enumerators are paired with their own spelling, so data written with an old spelling
 * no longer matches once a string here is changed. The function holds no state of its own: it
 * fills the engine's descriptions, which is why it has to run before data with these types is
 * loaded.
 */
#include "FlowTypes.h"

#include "AssetController.h"
#include "GameController.h"
#include "LoadSceneController.h"
#include "ShopConfiguration.h"
#include "ShopItemData.h"
#include "ShopType.h"
#include "SpriteAsset.h"
#include "StateConfiguration.h"
#include "WorldController.h"

#include "engine/Reflect.h"

namespace game {

void RegisterFlowTypes() {
    using State = StateConfiguration;
    engine::DescribeEnum<State::StatePhaseType>({{State::StatePhaseType::Start, "Start"},
                                                 {State::StatePhaseType::Running, "Running"},
                                                 {State::StatePhaseType::End, "End"}});
    // Of the enums described here, this is the one that passes the extra true argument; keep it
    // when the list changes.
    engine::DescribeEnum<State::GameStateClearingFlags>(
        {{State::GameStateClearingFlags::ReturnAllPooledDefaultObjects, "ReturnAllPooledDefaultObjects"},
         {State::GameStateClearingFlags::ReturnAllPooledObjects, "ReturnAllPooledObjects"},
         {State::GameStateClearingFlags::ReturnAllPooledEffects, "ReturnAllPooledEffects"},
         {State::GameStateClearingFlags::ReturnAllObjects, "ReturnAllObjects"}},
        true);
    engine::DescribeEnum<State::GameStateAnimationType>(
        {{State::GameStateAnimationType::None, "None"},
         {State::GameStateAnimationType::TimedAnimation, "TimedAnimation"},
         {State::GameStateAnimationType::WaitForCall, "WaitForCall"}});
    engine::DescribeEnum<WorldController::GameStateType>(
        {{WorldController::GameStateType::GameNotPlaying, "GameNotPlaying"},
         {WorldController::GameStateType::GamePlaying, "GamePlaying"},
         {WorldController::GameStateType::GameOver, "GameOver"}});

    using Game = GameController;
    // This enum and the next three are the types of fields that GameController::Describe lists,
    // such as _buildType and _targetFrameRate.
    engine::DescribeEnum<Game::BuildType>({{Game::BuildType::DebugBuild, "DebugBuild"},
                                           {Game::BuildType::QABuild, "QABuild"},
                                           {Game::BuildType::PublishBuild, "PublishBuild"}});
    engine::DescribeEnum<Game::TargetFrameRateType>(
        {{Game::TargetFrameRateType::Uncapped, "Uncapped"},
         {Game::TargetFrameRateType::ThirtyFramesPerSecond, "ThirtyFramesPerSecond"},
         {Game::TargetFrameRateType::SixtyFramesPerSecond, "SixtyFramesPerSecond"}});
    engine::DescribeEnum<Game::CurrencyColorType>(
        {{Game::CurrencyColorType::MatchCurrencyTextColor, "MatchCurrencyTextColor"},
         {Game::CurrencyColorType::SetToColor, "SetToColor"}});
    // Picks the source of the rewarded video's pay: the price of a shop entry, or the fixed amount
    // set on the controller.
    engine::DescribeEnum<Game::CurrencyRewardVideoAdRewardAmountType>(
        {{Game::CurrencyRewardVideoAdRewardAmountType::MatchShopItemTypePrice, "MatchShopItemTypePrice"},
         {Game::CurrencyRewardVideoAdRewardAmountType::SetToAmount, "SetToAmount"}});

    using Item = ShopType::ItemType;
    // These values double as positions in the shop catalogue: PriceAtTypeIndex casts the value to
    // an index, so DefaultBot, which is 2, is priced from ShopItemList[2]. Renumbering the enum or
    // reordering the catalogue changes which price is found.
    engine::DescribeEnum<Item>({{Item::Unassigned, "Unassigned"},
                                {Item::ClownBot, "ClownBot"},
                                {Item::DefaultBot, "DefaultBot"},
                                {Item::FlowerBot, "FlowerBot"},
                                {Item::LoveBot, "LoveBot"},
                                {Item::RacingStripeBot, "RacingStripeBot"},
                                {Item::RainbowBot, "RainbowBot"},
                                {Item::RustedBot, "RustedBot"},
                                {Item::SnowflakeBot, "SnowflakeBot"}});
    engine::DescribeEnum<ShopType::Subtype>({{ShopType::Subtype::New_Subtype, "New_Subtype"}});

    // The classes follow the enums, so a class whose fields use an enum is registered when that
    // enum's names are already described. Keep this order when adding a type.
    engine::TypeRegistry::Register<WorldController>();
    engine::TypeRegistry::Register<GameController>();
    engine::TypeRegistry::Register<AssetController>();
    engine::TypeRegistry::Register<LoadSceneController>();
    engine::TypeRegistry::Register<SpriteAsset>();
    engine::TypeRegistry::Register<ShopItemData>();
    engine::TypeRegistry::Register<ShopItemSubtype>();
    engine::TypeRegistry::Register<ShopConfiguration>();
}

} // namespace game
