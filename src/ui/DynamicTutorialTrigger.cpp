#include "DynamicTutorialTrigger.h"

#include "DynamicTutorialAction.h"
#include "DynamicTutorialCollection.h"

#include "engine/Reflect.h"

#include <limits>

namespace game {

void DynamicTutorialTrigger::Describe(engine::TypeBuilder<DynamicTutorialTrigger>& type) {
    type.Field("Label", &DynamicTutorialTrigger::Label).Field("ObjectiveText", &DynamicTutorialTrigger::ObjectiveText);
}
ENGINE_DEFINE_TYPE(DynamicTutorialTrigger)

// What is received or collected is the goal's state, not a setting.
void DynamicTutorialAction::Describe(engine::TypeBuilder<DynamicTutorialAction>&) {}
ENGINE_DEFINE_TYPE(DynamicTutorialAction)

void DynamicTutorialCollection::Describe(engine::TypeBuilder<DynamicTutorialCollection>& type) {
    type.Field("_collectionTargetTransformContainer", &DynamicTutorialCollection::_collectionTargetTransformContainer)
        .Field("_itemsToCollect", &DynamicTutorialCollection::_itemsToCollect,
               engine::FieldRange(1, std::numeric_limits<double>::infinity()));
}
ENGINE_DEFINE_TYPE(DynamicTutorialCollection)

std::string DynamicTutorialTrigger::FormatObjective(const std::string& format, int value) {
    std::string out;
    out.reserve(format.size() + 4);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                ++i;
            } else if (format.compare(i, 3, "{0}") == 0) {
                out += std::to_string(value);
                i += 2;
            } else {
                return format;
            }
        } else if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
            } else {
                return format;
            }
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace game
