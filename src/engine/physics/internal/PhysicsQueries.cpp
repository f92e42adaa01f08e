/*
 * Runs ray and circle queries on the Box2D world and answers in colliders. Rays go through MakeRay
 * and CastRay into one callback that keeps either the nearest hit or all of them; circles collect
 * candidates by bounding box and then test the shapes themselves. Both pass over fixtures without
 * a collider, colliders not active and enabled, and layers outside the mask. Lists are sorted
 * before they are returned, since Box2D reports fixtures in no promised order. ValidRay and
 * ValidCircle hold the preconditions, which the queries do not check themselves.
 */
#include "engine/physics/internal/PhysicsQueries.h"

#include "engine/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/FixtureOwners.h"
#include "engine/physics/internal/Pose.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <optional>

namespace engine::PhysicsQueries {

namespace {

struct Ray {
    b2Vec2 from;
    b2Vec2 to;
    float length = 0.0f;
};

Ray MakeRay(Vector2 origin, Vector2 direction, float distance) {
    Ray ray;
    // ValidRay lets an infinite distance through; it is cut to the limit here.
    ray.length = std::min(distance, Physics2D::kMaxRayDistance);
    // Dividing by the magnitude lets direction have any length but zero: (3, 4) with distance 10
    // is scaled by 10 / 5 = 2, so the ray ends (6, 8) from its origin.
    const Vector2 end = origin + direction * (ray.length / direction.Magnitude());
    ray.from.Set(origin.x, origin.y);
    ray.to.Set(end.x, end.y);
    return ray;
}

struct RayQuery final : b2RayCastCallback {
    LayerMask mask;
    float length = 0.0f;
    bool all = false;
    std::vector<RaycastHit2D> hits;
    // The nearest hit when not all are wanted; kept out of the list so a
    // single ray allocates nothing.
    std::optional<RaycastHit2D> nearest;

    // The return value steers the rest of the cast: -1 skips this fixture, 1 keeps the ray at full
    // length, and a fraction cuts the ray off there.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* collider = ColliderOf(fixture);
        if (collider == nullptr || !collider->IsActiveAndEnabled() ||
            !mask.Contains(collider->Object().Layer())) {
            return -1.0f; // not there for this ray
        }
        // Box2D gives the hit as a share of the ray, so 0.25 of a ray 20 long becomes a distance
        // of 5.
        const RaycastHit2D hit{
            collider, {point.x, point.y}, {normal.x, normal.y}, fraction * length, fraction};
        if (all) {
            hits.push_back(hit);
            return 1.0f;
        }
        // At equal fractions the hit reported first stays.
        if (!nearest || fraction < nearest->fraction) {
            nearest = hit;
        }
        return fraction; // only nearer hits matter now
    }
};

RayQuery CastRay(const b2World& world, Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                 bool all) {
    const Ray ray = MakeRay(origin, direction, distance);
    RayQuery query;
    query.mask = mask;
    query.length = ray.length;
    query.all = all;
    world.RayCast(&query, ray.from, ray.to);
    return query;
}

// Orders by slot index, then generation, so results do not depend on addresses or on Box2D's tree.
bool EarlierMade(const Collider2D* a, const Collider2D* b) {
    return a->RefId().index != b->RefId().index ? a->RefId().index < b->RefId().index
                                                : a->RefId().generation < b->RefId().generation;
}

} // namespace

bool ValidRay(Vector2 origin, Vector2 direction, float distance) {
    const float magnitude = direction.Magnitude();
    // The lower bound on magnitude protects the division in MakeRay. A NaN distance fails the
    // comparison with zero.
    return Finite(origin) && std::isfinite(magnitude) && magnitude > 1e-12f && distance > 0.0f;
}

bool ValidCircle(Vector2 point, float radius) {
    // A radius of 0 is allowed and asks about a single point.
    return Finite(point) && std::isfinite(radius) && radius >= 0.0f;
}

std::optional<RaycastHit2D> Raycast(const b2World& world, Vector2 origin, Vector2 direction, float distance,
                                    LayerMask mask) {
    return CastRay(world, origin, direction, distance, mask, false).nearest;
}

std::vector<RaycastHit2D> RaycastAll(const b2World& world, Vector2 origin, Vector2 direction, float distance,
                                     LayerMask mask) {
    std::vector<RaycastHit2D> hits = CastRay(world, origin, direction, distance, mask, true).hits;
    // Sorting has to come before the pass below, which keeps the first hit it sees of each
    // collider and relies on that being the nearest.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        return x.fraction != y.fraction ? x.fraction < y.fraction : EarlierMade(x.collider, y.collider);
    });
    // A collider split into pieces is hit once, where the ray meets it first.
    std::vector<RaycastHit2D> out;
    out.reserve(hits.size());
    for (const RaycastHit2D& hit : hits) {
        // Hits on A at 0.2, B at 0.3 and A at 0.5 leave A at 0.2 and B at 0.3.
        if (std::none_of(out.begin(), out.end(),
                         [&](const RaycastHit2D& o) { return o.collider == hit.collider; })) {
            out.push_back(hit);
        }
    }
    return out;
}

void OverlapCircleAll(const b2World& world, Vector2 point, float radius, LayerMask mask,
                      std::vector<Collider2D*>& out) {
    struct Query final : b2QueryCallback {
        b2CircleShape circle;
        b2Transform identity;
        LayerMask mask;
        // The caller's own vector, so its capacity is reused from one query to the next. It also
        // serves as the record of colliders already found, so another piece of the same collider
        // is skipped.
        std::vector<Collider2D*>& found;

        explicit Query(std::vector<Collider2D*>& into) : found(into) {}

        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* collider = ColliderOf(fixture);
            if (collider == nullptr || !collider->IsActiveAndEnabled() ||
                !mask.Contains(collider->Object().Layer()) ||
                std::find(found.begin(), found.end(), collider) != found.end()) {
                return true;
            }
            // A bounding box can meet the query's box at a corner the circle does not reach, so
            // the shapes decide. The circle's centre is already in world coordinates, hence the
            // identity transform.
            if (b2TestOverlap(&circle, 0, fixture->GetShape(), 0, identity,
                              fixture->GetBody()->GetTransform())) {
                found.push_back(collider);
            }
            // True goes on to the next fixture, whether or not this one overlapped; false would
            // end the query.
            return true;
        }
    };
    out.clear();
    Query query(out);
    query.circle.m_p.Set(point.x, point.y);
    query.circle.m_radius = radius;
    query.identity.SetIdentity();
    query.mask = mask;
    b2AABB box;
    box.lowerBound.Set(point.x - radius, point.y - radius);
    box.upperBound.Set(point.x + radius, point.y + radius);
    world.QueryAABB(&query, box);
    std::sort(out.begin(), out.end(), EarlierMade);
}

} // namespace engine::PhysicsQueries
