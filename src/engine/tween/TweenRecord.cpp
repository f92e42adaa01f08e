/*
 * Keeps what a tween points at as a kind and an id instead of a pointer. Alive and Matches resolve
 * that id on each call, so a destroyed object or component is noticed without any notice to the
 * tween. The rest resets a record for its next use and measures its timeline.
 */
#include "engine/tween/internal/TweenRecord.h"

#include "engine/Component.h"
#include "engine/SceneObject.h"

#include <limits>

namespace engine::tweening {

TweenTarget TweenTarget::Of(const SceneObject& object) {
    return {Kind::Object, object.Id()};
}

TweenTarget TweenTarget::Of(const Component& component) {
    return {Kind::Component, component.RefId()};
}

bool TweenTarget::Alive() const {
    switch (kind) {
    case Kind::None:
        return true;
    case Kind::Object:
        return detail::ResolveObject(id) != nullptr;
    case Kind::Component:
        return detail::ResolveComponent(id) != nullptr;
    }
    return false;
}

// The match runs one way: a query for an object finds tweens on its components, but a query for a
// component does not find tweens on its object. Two empty targets do not match.
bool TweenTarget::Matches(const TweenTarget& query) const {
    if (kind == Kind::None || query.kind == Kind::None) {
        return false;
    }
    if (kind == query.kind) {
        return id == query.id;
    }
    if (query.kind == Kind::Object && kind == Kind::Component) {
        const Component* component = detail::ResolveComponent(id);
        return component != nullptr && component->Object().Id() == query.id;
    }
    return false;
}

// The values mirror the member initialisers in the header, so change both together; inUse and
// alive are left to the caller.
void TweenRecord::Clear() {
    kind = TweenKind::Custom;
    motion = TweenMotion::Blend;
    subject = {};
    target = {};
    link = {};
    parent = kNoRecord;
    duration = 0.0f;
    delay = 0.0f;
    loops = 1;
    loopType = LoopType::Restart;
    clock = TweenClock::Scaled;
    elapsed = 0.0;
    loop = 0;
    playing = true;
    started = false;
    finished = false;
    relative = false;
    fullTurns = false;
    ease = Ease::OutQuad;
    easeParameter = Easing::kDefault;
    easePeriod = Easing::kDefault;
    easeCurve.reset();
    start = {};
    end = {};
    vibrato = 10;
    elasticity = 1.0f;
    randomness = 90.0f;
    snapping = false;
    fadeOut = true;
    shakePoints.clear();
    get = nullptr;
    set = nullptr;
    onComplete = nullptr;
    onUpdate = nullptr;
    onKill = nullptr;
    items.clear();
    lastInsert = 0.0;
    sequenceTime = 0.0;
    locked = false;
}

double TweenRecord::TotalLength() const {
    if (loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    // A delay of 0.5 with 3 loops of 2 seconds gives 6.5.
    return static_cast<double>(delay) + static_cast<double>(loops) * static_cast<double>(duration);
}

} // namespace engine::tweening
