#pragma once
// The floating text effects by name: one single-instance configuration asset
// in resources/, reached as TextEffectAsset::Instance().
//   {"type": "TextEffectAsset", "TextEffectDataDictionary": [
//       {"key": "Score", "value": {"DisplayTypes": "Text", "AnimatorController": "animation/X.json"}}]}

#include "TextEffectData.h"

#include "services/SingletonAsset.h"

// OrderedMap, the designer-ordered map of the data loader.
#include "engine/OrderedMap.h"

#include <string>

namespace game {

class TextEffectAsset : public SingletonAsset<TextEffectAsset> {
    ENGINE_TYPE(TextEffectAsset, SingletonAsset<TextEffectAsset>)
public:
    engine::OrderedMap<std::string, TextEffectData> TextEffectDataDictionary;
};

} // namespace game
