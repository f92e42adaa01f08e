#pragma once
// Lays out its children in a column, top to bottom (see LayoutGroup.h).

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_TYPE(VerticalLayoutGroup, LayoutGroup)
protected:
    bool IsVertical() const override { return true; }
};

} // namespace engine::ui
