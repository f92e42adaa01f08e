#pragma once
// Tweens: a value of an engine object animated from where it is to where it
// should be over a time, with an ease. The tween module's public face.
//
//   Tween::MoveAnchored(*_panel, Vector2::Zero(), 0.14f)
//       .SetEase(Ease::OutBack)
//       .SetUpdate(TweenClock::Unscaled)
//       .SetLink(*this) // the callback uses this component
//       .OnComplete([this] { _shown = true; });
//
// A tween starts at once: it takes its start value on its first step and
// advances in the animation phase of every frame, on scaled time (standing
// still while the time scale is 0) or on unscaled time. When it ends it sits
// exactly on its end value, calls OnComplete, then OnKill, and is gone; its
// handle then does nothing. A tween whose object is destroyed stops quietly
// (no callbacks); one on an inactive object keeps running. Sequences (below,
// Sequence.h) chain tweens on one timeline.
//
// Handles are small values; a default one, or one whose tween has ended, is
// safe to use and does nothing.

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/Vector.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
class Curve;
class RectTransform;
class SceneObject;
class Transform;

namespace tweening {
struct TweenRecord;
}

enum class LoopType {
    Restart, // every loop runs from the start again
    Yoyo,    // every other loop runs backwards
};

enum class TweenClock { Scaled, Unscaled };

enum class RotateMode {
    Shortest,  // at most half a turn on each axis
    FullTurns, // the angles as given, so -360 is one whole turn
};

enum class KillMode { Stop, Complete };

struct PunchSettings {
    // Swings per second; a punch always swings out and back at least once.
    int vibrato = 10;
    // 0: swings only towards the punch; 1: swings as far to the other side.
    float elasticity = 1.0f;
};

struct ShakeSettings {
    // Changes of direction per second.
    int vibrato = 10;
    // How far, in degrees, each new direction may turn away from straight back.
    float randomness = 90.0f;
    // Offsets rounded to whole units.
    bool snapping = false;
    // The strength fades to nothing towards the end.
    bool fadeOut = true;
};

class Tween {
public:
    Tween() = default;

    // --- Tweens of transforms (position and rotation in world or local space)

