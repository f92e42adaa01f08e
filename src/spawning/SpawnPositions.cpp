// SpawnController: where in the arena a spawn may go (numbered points and the
// three kinds of area).

#include "SpawnController.h"

#include "common/RandomExtension.h"
#include "diagnostics/Debug.h"

#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/SceneObject.h"
#include "engine/physics/Physics.h"

#include <string>

namespace game {

namespace {

// Spawn areas lie on the plane z = 0, so a drawn point gets that depth.
engine::Vector3 Flat(engine::Vector2 point) { return {point.x, point.y, 0.0f}; }

engine::Vector2 DrawIn(const SpawnPointAreaCircleData& area) {
    return area.Origin + engine::Random::InsideUnitCircle() * area.Radius;
}

engine::Vector2 DrawIn(const SpawnPointAreaRectangleData& area) {
    const float x = area.Origin.x + engine::Random::Range(-area.Width / 2.0f, area.Width / 2.0f);
    const float y = area.Origin.y + engine::Random::Range(-area.Height / 2.0f, area.Height / 2.0f);
    return {x, y};
}

// Chooses the side bands or the top and bottom ones, then one of the two by sign, then a point in
// it. Each band runs the full outer length, so the corners can be reached both ways. With outer 10
// by 10 and inner 6 by 6, a side draw has x from 3 to 5 either way of the origin and y from -5 to
// 5.
engine::Vector2 DrawIn(const SpawnPointAreaBoundsData& area) {
    // Only the bands that have any width can be chosen.
    float leftRight = 0.5f;
    // Equal heights leave the top and bottom bands no depth, so weight 1 picks the sides; equal
    // widths do the reverse. If both are equal, the first test wins and points fall on the left or
    // right edge.
    if (area.InnerBoundsHeight == area.OuterBoundsHeight) {
        leftRight = 1.0f;
    } else if (area.InnerBoundsWidth == area.OuterBoundsWidth) {
        leftRight = 0.0f;
    }
    const bool sides = RandomExtension::WeightedBool(leftRight);
    const float sign = RandomExtension::WeightedBool(0.5f) ? 1.0f : -1.0f;
    if (sides) {
        const float x =
            area.Origin.x + sign * engine::Random::Range(area.InnerBoundsWidth / 2.0f, area.OuterBoundsWidth / 2.0f);
        const float y =
            area.Origin.y + engine::Random::Range(-area.OuterBoundsHeight / 2.0f, area.OuterBoundsHeight / 2.0f);
        return {x, y};
    }
    const float y =
        area.Origin.y + sign * engine::Random::Range(area.InnerBoundsHeight / 2.0f, area.OuterBoundsHeight / 2.0f);
    const float x =
        area.Origin.x + engine::Random::Range(-area.OuterBoundsWidth / 2.0f, area.OuterBoundsWidth / 2.0f);
    return {x, y};
}

bool InsideRectangle(engine::Vector2 origin, float width, float height, engine::Vector2 point) {
    return point.x >= origin.x - width / 2.0f && point.x <= origin.x + width / 2.0f &&
           point.y >= origin.y - height / 2.0f && point.y <= origin.y + height / 2.0f;
}

bool Inside(const SpawnPointAreaCircleData& area, engine::Vector2 point) {
    return engine::Vector2::Distance(area.Origin, point) <= area.Radius;
}

bool Inside(const SpawnPointAreaRectangleData& area, engine::Vector2 point) {
    return InsideRectangle(area.Origin, area.Width, area.Height, point);
}

// Edges count as inside both rectangles, so a point on the inner edge is not in the ring. Round
// (0, 0) with inner size 6 and outer size 10, (3, 0) fails and (4, 0) passes.
bool Inside(const SpawnPointAreaBoundsData& area, engine::Vector2 point) {
    return InsideRectangle(area.Origin, area.OuterBoundsWidth, area.OuterBoundsHeight, point) &&
           !InsideRectangle(area.Origin, area.InnerBoundsWidth, area.InnerBoundsHeight, point);
}

// The point must lie in each area of the list at once. The empty test is needed because the loop
// alone would answer true for no areas, and an exclusion without areas would then turn every draw
// away.
template <class Area> bool InsideAll(const std::vector<Area>& areas, engine::Vector2 point) {
    if (areas.empty()) {
        return false;
    }
    for (const Area& area : areas) {
        if (!Inside(area, point)) {
            return false;
        }
    }
    return true;
}

// One area of the list, then up to kMaxAreaAttempts candidates in it.
template <class Area> engine::Vector3 DrawFrom(const std::vector<Area>& areas, bool& overlapped) {
    overlapped = false;
    if (areas.empty()) {
        return {};
    }
    // The index needs an integer Range that leaves out its upper end. The area is picked once, so
    // a crowded one is not exchanged for another of the list.
    const Area& area = areas[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(areas.size())))];
    engine::Vector2 candidate;
    for (int attempt = 0; attempt < SpawnController::kMaxAreaAttempts; ++attempt) {
        candidate = DrawIn(area);
        if (area.AllowOverlap ||
            engine::Physics2D::OverlapCircle(candidate, area.AvoidingRadius, area.AvoidingLayer) == nullptr) {
            return Flat(candidate);
        }
    }
    // After the last attempt the position is still handed back with the flag raised, so the caller
    // has a place and decides what to log.
    overlapped = true;
    return Flat(candidate);
}

} // namespace

