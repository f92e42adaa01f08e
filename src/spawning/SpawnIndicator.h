#pragma once
// The warning a pattern shows where an entity is about to appear: a ring
// that pulses from the moment it is lent (with the warning chirp) and flares
// and fades when its entity arrives (with the arrival sound). Lives in the
// object pool SpawnIndicator; the pattern spawn timer hands it back.

#include "services/PooledObject.h"

#include "engine/Handle.h"
#include "engine/render/Render.h"

namespace game {

class SpawnIndicator : public PooledObject {
    ENGINE_TYPE(SpawnIndicator, PooledObject)
public:
    void Setup() override;
    void ReturnToPool() override;

    // The entity stands on the warning now: the ring flares out.
    void EntityArrived();

    bool Arrived() const { return _arrived; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    engine::Ref<engine::SpriteRenderer> _ring;
    engine::Ref<engine::SpriteRenderer> _mark;
    // Pulses per second while warning, and the scale it swings between.
    float _pulseRate = 3.0f;
    float _pulseScaleMin = 0.85f;
    float _pulseScaleMax = 1.1f;
    // Seconds the flare takes after the arrival, and how far it grows.
    float _arrivalSeconds = 0.35f;
    float _arrivalScale = 1.8f;

    float _time = 0.0f;
    bool _arrived = false;
    float _sinceArrival = 0.0f;
};

} // namespace game
