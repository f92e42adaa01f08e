/*
 * Turns collider outlines into Box2D fixtures on one body. Points are mapped from the object's
 * space to the body's by a six-number affine map, put in counter-clockwise order, and checked
 * against Box2D's limits before a shape is made. Outlines that cannot go in as one convex polygon
 * are split into convex pieces by ear clipping and merging, and the split is kept in the caller's
 * OutlinePieces so later rebuilds only map it again. Each fixture made is added to the caller's
 * list.
 */
#include "engine/physics/internal/ShapeBuilder.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {

// Box2D welds corners closer than half its linear slop; pieces with such
// corners lose a corner inside b2PolygonShape::Set and may assert there.
constexpr float kWeldDistance = 0.5f * b2_linearSlop * 1.05f;
// Box2D asserts that a polygon's area is above b2_epsilon; keep well clear.
constexpr float kMinimumArea = 1e-6f;

// Positive when b points to the left of a, negative when to the right, zero when they are
// parallel.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace formula: positive for counter-clockwise points, negative for clockwise. The unit square
// from (0,0) sums to 0 + 1 + 1 + 0 = 2, so its area is 1.
float SignedArea(std::span<const Vector2> points) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % points.size()];
        twice += Cross(a, b);
    }
    return 0.5f * twice;
}

// A corner turns left by more than rounding noise.
bool TurnsLeft(Vector2 a, Vector2 b, Vector2 c) {
    const Vector2 e1 = b - a;
    const Vector2 e2 = c - b;
    // Scaling by both edge lengths makes this a test on the sine of the turn, so it does not
    // depend on the outline's size. An edge of no length gives 0 > 0 and fails.
    return Cross(e1, e2) > 1e-6f * e1.Magnitude() * e2.Magnitude();
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a corner that merely
// touches an ear blocks it.
bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// Expects a counter-clockwise loop of indices into points; one straight or right-turning corner is
// enough to fail.
bool IsConvex(const std::vector<Vector2>& points, const std::vector<int>& loop) {
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!TurnsLeft(points[loop[(i + n - 1) % n]], points[loop[i]], points[loop[(i + 1) % n]])) {
            return false;
        }
    }
    return true;
}

// Joins two counter-clockwise pieces across a shared edge when the result is
// convex and small enough.
bool TryMerge(const std::vector<Vector2>& points, const std::vector<int>& first,
              const std::vector<int>& second, int maxCorners, std::vector<int>& merged) {
    const std::size_t n = first.size();
    const std::size_t m = second.size();
    // The two corners of the shared edge are in both pieces, hence the minus 2: two triangles make
    // 4 corners, not 6.
    if (static_cast<int>(n + m) - 2 > maxCorners) {
        return false;
    }
    for (std::size_t k = 0; k < n; ++k) {
        const int u = first[k];
        const int v = first[(k + 1) % n];
        for (std::size_t l = 0; l < m; ++l) {
            // Both pieces run counter-clockwise, so an edge they share runs from u to v in one and
            // from v to u in the other.
            if (second[l] != v || second[(l + 1) % m] != u) {
                continue;
            }
            // Pieces {0,1,2} and {0,2,3} share the edge between 2 and 0. The first loop writes 0,
            // 1, 2, the second adds 3, and the result is {0,1,2,3}.
            merged.clear();
            for (std::size_t i = 0; i < n; ++i) {
                merged.push_back(first[(k + 1 + i) % n]); // v … u along the first piece
            }
            for (std::size_t i = 2; i < m; ++i) {
                merged.push_back(second[(l + i) % m]); // the second piece's corners between u and v
            }
            // Only the first shared edge is tried. On failure merged may hold the rejected loop,
            // so callers read it only after true.
            return IsConvex(points, merged);
        }
    }
    return false;
}

} // namespace