// The first entry with this number answers, and without a transform it scatters round the world
// origin. A number that is not in the list gives the world origin itself.
engine::Vector3 SpawnController::GetSpawnPosition(EditorSpawnPointType spawnPoint) const {
    for (const SpawnPointData& entry : _spawnPointDataList) {
        if (EnumConverter(entry.SpawnPointType()) != spawnPoint) {
            continue;
        }
        const engine::Transform* transform = entry.SpawnPointTransform();
        const engine::Vector2 direction = engine::Random::InsideUnitCircle();
        const float radius =
            engine::Random::Range(entry.SpawnpointRadiusRange.x, entry.SpawnpointRadiusRange.y);
        const engine::Vector3 origin = transform != nullptr ? transform->Position() : engine::Vector3();
        return origin + engine::Vector3(direction.x * radius, direction.y * radius, 0.0f);
    }
    return {};
}

// The loop runs on after a match, so the last entry with this number decides. Null means no entry
// or an entry without a transform, and callers must test for it.
engine::Transform* SpawnController::GetSpawnPointTransform(EditorSpawnPointType spawnPoint) const {
    engine::Transform* found = nullptr;
    for (const SpawnPointData& entry : _spawnPointDataList) {
        if (EnumConverter(entry.SpawnPointType()) == spawnPoint) {
            found = entry.SpawnPointTransform();
        }
    }
    return found;
}

// Moves the marking transform itself, so later draws from this point scatter round the new place.
// A number without a transform is passed over.
void SpawnController::MoveSpawnPointPosition(SpawnPointType spawnPoint, const engine::Vector3& newPosition) {
    if (engine::Transform* transform = GetSpawnPointTransform(EnumConverter(spawnPoint))) {
        transform->SetPosition(newPosition);
    }
}

// Takes the lowest free number, so gaps fill first: with 0, 1 and 3 in use the new point gets 2
// and the name Spawnpoint (3). When all numbers are taken it logs an error and leaves the list as
// it was.
void SpawnController::AddSpawnpoint(const engine::Vector2& spawnPointPosition) {
    int number = 0;
    while (number < kNumberedSpawnPointCount) {
        bool used = false;
        for (const SpawnPointData& entry : _spawnPointDataList) {
            used = used || static_cast<int>(entry.SpawnPointType()) == number;
        }
        if (!used) {
            break;
        }
        ++number;
    }
    if (number >= kNumberedSpawnPointCount) {
        Debug::LogError("SpawnController: every spawn point number is in use");
        return;
    }
    const std::string name = "Spawnpoint (" + std::to_string(number + 1) + ")";
    engine::SceneObject* point = engine::SceneObject::Create(name, &GetTransform());
    point->GetTransform().SetPosition(Flat(spawnPointPosition));
    _spawnPointDataList.emplace_back(static_cast<SpawnPointType>(number), &point->GetTransform());
}

// ------------------------------------------------------------------ areas

