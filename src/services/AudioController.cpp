/*
 * Plays the background music and sound effects, sets the mixer volumes and can move the listener's
 * object after a target. The music source is set up at creation, or on the first frame if the
 * sound table was not there yet, and OnFrame restarts it when it is silent. An effect request
 * passes a row of checks before a pooled player is taken, parented here and started. Volumes come
 * from the live save record and reach the mixer in decibels.
 */
#include "AudioController.h"

#include "AudioAsset.h"
#include "PoolController.h"
#include "ScreenState.h"
#include "SoundEffect.h"

#include "common/SingleInstance.h"
#include "diagnostics/Debug.h"
#include "save/SaveGameController.h"

#include "engine/MathUtil.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

// The strings are the names the type registry gets, so a renamed member should keep its string if
// existing data uses it.
void AudioController::Describe(engine::TypeBuilder<AudioController>& type) {
    type.Field("_waitTimeSinceSceneLoad", &AudioController::_waitTimeSinceSceneLoad)
        .Field("_audioMixer", &AudioController::_audioMixer)
        .Field("_backgroundMusicAudioMixerGroup", &AudioController::_backgroundMusicAudioMixerGroup)
        .Field("_soundEffectsAudioMixerGroup", &AudioController::_soundEffectsAudioMixerGroup)
        .Field("_configurationFlags", &AudioController::_configurationFlags)
        .Field("_followTargetTransform", &AudioController::_followTargetTransform)
        .Field("referenceVelocity", &AudioController::referenceVelocity)
        .Field("_smoothingRate", &AudioController::_smoothingRate)
        .Field("_sameSoundLimit", &AudioController::_sameSoundLimit)
        .Field("_sameSoundWindow", &AudioController::_sameSoundWindow)
        .Operation("PlaySoundEffect", &AudioController::PlaySoundEffect)
        .Operation("PlayBackgroundMusic", &AudioController::PlayBackgroundMusic)
        .Operation("StopBackgroundMusic", &AudioController::StopBackgroundMusic)
        .Operation("SetBackgroundMusicVolume", &AudioController::SetBackgroundMusicVolume)
        .Operation("SetSoundEffectsVolume", &AudioController::SetSoundEffectsVolume)
        .Operation("StopAudio", &AudioController::StopAudio)
        .Operation("SetAudioToNormalValue", &AudioController::SetAudioToNormalValue)
        .Operation("SnapAudioListenerToTarget", &AudioController::SnapAudioListenerToTarget);
}
ENGINE_DEFINE_TYPE(AudioController)

namespace {
// e as a 32-bit float, the exponent of the perceptual curve.
constexpr float kVolumeExponent = 2.7182817f;
// Stands in for zero, whose logarithm is minus infinity: 20 * log10(0.0001) is -80 dB.
constexpr float kSilentVolume = 0.0001f;
// Sample frames per update of a low-latency output.
constexpr int kLowLatencyUpdateFrames = 64;
} // namespace

float AudioController::VolumeToDecibels(float volume) {
    float curved = std::pow(volume, kVolumeExponent);
    // Also catches NaN, which is not greater than anything.
    if (!(curved > 0.0f)) {
        curved = kSilentVolume;
    }
    return 20.0f * std::log10(curved);
}

void AudioController::OnCreated() {
    // A duplicate stops here, before it can reset the audio output or start a second music source.
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    engine::AudioListener* listener = GetComponent<engine::AudioListener>();
    if (listener == nullptr) {
        listener = Object().AddComponent<engine::AudioListener>();
    }
    _audioListener = listener;
    engine::AudioDevice::ResetOutput(kLowLatencyUpdateFrames);
    // With no sound table yet the music is left for OnFirstFrame, which tries again.
    if (CurrentAudioAsset() != nullptr) {
        SetupBackgroundMusic();
        PlayBackgroundMusic();
    }
}

// An AssetController later in the scene than this controller is not created
// yet when this one is; by the first frame every object of the scene is.
void AudioController::OnFirstFrame() {
    // A second controller, brought by loading the scene again, is destroyed at
    // the end of its first frame and never got a listener.
    if (_instance.Get() != this || _backgroundMusicAudioSource) {
        return;
    }
    if (CurrentAudioAsset() == nullptr) {
        Debug::LogError("AudioController: no AssetController with an AudioAsset; the game has no sound",
                        &Object());
        return;
    }
    SetupBackgroundMusic();
    PlayBackgroundMusic();
}

