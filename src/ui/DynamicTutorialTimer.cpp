#include "DynamicTutorialTimer.h"

#include "engine/Time.h"

#include <cmath>

namespace game {

bool DynamicTutorialTimer::ConditionMet() {
    if (_timerRemaining <= 0.0f) {
        return true;
    }
    _timerRemaining -= engine::Time::UnscaledDeltaTime();
    return false;
}

std::string DynamicTutorialTimer::GetObjectiveText() const {
    return FormatObjective(ObjectiveText, static_cast<int>(std::ceil(_timerRemaining > 0.0f ? _timerRemaining : 0.0f)));
}

} // namespace game
