/*
 * Holds a polygon outline for a 2D collider and hands it to the ShapeBuilder; SetPoints replaces
 * the outline and then reports the change.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine {

void PolygonCollider2D::Describe(TypeBuilder<PolygonCollider2D>& type) {
    type.Field("points", &PolygonCollider2D::_points);
}
ENGINE_DEFINE_TYPE(PolygonCollider2D)

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) const {
    if (_points.size() < 3) {
        Log::Error("PolygonCollider2D.points on '" + Object().Path() +
                       "' needs at least 3 points; it collides "
                       "with nothing",
                   &Object());
        return;
    }
    // _pieces is mutable, so this const method can pass the builder a split that outlives the
    // call.
    builder.AddPolygon(_points, Offset(), _pieces);
}

} // namespace engine