namespace ShapeGeometry {

// Returns counter-clockwise pieces of at most maxCorners corners (at least 3) in the outline's own
// space. The result is empty when a coordinate is not finite, when fewer than three distinct
// corners remain, or when the area is too small.
std::vector<std::vector<Vector2>> ConvexPieces(std::vector<Vector2> outline, int maxCorners) {
    // Drop repeated corners (also where the outline closes on itself).
    std::vector<Vector2> points;
    for (const Vector2 p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return {};
        }
        if (points.empty() || (p - points.back()).SqrMagnitude() > kWeldDistance * kWeldDistance) {
            points.push_back(p);
        }
    }
    while (points.size() > 1 &&
           (points.front() - points.back()).SqrMagnitude() <= kWeldDistance * kWeldDistance) {
        points.pop_back();
    }
    if (points.size() < 3) {
        return {};
    }
    const float area = SignedArea(points);
    if (std::fabs(area) < kMinimumArea) {
        return {};
    }
    if (area < 0.0f) {
        // The turn tests, the ear test and the merging below all take counter-clockwise order for
        // granted.
        std::reverse(points.begin(), points.end());
    }
    // Corners on a straight line add nothing and trouble the clipping below.
    for (bool removed = true; removed && points.size() >= 3;) {
        removed = false;
        for (std::size_t i = 0; i < points.size() && points.size() >= 3; ++i) {
            const std::size_t n = points.size();
            const Vector2 a = points[(i + n - 1) % n];
            const Vector2 b = points[i];
            const Vector2 c = points[(i + 1) % n];
            const Vector2 e1 = b - a;
            const Vector2 e2 = c - b;
            // The positive dot product limits this to corners where the line runs straight on; a
            // spike that doubles back on itself is kept.
            if (std::fabs(Cross(e1, e2)) <= 1e-6f * e1.Magnitude() * e2.Magnitude() &&
                Vector2::Dot(e1, e2) > 0.0f) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                // The next corner slides into slot i and is passed over in this round, and its
                // neighbours have changed, so another round is needed.
                removed = true;
            }
        }
    }
    if (points.size() < 3) {
        return {};
    }

    // Pieces hold indices rather than points, so TryMerge can match shared corners exactly, with
    // no float comparison.
    std::vector<int> all(points.size());
    std::iota(all.begin(), all.end(), 0);
    std::vector<std::vector<int>> pieces;
    if (static_cast<int>(points.size()) <= maxCorners && IsConvex(points, all)) {
        pieces.push_back(all);
    } else {
        // Ear clipping, then Hertel-Mehlhorn style merging of neighbours.
        std::vector<int> loop = all;
        while (loop.size() > 3) {
            bool clipped = false;
            const std::size_t n = loop.size();
            // The loop stops at the first ear, so n and the indices are not used after the erase
            // has made them stale.
            for (std::size_t i = 0; i < n && !clipped; ++i) {
                const int a = loop[(i + n - 1) % n];
                const int b = loop[i];
                const int c = loop[(i + 1) % n];
                if (!TurnsLeft(points[a], points[b], points[c])) {
                    continue;
                }
                // An ear may be cut only if no other corner of the remaining loop lies in its
                // triangle, otherwise the piece would cover ground outside the outline.
                const bool blocked = std::any_of(loop.begin(), loop.end(), [&](int k) {
                    return k != a && k != b && k != c &&
                           PointInTriangle(points[k], points[a], points[b], points[c]);
                });
                if (blocked) {
                    continue;
                }
                // Each ear takes one corner off the loop. An L shape with 6 corners gives three
                // ears and a last triangle, four pieces before merging.
                pieces.push_back({a, b, c});
                loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
            }
            if (!clipped) {
                break; // the outline crosses itself; keep the pieces found so far
            }
        }
        // The last triangle may have come out flat or turned the wrong way. A loop left longer
        // than 3 by the break is dropped.
        if (loop.size() == 3 && IsConvex(points, loop)) {
            pieces.push_back(loop);
        }
        std::vector<int> merged;
        // The search starts over after each join, since the indices have shifted and the grown
        // piece may join again. It ends because each join leaves one piece fewer.
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < pieces.size() && !joined; ++i) {
                for (std::size_t j = i + 1; j < pieces.size() && !joined; ++j) {
                    if (TryMerge(points, pieces[i], pieces[j], maxCorners, merged)) {
                        pieces[i] = merged;
                        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                        joined = true;
                    }
                }
            }
        }
    }

    std::vector<std::vector<Vector2>> out;
    out.reserve(pieces.size());
    for (const auto& piece : pieces) {
        std::vector<Vector2> corners;
        corners.reserve(piece.size());
        for (const int index : piece) {
            corners.push_back(points[index]);
        }
        out.push_back(std::move(corners));
    }
    return out;
}

bool AcceptablePolygon(std::span<const Vector2> points) {
    const std::size_t n = points.size();
    if (n < 3 || n > static_cast<std::size_t>(b2_maxPolygonVertices)) {
        return false;
    }
    // Every pair is measured, not just neighbours, because Box2D welds any two corners that are
    // close. The turn test also refuses clockwise order.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if ((points[i] - points[j]).SqrMagnitude() <= kWeldDistance * kWeldDistance) {
                return false;
            }
        }
        if (!TurnsLeft(points[(i + n - 1) % n], points[i], points[(i + 1) % n])) {
            return false;
        }
    }
    return SignedArea(points) > kMinimumArea;
}

} // namespace ShapeGeometry

ShapeBuilder::ShapeBuilder(b2Body& body, const std::array<float, 6>& toBody, Collider2D& collider,
                           bool trigger, std::vector<b2Fixture*>& fixtures)
    : _body(body), _toBody(toBody), _collider(collider), _trigger(trigger), _fixtures(fixtures) {}

// The map is [a, b, c, d, tx, ty]: with {2, 0, 0, 1, 5, 0} the point (1, 1) lands on (7, 1).
Vector2 ShapeBuilder::ToBody(Vector2 p) const {
    const auto& m = _toBody;
    return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]};
}

