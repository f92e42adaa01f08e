/*
 * Turns clip data into curves and events that can be played, and samples the curves that step from
 * key to key. Reading a curve resolves its property first, because the resulting target decides
 * whether the keys are numbers or assets. Prepare then works on the finished fields: it marks flat
 * curves, fills in the name and length, checks the events and sorts them. Flag, AssetAt and
 * EndTime rely on the keys being in time order.
 */
#include "AnimationClip.h"

#include "AnimatedProperties.h"

#include "engine/Reflect.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace engine {

namespace {

// Works out what a curve's "property" names.
void ResolveProperty(ClipCurve& curve, const ReadContext& c) {
    // Three readings are tried in turn: the word "active", then "Type.rest" if the part before the
    // first dot names a component type, then a transform property. "localPosition.x" has a dot
    // too, but as long as "localPosition" names no component type it falls through to the last
    // reading.
    const std::string& property = curve.property;
    if (property == "active") {
        curve.target = ClipCurve::Target::ObjectActive;
        return;
    }
    if (const auto dot = property.find('.'); dot != std::string::npos) {
        const TypeInfo* type = TypeRegistry::Find(std::string_view(property).substr(0, dot));
        if (type != nullptr && type->IsA(Component::StaticType())) {
            const std::string_view rest = std::string_view(property).substr(dot + 1);
            curve.componentType = type;
            // Decided before the registry is asked, so a registered property called "enabled" is
            // not reached through this form.
            if (rest == "enabled") {
                curve.target = ClipCurve::Target::ComponentEnabled;
                return;
            }
            curve.animated = AnimatedProperties::Find(*type, rest);
            if (curve.animated == nullptr) {
                const std::string known = AnimatedProperties::NamesFor(*type);
                c.Fail(type->Name() + " has no animatable property '" + std::string(rest) +
                       "' (it has enabled" + (known.empty() ? std::string() : ", " + known) + ")");
            }
            // Reads curve.animated unchecked, which relies on the Fail above not returning.
            curve.target = curve.animated->kind == AnimatedProperty::Kind::Asset ? ClipCurve::Target::Asset
                                                                                 : ClipCurve::Target::Number;
            return;
        }
    }
    curve.animated = AnimatedProperties::Find(Transform::StaticType(), property);
    if (curve.animated == nullptr) {
        c.Fail("unknown property '" + property +
               "' (use \"active\", a transform property such as "
               "\"localPosition.x\", or \"Type.enabled\" / \"Type.property\" of a component)");
    }
    curve.componentType = &Transform::StaticType();
    curve.target = ClipCurve::Target::Number;
}

void ReadAssetKeys(const DataNode& j, ClipCurve& curve, ReadContext& c) {
    // Runs after ResolveProperty has chosen Target::Asset, so curve.animated is set and its
    // assetType says what to load.
    if (!j.IsArray() || j.Empty()) {
        c.Fail("expected a list of [time, \"asset path\"] keys, got " + j.Dump());
    }
    curve.assetKeys.clear();
    for (std::size_t i = 0; i < j.Size(); ++i) {
        const DataNode key = j[i];
        c.fieldPath.push_back("[" + std::to_string(i) + "]");
        if (!key.IsArray() || key.Size() != 2 || !key[0].IsNumber() || !key[1].IsString()) {
            c.Fail("an asset key is [time, \"asset path\"], got " + key.Dump());
        }
        ClipCurve::AssetKey loaded;
        FieldTraits<float>::Read(key[0], loaded.time, c);
        // Two keys may share a time; AssetAt then gives the later one in the list.
        if (!curve.assetKeys.empty() && loaded.time < curve.assetKeys.back().time) {
            c.Fail("keys must be in time order");
        }
        // A load error is raised again through the context, whose field path points at the key
        // being read.
        try {
            loaded.asset = Assets::Load(*curve.animated->assetType, key[1].String());
        } catch (const DataError& e) {
            c.Fail(e.what());
        }
        curve.assetKeys.push_back(loaded);
        c.fieldPath.pop_back();
    }
}

} // namespace

