/*
 * Makes the UI layer known to the engine's reflection. RegisterUITypes is the single entry point:
 * it first runs three local helpers that pair enum values with their text names, then registers
 * the component types and the kinds of tutorial trigger. Enum descriptions come ahead of the types
 * that declare them, and a new enum or component should be added in the same order. The name
 * strings are separate from the C++ identifiers, so renaming an enumerator does not change its
 * string.
 */
#include "UITypes.h"

#include "CoinContainer.h"
#include "DynamicTutorialAction.h"
#include "DynamicTutorialCollection.h"
#include "DynamicTutorialProximity.h"
#include "DynamicTutorialTimer.h"
#include "ProgressBar.h"
#include "ProgressBarView.h"
#include "UIAnimator.h"
#include "UIButtonAndroidNativeAnimation.h"
#include "UIButtonSpecialPlayGameAnimation.h"
#include "UIColorAnimator.h"
#include "UIConfirm.h"
#include "UIController.h"
#include "UICredits.h"
#include "UIElementAnimator.h"
#include "UIGame.h"
#include "UIGameOver.h"
#include "UIImageSpriteAnimator.h"
#include "UIInfo.h"
#include "UIMainMenu.h"
#include "UIOptions.h"
#include "UIOrientationLayout.h"
#include "UIPause.h"
#include "ShopItem.h"
#include "UIScreen.h"
#include "UIScrollRectSnapScroll.h"
#include "UIShop.h"
#include "UITutorial.h"
#include "UITutorialPage.h"
#include "UIViewCoin.h"
#include "UIViewCounter.h"
#include "UIViewScore.h"

#include "engine/Reflect.h"

