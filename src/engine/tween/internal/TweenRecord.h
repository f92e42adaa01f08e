#pragma once
// Internal to the tween module: the state of one tween or sequence as the
// manager keeps it. Game code holds `Tween` handles instead.

#include "engine/Color.h"
#include "engine/Curve.h"
#include "engine/Handle.h"
#include "engine/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::tweening {

inline constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;

// Up to four floats: a float, a 2D or 3D vector, Euler angles or a colour.
struct TweenValue {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static TweenValue Of(float v) { return {v, 0, 0, 0}; }
    static TweenValue Of(Vector2 v) { return {v.x, v.y, 0, 0}; }
    static TweenValue Of(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
    static TweenValue Of(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    Vector2 AsVector2() const { return {x, y}; }
    Vector3 AsVector3() const { return {x, y, z}; }
    Color AsColor() const { return {x, y, z, w}; }

    TweenValue operator+(const TweenValue& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    TweenValue operator-(const TweenValue& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    TweenValue operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
};

// Something a tween writes to, is controlled by, or dies with.
struct TweenTarget {
    enum class Kind : std::uint8_t { None, Object, Component };
    Kind kind = Kind::None;
    SlotId id;

    static TweenTarget Of(const SceneObject& object);
    static TweenTarget Of(const Component& component);
    // Nothing set counts as alive: such a tween only stops when told to.
    bool Alive() const;
    // The same thing; an object also matches its own components.
    bool Matches(const TweenTarget& query) const;
};

enum class TweenKind : std::uint8_t {
    Sequence,
    Callback, // a point in a sequence that calls its completion
    Position,
    LocalPosition,
    AnchoredPosition,
    SizeDelta,
    Scale,
    Rotation,
    LocalRotation,
    Custom, // through getter and setter functions
};

enum class TweenMotion : std::uint8_t { Blend, Punch, Shake };

struct SequenceItem {
    std::uint32_t record = kNoRecord;
    double start = 0.0;
};

struct TweenRecord {
    // Moves on whenever the record is killed, so old handles go stale.
    std::uint32_t generation = 1;
    bool inUse = false;
    bool alive = false;

    TweenKind kind = TweenKind::Custom;
    TweenMotion motion = TweenMotion::Blend;
    TweenTarget subject; // what the built-in kinds write to
    TweenTarget target;  // what control by target looks for
    TweenTarget link;    // dies with this
    std::uint32_t parent = kNoRecord;

    // Time. `elapsed` runs over the record's own timeline: the delay, then the loops.
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    TweenClock clock = TweenClock::Scaled;
    double elapsed = 0.0;
    int loop = 0;
    bool playing = true;
    bool started = false;  // start values taken
    bool finished = false; // inside a sequence: reached its end in this pass
    bool relative = false;
    bool fullTurns = false;

    Ease ease = Ease::OutQuad;
    float easeParameter = Easing::kDefault;
    float easePeriod = Easing::kDefault;
    std::unique_ptr<Curve> easeCurve;

    TweenValue start;
    TweenValue end; // the end value; for punches the punch and for shakes the strength

    int vibrato = 10;
    float elasticity = 1.0f;
    float randomness = 90.0f;
    bool snapping = false;
    bool fadeOut = true;
    std::vector<Vector3> shakePoints; // offsets the shake passes through, first and last zero

    std::function<TweenValue()> get;
    std::function<void(const TweenValue&)> set;

    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onKill;

    // Sequences.
    std::vector<SequenceItem> items;
    static constexpr std::size_t kSequenceRoom = 16;
    double lastInsert = 0.0; // where Join puts the next tween
    double sequenceTime = 0.0;
    bool locked = false; // has started playing: no more changes to its timeline

    // Back to a fresh tween, keeping the generation and the capacity of the lists.
    void Clear();
    // Delay plus every loop; infinite for endless loops.
    double TotalLength() const;
};

} // namespace engine::tweening
