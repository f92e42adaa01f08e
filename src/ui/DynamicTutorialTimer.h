#pragma once
// A goal met once its time has run out: "survive for 10 seconds". It counts
// real seconds, so a page that holds the game still cannot hold it up for
// ever. Its text may show the seconds left (rounded up) as {0}.

#include "DynamicTutorialTrigger.h"

namespace game {

class DynamicTutorialTimer : public DynamicTutorialTrigger {
    ENGINE_TYPE(DynamicTutorialTimer, DynamicTutorialTrigger)
public:
    void Setup() override { _timerRemaining = _timerDuration; }
    void ResetCondition() override { _timerRemaining = _timerDuration; }
    bool ConditionMet() override;
    void AddToCondition(const std::string&) override {}
    void WriteObjectiveText(std::string& out) const override;

    float TimerDuration() const { return _timerDuration; }
    void SetTimerDuration(float seconds) { _timerDuration = seconds < 0.0f ? 0.0f : seconds; }
    float TimerRemaining() const { return _timerRemaining; }

private:
    float _timerDuration = 1.0f;
    float _timerRemaining = 0.0f;
};

} // namespace game