namespace game {

namespace {

// Covers the enums of UIController and UIAnimator. Those passed a final true are sets of flags;
// the rest hold one choice at a time.
void DescribeControllerEnums() {
    using C = UIController;
    using T = C::UIType;
    // A screen type added to UIType needs its own entry here, since the list is written by hand
    // and the compiler does not notice a gap.
    engine::DescribeEnum<T>({{T::Display, "Display"},
                             {T::Game, "Game"},
                             {T::Privacy, "Privacy"},
                             {T::MainMenu, "MainMenu"},
                             {T::Options, "Options"},
                             {T::Credits, "Credits"},
                             {T::Shop, "Shop"},
                             {T::Mission, "Mission"},
                             {T::Pause, "Pause"},
                             {T::GameOver, "GameOver"},
                             {T::Tutorial, "Tutorial"},
                             {T::RateGame, "RateGame"},
                             {T::Confirm, "Confirm"},
                             {T::Info, "Info"}});
    using H = C::HidePlayerOnUI;
    // Nearly the same names as UIType, but a separate enum whose values combine, so a value of one
    // must not be cast to the other. Display and RateGame have no entry here.
    engine::DescribeEnum<H>({{H::Game, "Game"},
                             {H::Privacy, "Privacy"},
                             {H::MainMenu, "MainMenu"},
                             {H::Options, "Options"},
                             {H::Credits, "Credits"},
                             {H::Shop, "Shop"},
                             {H::Mission, "Mission"},
                             {H::Pause, "Pause"},
                             {H::GameOver, "GameOver"},
                             {H::Tutorial, "Tutorial"},
                             {H::Confirm, "Confirm"},
                             {H::Info, "Info"}},
                            true);
    // Just two screens are listed as a first screen, in an enum of its own rather than as a subset
    // of UIType.
    engine::DescribeEnum<C::FirstUIType>(
        {{C::FirstUIType::MainMenu, "MainMenu"}, {C::FirstUIType::Game, "Game"}});
    engine::DescribeEnum<C::DeviceOrientationType>({{C::DeviceOrientationType::Portrait, "Portrait"},
                                                    {C::DeviceOrientationType::Landscape, "Landscape"}});

    using A = UIAnimator;
    // The six entries pair off with the six hide animations below: TopToCenter with CenterToTop,
    // ScaleSmallToNormalAtCenter with ScaleNormalToSmallAtCenter, and so on. A new one usually
    // needs its counterpart there.
    engine::DescribeEnum<A::DisplayAnimationType>(
        {{A::DisplayAnimationType::TopToCenter, "TopToCenter"},
         {A::DisplayAnimationType::RightToCenter, "RightToCenter"},
         {A::DisplayAnimationType::BottomToCenter, "BottomToCenter"},
         {A::DisplayAnimationType::LeftToCenter, "LeftToCenter"},
         {A::DisplayAnimationType::ScaleSmallToNormalAtCenter, "ScaleSmallToNormalAtCenter"},
         {A::DisplayAnimationType::ScaleBigToNormalAtCenter, "ScaleBigToNormalAtCenter"}});
    engine::DescribeEnum<A::HideAnimationType>(
        {{A::HideAnimationType::CenterToTop, "CenterToTop"},
         {A::HideAnimationType::CenterToRight, "CenterToRight"},
         {A::HideAnimationType::CenterToBottom, "CenterToBottom"},
         {A::HideAnimationType::CenterToLeft, "CenterToLeft"},
         {A::HideAnimationType::ScaleNormalToSmallAtCenter, "ScaleNormalToSmallAtCenter"},
         {A::HideAnimationType::ScaleNormalToBigAtCenter, "ScaleNormalToBigAtCenter"}});
}

// Covers the enums that belong to single screens and their parts, including the tutorial. The
// short aliases exist only to keep the tables readable and have no meaning outside this function.
void DescribeScreenEnums() {
    using CT = UIConfirm::ConfirmType;
    engine::DescribeEnum<CT>({{CT::QuitApplication, "QuitApplication"},
                              {CT::EnableTutorial, "EnableTutorial"},
                              {CT::ResetGame, "ResetGame"},
                              {CT::RewardBasedVideoAdCurrency, "RewardBasedVideoAdCurrency"}});
    using IT = UIInfo::InfoType;
    engine::DescribeEnum<IT>({{IT::Hacked, "Hacked"},
                              {IT::FailedInternetConnection, "FailedInternetConnection"},
                              {IT::VersionInfo, "VersionInfo"},
                              {IT::SentFeedback, "SentFeedback"},
                              {IT::FailedShopItemPurchase, "FailedShopItemPurchase"},
                              {IT::FailedToLoadRewardBasedVideoAd, "FailedToLoadRewardBasedVideoAd"}});
    using LT = UICredits::CreditsLayoutType;
    // ShopItem's layout enum below lists the same three names. They are distinct C++ types, so
    // each needs its own description.
    engine::DescribeEnum<LT>(
        {{LT::Horizontal, "Horizontal"}, {LT::Vertical, "Vertical"}, {LT::Custom, "Custom"}});
    using OT = UIOptions::UIOptionsType;
    engine::DescribeEnum<OT>({{OT::Default, "Default"}, {OT::Image, "Image"}});
    using SL = ShopItem::ShopItemLayoutType;
    engine::DescribeEnum<SL>({{SL::Horizontal, "Horizontal"}, {SL::Vertical, "Vertical"}, {SL::Custom, "Custom"}});
    using SC = UIScrollRectSnapScroll::ChildType;
    engine::DescribeEnum<SC>({{SC::Image, "Image"}, {SC::Text, "Text"}});
    using TT = UITutorialPage::TutorialType;
    // The numbers here do not match those of TutorialPageKind below: 1 is Dynamic in this enum but
    // Static in that one, where 0 is FromTutorial. Convert by name, as SetupTutorialPageType does,
    // and never by cast.
    engine::DescribeEnum<TT>({{TT::Static, "Static"}, {TT::Dynamic, "Dynamic"}});
    using TK = UITutorialPage::TutorialPageKind;
    engine::DescribeEnum<TK>({{TK::FromTutorial, "FromTutorial"}, {TK::Static, "Static"}, {TK::Dynamic, "Dynamic"}});
    using TS = UITutorialPage::DynamicTutorialPageState;
    // The page's state is described as an enum although UITutorialPage does not list its state
    // member among its fields.
    engine::DescribeEnum<TS>({{TS::Starting, "Starting"}, {TS::Running, "Running"}, {TS::Complete, "Complete"}});
    using TB = UITutorial::TutorialButtonDisplayType;
    // Single choices, not flags, although the values run from 0 to 3: WhenCompleteNextButton is 3
    // in its own right, not AlwaysNextButton (1) joined with WhenCompleteBothButtons (2).
    engine::DescribeEnum<TB>({{TB::AlwaysBothButtons, "AlwaysBothButtons"},
                              {TB::AlwaysNextButton, "AlwaysNextButton"},
                              {TB::WhenCompleteBothButtons, "WhenCompleteBothButtons"},
                              {TB::WhenCompleteNextButton, "WhenCompleteNextButton"}});
    using TF = UITutorial::TutorialConfigurationFlags;
    // The values are single bits, so they can be joined: DisplayBackground (2) with PauseGameplay
    // (8) gives 10, and UITutorial::HasFlag finds each by masking. A new flag has to take the next
    // free bit, 16.
    engine::DescribeEnum<TF>({{TF::Enabled, "Enabled"},
                              {TF::DisplayBackground, "DisplayBackground"},
                              {TF::DisplayIndex, "DisplayIndex"},
                              {TF::PauseGameplay, "PauseGameplay"}},
                             true);
    using CF = CoinContainer::UpdateCurrencyFlags;
    // Also a set of flags, so one container can ask for several of these updates together.
    engine::DescribeEnum<CF>({{CF::CoinColor, "CoinColor"},
                              {CF::CoinImage, "CoinImage"},
                              {CF::CoinTextColor, "CoinTextColor"},
                              {CF::CoinTextFont, "CoinTextFont"}},
                             true);
}

// Covers ProgressBar and ProgressBarView. The first three enums are flag sets, while the two text
// types are single choices.
void DescribeBarEnums() {
    using B = ProgressBar;
    engine::DescribeEnum<B::ConfigurationFlags>({{B::ConfigurationFlags::EnableChipaway, "EnableChipaway"},
                                                 {B::ConfigurationFlags::EnableFlash, "EnableFlash"},
                                                 {B::ConfigurationFlags::EnableGradient, "EnableGradient"},
                                                 {B::ConfigurationFlags::EnableShake, "EnableShake"},
                                                 {B::ConfigurationFlags::EnableText, "EnableText"}},
                                                true);
    engine::DescribeEnum<B::StartFlags>(
        {{B::StartFlags::StartEnabled, "StartEnabled"}, {B::StartFlags::DisableWhenFull, "DisableWhenFull"}},
        true);
    // Being flags, OnIncrease and OnDecrease can both be set on one bar.
    engine::DescribeEnum<B::ActivationType>(
        {{B::ActivationType::OnIncrease, "OnIncrease"}, {B::ActivationType::OnDecrease, "OnDecrease"}}, true);
    engine::DescribeEnum<B::BarTextType>(
        {{B::BarTextType::CurrentPercentage, "CurrentPercentage"},
         {B::BarTextType::CurrentPercentageAndTotalPercentage, "CurrentPercentageAndTotalPercentage"},
         {B::BarTextType::CurrentAmount, "CurrentAmount"},
         {B::BarTextType::CurrentAmountAndMaxAmount, "CurrentAmountAndMaxAmount"}});
    using V = ProgressBarView;
    // ProgressBarView nests its own BarTextType with the same four names as ProgressBar's. An
    // entry added to one does not reach the other, so keep the two lists in step.
    engine::DescribeEnum<V::BarTextType>(
        {{V::BarTextType::CurrentPercentage, "CurrentPercentage"},
         {V::BarTextType::CurrentPercentageAndTotalPercentage, "CurrentPercentageAndTotalPercentage"},
         {V::BarTextType::CurrentAmount, "CurrentAmount"},
         {V::BarTextType::CurrentAmountAndMaxAmount, "CurrentAmountAndMaxAmount"}});
}

} // namespace

// A component left out of this list is not registered here, even if it has its own Describe and
// ENGINE_DEFINE_TYPE.
void RegisterUITypes() {
    DescribeControllerEnums();
    DescribeScreenEnums();
    DescribeBarEnums();
    // UIScreen is registered ahead of UITutorial, which derives from it; keep a base before its
    // derived types when adding to the list.
    engine::TypeRegistry::Register<UIController>();
    engine::TypeRegistry::Register<UIAnimator>();
    engine::TypeRegistry::Register<UIOrientationLayout>();
    engine::TypeRegistry::Register<UIScreen>();
    engine::TypeRegistry::Register<UIGame>();
    engine::TypeRegistry::Register<UIMainMenu>();
    engine::TypeRegistry::Register<UIPause>();
    engine::TypeRegistry::Register<UIGameOver>();
    engine::TypeRegistry::Register<UIOptions>();
    engine::TypeRegistry::Register<UICredits>();
    engine::TypeRegistry::Register<UIConfirm>();
    engine::TypeRegistry::Register<UIInfo>();
    engine::TypeRegistry::Register<UIShop>();
    engine::TypeRegistry::Register<ShopItem>();
    engine::TypeRegistry::Register<UIScrollRectSnapScroll>();
    engine::TypeRegistry::Register<CoinContainer>();
    engine::TypeRegistry::Register<UITutorial>();
    engine::TypeRegistry::Register<UITutorialPage>();
    // The tutorial triggers go through RegisterKind instead of Register. UITutorialPage owns its
    // trigger through a unique_ptr to DynamicTutorialTrigger, so the field's type alone does not
    // say which concrete class it holds.
    engine::TypeRegistry::RegisterKind<DynamicTutorialAction>();
    engine::TypeRegistry::RegisterKind<DynamicTutorialCollection>();
    engine::TypeRegistry::RegisterKind<DynamicTutorialProximity>();
    engine::TypeRegistry::RegisterKind<DynamicTutorialTimer>();
    engine::TypeRegistry::Register<UIViewCounter>();
    engine::TypeRegistry::Register<UIViewCoin>();
    engine::TypeRegistry::Register<UIViewScore>();
    engine::TypeRegistry::Register<ProgressBar>();
    engine::TypeRegistry::Register<ProgressBarView>();
    engine::TypeRegistry::Register<UIElementAnimator>();
    // This enum is described here and not in one of the helpers, but still ahead of the
    // registration of UIColorAnimator, which declares it.
    engine::DescribeEnum<UIColorAnimator::AnimatedPropertyType>(
        {{UIColorAnimator::AnimatedPropertyType::Color, "Color"},
         {UIColorAnimator::AnimatedPropertyType::Alpha, "Alpha"}});
    engine::TypeRegistry::Register<UIColorAnimator>();
    engine::TypeRegistry::Register<UIImageSpriteAnimator>();
    engine::TypeRegistry::Register<UIButtonSpecialPlayGameAnimation>();
    engine::TypeRegistry::Register<UIButtonAndroidNativeAnimation>();
}

} // namespace game
