#pragma once
// Screens over the small fixture scenes ScreenFlow / ScreenPrivacy: the game's
// controllers, a UI controller and one bare object per screen (a component, a
// UIAnimator and a panel). The shop and the tutorial are stand-in screens.

#include "flow/FlowTest.h"

#include "flow/SaveFile.h"
#include "flow/SaveGameController.h"
#include "ui/UIController.h"
#include "ui/UIScreen.h"

#include "engine/Core.h"

#include <SDL.h>

#include <vector>

namespace screentest {

using UIType = game::UIController::UIType;

// Every UIType, in order.
inline const std::vector<UIType>& AllScreens() {
    static const std::vector<UIType> all = {
        UIType::Display,  UIType::Game,     UIType::Privacy, UIType::MainMenu, UIType::Options,
        UIType::Credits,  UIType::Shop,     UIType::Mission, UIType::Pause,    UIType::GameOver,
        UIType::Tutorial, UIType::RateGame, UIType::Confirm, UIType::Info};
    return all;
}

const char* Name(UIType type);

class ScreenTest : public flowtest::DataFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A save file as the game writes it; `answered` skips the privacy question.
    void WriteSave(game::SaveGameData data, bool answered = true);
    // A save file whose digest no longer matches its text.
    void WriteHackedSave();
    // Loads the scene and runs its first frame.
    void Launch(const char* scene = "ScreenFlow");

    static game::UIController& Ui() { return *game::UIController::Instance(); }
    static game::SaveGameData& Data() { return game::SaveGameController::Instance()->SaveGameData(); }

    // Puts the controller on `screen` with the history the game's own flow
    // leaves behind it (the pause over the game, the options over nothing).
    static void Reach(UIType screen);
    static void Reach(const std::vector<UIType>& history);
    static engine::SceneObject* ScreenObject(const char* name);
    static void PressKey(SDL_Keycode key);
};

} // namespace screentest
