#pragma once
// The light above the arena that counts a game in. On the game screen its
// animator runs the countdown ("isLightChanging"), whose events call
// PlayStartingLightBeep for each lamp and GameIsReady at the end; the ready
// flag is the game's start signal for the robots' entry moves, the spawn
// directors and the starting gates. The main menu and the game-over screen
// show the unlit light and clear the flag. Single instance, kept across scene
// loads.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"

namespace game {

class StartingLight : public engine::Component {
    ENGINE_TYPE(StartingLight, engine::Component)
public:
    static StartingLight* Instance() { return _instance.Get(); }

    // A new game: the countdown stopped, not ready.
    void Setup();
    // Countdown events.
    void PlayStartingLightBeep();
    void GameIsReady();
    // Wired to the pause button: the countdown stops and the game is not
    // ready until the animation calls GameIsReady again.
    void OnPauseMenuButtonPressed();

    bool IsGameReady() const { return _isGameReady; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    static inline engine::Ref<StartingLight> _instance;

    engine::Ref<engine::Animator> _startingLightAnimator;
    bool _isGameReady = false;
    engine::Ref<engine::SceneObject> _noLight;
};

} // namespace game
