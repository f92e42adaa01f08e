#pragma once
// The game's sound table: the background music and one record per sound
// effect, reached as AssetController::Instance()->AudioAsset.
//   {"type": "AudioAsset",
//    "BackgroundMusicData": {"AudioClip": "audio/BackgroundMusic.json", "AudioMixerGroup": "BGM"},
//    "SoundEffectDictionary": [{"key": "ButtonClick", "value": {"AudioClip": "audio/ButtonClick.json",
//                                                                "AudioMixerGroup": "SFX"}}, ...]}

#include "AudioController.h"
#include "BackgroundMusicData.h"
#include "SoundEffectData.h"

#include "engine/Assets.h"
// OrderedMap, the designer-ordered map of the data loader.
#include "engine/OrderedMap.h"

namespace game {

class AudioAsset : public engine::Asset {
    ENGINE_TYPE(AudioAsset, engine::Asset)
public:
    game::BackgroundMusicData BackgroundMusicData;
    engine::OrderedMap<AudioController::SoundEffectType, game::SoundEffectData> SoundEffectDictionary;
};

} // namespace game
