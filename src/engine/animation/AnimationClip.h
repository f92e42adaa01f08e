#pragma once
// A keyframed animation: curves that drive properties of the animator's object
// and its descendants, and events that call named operations at clip times.
// A clip is its own configuration asset or sits inside a controller file:
//
//   { "type": "AnimationClip", "length": 0.5, "loop": true,
//     "curves": [
//       { "path": "", "property": "localRotation.z", "keys": [[0, 0], [0.5, 360]] },
//       { "path": "Light", "property": "SpriteRenderer.color.a", "keys": [[0, 1], [0.25, 0]] },
//       { "path": "Light", "property": "SpriteRenderer.sprite", "keys": [[0, "art/On.png"], [0.25,
//       "art/Off.png"]] }, { "path": "Blade", "property": "BoxCollider2D.enabled", "keys": [[0, 1], [0.4, 0]]
//       }, { "path": "Spark", "property": "active", "keys": [[0, 0], [0.1, 1]] } ],
//     "events": [ { "time": 0.5, "call": "GameIsReady" }, { "time": 0.1, "call": "Beep", "arg": 2 } ] }
//
// "path" is "" for the animator's own object or "Child/Grandchild" below it.
// "property" is "active" (the object's own flag), a transform property
// ("localPosition.x/y/z", "localRotation.z" in degrees, "localScale.x/y"),
// "Type.enabled" for any component type, or "Type.name" for a property that a
// module registered (AnimatedProperties.h). Number keys are [time, value] or
// [time, value, inTangent, outTangent]; keys of flags ("active", "enabled")
// and assets hold from their time until the next key.
// A length of 0 (or none) makes the clip last until its last key or event.

#include "engine/Assets.h"
#include "engine/CallArg.h"
#include "engine/Curve.h"

#include <string>
#include <vector>

namespace engine {

struct AnimatedProperty;
class ReadContext;
template <class T> class FieldListBuilder;

struct ClipEvent {
    float time = 0.0f;
    // The operation, sent to every component of the animator's object.
    std::string call;
    CallArg arg;

    static void Describe(FieldListBuilder<ClipEvent>& record);
};

struct ClipCurve {
    enum class Target { ObjectActive, ComponentEnabled, Number, Asset };
    struct AssetKey {
        float time = 0.0f;
        Asset* asset = nullptr;
    };

    std::string path;
    std::string property;
    Target target = Target::Number;
    // The component the property belongs to; null for "active".
    const TypeInfo* componentType = nullptr;
    const AnimatedProperty* animated = nullptr;
    Curve keys;
    std::vector<AssetKey> assetKeys;
    // Set when the keys hold one value that the curve gives back exactly at
    // any time (see AnimationClip::Prepare): it needs no evaluating.
    bool flat = false;
    float flatValue = 0.0f;

    // Curve value at `time` (number properties).
    float Number(float time) const { return keys.Evaluate(time); }
    // Value of the last key at or before `time` (flags), the first key's before it.
    bool Flag(float time) const;
    Asset* AssetAt(float time) const;
    // The time of the last key.
    float EndTime() const;
};

class AnimationClip : public Asset {
    ENGINE_TYPE(AnimationClip, Asset)
public:
    // The clip's name: its "name" in a controller file, else the file's name.
    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    const std::vector<ClipCurve>& Curves() const { return _curves; }
    // In time order (events at the same time keep the file's order).
    const std::vector<ClipEvent>& Events() const { return _events; }

    // Checks what the fields alone cannot, derives the length when none is
    // given and orders the events. Failures name `where` and the field.
    void Prepare(ReadContext& where);
    void OnLoaded() override;

private:
    std::string _name;
    float _length = 0.0f;
    bool _loop = false;
    std::vector<ClipCurve> _curves;
    std::vector<ClipEvent> _events;
};

} // namespace engine
