#pragma once
// Lays out its children in a row, left to right (see LayoutGroup.h).

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalLayoutGroup : public LayoutGroup {
    ENGINE_TYPE(HorizontalLayoutGroup, LayoutGroup)
protected:
    bool IsVertical() const override { return false; }
};

} // namespace engine::ui
