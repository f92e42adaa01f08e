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
    // The text into `out` (replaced), in the room it has: the page asks for
    // it every frame.
    virtual void WriteObjectiveText(std::string& out) const = 0;
    std::string GetObjectiveText() const {
        std::string out;
        WriteObjectiveText(out);
        return out;
    }

    // "{0}" in `format` becomes `value`; "{{" and "}}" stand for braces. A
    // format that does not read that way (another index, an unclosed brace)
    // is shown as it is.
    static void FormatObjective(const std::string& format, int value, std::string& out);
    static std::string FormatObjective(const std::string& format, int value) {
        std::string out;
        FormatObjective(format, value, out);
        return out;
    }

    std::string Label;
    std::string ObjectiveText;
};

} // namespace game