// Needs the sound table and _audioListener to be there, as neither is checked. Each call adds
// another source, so it must run once per controller; OnFirstFrame makes sure by testing
// _backgroundMusicAudioSource.
void AudioController::SetupBackgroundMusic() {
    const game::BackgroundMusicData& music = CurrentAudioAsset()->BackgroundMusicData;
    // Not positional, so the roll-off the listener would hear does not apply.
    engine::AudioSource* source = _audioListener->Object().AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(true);
    source->SetVolume(music.Volume);
    // Drawn once, so the music keeps this pitch through every loop and restart.
    source->SetPitch(engine::Random::Range(music.PitchRange.x, music.PitchRange.y));
    source->SetClip(music.AudioClip.Get());
    source->SetOutputAudioMixerGroupName(music.AudioMixerGroup);
    source->SetIgnoreListenerVolume(true);
    _backgroundMusicAudioSource = source;
}

void AudioController::OnFrame() {
    if (ActiveScreenIsPrivacy()) {
        return;
    }
    // Starts the music again whatever ended it, StopBackgroundMusic included. With no source this
    // does nothing.
    if (!IsBackgroundMusicPlaying()) {
        PlayBackgroundMusic();
    }
    if (HasFlag(ConfigurationFlags::FollowTarget)) {
        if (const engine::Transform* target = _followTargetTransform.Get()) {
            engine::Transform& self = GetTransform();
            // SmoothDamp reads and updates referenceVelocity, so the value has to live on between
            // frames for the movement to stay smooth.
            self.SetPosition(engine::Mathf::SmoothDamp(self.Position(), target->Position(), referenceVelocity,
                                                       _smoothingRate, engine::Time::DeltaTime()));
        }
    }
}

AudioAsset* AudioController::CurrentAudioAsset() {
    return _links.AudioAsset();
}

// Returns the started player, or null when the request was refused or failed, so callers must test
// the result before using it.
SoundEffect* AudioController::PlaySoundEffect(SoundEffectType soundEffectType) {
    if (ActiveScreenIsPrivacy()) {
        return nullptr;
    }
    const AudioAsset* audioAsset = CurrentAudioAsset();
    const game::SoundEffectData* data =
        audioAsset != nullptr ? audioAsset->SoundEffectDictionary.Find(soundEffectType) : nullptr;
    // A missing sound table and a missing entry both end here with the same message.
    if (data == nullptr) {
        std::string message = "AudioController: the audio asset has no sound effect ";
        message += engine::EnumName(soundEffectType);
        Debug::LogError(message);
        return nullptr;
    }
    return PlayOneShotSoundEffect(*data);
}

// The refusals come before the pool is asked, so a dropped request takes no player out of it. The
// privacy screen is not checked here but in PlaySoundEffect.
SoundEffect* AudioController::PlayOneShotSoundEffect(const SoundEffectData& soundEffectData) {
    // Drops requests made too soon after a scene load: with a wait of 0.5 seconds, one at 0.3 is
    // ignored and one at 0.5 goes on.
    if (engine::Time::TimeSinceSceneLoad() < _waitTimeSinceSceneLoad) {
        return nullptr;
    }
    // The flag makes this effect give way to any active player, not just to one with the same
    // sound.
    if (soundEffectData.HasFlag(SoundEffectData::ConfigurationFlags::AllowOnlyOneSource) &&
        AnySoundEffectPlaying()) {
        return nullptr;
    }
    if (SameSoundLimitReached(soundEffectData.AudioClip.Get())) {
        return nullptr;
    }
    PoolController* pools = PoolController::Instance();
    if (pools == nullptr) {
        Debug::LogError("AudioController: no PoolController to take a sound-effect player from");
        return nullptr;
    }
    engine::SceneObject* player = pools->GetPooledObject(PoolType::DefaultType::AudioSource);
    if (player == nullptr) {
        return nullptr;
    }
    auto* soundEffect = player->GetComponent<SoundEffect>();
    if (soundEffect == nullptr) {
        Debug::LogError("AudioController: the AudioSource pool's objects have no SoundEffect component",
                        player);
        return nullptr;
    }
    player->SetActive(true);
    // AnySoundEffectPlaying looks through this object's children, so a player that was not
    // parented here would be missed.
    player->GetTransform().SetParent(&GetTransform());
    soundEffect->SetSoundEffectData(soundEffectData);
    soundEffect->Setup();
    // Recorded only once a player has been set up, so refused requests do not count towards the
    // limit.
    _recentStarts.push_back({soundEffectData.AudioClip.Get(), engine::Time::RealTimeSinceStartup()});
    return soundEffect;
}

