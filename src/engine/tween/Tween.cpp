/*
 * Creates and controls tweens through handles made of an index and a generation; the state itself
 * lives in records owned by TweenManager. The creating calls fill in a record through a few shared
 * helpers and return a handle to it. Settings and controls look the record up again on each call
 * and do nothing once it is gone, so they can be chained and called late. The by-target calls at
 * the end build a TweenTarget query and let the manager walk the matching records.
 */
#include "Tween.h"

#include "engine/tween/internal/TweenManager.h"

#include "engine/Curve.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

#include <algorithm>

namespace engine {

using tweening::TweenKind;
using tweening::TweenManager;
using tweening::TweenMotion;
using tweening::TweenRecord;
using tweening::TweenTarget;
using tweening::TweenValue;

namespace {

// The common start of every tween made here. Only the end value is stored, no start value. A
// negative duration becomes 0. The record is activated last, once these common fields are in
// place; callers add their special fields afterwards through the returned index.
std::uint32_t NewRecord(TweenKind kind, TweenMotion motion, const Component* subject, const TweenValue& end,
                        float duration) {
    TweenManager& manager = TweenManager::Get();
    const std::uint32_t index = manager.Allocate();
    TweenRecord& r = manager.At(index);
    r.kind = kind;
    r.motion = motion;
    r.end = end;
    r.duration = std::max(duration, 0.0f);
    // The animated component is also the first target, so the by-target calls have something to
    // match without SetTarget. Custom tweens pass null and get neither.
    if (subject != nullptr) {
        r.subject = TweenTarget::Of(*subject);
        r.target = r.subject;
    }
    manager.Activate(index);
    return index;
}

// The punch vector travels in the record's end value, so for this motion the end is not a place to
// arrive at. Elasticity is held to 0..1 (1.5 becomes 1), while vibrato is passed on as given.
std::uint32_t NewPunch(TweenKind kind, Transform& transform, const Vector3& punch, float duration,
                       const PunchSettings& settings) {
    const std::uint32_t index =
        NewRecord(kind, TweenMotion::Punch, &transform, TweenValue::Of(punch), duration);
    TweenRecord& r = TweenManager::Get().At(index);
    r.vibrato = settings.vibrato;
    r.elasticity = std::clamp(settings.elasticity, 0.0f, 1.0f);
    return index;
}

// As with a punch, the end value carries something else: the strength on each axis. Randomness is
// held to 0..180, so 270 becomes 180.
std::uint32_t NewShake(TweenKind kind, Transform& transform, float duration, const Vector3& strength,
                       const ShakeSettings& settings) {
    const std::uint32_t index =
        NewRecord(kind, TweenMotion::Shake, &transform, TweenValue::Of(strength), duration);
    TweenRecord& r = TweenManager::Get().At(index);
    r.vibrato = settings.vibrato;
    r.randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
    r.snapping = settings.snapping;
    r.fadeOut = settings.fadeOut;
    return index;
}

// The record takes over both functions. What they capture by reference or pointer must live as
// long as the tween can still call them.
std::uint32_t NewCustom(std::function<TweenValue()> get, std::function<void(const TweenValue&)> set,
                        const TweenValue& end, float duration) {
    const std::uint32_t index = NewRecord(TweenKind::Custom, TweenMotion::Blend, nullptr, end, duration);
    TweenRecord& r = TweenManager::Get().At(index);
    r.get = std::move(get);
    r.set = std::move(set);
    return index;
}

// Takes plain flags because each caller has its own function types. It must run before the
// functions are moved into wrappers, and on failure the caller returns a default handle without
// having allocated a record.
bool CheckAccessors(bool hasGetter, bool hasSetter) {
    if (!hasGetter || !hasSetter) {
        Log::Error("Tween: a value tween needs both a getter and a setter; nothing is animated");
        return false;
    }
    return true;
}

} // namespace

// Pairs the index with the record's present generation; the index must be that of a record just
// allocated or known to be live.
Tween Tween::FromRecord(std::uint32_t index) {
    return Tween(index, TweenManager::Get().At(index).generation);
}

// The generation tells this tween from another that uses the same index later. Use the pointer
// within the call and don't store it; null means the tween is gone.
TweenRecord* Tween::Record() const {
    return TweenManager::Get().Find(_index, _generation);
}

// ---------------------------------------------------------------- transforms

Tween Tween::Move(Transform& transform, const Vector3& to, float duration) {
    // The blend tweens differ only in kind, which names the property, and in the type packed into
    // the end value.
    return FromRecord(
        NewRecord(TweenKind::Position, TweenMotion::Blend, &transform, TweenValue::Of(to), duration));
}

Tween Tween::MoveLocal(Transform& transform, const Vector3& to, float duration) {
    return FromRecord(
        NewRecord(TweenKind::LocalPosition, TweenMotion::Blend, &transform, TweenValue::Of(to), duration));
}

// A RectTransform goes in as a plain Component; the kind is what tells the manager which of its
// properties to drive.
Tween Tween::MoveAnchored(RectTransform& rect, Vector2 to, float duration) {
    return FromRecord(
        NewRecord(TweenKind::AnchoredPosition, TweenMotion::Blend, &rect, TweenValue::Of(to), duration));
}

Tween Tween::SizeDelta(RectTransform& rect, Vector2 to, float duration) {
    return FromRecord(
        NewRecord(TweenKind::SizeDelta, TweenMotion::Blend, &rect, TweenValue::Of(to), duration));
}

Tween Tween::Scale(Transform& transform, const Vector3& to, float duration) {
    return FromRecord(
        NewRecord(TweenKind::Scale, TweenMotion::Blend, &transform, TweenValue::Of(to), duration));
}

Tween Tween::Rotate(Transform& transform, const Vector3& to, float duration, RotateMode mode) {
    const std::uint32_t index =
        NewRecord(TweenKind::Rotation, TweenMotion::Blend, &transform, TweenValue::Of(to), duration);
    // NewRecord has no argument for the mode, so the flag is set on the new record before the
    // handle is returned.
    TweenManager::Get().At(index).fullTurns = mode == RotateMode::FullTurns;
    return FromRecord(index);
}

Tween Tween::RotateLocal(Transform& transform, const Vector3& to, float duration, RotateMode mode) {
    const std::uint32_t index =
        NewRecord(TweenKind::LocalRotation, TweenMotion::Blend, &transform, TweenValue::Of(to), duration);
    TweenManager::Get().At(index).fullTurns = mode == RotateMode::FullTurns;
    return FromRecord(index);
}

// Drives the local position, so the punch is relative to the parent.
Tween Tween::PunchPosition(Transform& transform, const Vector3& punch, float duration,
                           PunchSettings settings) {
    return FromRecord(NewPunch(TweenKind::LocalPosition, transform, punch, duration, settings));
}

Tween Tween::PunchScale(Transform& transform, const Vector3& punch, float duration, PunchSettings settings) {
    return FromRecord(NewPunch(TweenKind::Scale, transform, punch, duration, settings));
}

// Uses the local rotation kind, as ShakeRotation does; there is no punch or shake here of the
// plain rotation kind.
Tween Tween::PunchRotation(Transform& transform, const Vector3& punch, float duration,
                           PunchSettings settings) {
    return FromRecord(NewPunch(TweenKind::LocalRotation, transform, punch, duration, settings));
}

// A single strength shakes x and y and leaves z still: 0.5 becomes (0.5, 0.5, 0). Use the vector
// overload to choose each axis.
Tween Tween::ShakePosition(Transform& transform, float duration, float strength, ShakeSettings settings) {
    return FromRecord(
        NewShake(TweenKind::LocalPosition, transform, duration, Vector3(strength, strength, 0.0f), settings));
}

Tween Tween::ShakePosition(Transform& transform, float duration, const Vector3& strength,
                           ShakeSettings settings) {
    return FromRecord(NewShake(TweenKind::LocalPosition, transform, duration, strength, settings));
}

// A single strength turns about z only: 10 becomes (0, 0, 10), which keeps a flat picture in its
// plane.
Tween Tween::ShakeRotation(Transform& transform, float duration, float strength, ShakeSettings settings) {
    return FromRecord(
        NewShake(TweenKind::LocalRotation, transform, duration, Vector3(0.0f, 0.0f, strength), settings));
}

Tween Tween::ShakeRotation(Transform& transform, float duration, const Vector3& strength,
                           ShakeSettings settings) {
    return FromRecord(NewShake(TweenKind::LocalRotation, transform, duration, strength, settings));
}

// ---------------------------------------------------------------- any value

Tween Tween::FloatTo(std::function<float()> getter, std::function<void(float)> setter, float to,
                     float duration) {
    // The four typed forms that follow the same pattern wrap the caller's functions so that the
    // record deals in TweenValue alone; a single float travels in x.
    if (!CheckAccessors(static_cast<bool>(getter), static_cast<bool>(setter))) {
        return {};
    }
    return FromRecord(NewCustom([get = std::move(getter)] { return TweenValue::Of(get()); },
                                [set = std::move(setter)](const TweenValue& v) { set(v.x); },
                                TweenValue::Of(to), duration));
}

Tween Tween::Vector2To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                       float duration) {
    if (!CheckAccessors(static_cast<bool>(getter), static_cast<bool>(setter))) {
        return {};
    }
    return FromRecord(NewCustom([get = std::move(getter)] { return TweenValue::Of(get()); },
                                [set = std::move(setter)](const TweenValue& v) { set(v.AsVector2()); },
                                TweenValue::Of(to), duration));
}

