#pragma once
// A simple polygon (convex or not, either winding) through `points`, moved by
// the offset. Concave outlines are split into convex pieces.

#include "engine/physics/Collider2D.h"
#include "engine/physics/OutlinePieces.h"

#include <vector>

namespace engine {

class PolygonCollider2D : public Collider2D {
    ENGINE_TYPE(PolygonCollider2D, Collider2D)
public:
    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    mutable OutlinePieces _pieces; // how the outline was last split, if it had to be
};

} // namespace engine
