/*
 * Supplies a bare screen that reports the Tutorial type; RegisterFakeScreens has to run before the
 * type registry can know it.
 */
#include "FakeScreens.h"

#include "ui/UIScreen.h"

#include "engine/Reflect.h"

namespace game {

class TestTutorialScreen : public UIScreen {
    ENGINE_TYPE(TestTutorialScreen, UIScreen)
public:
    UIController::UIType ScreenType() const override { return UIController::UIType::Tutorial; }
};
void TestTutorialScreen::Describe(engine::TypeBuilder<TestTutorialScreen>&) {}
ENGINE_DEFINE_TYPE(TestTutorialScreen)

} // namespace game

namespace screentest {

void RegisterFakeScreens() {
    engine::TypeRegistry::Register<game::TestTutorialScreen>();
}

} // namespace screentest
