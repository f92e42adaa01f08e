#include "engine/physics/internal/TriggerSweep.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/ColliderTable.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/LayerRules.h"

#include <box2d/box2d.h>

namespace engine {

namespace {

bool ShapesOverlap(const b2Fixture& a, const b2Body& bodyA, const b2Fixture& b, const b2Body& bodyB) {
    const b2Shape* shapeA = a.GetShape();
    const b2Shape* shapeB = b.GetShape();
    if (shapeA->GetType() == b2Shape::e_circle && shapeB->GetType() == b2Shape::e_circle) {
        // Round hit areas against round bodies are most of the arena; GJK is
        // not needed for them.
        const auto* circleA = static_cast<const b2CircleShape*>(shapeA);
        const auto* circleB = static_cast<const b2CircleShape*>(shapeB);
        const b2Vec2 centerA = b2Mul(bodyA.GetTransform(), circleA->m_p);
        const b2Vec2 centerB = b2Mul(bodyB.GetTransform(), circleB->m_p);
        const float reach = circleA->m_radius + circleB->m_radius + 10.0f * b2_epsilon;
        return b2DistanceSquared(centerA, centerB) < reach * reach;
    }
    // Box2D's own circle-against-polygon test finds the same touch as GJK,
    // skin included, for a fraction of the work.
    if (shapeA->GetType() == b2Shape::e_polygon && shapeB->GetType() == b2Shape::e_circle) {
        b2Manifold manifold;
        b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(shapeA), bodyA.GetTransform(),
                                  static_cast<const b2CircleShape*>(shapeB), bodyB.GetTransform());
        return manifold.pointCount > 0;
    }
    if (shapeA->GetType() == b2Shape::e_circle && shapeB->GetType() == b2Shape::e_polygon) {
        return ShapesOverlap(b, bodyB, a, bodyA);
    }
    return b2TestOverlap(shapeA, 0, shapeB, 0, bodyA.GetTransform(), bodyB.GetTransform());
}

} // namespace

TriggerSweep::TriggerSweep() {
    // Room for a full arena, so that steps in play do not allocate.
    _items.reserve(512);
    _firstItemOf.reserve(512);
    _boxes.reserve(512);
    _candidates.reserve(512);
}

void TriggerSweep::Rebuild(const ColliderTable& colliders, const LayerRules& rules) {
    _items.clear();
    _firstItemOf.assign(colliders.Count(), kNotListed);
    _boxes.clear();
    _triggers = 0;
    std::uint32_t anyLayers = 0;     // of all fixtures
    std::uint32_t triggerLayers = 0; // of trigger fixtures
    for (std::size_t row = 0; row < colliders.Count(); ++row) {
        const ColliderSlot& slot = colliders[row];
        const std::vector<b2Fixture*>& fixtures = colliders.Shapes(row).fixtures;
        const Collider2D& collider = *slot.collider;
        if (fixtures.empty() || !collider.IsActiveAndEnabled()) {
            continue;
        }
        const b2Body* body = fixtures.front()->GetBody();
        if (!body->IsEnabled() || body->GetType() == b2_dynamicBody) {
            continue;
        }
        const Ref<Rigidbody2D> rigidbody(colliders.AttachedBody(slot));
        _firstItemOf[row] = static_cast<std::uint32_t>(_items.size());
        for (const b2Fixture* fixture : fixtures) {
            const auto item = static_cast<std::uint32_t>(_items.size());
            _items.push_back(
                {&fixture->GetAABB(0), fixture, body, Ref<Collider2D>(slot.collider), rigidbody, slot.layer});
            _boxes.push_back({0.0f, 0.0f, 0.0f, 0.0f, collider.IsTrigger() ? item | kTrigger : item});
        }
        const std::uint32_t layerBit = LayerRules::ValidLayer(slot.layer) ? 1u << slot.layer : 0u;
        anyLayers |= layerBit;
        triggerLayers |= collider.IsTrigger() ? layerBit : 0u;
    }
    // A pair needs a trigger on one side and layers that collide.
    std::size_t kept = 0;
    for (const Box& box : _boxes) {
        const Item& item = _items[box.item & ~kTrigger];
        const std::uint32_t partners = (box.item & kTrigger) != 0 ? anyLayers : triggerLayers;
        if ((rules.CollidingLayers(item.layer) & partners) != 0) {
            _boxes[kept++] = box;
            _triggers += (box.item & kTrigger) != 0 ? 1 : 0;
        }
    }
    _boxes.resize(kept);
}

void TriggerSweep::Reshape(const ColliderTable& colliders) {
    for (const std::size_t row : colliders.Reshaped()) {
        if (row >= _firstItemOf.size() || _firstItemOf[row] == kNotListed) {
            continue; // on a dynamic body, or switched off
        }
        Item* item = &_items[_firstItemOf[row]];
        for (const b2Fixture* fixture : colliders.Shapes(row).fixtures) {
            item->fixture = fixture;
            item->box = &fixture->GetAABB(0);
            ++item;
        }
    }
}

void TriggerSweep::Scan(ColliderTable& colliders, const LayerRules& rules, ContactTracker& tracker) {
    tracker.BeginScan();
    if (colliders.TakeChanged()) {
        Rebuild(colliders, rules);
    } else {
        Reshape(colliders);
    }
    colliders.ClearReshaped();
    if (_triggers == 0) {
        return;
    }
    for (Box& box : _boxes) {
        const b2AABB& aabb = *_items[box.item & ~kTrigger].box;
        box.minX = aabb.lowerBound.x;
        box.minY = aabb.lowerBound.y;
        box.maxX = aabb.upperBound.x;
        box.maxY = aabb.upperBound.y;
    }
    // Insertion sort: the order of the last step is nearly right.
    Box* boxes = _boxes.data();
    const std::size_t count = _boxes.size();
    for (std::size_t i = 1; i < count; ++i) {
        if (boxes[i].minX >= boxes[i - 1].minX) {
            continue;
        }
        const Box moving = boxes[i];
        std::size_t j = i;
        for (; j > 0 && boxes[j - 1].minX > moving.minX; --j) {
            boxes[j] = boxes[j - 1];
        }
        boxes[j] = moving;
    }
    // Most boxes met along x miss in y; which ones do not is a coin toss for
    // the branch predictor, so they are written down without branching and
    // looked at afterwards. A row holds fewer than `count` of them.
    _candidates.resize(count);
    std::uint32_t* candidates = _candidates.data();
    for (std::size_t i = 0; i < count; ++i) {
        const Box a = boxes[i];
        std::size_t found = 0;
        for (std::size_t j = i + 1; j < count && boxes[j].minX <= a.maxX; ++j) {
            const Box& b = boxes[j];
            candidates[found] = static_cast<std::uint32_t>(j);
            found += static_cast<std::size_t>(!(b.minY > a.maxY) & !(b.maxY < a.minY) &
                                              (((a.item | b.item) & kTrigger) != 0));
        }
        const Item& x = _items[a.item & ~kTrigger];
        for (std::size_t k = 0; k < found; ++k) {
            const Item& y = _items[boxes[candidates[k]].item & ~kTrigger];
            // Items are switched on by construction; only layers and pairs are left to ask.
            if (x.body != y.body && rules.Allow(x.layer, x.collider.Id(), y.layer, y.collider.Id()) &&
                ShapesOverlap(*x.fixture, *x.body, *y.fixture, *y.body)) {
                tracker.AddOverlap(x.collider, x.rigidbody, y.collider, y.rigidbody);
            }
        }
    }
}

} // namespace engine
