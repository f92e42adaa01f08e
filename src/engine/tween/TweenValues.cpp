// Reading and writing the values tweens animate, and the shapes of punches
// and shakes.

#include "engine/tween/internal/TweenManager.h"

#include "engine/MathUtil.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine::tweening {

namespace {

// The cast is unchecked, so this is only for kinds whose subject is a Transform. The subject must
// still resolve, as the callers use the result without a null test.
Transform* SubjectTransform(const TweenRecord& r) {
    return static_cast<Transform*>(detail::ResolveComponent(r.subject.id));
}

// Under the same conditions, for AnchoredPosition and SizeDelta.
RectTransform* SubjectRect(const TweenRecord& r) {
    return static_cast<RectTransform*>(detail::ResolveComponent(r.subject.id));
}

bool IsRotation(TweenKind kind) {
    return kind == TweenKind::Rotation || kind == TweenKind::LocalRotation;
}

// Components a kind does not use stay zero, so the four-float arithmetic on values leaves them
// zero. Rotations are read as Euler angles, in world or local space by kind.
TweenValue ReadValue(const TweenRecord& r) {
    switch (r.kind) {
    case TweenKind::Position:
        return TweenValue::Of(SubjectTransform(r)->Position());
    case TweenKind::LocalPosition:
        return TweenValue::Of(SubjectTransform(r)->LocalPosition());
    case TweenKind::AnchoredPosition:
        return TweenValue::Of(SubjectRect(r)->AnchoredPosition());
    case TweenKind::SizeDelta:
        return TweenValue::Of(SubjectRect(r)->SizeDelta());
    case TweenKind::Scale:
        return TweenValue::Of(SubjectTransform(r)->LocalScale());
    case TweenKind::Rotation:
        return TweenValue::Of(SubjectTransform(r)->EulerAngles());
    case TweenKind::LocalRotation:
        return TweenValue::Of(SubjectTransform(r)->LocalEulerAngles());
    case TweenKind::Custom:
        return r.get();
    case TweenKind::Sequence:
    case TweenKind::Callback:
        break;
    }
    return {};
}

// Angles become a quaternion only here. Blending happens on the angles before that, which is what
// lets a turn run past 180 degrees or through several rounds.
void WriteValue(const TweenRecord& r, const TweenValue& v) {
    switch (r.kind) {
    case TweenKind::Position:
        SubjectTransform(r)->SetPosition(v.AsVector3());
        break;
    case TweenKind::LocalPosition:
        SubjectTransform(r)->SetLocalPosition(v.AsVector3());
        break;
    case TweenKind::AnchoredPosition:
        SubjectRect(r)->SetAnchoredPosition(v.AsVector2());
        break;
    case TweenKind::SizeDelta:
        SubjectRect(r)->SetSizeDelta(v.AsVector2());
        break;
    case TweenKind::Scale:
        SubjectTransform(r)->SetLocalScale(v.AsVector3());
        break;
    case TweenKind::Rotation:
        SubjectTransform(r)->SetRotation(Quaternion::Euler(v.AsVector3()));
        break;
    case TweenKind::LocalRotation:
        SubjectTransform(r)->SetLocalRotation(Quaternion::Euler(v.AsVector3()));
        break;
    case TweenKind::Custom:
        r.set(v);
        break;
    case TweenKind::Sequence:
    case TweenKind::Callback:
        break;
    }
}

// Angles read back from a rotation come as 0..360; for whole turns they are
// taken nearest zero, so a turn to -360 from a rotation that reads 359.99 is
// one turn and not two.
TweenValue SignedAngles(const TweenValue& angles) {
    // A reading of 359.99 becomes -0.01, leaving 359.99 degrees to go to reach -360.
    return {Mathf::DeltaAngle(0.0f, angles.x), Mathf::DeltaAngle(0.0f, angles.y),
            Mathf::DeltaAngle(0.0f, angles.z), 0.0f};
}

// Gives an end that a plain blend reaches the short way round. From 350 to 10 the difference is
// +20, so the end becomes 370; it may therefore lie outside 0..360.
TweenValue ShortestTurn(const TweenValue& from, const TweenValue& to) {
    return {from.x + Mathf::DeltaAngle(from.x, to.x), from.y + Mathf::DeltaAngle(from.y, to.y),
            from.z + Mathf::DeltaAngle(from.z, to.z), 0.0f};
}

// Vibrato counts half swings per second: 10 over 0.5 seconds gives 5. Very short tweens still get
// 2, one each way.
int HalfSwings(const TweenRecord& r) {
    return std::max(2, static_cast<int>(std::lround(static_cast<float>(r.vibrato) * r.duration)));
}

// The punch's offset as a fraction of the punch: half-sine swings, each
// smaller than the last, alternately towards the punch and (scaled by the
// elasticity) away from it; nothing at both ends.
float PunchWave(const TweenRecord& r, float e) {
    // Progress outside 0..1 counts as an end, so the swing number below is never negative.
    if (e <= 0.0f || e >= 1.0f) {
        return 0.0f;
    }
    const int swings = HalfSwings(r);
    const float position = e * static_cast<float>(swings);
    // With 5 swings, e = 0.3 gives position 1.5: swing 1, halfway through, size 0.8, on the far
    // side, so -0.8 at elasticity 1. The cap keeps a position rounded up to 5 in the last swing.
    const int swing = std::min(static_cast<int>(position), swings - 1);
    const float within = position - static_cast<float>(swing);
    const float size = 1.0f - static_cast<float>(swing) / static_cast<float>(swings);
    const float side = swing % 2 == 0 ? 1.0f : -r.elasticity;
    return size * side * std::sin(Mathf::kPi * within);
}

TweenValue ShakeOffset(const TweenRecord& r, float e) {
    const auto& points = r.shakePoints;
    // Without a path there is no segment to blend along, so the subject stays at its start value.
    if (points.size() < 2) {
        return {};
    }
    const int segments = static_cast<int>(points.size()) - 1;
    const float position = Mathf::Clamp01(e) * static_cast<float>(segments);
    // Five points make 4 segments; e = 0.4 gives position 1.6, which is 60% of the way from point
    // 1 to point 2. At e = 1 the cap picks segment 3 with within at 1; otherwise segment + 1 would
    // read past the end.
    const int segment = std::min(static_cast<int>(position), segments - 1);
    const float within = position - static_cast<float>(segment);
    const Vector3 offset = Vector3::LerpUnclamped(points[segment], points[segment + 1], within);
    return TweenValue::Of(offset);
}

// The points a shake passes through: it leaves from and returns to zero, and
// each point in between lies roughly opposite the one before, turned by up to
// the randomness, at the strength (fading towards the end when asked).
void MakeShakePath(TweenRecord& r) {
    // The same count as HalfSwings; at least 2 segments, so there is always a point between the
    // two zero ends.
    const int segments =
        std::max(2, static_cast<int>(std::lround(static_cast<float>(r.vibrato) * r.duration)));
    const Vector3 strength = r.end.AsVector3();
    // The loop below fills only points 1 to segments - 1, so the first and last keep this zero.
    r.shakePoints.assign(static_cast<std::size_t>(segments) + 1, Vector3::Zero());
    float angle = Random::Range(0.0f, 360.0f);
    float side = Random::Value() < 0.5f ? 1.0f : -1.0f;
    for (int k = 1; k < segments; ++k) {
        if (k > 1) {
            // With a randomness of 90 the next point lies 90 to 270 degrees round from the last;
            // with 0 the points stay on one line through the centre.
            angle += 180.0f + Random::Range(-r.randomness, r.randomness);
            side = -side;
        }
        // With 5 segments the inner points get 0.8, 0.6, 0.4 and 0.2 of the strength.
        const float fade = r.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(segments) : 1.0f;
        // x and y lie on an ellipse whose radii are the strengths, while z swaps sides at each
        // point with half to full strength.
        Vector3 point{std::cos(angle * Mathf::kDeg2Rad) * strength.x,
                      std::sin(angle * Mathf::kDeg2Rad) * strength.y,
                      strength.z != 0.0f ? side * Random::Range(0.5f, 1.0f) * strength.z : 0.0f};
        point *= fade;
        // Rounded after fading, so the points themselves are whole numbers; the blend between them
        // is not rounded.
        if (r.snapping) {
            point = {std::round(point.x), std::round(point.y), std::round(point.z)};
        }
        r.shakePoints[static_cast<std::size_t>(k)] = point;
    }
}

} // namespace

