/*
 * Pairs each alignment with its name in data. The order of rows here has no effect on placement:
 * the header's fractions come from the enumerators' numeric values, which must stay in rows of
 * three.
 */
#include "Alignment.h"

#include "engine/Reflect.h"

namespace engine::ui {

void DescribeAlignment() {
    DescribeEnum<Alignment>({{Alignment::UpperLeft, "UpperLeft"},
                             {Alignment::UpperCenter, "UpperCenter"},
                             {Alignment::UpperRight, "UpperRight"},
                             {Alignment::MiddleLeft, "MiddleLeft"},
                             {Alignment::MiddleCenter, "MiddleCenter"},
                             {Alignment::MiddleRight, "MiddleRight"},
                             {Alignment::LowerLeft, "LowerLeft"},
                             {Alignment::LowerCenter, "LowerCenter"},
                             {Alignment::LowerRight, "LowerRight"}});
}

} // namespace engine::ui
