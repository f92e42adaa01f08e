/*
 * Turns a size into a four-cornered outline for the shape builder and announces size changes
 * through the base class.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/physics/internal/ShapeBuilder.h"

#include <array>
#include <cmath>

namespace engine {

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& type) {
    type.Field("size", &BoxCollider2D::_size);
}
ENGINE_DEFINE_TYPE(BoxCollider2D)

void BoxCollider2D::SetSize(Vector2 size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) const {
    // Written as !(x >= 0) so that NaN, which fails every comparison, is rejected too; a size of
    // zero passes.
    if (!(_size.x >= 0.0f) || !(_size.y >= 0.0f) || !std::isfinite(_size.x) || !std::isfinite(_size.y)) {
        Log::Error("BoxCollider2D.size on '" + Object().Path() +
                       "' must be finite and not negative; it collides "
                       "with nothing",
                   &Object());
        return;
    }
    const Vector2 half = _size * 0.5f;
    // A size of 2 by 1 gives (-1, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5).
    const std::array<Vector2, 4> corners{
        {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}}};
    builder.AddPolygon(corners, Offset(), _pieces);
}

} // namespace engine
