#pragma once
// Turns a collider's outline (in its object's space) into Box2D fixtures on
// the body it moves with. Internal to the physics module.
//
// Shapes that Box2D cannot take (too small after scaling, collinear points,
// concave or with more than eight corners) are handled here, because Debian's
// Box2D keeps its assertions and would abort: tiny or flat shapes make no
// fixture, concave and large outlines are split into convex pieces.

#include "engine/Vector.h"
#include "engine/physics/OutlinePieces.h"

#include <array>
#include <span>
#include <vector>

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class Collider2D;

class ShapeBuilder {
public:
    // `toBody` is [a, b, c, d, tx, ty]: x' = a x + c y + tx, y' = b x + d y + ty.
    ShapeBuilder(b2Body& body, const std::array<float, 6>& toBody, Collider2D& collider, bool trigger,
                 std::vector<b2Fixture*>& fixtures);

    void AddCircle(Vector2 center, float radius);
    // A closed outline; the last point joins the first. `pieces` remembers
    // how an outline that Box2D cannot take as it is was split.
    void AddPolygon(std::span<const Vector2> points, Vector2 offset, OutlinePieces& pieces);

private:
    Vector2 ToBody(Vector2 p) const;
    // A convex outline of at most eight corners, moved by `offset` and mapped
    // onto the body; whether Box2D could take it.
    bool AddMappedConvex(std::span<const Vector2> points, Vector2 offset);
    void AddConvex(std::span<const Vector2> points);
    b2FixtureDef Definition() const;

    b2Body& _body;
    const std::array<float, 6>& _toBody;
    Collider2D& _collider;
    bool _trigger;
    std::vector<b2Fixture*>& _fixtures;
};

namespace ShapeGeometry {
// Splits a simple polygon into convex pieces of at most `maxCorners` corners,
// counter-clockwise. Degenerate outlines give no pieces.
std::vector<std::vector<Vector2>> ConvexPieces(std::vector<Vector2> outline, int maxCorners);
// Whether Box2D accepts the counter-clockwise convex polygon as it is.
bool AcceptablePolygon(std::span<const Vector2> points);
} // namespace ShapeGeometry

} // namespace engine
