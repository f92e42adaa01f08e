#pragma once
// The convex pieces of a collider's outline in its object's space, kept by the
// collider between rebuilds: an outline that only moves, turns or scales with
// its body (a bot shrinking as it dies) is not split again.

#include "engine/Vector.h"

#include <vector>

namespace engine {

struct OutlinePieces {
    std::vector<Vector2> outline; // offset included, as it was split
    std::vector<std::vector<Vector2>> pieces;
    bool valid = false;
};

} // namespace engine
