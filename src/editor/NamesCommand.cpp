/*
 * Gathers the ad unit names and store pages, prints them and tries to copy them to the clipboard.
 * `DesignerNames` builds the list from the product name and the loaded Game scene; `RunNames`
 * filters it by the command-line word and passes the joined texts to `CopyToClipboard`.
 */
#include "NamesCommand.h"

#include "DataFolder.h"

#include "common/StringExtension.h"
#include "flow/GameController.h"

#include "engine/Application.h"
#include "engine/Core.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace editor {

namespace {

// White space is removed from the joined text: a product called "My Game" gives
// "MyGame_Android_Banner".
std::string AdUnitName(const char* suffix) {
    return game::StringExtension::RemoveWhiteSpaces(engine::Application::ProductName() + suffix);
}

// Copies through the desktop's clipboard when there is a desktop to copy to.
bool CopyToClipboard(const std::string& text) {
    // Without an X11 or Wayland display, SDL's video is not even started.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    bool copied = false;
    // SDL can also run on drivers that have no desktop behind them, where a copied text would
    // reach nobody.
    if (driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) {
        copied = SDL_SetClipboardText(text.c_str()) == 0;
    }
    // Quitting hands the text to the desktop's clipboard keeper.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return copied;
}

int RunNames(const std::string& which) {
    const std::vector<NamedText> names = DesignerNames();
    std::string copied;
    for (const NamedText& name : names) {
        // An empty `which` stands for all names.
        if (!which.empty() && which != name.which) {
            continue;
        }
        if (name.text.empty()) {
            std::printf("%s: (none yet)\n", name.label.c_str());
            continue;
        }
        std::printf("%s: %s\n", name.label.c_str(), name.text.c_str());
        // Line breaks go between texts only, so a single name is copied without one.
        copied += (copied.empty() ? "" : "\n") + name.text;
    }
    if (copied.empty()) {
        // Having no text is a failure only when one name was asked for.
        return which.empty() ? 0 : 1;
    }
    // A failed copy still returns 0, as the texts have been printed.
    std::printf(CopyToClipboard(copied) ? "copied to the clipboard\n" : "no display: nothing copied\n");
    return 0;
}

} // namespace

std::vector<NamedText> DesignerNames() {
    std::vector<NamedText> names{
        {"banner", "Banner ad unit", AdUnitName("_Android_Banner")},
        {"interstitial", "Interstitial ad unit", AdUnitName("_Android_Interstitial")},
        {"rewarded-video", "Rewarded video ad unit", AdUnitName("_Android_RewardedVideo")},
    };
    // Both stay empty when the scene cannot be loaded or has no controller, and are then printed
    // as "(none yet)".
    std::string android;
    std::string iOS;
    (void)WithScene("Game", [&] {
        if (const game::GameController* controller =
                engine::FindFirst<game::GameController>(engine::IncludeInactive::Yes)) {
            android = controller->AndroidURL();
            // With no Apple id there is no iOS page to name yet.
            iOS = controller->AppleID() > 0 ? controller->IOSURL() : std::string();
        }
    });
    names.push_back({"android-store", "Android store page", android});
    names.push_back({"ios-store", "iOS store page", iOS});
    return names;
}

CommandRun SetUpNamesCommand(CLI::App& command) {
    auto which = std::make_shared<std::string>();
    command.add_option("WHICH", *which, "Only this one")
        ->check(CLI::IsMember({"banner", "interstitial", "rewarded-video", "android-store", "ios-store"}));
    return [which] { return RunNames(*which); };
}

} // namespace editor
