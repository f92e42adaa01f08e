/*
 * Hands a circle of the set radius to the shape builder and announces radius changes through the
 * base class.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/physics/internal/ShapeBuilder.h"

#include <cmath>

namespace engine {

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& type) {
    type.Field("radius", &CircleCollider2D::_radius);
}
ENGINE_DEFINE_TYPE(CircleCollider2D)

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& builder) const {
    // The negated test also catches NaN, for which >= is false; isfinite is left to reject
    // infinity. Zero passes.
    if (!(_radius >= 0.0f) || !std::isfinite(_radius)) {
        Log::Error("CircleCollider2D.radius on '" + Object().Path() +
                       "' must be finite and not negative; it collides with nothing",
                   &Object());
        return;
    }
    builder.AddCircle(Offset(), _radius);
}

} // namespace engine
