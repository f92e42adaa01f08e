#pragma once
// The goal of a tutorial page that plays the game: an action to do, things to
// collect, a place to reach or a time to wait. Labels from the game count
// towards a goal when they match its Label exactly.

#include "engine/TypeInfo.h"

#include <string>

namespace game {

class DynamicTutorialTrigger : public engine::PolymorphicRecord {
    ENGINE_TYPE(DynamicTutorialTrigger, engine::PolymorphicRecord)
public:
    virtual void Setup() = 0;
    virtual void ResetCondition() = 0;
    virtual bool ConditionMet() = 0;
    virtual void AddToCondition(const std::string& label) = 0;
    virtual std::string GetObjectiveText() const = 0;

    // "{0}" in `format` becomes `value`; "{{" and "}}" stand for braces. A
    // format that does not read that way (another index, an unclosed brace)
    // is shown as it is.
    static std::string FormatObjective(const std::string& format, int value);

    std::string Label;
    std::string ObjectiveText;
};

} // namespace game