template <> struct FieldTraits<ClipCurve> {
    static void Read(const DataNode& j, ClipCurve& out, ReadContext& c) {
        if (!j.IsObject()) {
            c.Fail("expected a curve {\"path\", \"property\", \"keys\"}, got " + j.Dump());
        }
        // Unknown members are refused before anything is read, so a misspelt "key" is an error and
        // not a curve that silently lacks data.
        for (const auto& [key, value] : j.Members()) {
            if (key != "path" && key != "property" && key != "keys") {
                c.fieldPath.emplace_back(key);
                c.Fail("unknown member of a curve (it has path, property and keys)");
            }
        }
        // Starts from defaults, so no target, setter or asset key of an earlier value survives.
        out = ClipCurve();
        if (const DataNode path = j.Member("path"); !path.IsMissing()) {
            c.fieldPath.push_back("path");
            FieldTraits<std::string>::Read(path, out.path, c);
            c.fieldPath.pop_back();
        }
        c.fieldPath.push_back("property");
        if (!j.Has("property")) {
            c.Fail("a curve needs a property");
        }
        FieldTraits<std::string>::Read(j.Member("property"), out.property, c);
        ResolveProperty(out, c);
        // Replaces "property" as the last path element, so the single pop at the end still
        // balances.
        c.fieldPath.back() = "keys";
        if (!j.Has("keys")) {
            c.Fail("a curve needs keys");
        }
        // The target set by ResolveProperty picks the key format, which is why the property has to
        // be read before the keys.
        if (out.target == ClipCurve::Target::Asset) {
            ReadAssetKeys(j.Member("keys"), out, c);
        } else {
            FieldTraits<Curve>::Read(j.Member("keys"), out.keys, c);
        }
        c.fieldPath.pop_back();
    }
    static void Write(const ClipCurve& in, DataWriter j) {
        j.SetObject();
        j.Member("path").SetString(in.path);
        j.Member("property").SetString(in.property);
        if (in.target == ClipCurve::Target::Asset) {
            DataWriter keys = j.Member("keys");
            keys.SetArray(in.assetKeys.size());
            for (std::size_t i = 0; i < in.assetKeys.size(); ++i) {
                const auto& key = in.assetKeys[i];
                DataWriter entry = keys.Element(i);
                entry.SetArray(2);
                entry.Element(0).SetNumber(key.time);
                entry.Element(1).SetString(key.asset != nullptr ? key.asset->Path() : "");
            }
        } else {
            FieldTraits<Curve>::Write(in.keys, j.Member("keys"));
        }
    }
    // A plain assignment: the copy points at the same type, registry entry and assets as the
    // source.
    static void Copy(const ClipCurve& s, ClipCurve& d, const CloneContext&) { d = s; }
};

void ClipEvent::Describe(FieldListBuilder<ClipEvent>& record) {
    record.Field("time", &ClipEvent::time).Field("call", &ClipEvent::call).Field("arg", &ClipEvent::arg);
}

bool ClipCurve::Flag(float time) const {
    const auto& k = keys.Keys();
    if (k.empty()) {
        return false;
    }
    // Starting with the first key's value covers times before it. With keys [0, 1] and [0.4, 0],
    // time 0.3 gives true and time 0.4 already gives false.
    float value = k.front().value;
    for (const Keyframe& key : k) {
        if (key.time > time) {
            break;
        }
        value = key.value;
    }
    return value != 0.0f;
}

Asset* ClipCurve::AssetAt(float time) const {
    // Times before the first key get the first asset; a curve without keys gives null.
    Asset* asset = assetKeys.empty() ? nullptr : assetKeys.front().asset;
    for (const AssetKey& key : assetKeys) {
        if (key.time > time) {
            break;
        }
        asset = key.asset;
    }
    return asset;
}