Tween Tween::Vector3To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                       const Vector3& to, float duration) {
    if (!CheckAccessors(static_cast<bool>(getter), static_cast<bool>(setter))) {
        return {};
    }
    return FromRecord(NewCustom([get = std::move(getter)] { return TweenValue::Of(get()); },
                                [set = std::move(setter)](const TweenValue& v) { set(v.AsVector3()); },
                                TweenValue::Of(to), duration));
}

// Blends all the channels together; AlphaTo below touches only one.
Tween Tween::ColorTo(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& to,
                     float duration) {
    if (!CheckAccessors(static_cast<bool>(getter), static_cast<bool>(setter))) {
        return {};
    }
    return FromRecord(NewCustom([get = std::move(getter)] { return TweenValue::Of(get()); },
                                [set = std::move(setter)](const TweenValue& v) { set(v.AsColor()); },
                                TweenValue::Of(to), duration));
}

Tween Tween::AlphaTo(std::function<Color()> getter, std::function<void(const Color&)> setter, float to,
                     float duration) {
    if (!CheckAccessors(static_cast<bool>(getter), static_cast<bool>(setter))) {
        return {};
    }
    // Copies the getter, because the setter below needs it too and moves it. Swapping these two
    // lines would leave this one with an emptied function.
    auto get = [getter] { return TweenValue::Of(getter().a); };
    auto set = [getter = std::move(getter), setter = std::move(setter)](const TweenValue& v) {
        // Reads the colour afresh at each step, so changes made elsewhere to red, green or blue
        // survive. With (1, 0, 0, 1) and a value of 0.5 the setter receives (1, 0, 0, 0.5).
        Color color = getter();
        color.a = v.x;
        setter(color);
    };
    return FromRecord(NewCustom(std::move(get), std::move(set), TweenValue::Of(to), duration));
}

