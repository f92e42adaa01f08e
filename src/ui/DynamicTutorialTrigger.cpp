#include "DynamicTutorialTrigger.h"

namespace game {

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