    static Tween Move(Transform& transform, const Vector3& to, float duration);
    static Tween MoveLocal(Transform& transform, const Vector3& to, float duration);
    static Tween MoveAnchored(RectTransform& rect, Vector2 to, float duration);
    static Tween SizeDelta(RectTransform& rect, Vector2 to, float duration);
    static Tween Scale(Transform& transform, const Vector3& to, float duration);
    // To Euler angles in degrees.
    static Tween Rotate(Transform& transform, const Vector3& to, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween RotateLocal(Transform& transform, const Vector3& to, float duration,
                             RotateMode mode = RotateMode::Shortest);

    // Springs from where it is towards it + punch and back, swinging less and
    // less, and ends exactly where it started. Position punches move the local
    // position; rotation punches are Euler degrees.
    static Tween PunchPosition(Transform& transform, const Vector3& punch, float duration,
                               PunchSettings settings = {});
    static Tween PunchScale(Transform& transform, const Vector3& punch, float duration,
                            PunchSettings settings = {});
    static Tween PunchRotation(Transform& transform, const Vector3& punch, float duration,
                               PunchSettings settings = {});

    // Shakes the local position around where it is and ends exactly there. A
    // single strength shakes in the x-y plane; a vector one scales each axis
    // (a z strength moves z by a random amount each step). Random draws come
    // from the shared generator, so a seeded run shakes the same way.
    static Tween ShakePosition(Transform& transform, float duration, float strength,
                               ShakeSettings settings = {});
    static Tween ShakePosition(Transform& transform, float duration, const Vector3& strength,
                               ShakeSettings settings = {});
    // Shakes the rotation in Euler degrees; a single strength turns about z.
    static Tween ShakeRotation(Transform& transform, float duration, float strength,
                               ShakeSettings settings = {});
    static Tween ShakeRotation(Transform& transform, float duration, const Vector3& strength,
                               ShakeSettings settings = {});

    // --- Any value, through a getter and a setter. Without SetTarget such a
    // tween has no target: it stops only when killed or finished, so the
    // functions must stay valid that long.

    static Tween FloatTo(std::function<float()> getter, std::function<void(float)> setter, float to,
                         float duration);
    static Tween Vector2To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                           float duration);
    static Tween Vector3To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                           const Vector3& to, float duration);
    static Tween ColorTo(std::function<Color()> getter, std::function<void(const Color&)> setter,
                         const Color& to, float duration);
    // Only the alpha of a colour; red, green and blue are read afresh each step.
    static Tween AlphaTo(std::function<Color()> getter, std::function<void(const Color&)> setter, float to,
                         float duration);

    // The colour or alpha of a component with GetColor() and SetColor(Color)
    // (sprite renderers, UI images and texts), which is also the target.
    template <class T> static Tween Tint(T& component, const Color& to, float duration);
    template <class T> static Tween Fade(T& component, float alpha, float duration);
    // A float of a component through two of its member functions, e.g.
    //   Tween::FloatOf(*_fill, &Image::FillAmount, &Image::SetFillAmount, 0.5f, 0.15f)
    template <class T, class Getter, class Setter>
    static Tween FloatOf(T& component, Getter getter, Setter setter, float to, float duration);

    // --- Settings. Each returns the tween so they chain; give them before the
    // tween's first step (and before appending it to a sequence).

    // Parameter and period as in Easing::Evaluate.
    Tween& SetEase(Ease ease, float parameter = Easing::kDefault, float period = Easing::kDefault);
    // A curve over 0..1 in place of a named ease.
    Tween& SetEase(const Curve& curve);
    Tween& SetDelay(float seconds);
    // `count` runs in all; -1 loops for ever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetUpdate(TweenClock clock);
    // The end value is taken as an offset from the start value.
    Tween& SetRelative();
    // Runs the other way: jumps now to the given value (an offset from the
    // current one when relative) and runs back to where it is now.
    Tween& From();
    // What KillAll and the other target operations find this tween by; the
    // tween also stops quietly once the target is destroyed.
    Tween& SetTarget(const Component& target);
    Tween& SetTarget(const SceneObject& target);
    // The tween stops quietly once this is destroyed: give the component whose
    // members the callbacks use.
    Tween& SetLink(const Component& owner);
    Tween& SetLink(const SceneObject& owner);
    Tween& OnComplete(std::function<void()> callback);
    // After every step that changed the value.
    Tween& OnUpdate(std::function<void()> callback);
    // When the tween is gone, completed or killed (not when it stops quietly).
    Tween& OnKill(std::function<void()> callback);

    // --- Control. Tweens inside a sequence are controlled through the sequence.

    // Stops where it is (OnKill only), or completes first.
    void Kill(KillMode mode = KillMode::Stop);
    // Jumps to the end (the end of the current loop for endless loops), calls
    // OnComplete and OnKill.
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    // One loop, without the delay.
    float Duration() const;

    // --- Control by target: every tween whose target is `target` (for an
    // object, also its components), and every sequence holding such a tween.
    // Each returns how many tweens it changed.

    static int KillAll(const Component& target, KillMode mode = KillMode::Stop);
    static int KillAll(const SceneObject& target, KillMode mode = KillMode::Stop);
    static int CompleteAll(const Component& target);
    static int CompleteAll(const SceneObject& target);
    static int PauseAll(const Component& target);
    static int PauseAll(const SceneObject& target);
    static int PlayAll(const Component& target);
    static int PlayAll(const SceneObject& target);

    // Tweens and sequences playing or paused (not counting those inside sequences).
    static int ActiveCount();

    // The ease new tweens start with (sequences start linear). OutQuad until changed.
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    friend bool operator==(const Tween& a, const Tween& b) {
        return a._index == b._index && a._generation == b._generation;
    }

protected:
    Tween(std::uint32_t index, std::uint32_t generation) : _index(index), _generation(generation) {}

    std::uint32_t _index = 0;
    std::uint32_t _generation = 0; // 0: a null handle

    tweening::TweenRecord* Record() const;

private:
    friend class Sequence;
    static Tween FromRecord(std::uint32_t index);
};

template <class T> Tween Tween::Tint(T& component, const Color& to, float duration) {
    const Ref<T> ref(&component);
    return ColorTo([ref] { return Color(ref->GetColor()); }, [ref](const Color& c) { ref->SetColor(c); }, to,
                   duration)
        .SetTarget(component);
}

template <class T> Tween Tween::Fade(T& component, float alpha, float duration) {
    const Ref<T> ref(&component);
    return AlphaTo([ref] { return Color(ref->GetColor()); }, [ref](const Color& c) { ref->SetColor(c); },
                   alpha, duration)
        .SetTarget(component);
}

template <class T, class Getter, class Setter>
Tween Tween::FloatOf(T& component, Getter getter, Setter setter, float to, float duration) {
    const Ref<T> ref(&component);
    return FloatTo([ref, getter] { return static_cast<float>((ref.Get()->*getter)()); },
                   [ref, setter](float v) { (ref.Get()->*setter)(v); }, to, duration)
        .SetTarget(component);
}

} // namespace engine

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenTypes.h"