b2FixtureDef ShapeBuilder::Definition() const {
    b2FixtureDef def;
    // Triggers carry no mass, so they do not shift a body's centre.
    def.density = _trigger ? 0.0f : 1.0f;
    def.friction = 0.4f;
    def.restitution = 0.0f;
    def.isSensor = _trigger;
    // Lets a fixture handed back by Box2D be traced to its collider. It is a bare address, so the
    // collider must outlive the fixture.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&_collider);
    return def;
}

void ShapeBuilder::AddCircle(Vector2 center, float radius) {
    const auto& m = _toBody;
    // A circle cannot become an ellipse in Box2D, so the longer of the two mapped axes sets the
    // radius: a scale of 2 by 3 turns radius 0.5 into 1.5.
    const float scale = std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3]));
    const float bodyRadius = radius * scale;
    const Vector2 bodyCenter = ToBody(center);
    if (!(bodyRadius > 0.0f) || !std::isfinite(bodyRadius) || !std::isfinite(bodyCenter.x) ||
        !std::isfinite(bodyCenter.y)) {
        return; // scaled to nothing
    }
    b2CircleShape shape;
    shape.m_p.Set(bodyCenter.x, bodyCenter.y);
    shape.m_radius = bodyRadius;
    b2FixtureDef def = Definition();
    def.shape = &shape;
    // CreateFixture clones the shape, so the local one may go out of scope. The body owns the
    // fixture; the list only refers to it.
    _fixtures.push_back(_body.CreateFixture(&def));
}

// The span must hold no more than b2_maxPolygonVertices points, since the array is fixed;
// AddPolygon checks this and ConvexPieces is given the same limit. False means that no fixture was
// made.
bool ShapeBuilder::AddMappedConvex(std::span<const Vector2> points, Vector2 offset) {
    std::array<Vector2, b2_maxPolygonVertices> corners;
    for (std::size_t i = 0; i < points.size(); ++i) {
        corners[i] = ToBody(points[i] + offset);
    }
    const std::span<Vector2> convex(corners.data(), points.size());
    if (SignedArea(convex) < 0.0f) {
        std::reverse(convex.begin(), convex.end()); // either winding, or mirrored by a negative scale
    }
    if (!ShapeGeometry::AcceptablePolygon(convex)) {
        return false;
    }
    AddConvex(convex);
    return true;
}

void ShapeBuilder::AddPolygon(std::span<const Vector2> points, Vector2 offset, OutlinePieces& pieces) {
    // Boxes and other small convex outlines go to Box2D as they are. The
    // others are split once, in the object's space, and the pieces mapped to
    // the body at every rebuild: colliders that swing or scale on their body
    // (weapons, blades, dying bots) are rebuilt every step, and an affine map
    // keeps a convex piece convex.
    if (points.size() >= 3 && points.size() <= static_cast<std::size_t>(b2_maxPolygonVertices) &&
        AddMappedConvex(points, offset)) {
        return;
    }
    // The key is the outline with its offset applied, compared exactly. The map to the body is not
    // part of it, so a collider that only swings or scales keeps its split.
    const bool same =
        pieces.valid && pieces.outline.size() == points.size() &&
        std::equal(points.begin(), points.end(), pieces.outline.begin(), [offset](Vector2 p, Vector2 kept) {
            const Vector2 moved = p + offset;
            return moved.x == kept.x && moved.y == kept.y;
        });
    if (!same) {
        pieces.outline.clear();
        for (const Vector2 p : points) {
            pieces.outline.push_back(p + offset);
        }
        pieces.pieces = ShapeGeometry::ConvexPieces(pieces.outline, b2_maxPolygonVertices);
        pieces.valid = true;
        // The pieces are counter-clockwise, so their areas are positive and add up to what
        // collides. An outline of area 2 warns when less than 1.98 is covered. This runs only
        // after a new split, so rebuilds of the same outline do not repeat the warning.
        const float area = std::fabs(SignedArea(pieces.outline));
        float covered = 0.0f;
        for (const auto& piece : pieces.pieces) {
            covered += SignedArea(piece);
        }
        if (area > 1e-3f && covered < 0.99f * area) {
            Log::Warning("PolygonCollider2D: the outline crosses itself or is too thin in places; only part "
                         "of it collides",
                         &_collider.Object());
        }
    }
    for (const auto& piece : pieces.pieces) {
        AddMappedConvex(piece, {}); // pieces too small on the body make no fixture
    }
}

void ShapeBuilder::AddConvex(std::span<const Vector2> points) {
    std::array<b2Vec2, b2_maxPolygonVertices> vertices;
    for (std::size_t i = 0; i < points.size(); ++i) {
        vertices[i].Set(points[i].x, points[i].y);
    }
    b2PolygonShape shape;
    // Set builds the hull and asserts on degenerate input, which is why AddMappedConvex tests the
    // corners first.
    shape.Set(vertices.data(), static_cast<int32>(points.size()));
    b2FixtureDef def = Definition();
    def.shape = &shape;
    _fixtures.push_back(_body.CreateFixture(&def));
}

} // namespace engine
