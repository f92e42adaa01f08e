/*
 * Drives a pooled warning through two phases: it pulses until EntityArrived is called, then grows
 * and fades. Setup must run before each use, since it clears the clocks and the arrival flag left
 * by the last one. OnFrame picks the phase by that flag; once faded, the ring and mark stay at
 * alpha 0 until ReturnToPool is called from outside.
 */
#include "SpawnIndicator.h"

#include "services/AudioController.h"
#include "services/PoolController.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

void PlaySound(AudioController::SoundEffectType sound) {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(sound);
    }
}

// Only the alpha changes, so the sprite keeps its tint; a sprite that is not set is skipped.
void SetAlpha(const engine::Ref<engine::SpriteRenderer>& sprite, float alpha) {
    if (engine::SpriteRenderer* renderer = sprite.Get()) {
        engine::Color color = renderer->GetColor();
        color.a = alpha;
        renderer->SetColor(color);
    }
}

} // namespace

void SpawnIndicator::Describe(engine::TypeBuilder<SpawnIndicator>& type) {
    type.Field("_ring", &SpawnIndicator::_ring)
        .Field("_mark", &SpawnIndicator::_mark)
        .Field("_pulseRate", &SpawnIndicator::_pulseRate)
        .Field("_pulseScaleMin", &SpawnIndicator::_pulseScaleMin)
        .Field("_pulseScaleMax", &SpawnIndicator::_pulseScaleMax)
        .Field("_arrivalSeconds", &SpawnIndicator::_arrivalSeconds)
        .Field("_arrivalScale", &SpawnIndicator::_arrivalScale)
        .Operation("EntityArrived", &SpawnIndicator::EntityArrived);
}
ENGINE_DEFINE_TYPE(SpawnIndicator)

void SpawnIndicator::OnCreated() {
    // A ring set in the data wins; otherwise the object's own sprite serves.
    if (!_ring) {
        _ring = GetComponent<engine::SpriteRenderer>();
    }
}

void SpawnIndicator::Setup() {
    _time = 0.0f;
    _arrived = false;
    _sinceArrival = 0.0f;
    GetTransform().SetLocalScale(engine::Vector3(_pulseScaleMin, _pulseScaleMin, 1.0f));
    SetAlpha(_ring, 1.0f);
    SetAlpha(_mark, 1.0f);
    PlaySound(AudioController::SoundEffectType::SpawnWarning);
}

void SpawnIndicator::ReturnToPool() {
    if (PoolController* pools = PoolController::Instance()) {
        pools->ReturnPooledObject(ObjectType, &Object());
    }
}

// A second call does nothing; otherwise the flare would start again and the sound would play
// twice.
void SpawnIndicator::EntityArrived() {
    if (_arrived) {
        return;
    }
    _arrived = true;
    _sinceArrival = 0.0f;
    PlaySound(AudioController::SoundEffectType::BotSpawn);
}

// Game time, so the warning holds still under the pause as its timer does.
void SpawnIndicator::OnFrame() {
    const float seconds = engine::Time::DeltaTime();
    float scale = _pulseScaleMin;
    if (!_arrived) {
        _time += seconds;
        // Maps the sine from -1..1 to 0..1. With the default values a pulse takes a third of a
        // second, and a wave of 0.5 gives scale 0.975.
        const float wave = 0.5f + 0.5f * std::sin(_time * _pulseRate * 2.0f * std::numbers::pi_v<float>);
        scale = _pulseScaleMin + (_pulseScaleMax - _pulseScaleMin) * wave;
        SetAlpha(_ring, 0.55f + 0.45f * wave);
    } else {
        _sinceArrival += seconds;
        // A flare time of 0 or less ends at once instead of being divided by. With the default
        // scales, t = 0.5 gives 1.1 + 0.7 * 0.5 = 1.45 and alpha 0.5.
        const float t = _arrivalSeconds > 0.0f ? std::clamp(_sinceArrival / _arrivalSeconds, 0.0f, 1.0f) : 1.0f;
        scale = _pulseScaleMax + (_arrivalScale - _pulseScaleMax) * t;
        SetAlpha(_ring, 1.0f - t);
        SetAlpha(_mark, 1.0f - t);
    }
    GetTransform().SetLocalScale(engine::Vector3(scale, scale, 1.0f));
}

} // namespace game
