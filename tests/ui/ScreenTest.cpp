#include "ScreenTest.h"

#include "engine/Display.h"
#include "engine/Reflect.h"

namespace game {

// Stand-ins for the shop and the tutorial screens, so their guards can be tested
// before those screens exist.
class TestShopScreen : public UIScreen {
    ENGINE_TYPE(TestShopScreen, UIScreen)
public:
    UIController::UIType ScreenType() const override { return UIController::UIType::Shop; }
};
void TestShopScreen::Describe(engine::TypeBuilder<TestShopScreen>&) {}
ENGINE_DEFINE_TYPE(TestShopScreen)

class TestTutorialScreen : public UIScreen {
    ENGINE_TYPE(TestTutorialScreen, UIScreen)
public:
    UIController::UIType ScreenType() const override { return UIController::UIType::Tutorial; }
};
void TestTutorialScreen::Describe(engine::TypeBuilder<TestTutorialScreen>&) {}
ENGINE_DEFINE_TYPE(TestTutorialScreen)

} // namespace game

namespace screentest {

const char* Name(UIType type) {
    // Indexed by the enum's number without a range check, so the order has to follow UIType and a
    // new screen needs its name at the same position.
    static const char* names[] = {"Display", "Game",  "Privacy",  "MainMenu", "Options",  "Credits", "Shop",
                                  "Mission", "Pause", "GameOver", "Tutorial", "RateGame", "Confirm", "Info"};
    return names[static_cast<int>(type)];
}

void ScreenTest::SetUp() {
    DataFolderTest::SetUp();
    engine::TypeRegistry::Register<game::TestShopScreen>();
    engine::TypeRegistry::Register<game::TestTutorialScreen>();
}

void ScreenTest::TearDown() {
    engine::Time::SetTimeScale(1.0f);
    DataFolderTest::TearDown();
}

void ScreenTest::WriteSave(game::SaveGameData data, bool answered) {
    data.Version = engine::Application::Version();
    // Only an age range of 0 is replaced; one that the test chose itself is kept.
    if (answered && data.AgeRangeType == 0) {
        data.AgeRangeType = 2;
    }
    // The digest is taken after the last change to the data, since a later edit would no longer
    // match it.
    data.HashOfContents = game::SaveFile::Digest(game::SaveFile::ToText(data));
    WriteFile(dataDir / "GameData.dat", game::SaveFile::ToText(data));
}

void ScreenTest::WriteHackedSave() {
    game::SaveGameData data;
    data.Version = engine::Application::Version();
    data.AgeRangeType = 2;
    data.HashOfContents = std::string(64, '0');
    WriteFile(dataDir / "GameData.dat", game::SaveFile::ToText(data));
}

void ScreenTest::Launch(const char* scene) {
    engine::SceneManager::LoadSceneNow(scene);
    Frames(1);
}

void ScreenTest::Reach(const std::vector<UIType>& history) {
    game::UIController& ui = Ui();
    // Emptied first, so that the stack holds exactly the given history.
    while (!ui.UIStack().empty()) {
        ui.PopUI();
    }
    for (UIType type : history) {
        ui.PushUI(type);
    }
}

void ScreenTest::Reach(UIType screen) {
    switch (screen) {
    case UIType::Display:
        // The vector is spelled out because a braced list of one UIType would pick the other
        // overload, this function, and call itself without end.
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

engine::SceneObject* ScreenTest::ScreenObject(const char* name) {
    return engine::FindObjectByPath(std::string("UI/Canvas/") + name);
}

void ScreenTest::PressKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    engine::PlatformEvents::Dispatch(e);
    e.type = SDL_KEYUP;
    engine::PlatformEvents::Dispatch(e);
}

} // namespace screentest
