#pragma once
// Screens over the small fixture scenes ScreenFlow / ScreenPrivacy: the game's
// controllers, a UI controller and one bare object per screen (a component, a
// UIAnimator and a panel). ScreenFlow's shop and tutorial are the real ones:
// the shop without a catalogue (no tiles), the tutorial switched off with one
// page to read.

#include "support/DataFolderTest.h"
#include "support/SaveFixture.h"

#include "save/SaveFile.h"
#include "save/SaveGameController.h"
#include "ui/UIController.h"
#include "ui/UIScreen.h"

#include "engine/Core.h"
#include "engine/Display.h"
#include "engine/Host.h"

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

inline const char* Name(UIType type) {
    static const char* names[] = {"Display", "Game",  "Privacy",  "MainMenu", "Options",  "Credits", "Shop",
                                  "Mission", "Pause", "GameOver", "Tutorial", "RateGame", "Confirm", "Info"};
    return names[static_cast<int>(type)];
}

class ScreenTest : public testsupport::DataFolderTest {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        DataFolderTest::TearDown();
    }

    static game::UIController& Ui() { return *game::UIController::Instance(); }
    static game::SaveGameData& Data() { return game::SaveGameController::Instance()->SaveGameData(); }

    // A save file as the game writes it; `answered` skips the privacy question.
    void WriteSave(game::SaveGameData data, bool answered = true) {
        if (answered && data.AgeRangeType == 0) {
            data.AgeRangeType = 2;
        }
        testsupport::WriteSaveFile(dataDir, data);
    }

    // A save file whose digest no longer matches its text.
    void WriteHackedSave() {
        game::SaveGameData data;
        data.Version = engine::Application::Version();
        data.AgeRangeType = 2;
        data.HashOfContents = std::string(64, '0');
        WriteFile(dataDir / "GameData.dat", game::SaveFile::ToText(data));
    }

    // Loads the scene and runs its first frame.
    static void Launch(const char* scene = "ScreenFlow") {
        engine::SceneManager::LoadSceneNow(scene);
        Frames(1);
    }

    // Puts the controller on `screen` with the history the game's own flow
    // leaves behind it (the pause over the game, the options over nothing).
    static void Reach(const std::vector<UIType>& history) {
        game::UIController& ui = Ui();
        while (!ui.UIStack().empty()) {
            ui.PopUI();
        }
        for (UIType type : history) {
            ui.PushUI(type);
        }
    }
    static void Reach(UIType screen) {
        switch (screen) {
        case UIType::Display:
            Reach(std::vector<UIType>{UIType::Display});
            return;
        case UIType::Pause:
        case UIType::GameOver:
        case UIType::Tutorial:
            Reach({UIType::Display, UIType::Game, screen});
            return;
        case UIType::Confirm:
        case UIType::Info:
            Reach({UIType::Display, UIType::MainMenu, screen});
            return;
        default:
            Reach({UIType::Display, screen});
            return;
        }
    }

    static engine::SceneObject* ScreenObject(const char* name) {
        return engine::FindObjectByPath(std::string("UI/Canvas/") + name);
    }

    static void PressKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        engine::PlatformEvents::Dispatch(e);
        e.type = SDL_KEYUP;
        engine::PlatformEvents::Dispatch(e);
    }
};

} // namespace screentest
