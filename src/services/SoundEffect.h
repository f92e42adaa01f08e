#pragma once
// One pooled sound-effect player: an audio source (added when the object has
// none) that AudioController takes from the AudioSource default pool, hands a
// record and sets up. The clip plays as a one-shot, so a further play on the
// same player overlaps it. A wait routine on real time returns the player to
// its pool once the clip is over, also while the game's time stands still;
// with AllowRepeating it stays out for its holder to replay or cancel.

#include "PooledObject.h"
#include "SoundEffectData.h"

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/audio/Audio.h"

namespace game {

class SoundEffect : public PooledObject {
    ENGINE_TYPE(SoundEffect, PooledObject)
public:
    // How often a clip that outlasts its length (a low pitch) is looked at again.
    static constexpr float kPollSeconds = 0.1f;
    // How long a player's sound plays on when the player is put back in its
    // pool by someone else (a change of game state): long enough for a click
    // or a hit to finish, short enough that a jingle does not hang over the
    // next screen. Then it fades out.
    static constexpr float kRingOutSeconds = 0.3f;

    engine::AudioSource* AudioSource() const { return _audioSource.Get(); }
    const game::SoundEffectData& SoundEffectData() const { return _soundEffectData; }
    void SetSoundEffectData(const game::SoundEffectData& soundEffectData) {
        _soundEffectData = soundEffectData;
    }
    bool IsWaiting() const { return static_cast<bool>(_waitRoutine); }

    // Plays the record once, unless the source is already playing: volume,
    // a pitch drawn from the record's range, its mixer group, then the wait.
    void Setup() override;
    // The clip once more, with a new wait.
    void Play();
    // Silences the source and ends the wait; the player stays out.
    void Stop();
    // Stop(), then back to the pool.
    void Cancel();
    // Ends the wait and goes back to the AudioSource default pool.
    void ReturnToPool() override;

protected:
    void OnCreated() override;
    void OnDisabled() override;

private:
    void PlayClip();
    engine::Routine WaitForClipToEnd();

    engine::Ref<engine::AudioSource> _audioSource;
    game::SoundEffectData _soundEffectData;
    engine::RoutineHandle _waitRoutine;
};

} // namespace game
