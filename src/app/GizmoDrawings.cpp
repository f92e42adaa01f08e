/*
 * Draws the otherwise invisible layout of the arena as debug lines: bounds, points, spawn areas,
 * camera limits and the bots' targets. Each painter takes no arguments, looks up what it needs
 * afresh whenever it runs, and draws nothing when that is absent, so it holds no pointer from one
 * call to the next. The painters only read the game's state and share nothing but colours and a
 * mark size. One table lists them, and a single call switches the drawing on and registers every
 * row.
 */
#include "GizmoDrawings.h"

#include "arena/PlayerController.h"
#include "arena/SpawnpointManager.h"
#include "behaviour/EntityBehaviour.h"
#include "camera/CameraController.h"
#include "spawning/SpawnController.h"

#include "engine/Core.h"
#include "engine/render/Render.h"

namespace app {

namespace {

using engine::Color;
using engine::Gizmos::Line;
using engine::Gizmos::WireCircle;
using engine::Gizmos::WireRect;
using engine::Vector2;
using engine::Vector3;

constexpr Color kEntranceColor{1.0f, 0.55f, 0.1f, 1.0f};
constexpr Color kWaypointColor{0.3f, 0.85f, 1.0f, 1.0f};
constexpr Color kCoinColor{1.0f, 0.81f, 0.18f, 1.0f};
constexpr Color kWeaponColor{0.85f, 0.45f, 1.0f, 1.0f};
constexpr Color kSafetyColor{0.6f, 1.0f, 0.6f, 1.0f};
constexpr Color kArenaBoundsColor{0.2f, 1.0f, 0.35f, 1.0f};
constexpr Color kMenuPathColor{1.0f, 1.0f, 1.0f, 0.6f};
// Serves as a circle's radius and as half the length of a cross's arm, so both kinds of mark are
// 0.36 units wide.
constexpr float kMarkRadius = 0.18f;

// `size` reaches from the centre to the end of an arm. The depth of `at` is dropped, so the cross
// lies flat at z 0.
void Cross(const Vector3& at, float size, const Color& color) {
    Line({at.x - size, at.y, 0.0f}, {at.x + size, at.y, 0.0f}, color);
    Line({at.x, at.y - size, 0.0f}, {at.x, at.y + size, 0.0f}, color);
}

void Marks(const game::SpawnpointManager::PointList& points, const Color& color, bool circle) {
    for (const auto& point : points) {
        // An entry whose transform is null is skipped, and the rest of the list is still drawn.
        if (const engine::Transform* transform = point.Get()) {
            circle ? WireCircle(transform->Position(), kMarkRadius, color)
                   : Cross(transform->Position(), kMarkRadius, color);
        }
    }
}

// The rectangle the player is kept in: the four bound objects' edges.
void DrawArenaBounds() {
    const game::PlayerController* player = game::PlayerController::Instance();
    if (player == nullptr) {
        return;
    }
    const engine::Transform* upper = player->UpperAreaBoundTransform();
    const engine::Transform* lower = player->LowerAreaBoundTransform();
    const engine::Transform* left = player->LeftAreaBoundTransform();
    const engine::Transform* right = player->RightAreaBoundTransform();
    // Each bound gives one edge of the rectangle, so all four must be there. Leaving here also
    // skips the menu path below.
    if (upper == nullptr || lower == nullptr || left == nullptr || right == nullptr) {
        return;
    }
    const float top = upper->Position().y;
    const float bottom = lower->Position().y;
    const float x0 = left->Position().x;
    const float x1 = right->Position().x;
    // WireRect takes a centre and a size, so the edges are converted: left -4 and right 6 give
    // centre 1 and width 10.
    WireRect({(x0 + x1) * 0.5f, (top + bottom) * 0.5f, 0.0f}, {x1 - x0, top - bottom}, kArenaBoundsColor);
    // The main menu's wander, point to point.
    const auto& waypoints = player->Waypoints();
    // Writing i + 1 < size keeps an empty list out of the loop, where size - 1 would wrap round to
    // a huge unsigned number. Four waypoints give three lines, and the path is not closed.
    for (std::size_t i = 0; i + 1 < waypoints.size(); ++i) {
        const engine::Transform* a = waypoints[i].Get();
        const engine::Transform* b = waypoints[i + 1].Get();
        if (a != nullptr && b != nullptr) {
            Line(a->Position(), b->Position(), kMenuPathColor);
        }
    }
}

// Bot entrances with the first point each bot drives to, the roaming
// waypoints, and where coins, weapons and the safety retreats go.
void DrawArenaPoints() {
    const game::SpawnpointManager* points = game::SpawnpointManager::Instance();
    if (points == nullptr) {
        return;
    }
    const auto& entrances = points->BotSpawnPoints();
    const auto& firstMoves = points->InitialMovementPoints();
    // An entrance and its first move are paired by index, so the order of both lists matters.
    for (std::size_t i = 0; i < entrances.size(); ++i) {
        const engine::Transform* entrance = entrances[i].Get();
        if (entrance == nullptr) {
            continue;
        }
        WireCircle(entrance->Position(), kMarkRadius * 2.0f, kEntranceColor);
        // The lists may differ in length and a slot may be empty; such an entrance keeps its
        // circle and just gets no line.
        if (i < firstMoves.size() && firstMoves[i].Get() != nullptr) {
            Line(entrance->Position(), firstMoves[i]->Position(), kEntranceColor);
        }
    }
    Marks(firstMoves, kEntranceColor, false);
    Marks(points->MovementPoints(), kWaypointColor, false);
    Marks(points->CoinSpawnPoints(), kCoinColor, true);
    Marks(points->WeaponSpawnPoints(), kWeaponColor, true);
    // The loop goes over the addresses of the four lists, so no list is copied to be drawn.
    for (const auto* list : {&points->UpperSafetyPoints(), &points->LowerSafetyPoints(), &points->LeftSafetyPoints(),
                             &points->RightSafetyPoints()}) {
        Marks(*list, kSafetyColor, false);
    }
}

// Where the camera's root may go, and the line to what it follows.
void DrawCameraBounds() {
    const game::CameraController* camera = game::CameraController::Instance();
    if (camera == nullptr) {
        return;
    }
    // The switch governs the rectangle alone; the follow line further down is drawn either way.
    if (camera->MovementBoundsOn()) {
        const Vector2 origin = camera->BoundingOrigin();
        const Vector2 reach = camera->BoundingDistanceFromOrigin();
        // The reach runs from the centre to an edge, hence the doubling: origin 1 with reach 3
        // spans -2 to 4, a width of 6. Taking the absolute value makes a reach of -3 draw the same
        // rectangle.
        WireRect({origin.x, origin.y, 0.0f}, {2.0f * std::abs(reach.x), 2.0f * std::abs(reach.y)},
                 camera->BoundingAreaColor());
    }
    const engine::Transform* root = camera->CameraTransform();
    const engine::Transform* target = camera->FollowTargetTransform();
    if (root != nullptr && target != nullptr) {
        Cross(root->Position(), kMarkRadius, camera->FollowTargetColor());
        Line(root->Position(), target->Position(), camera->FollowTargetColor());
    }
}

// Spawn points with their scatter radii and the spawn areas as the spawner holds them.
void DrawSpawnPlaces() {
    const game::SpawnController* spawner = game::SpawnController::Instance();
    if (spawner == nullptr) {
        return;
    }
    constexpr Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
    constexpr Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
    for (const game::SpawnPointData& point : spawner->SpawnPoints()) {
        if (const engine::Transform* transform = point.SpawnPointTransform()) {
            // The range's y is drawn in yellow and its x in cyan, both around the same point.
            WireCircle(transform->Position(), point.SpawnpointRadiusRange.y, Color::Yellow());
            WireCircle(transform->Position(), point.SpawnpointRadiusRange.x, kCyan);
        }
    }
    // The three area kinds have separate switches, so several can show at once, and a kind that is
    // off stays hidden even if it holds areas.
    if (spawner->UseCircle()) {
        for (const auto& circle : spawner->CircleAreas()) {
            WireCircle({circle.Origin.x, circle.Origin.y, 0.0f}, circle.Radius, kMagenta);
        }
    }
    if (spawner->UseRectangle()) {
        for (const auto& rectangle : spawner->RectangleAreas()) {
            WireRect({rectangle.Origin.x, rectangle.Origin.y, 0.0f}, {rectangle.Width, rectangle.Height}, Color::Blue());
        }
    }
    if (spawner->UseBounds()) {
        for (const auto& bounds : spawner->BoundsAreas()) {
            const Vector3 origin{bounds.Origin.x, bounds.Origin.y, 0.0f};
            // The outer and inner rectangles share one origin, so the band between them is equally
            // wide on opposite sides.
            WireRect(origin, {bounds.OuterBoundsWidth, bounds.OuterBoundsHeight}, Color::Green());
            WireRect(origin, {bounds.InnerBoundsWidth, bounds.InnerBoundsHeight}, Color::Red());
        }
    }
}

// Each running graph's target and the rays of its last avoidance check (a
// ray that met something in red).
void DrawBehaviourTargets() {
    constexpr Color kTargetColor{1.0f, 0.5f, 0.31f, 1.0f};
    constexpr Color kRayColor{1.0f, 0.92f, 0.016f, 1.0f};
    for (const game::EntityBehaviour* behaviour : engine::FindAll<game::EntityBehaviour>()) {
        const Vector3 at = behaviour->GetTransform().Position();
        const Vector3 target = behaviour->TargetPoint();
        Line(at, target, kTargetColor);
        Cross(target, kMarkRadius, kTargetColor);
        for (const auto& ray : behaviour->AvoidanceRays()) {
            // A ray without length has no segment to draw.
            if (ray.length <= 0.0f) {
                continue;
            }
            // The flat ray is lifted to z 0 and ends at origin plus direction times length: from
            // (1, 2) along (0, 1) with length 3 it ends at (1, 5).
            const Vector3 from{ray.origin.x, ray.origin.y, 0.0f};
            Line(from, from + Vector3{ray.direction.x, ray.direction.y, 0.0f} * ray.length,
                 ray.hit ? Color::Red() : kRayColor);
        }
    }
}

// A new drawing needs a function without arguments and a row here; ShowGizmoDrawings registers the
// rows in this order.
constexpr GizmoDrawing kDrawings[] = {
    {"arena bounds and the menu path", &DrawArenaBounds},
    {"bot entrances, waypoints, coin, weapon and safety points", &DrawArenaPoints},
    {"camera bounds and follow target", &DrawCameraBounds},
    {"spawn points with their radii and the spawn areas", &DrawSpawnPlaces},
    {"behaviour targets and avoidance rays", &DrawBehaviourTargets},
};

} // namespace

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const GizmoDrawing> GizmoDrawings() { return kDrawings; }

// This may run before a scene is loaded, because the painters look for their objects only when
// they are called.
void ShowGizmoDrawings() {
    engine::Gizmos::SetEnabled(true);
    for (const GizmoDrawing& drawing : kDrawings) {
        engine::Gizmos::AddPainter(drawing.draw);
    }
}

} // namespace app