engine::Vector3 SpawnController::DrawFromArea(SpawnPointAreaType spawnPointAreaType, bool& overlapped) const {
    switch (spawnPointAreaType) {
    case SpawnPointAreaType::Circle:
        return DrawFrom(_spawnPointAreaCircleList, overlapped);
    case SpawnPointAreaType::Rectangle:
        return DrawFrom(_spawnPointAreaRectangleList, overlapped);
    case SpawnPointAreaType::Bounds:
        return DrawFrom(_spawnPointAreaBoundsList, overlapped);
    }
    // Reached only for a value outside the three kinds, which is answered like an empty list.
    overlapped = false;
    return {};
}

void SpawnController::LogOverlapFailure(SpawnPointAreaType spawnPointAreaType) {
    if (spawnPointAreaType == SpawnPointAreaType::Bounds) {
        Debug::LogError("Objects could not be not overlapped... Increase the size of the 'Spawn Point Area' or "
                        "decrease the 'Avoiding Radius' or decrease the size of the object");
    } else {
        Debug::LogError("Objects could not be not overlapped... Increase the radius of the 'Spawn Point Area' or "
                        "decrease the 'Avoiding Radius' or decrease the size of the object");
    }
}

engine::Vector3 SpawnController::GetSpawnPositionFromArea(SpawnPointAreaType spawnPointAreaType) const {
    bool overlapped = false;
    const engine::Vector3 position = DrawFromArea(spawnPointAreaType, overlapped);
    if (overlapped) {
        LogOverlapFailure(spawnPointAreaType);
    }
    return position;
}

// Draws again until a position lies outside the excluded area, up to kMaxPatternDraws times. Each
// draw may itself try kMaxAreaAttempts candidates, so the two limits multiply into the worst-case
// number of collider lookups. Naming the same kind twice is refused before drawing, with an error
// and the world origin.
engine::Vector3 SpawnController::GetSpawnPositionFromAreaWithExclusion(
    SpawnPointAreaType spawnPointAreaType, SpawnPointAreaType excludingSpawnPointAreaType) const {
    if (spawnPointAreaType == excludingSpawnPointAreaType) {
        Debug::LogError(std::string(engine::EnumName(_currentPattern)) +
                        ": Spawn Point Area is same as Excluding Spawn Point Area... Change Excluding Spawn Point "
                        "Area in Pattern Asset");
        return {};
    }
    // The overlap message is given once for the whole search, not once per draw.
    bool anyOverlapped = false;
    engine::Vector3 position;
    for (int draw = 0; draw < kMaxPatternDraws; ++draw) {
        bool overlapped = false;
        position = DrawFromArea(spawnPointAreaType, overlapped);
        anyOverlapped = anyOverlapped || overlapped;
        if (!IsPositionInsideArea(excludingSpawnPointAreaType, position)) {
            // Only the returned draw counts here; overlaps of rejected draws are not reported.
            if (overlapped) {
                LogOverlapFailure(spawnPointAreaType);
            }
            return position;
        }
    }
    // No draw escaped the excluded area. Overlaps in any of them are reported once, then the
    // failed exclusion, and the last position is returned although it lies in the excluded area.
    if (anyOverlapped) {
        LogOverlapFailure(spawnPointAreaType);
    }
    Debug::LogError("Could not get spawn position from area with exclusion... check areas using this function");
    Debug::LogError(std::string("Tried to spawn on: ") + engine::EnumName(spawnPointAreaType) +
                    " but could not exclude it from: " + engine::EnumName(excludingSpawnPointAreaType));
    return position;
}

// Ignores z, since the areas are flat. A kind without areas answers false, so as an exclusion it
// turns nothing away.
bool SpawnController::IsPositionInsideArea(SpawnPointAreaType spawnPointAreaType,
                                           const engine::Vector3& position) const {
    const engine::Vector2 point(position.x, position.y);
    switch (spawnPointAreaType) {
    case SpawnPointAreaType::Circle:
        return InsideAll(_spawnPointAreaCircleList, point);
    case SpawnPointAreaType::Rectangle:
        return InsideAll(_spawnPointAreaRectangleList, point);
    case SpawnPointAreaType::Bounds:
        return InsideAll(_spawnPointAreaBoundsList, point);
    }
    return false;
}

} // namespace game