// ---------------------------------------------------------------- settings

Tween& Tween::SetEase(Ease ease, float parameter, float period) {
    if (TweenRecord* r = Record()) {
        r->ease = ease;
        r->easeParameter = parameter;
        r->easePeriod = period;
        // Drops a curve set earlier, so that the last SetEase call decides.
        r->easeCurve.reset();
    }
    return *this;
}

// The record keeps its own copy, so the caller's curve may change or go away afterwards. Setting a
// named ease later removes it.
Tween& Tween::SetEase(const Curve& curve) {
    if (TweenRecord* r = Record()) {
        r->easeCurve = std::make_unique<Curve>(curve);
    }
    return *this;
}

// Set this before adding the tween to a sequence: Sequence::Place measures the length once, at
// that moment, and does not move later items if the delay changes. The same goes for loops.
Tween& Tween::SetDelay(float seconds) {
    if (TweenRecord* r = Record()) {
        r->delay = std::max(seconds, 0.0f);
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenRecord* r = Record()) {
        // Any negative count is stored as -1, for ever, and 0 counts as one run: -5 gives -1, 0
        // gives 1, 3 stays 3.
        r->loops = count < 0 ? -1 : std::max(count, 1);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(TweenClock clock) {
    if (TweenRecord* r = Record()) {
        r->clock = clock;
    }
    return *this;
}

// Works one way: no call here turns it off again.
Tween& Tween::SetRelative() {
    if (TweenRecord* r = Record()) {
        r->relative = true;
    }
    return *this;
}

// Unlike the settings around it, this acts at once instead of noting a value for later, and only
// while the targets are alive; otherwise the tween stays as it was.
Tween& Tween::From() {
    if (TweenRecord* r = Record(); r != nullptr && tweening::TargetsAlive(*r)) {
        tweening::ApplyFrom(*r);
    }
    return *this;
}

// Replaces the target that NewRecord filled in, but not the subject, so the tween goes on
// animating the same component.
Tween& Tween::SetTarget(const Component& target) {
    if (TweenRecord* r = Record()) {
        r->target = TweenTarget::Of(target);
    }
    return *this;
}

Tween& Tween::SetTarget(const SceneObject& target) {
    if (TweenRecord* r = Record()) {
        r->target = TweenTarget::Of(target);
    }
    return *this;
}

// The link is kept apart from both subject and target; a second call replaces the first.
Tween& Tween::SetLink(const Component& owner) {
    if (TweenRecord* r = Record()) {
        r->link = TweenTarget::Of(owner);
    }
    return *this;
}

Tween& Tween::SetLink(const SceneObject& owner) {
    if (TweenRecord* r = Record()) {
        r->link = TweenTarget::Of(owner);
    }
    return *this;
}

// There is one slot for each kind of callback, so a second call replaces the earlier function
// instead of adding to it.
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = Record()) {
        r->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = Record()) {
        r->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenRecord* r = Record()) {
        r->onKill = std::move(callback);
    }
    return *this;
}

