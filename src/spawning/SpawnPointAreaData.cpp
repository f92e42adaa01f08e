/*
 * Tells the engine's reflection which member stands behind each field name of the three area
 * shapes.
 */
#include "SpawnPointAreaData.h"

#include "engine/Reflect.h"
#include "engine/physics/Physics.h"

namespace game {

// Radius is the reach from Origin, not the full width: a radius of 3 covers 6 units across.
void SpawnPointAreaCircleData::Describe(engine::FieldListBuilder<SpawnPointAreaCircleData>& fields) {
    fields.Field("Origin", &SpawnPointAreaCircleData::Origin)
        .Field("Radius", &SpawnPointAreaCircleData::Radius)
        .Field("AllowOverlap", &SpawnPointAreaCircleData::AllowOverlap)
        .Field("AvoidingLayer", &SpawnPointAreaCircleData::AvoidingLayer)
        .Field("AvoidingRadius", &SpawnPointAreaCircleData::AvoidingRadius);
}

// Width and Height are full sizes, not half ones: a width of 4 reaches 2 units to each side of
// Origin.
void SpawnPointAreaRectangleData::Describe(engine::FieldListBuilder<SpawnPointAreaRectangleData>& fields) {
    fields.Field("Origin", &SpawnPointAreaRectangleData::Origin)
        .Field("Width", &SpawnPointAreaRectangleData::Width)
        .Field("Height", &SpawnPointAreaRectangleData::Height)
        .Field("AllowOverlap", &SpawnPointAreaRectangleData::AllowOverlap)
        .Field("AvoidingLayer", &SpawnPointAreaRectangleData::AvoidingLayer)
        .Field("AvoidingRadius", &SpawnPointAreaRectangleData::AvoidingRadius);
}

// Both pairs are full sizes round the same Origin, and the inner size must not exceed the outer
// one. Outer width 20 and inner width 16 leave side bands 2 units deep, from 8 to 10 on either
// side.
void SpawnPointAreaBoundsData::Describe(engine::FieldListBuilder<SpawnPointAreaBoundsData>& fields) {
    fields.Field("Origin", &SpawnPointAreaBoundsData::Origin)
        .Field("OuterBoundsWidth", &SpawnPointAreaBoundsData::OuterBoundsWidth)
        .Field("OuterBoundsHeight", &SpawnPointAreaBoundsData::OuterBoundsHeight)
        .Field("InnerBoundsWidth", &SpawnPointAreaBoundsData::InnerBoundsWidth)
        .Field("InnerBoundsHeight", &SpawnPointAreaBoundsData::InnerBoundsHeight)
        .Field("AllowOverlap", &SpawnPointAreaBoundsData::AllowOverlap)
        .Field("AvoidingLayer", &SpawnPointAreaBoundsData::AvoidingLayer)
        .Field("AvoidingRadius", &SpawnPointAreaBoundsData::AvoidingRadius);
}

} // namespace game
