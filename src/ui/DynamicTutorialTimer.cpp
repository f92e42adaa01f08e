/*
 * Counts down inside ConditionMet itself, so the timer only moves while it is polled, and it
 * should be polled once a frame. Setup has to come first: the remaining time starts at 0, which
 * reads as finished.
 */
#include "DynamicTutorialTimer.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

#include <cmath>
#include <limits>

namespace game {

void DynamicTutorialTimer::Describe(engine::TypeBuilder<DynamicTutorialTimer>& type) {
    type.Field("_timerDuration", &DynamicTutorialTimer::_timerDuration,
               engine::FieldRange(0, std::numeric_limits<double>::infinity()));
}
ENGINE_DEFINE_TYPE(DynamicTutorialTimer)

bool DynamicTutorialTimer::ConditionMet() {
    // Tested before subtracting: 1 second polled in 0.5 second frames returns false twice and true
    // on the third call.
    if (_timerRemaining <= 0.0f) {
        return true;
    }
    _timerRemaining -= engine::Time::UnscaledDeltaTime();
    return false;
}

void DynamicTutorialTimer::WriteObjectiveText(std::string& out) const {
    FormatObjective(ObjectiveText, static_cast<int>(std::ceil(_timerRemaining > 0.0f ? _timerRemaining : 0.0f)), out);
}

} // namespace game
