#pragma once
// The rich-text tags texts may carry:
//   <#RRGGBBAA> … </color>   colour (also <#RGB>, <#RGBA>, <#RRGGBB>, and <color=#…>)
//   <b> … </b>               bold
//   <size=N> … </size>       size N in canvas units
// Tag names are not case-sensitive. Each kind of tag nests on its own, so
// "<b><#FF0000FF>x</b>y</color>" is red throughout and bold only on x. A tag
// that is not one of these, or a closing tag with nothing open, is shown as
// it is written; an opening tag that is never closed lasts to the end.

#include "engine/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class RichText {
public:
    struct Run {
        std::string text;
        bool bold = false;
        bool hasColor = false;
        Color color;
        // 0: the text's own size.
        float size = 0.0f;
    };

    // Splits text into runs of one style. Empty runs are left out; neighbours
    // of the same style are joined.
    static std::vector<Run> Parse(std::string_view text);
    // The text as one plain run.
    static std::vector<Run> Plain(std::string_view text);
};

} // namespace engine::ui
