/*
 * Compares a controller's store pages and reward settings with what GameController itself would
 * produce, and returns the mismatches as a list. It reads the controller without changing it, and
 * one problem does not stop the later checks.
 */
#include "GameControllerChecks.h"

#include "GameController.h"

#include "engine/SceneObject.h"

#include <string_view>

namespace game {

namespace {

// A project name as ProjectName() makes them: non-empty, and nothing a store id
// could not hold.
bool IsProjectName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    // Upper-case letters, '-' and spaces fail here, matching what ProjectName lowers or removes.
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

} // namespace

DataProblems CheckGameController(const GameController& controller, const std::string& file) {
    DataProblems problems;
    const std::string path = controller.Object().Path();
    // Binds the file and object path once, so a check supplies only the field and the text.
    const auto add = [&](const char* field, std::string problem) {
        problems.push_back({file, path, field, std::move(problem)});
    };
    constexpr const char* kRunFix = " (bolt-brawl-editor fix writes it)";
    if (controller.AppleID() < 0) {
        add("_appleID", "is negative; an Apple id is 0 while the game has none");
    }
    const std::string& android = controller.AndroidURL();
    // The prefix is tested before it is cut off, so substr cannot start past the end of a shorter
    // address.
    const std::string_view prefix = GameController::kAndroidStorePage;
    if (android.empty()) {
        add("_androidURL", std::string("is empty, so Rate opens nothing") + kRunFix);
    } else if (!android.starts_with(prefix) || !IsProjectName(std::string_view(android).substr(prefix.size()))) {
        add("_androidURL", "'" + android + "' is not the game's store page" + kRunFix);
    }
    // Only the iOS page is used, so the project name can be empty. A negative id is expected as id
    // 0.
    const std::string expectedIOS = GameController::StorePagesFor("", controller.AppleID()).iOSURL;
    if (controller.IOSURL() != expectedIOS) {
        add("_iOSURL", "'" + controller.IOSURL() + "' is not the store page of Apple id " +
                           std::to_string(controller.AppleID()) + kRunFix);
    }
    // The reward as the game works it out at start: the amount, or the price of the shop item.
    if (controller.RewardVideoCoinAmount() <= 0) {
        // The blame goes to the field that decides the amount in the current mode.
        const bool setAmount = controller.CurrentCurrencyRewardVideoAdRewardAmountType() ==
                               GameController::CurrencyRewardVideoAdRewardAmountType::SetToAmount;
        add(setAmount ? "_currencyRewardVideoAdRewardAmount" : "_currencyRewardVideoAdShopItemType",
            "a rewarded video must pay at least 1");
    }
    // Needs its own check: a negative number finds no shop entry, so the reward falls back to the
    // set amount and can look fine.
    if (controller.CurrencyRewardVideoAdShopItemType() < 0) {
        add("_currencyRewardVideoAdShopItemType", "is negative; it is a shop item's number");
    }
    return problems;
}

} // namespace game
