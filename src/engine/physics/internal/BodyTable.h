#pragma once
// The world's bodies: one row per Rigidbody2D in the world, with its Box2D
// body, its transform as last matched, and the move asked of it for the next
// step. Rows are kept packed (the last one fills a hole), so loops over the
// bodies read a flat list. Internal to the physics module.

#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/Pose.h"
#include "engine/physics/internal/SlotLinks.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2World;

namespace engine {

class Transform;

struct BodySlot {
    Rigidbody2D* rigidbody = nullptr;
    b2Body* body = nullptr;
    Transform* transform = nullptr;
    std::uint64_t version = 0; // of the transform when the body last matched it
    BodyPose synced;           // the pose that matched it
    WorldRows world{};         // the transform's world matrix at that version
    bool badPoseReported = false;
};

// A MovePosition / MoveRotation for the next step, and the velocities to give
// back once it is done.
struct BodyMove {
    bool position = false;
    bool rotation = false;
    Vector2 target;
    float targetDegrees = 0.0f;
    Vector2 velocityBefore;
    float angularVelocityBefore = 0.0f; // radians per second
};

class BodyTable {
public:
    BodyTable();

    int Row(const Rigidbody2D& rb) const { return _links.Get(rb.RefId()).row; }
    // Null while the component has no body in the world.
    b2Body* BodyOf(const Rigidbody2D& rb) const { return _links.Get(rb.RefId()).body; }
    std::size_t Count() const { return _slots.size(); }
    BodySlot& operator[](std::size_t row) { return _slots[row]; }
    const BodySlot& operator[](std::size_t row) const { return _slots[row]; }

    // A body for `rb` where its transform stands, with the component's
    // settings and velocities; returns its row.
    int Add(Rigidbody2D& rb, b2World& world);
    struct Velocities {
        Vector2 linear;
        float angular = 0.0f; // degrees per second
    };
    Velocities VelocitiesOf(int row) const;
    // Takes the body out of the world; returns the row that moved into its
    // place, or -1 when none did.
    int Remove(int row, b2World& world);

    void SetType(int row, Rigidbody2D::BodyType type);
    void SetEnabled(int row, bool enabled);
    // Mass from the component, spread the way the body's solid shapes say.
    void UpdateMass(int row);

    void MovePosition(int row, Vector2 position);
    void MoveRotation(int row, float degrees);

    // Teleports the body to its transform when the transform moved since the
    // body last matched it.
    void Sync(int row) { Sync(_slots[static_cast<std::size_t>(row)]); }
    void Sync(BodySlot& slot);
    void SyncMoved();

    // Around Box2D's step: moves become velocities for the step, then the
    // velocities come back and kinematic bodies land on their targets.
    void ApplyMoves(float step);
    void FinishMoves();
    // Dynamic and kinematic bodies write their pose into their transforms.
    void WriteBack();

private:
    static void MatchTransform(BodySlot& slot);
    void WriteBack(BodySlot& slot);

    std::vector<BodySlot> _slots;
    std::vector<BodyMove> _moves; // beside _slots, row for row
    bool _anyMoves = false;       // whether a move was asked since the last step
    struct Link {
        int row = kNoRow;
        b2Body* body = nullptr; // beside the row, so that the component's calls reach it in one look
    };
    SlotLinks<Link> _links;
};

} // namespace engine
