#pragma once
// Internal to the UI module: turns this frame's touches and mouse into
// handler calls (see EventSystem.h). Run by the canvas system after layout.

namespace engine::ui::detail {

void RoutePointers();
void ResetPointers();

} // namespace engine::ui::detail