// Meant to run once per play: a relative end is turned into an absolute one in place, so a second
// call would add the start again. At 5 with a relative end of 3, the end becomes 8. Sequences and
// callbacks have no value of their own and are only marked as started.
void TakeStartValues(TweenRecord& r) {
    r.started = true;
    if (r.kind == TweenKind::Sequence || r.kind == TweenKind::Callback) {
        return;
    }
    const TweenValue current = ReadValue(r);
    r.start = current;
    if (r.motion == TweenMotion::Shake) {
        MakeShakePath(r);
        return;
    }
    // For a punch, end stays an offset, which ApplyValue adds to the start.
    if (r.motion == TweenMotion::Punch) {
        return;
    }
    if (IsRotation(r.kind)) {
        // A reading of 350 starts at -10, so a relative 360 ends at 350, one whole turn on.
        if (r.fullTurns) {
            r.start = SignedAngles(current);
            r.end = r.relative ? r.start + r.end : r.end;
        } else {
            // A relative turn is summed as given, so 270 stays 270 and is not shortened to -90.
            r.end = r.relative ? current + r.end : ShortestTurn(current, r.end);
        }
        return;
    }
    if (r.relative) {
        r.end = current + r.end;
    }
}

// Works only on a blend whose start values are not yet taken, and sets started itself because both
// ends are settled here. At 10 with an end of 2, it runs from 2 to 10; if relative, from 12 to 10.
void ApplyFrom(TweenRecord& r) {
    if (r.started || r.motion != TweenMotion::Blend || r.kind == TweenKind::Sequence ||
        r.kind == TweenKind::Callback) {
        return;
    }
    const TweenValue current = ReadValue(r);
    // Worked out before end is overwritten below, as end still holds the given value here.
    const TweenValue from = r.relative ? current + r.end : r.end;
    r.start = from;
    r.end = IsRotation(r.kind) && !r.fullTurns ? ShortestTurn(from, current) : current;
    r.started = true;
    ApplyValue(r, 0.0f);
}

void ApplyValue(TweenRecord& r, float e) {
    TweenValue v;
    switch (r.motion) {
    case TweenMotion::Blend:
        // The ends are written as they are, not blended, so they come out exact.
        if (e == 1.0f) {
            v = r.end;
        } else if (e == 0.0f) {
            v = r.start;
        } else {
            v = r.start + (r.end - r.start) * e;
        }
        break;
    case TweenMotion::Punch:
        v = r.start + r.end * PunchWave(r, e);
        break;
    case TweenMotion::Shake:
        v = r.start + ShakeOffset(r, e);
        break;
    }
    WriteValue(r, v);
}

} // namespace engine::tweening