// Takes the last key as the latest one; a curve without keys ends at 0 and so adds nothing to a
// derived length.
float ClipCurve::EndTime() const {
    if (target == Target::Asset) {
        return assetKeys.empty() ? 0.0f : assetKeys.back().time;
    }
    return keys.Keys().empty() ? 0.0f : keys.Keys().back().time;
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type) {
    type.Field("name", &AnimationClip::_name)
        .Field("length", &AnimationClip::_length)
        .Field("loop", &AnimationClip::_loop)
        .Field("curves", &AnimationClip::_curves)
        .Field("events", &AnimationClip::_events);
}
ENGINE_DEFINE_TYPE(AnimationClip)

namespace {
// Between two keys of one value and no slope the curve blends that value with
// itself, and the blend weights sum to exactly one only after rounding when
// the value is 0 or a power of two; any other value may come out an ulp off
// at some times, which the animator must keep writing as it always did.
void FindFlat(ClipCurve& curve) {
    // Needs the target resolved. The flag is cleared first, so a second run cannot keep an
    // outdated result.
    const auto& keys = curve.keys.Keys();
    curve.flat = false;
    if (curve.target != ClipCurve::Target::Number || keys.empty()) {
        return;
    }
    const float value = keys.front().value;
    for (const Keyframe& key : keys) {
        if (key.value != value || key.inTangent != 0.0f || key.outTangent != 0.0f) {
            return;
        }
    }
    int exponent = 0;
    // frexp splits a number into a fraction from 0.5 up to 1 and an exponent, so just the powers
    // of two have the fraction 0.5: 4 is 0.5 × 2^3 and passes, -2 passes through abs, 0.75 stays
    // 0.75 and fails.
    const bool powerOfTwo = std::isfinite(value) && std::abs(std::frexp(value, &exponent)) == 0.5f &&
                            exponent > -60 && exponent < 60; // far from under- and overflow
    if (value == 0.0f || powerOfTwo) {
        curve.flat = true;
        curve.flatValue = value;
    }
}
} // namespace

void AnimationClip::Prepare(ReadContext& where) {
    for (ClipCurve& curve : _curves) {
        FindFlat(curve);
    }
    if (_name.empty()) {
        // A clip at "anims/Blink.json" is named "Blink".
        _name = std::filesystem::path(Path()).stem().string();
    }
    where.fieldPath.push_back("length");
    if (_length < 0.0f) {
        where.Fail("a clip's length is 0 (until its last key or event) or more seconds");
    }
    where.fieldPath.pop_back();
    // Curves ending at 0.5 with an event at 0.8 give a length of 0.8. This comes before the event
    // checks, which compare against the final length.
    if (_length == 0.0f) {
        for (const ClipCurve& curve : _curves) {
            _length = std::max(_length, curve.EndTime());
        }
        for (const ClipEvent& event : _events) {
            _length = std::max(_length, event.time);
        }
    }
    for (std::size_t i = 0; i < _events.size(); ++i) {
        where.fieldPath.insert(where.fieldPath.end(), {"events", "[" + std::to_string(i) + "]"});
        if (_events[i].call.empty()) {
            where.fieldPath.push_back("call");
            where.Fail("an event needs the name of the operation to call");
        }
        // A derived length already reaches the latest event, so the upper bound can fail only when
        // the file gives a length.
        if (_events[i].time < 0.0f || _events[i].time > _length) {
            where.fieldPath.push_back("time");
            char length[32];
            std::snprintf(length, sizeof length, "%g", static_cast<double>(_length));
            where.Fail("an event's time lies within the clip (0 to " + std::string(length) + " s)");
        }
        where.fieldPath.resize(where.fieldPath.size() - 2);
    }
    // Animator::FireEvents stops at the first event beyond its step, so events out of time order
    // would be missed.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

void AnimationClip::OnLoaded() {
    ReadContext where;
    where.file = Path();
    Prepare(where);
}

} // namespace engine
