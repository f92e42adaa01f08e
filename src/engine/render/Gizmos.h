#pragma once
// Wire shapes drawn over the frame for designers (spawn points, areas,
// bounds, rays): world-space lines through the main camera, drawn after the
// world and the interface so nothing hides them. Shapes are given again every
// frame; painters registered here are asked for theirs just before drawing.
//
//   Gizmos::AddPainter(&DrawSpawnPoints);   // once
//   void DrawSpawnPoints() { Gizmos::WireCircle(point, radius, Color::Yellow()); }
//
// Nothing is drawn, and painters are not called, while gizmos are switched off.

#include "engine/Color.h"
#include "engine/Vector.h"

namespace engine::Gizmos {

void SetEnabled(bool enabled);
bool Enabled();

void Line(const Vector3& from, const Vector3& to, const Color& color);
// `direction` scaled by its length: the segment from `from` to `from + direction`.
void Ray(const Vector3& from, const Vector3& direction, const Color& color);
// On the z = 0 plane.
void WireCircle(const Vector3& center, float radius, const Color& color);
// An axis-aligned rectangle on the z = 0 plane.
void WireRect(const Vector3& center, const Vector2& size, const Color& color);

using Painter = void (*)();
// Called once a frame while gizmos are on; adding one twice keeps one.
void AddPainter(Painter painter);

// Lines queued this frame (tests).
int PendingLineCount();

} // namespace engine::Gizmos
