#pragma once
// The shared base of the coin and score counters: a number shown with digit
// grouping that, when the saved amount changes, counts from the number shown
// to the new one over a given time. At most one count runs; a new change
// replaces it and starts from what is on screen, so a count never jumps back.
// The count follows scaled time, so it stands still while the game is paused.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/UI.h"

#include <cstdint>

namespace game {

class UIViewCounter : public engine::Component {
    ENGINE_TYPE(UIViewCounter, engine::Component)
public:
    // The number on screen.
    int ShownAmount() const { return _amount; }

protected:
    void OnFirstFrame() override;

    // The saved amount the counter shows.
    virtual int SavedAmount() const = 0;
    void UpdateText(float duration);
    engine::Routine CountToTarget(int targetAmount, float duration);
    void Show(int amount);

    engine::Ref<engine::ui::Text> _text;
    engine::RoutineHandle _animationRoutine;
    std::int32_t _amount = 0;
};

} // namespace game
