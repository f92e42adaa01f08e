/*
 * Plays one clip through a pooled audio source and sends the player home once the sound is over.
 * The record has to be set before Setup(), which copies its settings to the source and hands over
 * to PlayClip(); that starts the one-shot and the wait together. The wait, Stop() and
 * ReturnToPool() share _waitRoutine, so one wait at most belongs to a player.
 */
#include "SoundEffect.h"

#include "PoolController.h"

#include "engine/Random.h"
#include "engine/Reflect.h"

namespace game {

void SoundEffect::Describe(engine::TypeBuilder<SoundEffect>& type) {
    type.Operation("Play", &SoundEffect::Play)
        .Operation("Stop", &SoundEffect::Stop)
        .Operation("Cancel", &SoundEffect::Cancel);
}
ENGINE_DEFINE_TYPE(SoundEffect)

void SoundEffect::OnCreated() {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = Object().AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
    }
    // Set for a source found on the object as well as for one added here.
    source->SetRingOut(kRingOutSeconds);
    _audioSource = source;
}

// Deactivation (a family-wide return) has ended the wait already.
void SoundEffect::OnDisabled() {
    _waitRoutine = {};
}

void SoundEffect::Setup() {
    engine::AudioSource* source = AudioSource();
    // A source that is still sounding keeps its volume, pitch and group, and its running wait is
    // left alone.
    if (source == nullptr || source->IsPlaying()) {
        return;
    }
    source->SetVolume(_soundEffectData.Volume);
    source->SetPitch(engine::Random::Range(_soundEffectData.PitchRange.x, _soundEffectData.PitchRange.y));
    source->SetOutputAudioMixerGroupName(_soundEffectData.AudioMixerGroup);
    PlayClip();
}

void SoundEffect::Play() {
    PlayClip();
}

void SoundEffect::PlayClip() {
    if (engine::AudioSource* source = AudioSource()) {
        source->PlayOneShot(_soundEffectData.AudioClip.Get());
    }
    // One wait at a time: a second one would return the player twice.
    StopRoutine(_waitRoutine);
    _waitRoutine = StartRoutine(WaitForClipToEnd());
}

void SoundEffect::Stop() {
    if (engine::AudioSource* source = AudioSource()) {
        source->Stop();
    }
    StopRoutine(_waitRoutine);
}

void SoundEffect::Cancel() {
    Stop();
    ReturnToPool();
}

void SoundEffect::ReturnToPool() {
    StopRoutine(_waitRoutine);
    if (PoolController* pools = PoolController::Instance()) {
        pools->ReturnPooledObject(PoolType::DefaultType::AudioSource, &Object());
    }
}

engine::Routine SoundEffect::WaitForClipToEnd() {
    const engine::AudioClip* clip = _soundEffectData.AudioClip.Get();
    // Without a clip the first wait is zero seconds long.
    const float length = clip != nullptr ? clip->Length() : 0.0f;
    co_await engine::Wait::RealSeconds(length);
    // The length is measured at normal pitch: a 2 second clip at pitch 0.5 sounds for 4 seconds,
    // so after the first 2 the source is polled every 0.1 seconds until it is silent.
    while (true) {
        while (AudioSource() != nullptr && AudioSource()->IsPlaying()) {
            co_await engine::Wait::RealSeconds(kPollSeconds);
        }
        if (!_soundEffectData.HasFlag(game::SoundEffectData::ConfigurationFlags::AllowRepeating)) {
            ReturnToPool();
            co_return;
        }
        // With AllowRepeating this loop has no end of its own; stopping the routine or
        // deactivating the player ends it.
        co_await engine::Wait::RealSeconds(length);
    }
}

} // namespace game
