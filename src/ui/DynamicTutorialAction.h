/*
 * Keeps one flag that a matching label sets and that stays set until Setup or ResetCondition
 * clears it. ConditionMet therefore goes on returning true on later calls, and repeated labels
 * change nothing.
 */
#pragma once
// A goal met once its label arrives: "pick up a weapon".

#include "DynamicTutorialTrigger.h"

namespace game {

class DynamicTutorialAction : public DynamicTutorialTrigger {
    ENGINE_TYPE(DynamicTutorialAction, DynamicTutorialTrigger)
public:
    void Setup() override { _actionReceived = false; }
    void ResetCondition() override { _actionReceived = false; }
    bool ConditionMet() override { return _actionReceived; }
    void AddToCondition(const std::string& label) override {
        if (label == Label) {
            _actionReceived = true;
        }
    }
    void WriteObjectiveText(std::string& out) const override { out.assign(ObjectiveText); }

private:
    bool _actionReceived = false;
};

} // namespace game