// ---------------------------------------------------------------- control

void Tween::Kill(KillMode mode) {
    TweenRecord* r = Record();
    // A tween inside a sequence is controlled only through that sequence, so its own handle cannot
    // pull it out of the timeline. Pause and Play keep to the same rule.
    if (r == nullptr || r->parent != tweening::kNoRecord) {
        return;
    }
    if (mode == KillMode::Complete) {
        TweenManager::Get().Complete(_index);
    } else {
        TweenManager::Get().Kill(_index, tweening::KillNotice::Notify);
    }
}

void Tween::Complete() {
    if (Record() != nullptr) {
        TweenManager::Get().Complete(_index);
    }
}

// Only clears a flag: the record stays, so IsActive still answers true and Play can resume it.
void Tween::Pause() {
    if (TweenRecord* r = Record(); r != nullptr && r->parent == tweening::kNoRecord) {
        r->playing = false;
    }
}

void Tween::Play() {
    if (TweenRecord* r = Record(); r != nullptr && r->parent == tweening::kNoRecord) {
        r->playing = true;
    }
}

bool Tween::IsActive() const {
    return Record() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenRecord* r = Record();
    return r != nullptr && r->playing;
}

// The length of one run, without delay or loops: a 0.5 s tween with a delay of 1 and 3 loops
// answers 0.5. For a sequence it is the timeline's length so far. A tween that is gone answers 0.
float Tween::Duration() const {
    const TweenRecord* r = Record();
    return r != nullptr ? r->duration : 0.0f;
}

// ---------------------------------------------------------------- by target

namespace {

// Records are killed or completed while the manager is still walking them, so ForEachMatching has
// to cope with records that end under it. Its count is passed back as the result.
int KillMatching(const TweenTarget& query, KillMode mode) {
    TweenManager& manager = TweenManager::Get();
    return manager.ForEachMatching(query, [&manager, mode](std::uint32_t index, TweenRecord&) {
        if (mode == KillMode::Complete) {
            manager.Complete(index);
        } else {
            manager.Kill(index, tweening::KillNotice::Notify);
        }
    });
}

int CompleteMatching(const TweenTarget& query) {
    TweenManager& manager = TweenManager::Get();
    return manager.ForEachMatching(
        query, [&manager](std::uint32_t index, TweenRecord&) { manager.Complete(index); });
}

// Writes the flag straight into each matching record, without going through Pause or Play.
int SetPlayingMatching(const TweenTarget& query, bool playing) {
    return TweenManager::Get().ForEachMatching(
        query, [playing](std::uint32_t, TweenRecord& r) { r.playing = playing; });
}

} // namespace

// Both overloads turn their argument into a TweenTarget, so components and scene objects share one
// path from here on. The complete, pause and play pairs below do the same.
int Tween::KillAll(const Component& target, KillMode mode) {
    return KillMatching(TweenTarget::Of(target), mode);
}
int Tween::KillAll(const SceneObject& target, KillMode mode) {
    return KillMatching(TweenTarget::Of(target), mode);
}
int Tween::CompleteAll(const Component& target) {
    return CompleteMatching(TweenTarget::Of(target));
}
int Tween::CompleteAll(const SceneObject& target) {
    return CompleteMatching(TweenTarget::Of(target));
}
int Tween::PauseAll(const Component& target) {
    return SetPlayingMatching(TweenTarget::Of(target), false);
}
int Tween::PauseAll(const SceneObject& target) {
    return SetPlayingMatching(TweenTarget::Of(target), false);
}
int Tween::PlayAll(const Component& target) {
    return SetPlayingMatching(TweenTarget::Of(target), true);
}
int Tween::PlayAll(const SceneObject& target) {
    return SetPlayingMatching(TweenTarget::Of(target), true);
}

int Tween::ActiveCount() {
    return TweenManager::Get().ActiveCount();
}

// The default is held by the manager and so is shared by the whole program. Sequence::Create sets
// Linear itself instead of relying on it.
void Tween::SetDefaultEase(Ease ease) {
    TweenManager::Get().SetDefaultEase(ease);
}
Ease Tween::DefaultEase() {
    return TweenManager::Get().DefaultEase();
}

} // namespace engine
