#pragma once
// The properties an animation clip may drive, by component type and name.
// Modules make their own components animatable by registering setters here
// (the animation module registers the transform's and the sprite renderer's);
// a clip then names them as "Type.property", e.g. "SpriteRenderer.color.a".
// Two kinds exist: numbers, sampled from a keyframed curve every update, and
// assets (a sprite, say), switched at key times.

#include <string>
#include <string_view>

namespace engine {

class Asset;
class Component;
class TypeInfo;

struct AnimatedProperty {
    enum class Kind { Number, Asset };

    const TypeInfo* componentType = nullptr;
    std::string name;
    Kind kind = Kind::Number;
    void (*setNumber)(Component& component, float value) = nullptr;
    // For asset properties: the asset type the keys name, and its setter.
    const TypeInfo* assetType = nullptr;
    void (*setAsset)(Component& component, Asset* asset) = nullptr;
};

namespace AnimatedProperties {

// Registers (or replaces) a number property. The setter receives a component
// of `componentType` or a type derived from it.
void RegisterNumber(const TypeInfo& componentType, std::string name, void (*set)(Component&, float));
void RegisterAsset(const TypeInfo& componentType, std::string name, const TypeInfo& assetType,
                   void (*set)(Component&, Asset*));

// The property `name` of `componentType` or of its nearest base that has one;
// null when none is registered. The result stays valid for the whole run.
const AnimatedProperty* Find(const TypeInfo& componentType, std::string_view name);

// The names registered for `componentType` and its bases, comma-separated
// (for error messages).
std::string NamesFor(const TypeInfo& componentType);

} // namespace AnimatedProperties

} // namespace engine
