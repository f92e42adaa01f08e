#pragma once
// The three shapes a spawn may be drawn from, in world units: a circle, a
// rectangle centred on its origin, and the ring between two such rectangles
// (the "bounds" of the arena). With AllowOverlap false, a drawn position is
// turned away while a collider on AvoidingLayer lies within AvoidingRadius.

#include "engine/Vector.h"
#include "engine/physics/Physics.h"

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct SpawnPointAreaCircleData {
    engine::Vector2 Origin{0.0f, 0.0f};
    float Radius = 1.0f;
    bool AllowOverlap = true;
    engine::LayerMask AvoidingLayer;
    float AvoidingRadius = 0.0f;

    static void Describe(engine::FieldListBuilder<SpawnPointAreaCircleData>& fields);
};

struct SpawnPointAreaRectangleData {
    engine::Vector2 Origin{0.0f, 0.0f};
    float Width = 1.0f;
    float Height = 1.0f;
    bool AllowOverlap = true;
    engine::LayerMask AvoidingLayer;
    float AvoidingRadius = 0.0f;

    static void Describe(engine::FieldListBuilder<SpawnPointAreaRectangleData>& fields);
};

struct SpawnPointAreaBoundsData {
    engine::Vector2 Origin{0.0f, 0.0f};
    float OuterBoundsWidth = 2.0f;
    float OuterBoundsHeight = 2.0f;
    float InnerBoundsWidth = 1.0f;
    float InnerBoundsHeight = 1.0f;
    bool AllowOverlap = true;
    engine::LayerMask AvoidingLayer;
    float AvoidingRadius = 0.0f;

    static void Describe(engine::FieldListBuilder<SpawnPointAreaBoundsData>& fields);
};

} // namespace game