// Forgets starts older than the window, then counts those of this clip. With a limit of 2 and a
// window of 0.25 seconds, starts at 1.0 and 1.125 refuse a request at 1.1875; at 1.25 the first
// has expired and a request passes. Clips are compared by pointer, so two effects that share a
// clip share the limit.
bool AudioController::SameSoundLimitReached(const engine::AudioClip* clip) {
    const double now = engine::Time::RealTimeSinceStartup();
    std::erase_if(_recentStarts, [&](const RecentStart& start) { return now - start.realTime >= _sameSoundWindow; });
    const auto starts = std::count_if(_recentStarts.begin(), _recentStarts.end(),
                                      [clip](const RecentStart& start) { return start.clip == clip; });
    return starts >= _sameSoundLimit;
}

// Players are parented to this object while they are out of their pool.
bool AudioController::AnySoundEffectPlaying() const {
    for (const engine::Transform* child : GetTransform().Children()) {
        // An active player counts as playing; whether its source is still sounding is not asked.
        if (child->Object().ActiveInHierarchy() && child->Object().GetComponent<SoundEffect>() != nullptr) {
            return true;
        }
    }
    return false;
}

void AudioController::PlayBackgroundMusic() {
    if (engine::AudioSource* source = _backgroundMusicAudioSource.Get()) {
        source->Play();
    }
}

void AudioController::StopBackgroundMusic() {
    if (engine::AudioSource* source = _backgroundMusicAudioSource.Get()) {
        source->Stop();
    }
}

bool AudioController::IsBackgroundMusicPlaying() const {
    const engine::AudioSource* source = _backgroundMusicAudioSource.Get();
    return source != nullptr && source->IsPlaying();
}

void AudioController::SetMixerVolume(const char* parameter, float volume) {
    engine::AudioMixer* mixer = _audioMixer.Get();
    // A missing mixer and a parameter it refuses give the same error, and the volume stays as it
    // was.
    if (mixer == nullptr || !mixer->SetFloat(parameter, VolumeToDecibels(volume))) {
        std::string message = "AudioController: the audio mixer does not expose ";
        message += parameter;
        Debug::LogError(message, &Object());
    }
}

void AudioController::SetBackgroundMusicVolume(float volume) {
    SetMixerVolume(kBackgroundMusicVolumeParameter, volume);
}

void AudioController::SetSoundEffectsVolume(float volume) {
    SetMixerVolume(kSoundEffectsVolumeParameter, volume);
}

// Turns both volumes down to -80 dB without stopping a source, so SetAudioToNormalValue can bring
// the sound back in mid-play.
void AudioController::StopAudio() {
    SetBackgroundMusicVolume(0.0f);
    SetSoundEffectsVolume(0.0f);
}

void AudioController::SetAudioToNormalValue() {
    const SaveGameController* save = SaveGameController::Instance();
    if (save == nullptr) {
        Debug::LogError("AudioController: no SaveGameController to read the volumes from");
        return;
    }
    const game::SaveGameData& data = save->SaveGameData();
    // A switch that is on means full volume, 0 dB, and one that is off means -80 dB; the stored
    // volume numbers are then not used.
    if (OptionsScreenUsesSwitches()) {
        SetBackgroundMusicVolume(data.BackgroundMusicEnabled ? 1.0f : 0.0f);
        SetSoundEffectsVolume(data.SoundEffectsEnabled ? 1.0f : 0.0f);
    } else {
        SetBackgroundMusicVolume(data.BackgroundMusicVolume);
        SetSoundEffectsVolume(data.SoundEffectsVolume);
    }
}

// Jumps straight to the target where OnFrame would glide there. The smoothing velocity is left as
// it is.
void AudioController::SnapAudioListenerToTarget() {
    if (!HasFlag(ConfigurationFlags::FollowTarget)) {
        return;
    }
    const engine::Transform* target = _followTargetTransform.Get();
    if (target == nullptr) {
        Debug::LogError("No Follow Target Specified, ignoring method call", &Object());
        return;
    }
    GetTransform().SetPosition(target->Position());
}

// Holds back PlaySoundEffect and the whole of OnFrame, so the music restart and the following both
// pause while that screen is up.
bool AudioController::ActiveScreenIsPrivacy() const {
    return ScreenState::ActiveScreenIs(UIType::Privacy);
}

// Without an options screen the two volume settings apply.
bool AudioController::OptionsScreenUsesSwitches() const {
    return _links.OptionsScreenUsesSwitches();
}

} // namespace game
