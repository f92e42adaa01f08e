/*
 * Holds the placeholder formatting shared by the goals that show a number, and the type
 * descriptions of the base, action and collection goals, whose other methods sit in their headers.
 * The collection passes the count still to come, the timer its seconds left.
 */
#include "DynamicTutorialTrigger.h"

#include "DynamicTutorialAction.h"
#include "DynamicTutorialCollection.h"

#include "engine/Reflect.h"

#include <cstdio>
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

void DynamicTutorialTrigger::FormatObjective(const std::string& format, int value, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                ++i;
            } else if (format.compare(i, 3, "{0}") == 0) {
                char digits[16];
                const int length = std::snprintf(digits, sizeof digits, "%d", value);
                out.append(digits, static_cast<std::size_t>(length));
                // The loop adds one more, which passes all three characters of "{0}".
                i += 2;
            } else {
                // Replaces whatever was built so far, so a half-formatted text is never shown.
                out.assign(format);
                return;
            }
        } else if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
            } else {
                out.assign(format);
                return;
            }
        } else {
            out += c;
        }
    }
}

} // namespace game
