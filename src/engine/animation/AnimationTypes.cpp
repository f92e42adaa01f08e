#include "Animation.h"

#include "engine/Transform.h"
#include "engine/TypeInfo.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// A clip that holds a value writes it every frame; only a change is passed on,
// so that what stands still is not marked as moved (which would send its
// whole subtree, its colliders and its hit boxes through their updates again).

template <int Axis> void SetLocalPosition(Component& component, float value) {
    auto& transform = static_cast<Transform&>(component);
    Vector3 position = transform.LocalPosition();
    float& axis = Axis == 0 ? position.x : Axis == 1 ? position.y : position.z;
    if (axis != value) {
        axis = value;
        transform.SetLocalPosition(position);
    }
}

template <int Axis> void SetLocalScale(Component& component, float value) {
    auto& transform = static_cast<Transform&>(component);
    Vector3 scale = transform.LocalScale();
    float& axis = Axis == 0 ? scale.x : Axis == 1 ? scale.y : scale.z;
    if (axis != value) {
        axis = value;
        transform.SetLocalScale(scale);
    }
}

void SetLocalRotationZ(Component& component, float degrees) {
    auto& transform = static_cast<Transform&>(component);
    // The arena is flat: a clip's turn is about the depth axis only.
    const Quaternion turn = Quaternion::Euler(0.0f, 0.0f, degrees);
    const Quaternion stored = turn.Normalized(); // as SetLocalRotation keeps it
    const Quaternion& current = transform.LocalRotation();
    if (stored.x != current.x || stored.y != current.y || stored.z != current.z || stored.w != current.w) {
        transform.SetLocalRotation(turn);
    }
}

template <int Channel> void SetSpriteColor(Component& component, float value) {
    auto& renderer = static_cast<SpriteRenderer&>(component);
    Color color = renderer.GetColor();
    float& channel = Channel == 0 ? color.r : Channel == 1 ? color.g : Channel == 2 ? color.b : color.a;
    if (channel != value) {
        channel = value;
        renderer.SetColor(color);
    }
}

void SetSprite(Component& component, Asset* sprite) {
    static_cast<SpriteRenderer&>(component).SetSprite(static_cast<Sprite*>(sprite));
}

} // namespace

void RegisterAnimationTypes() {
    TypeRegistry::Register<AnimationClip>();
    TypeRegistry::Register<AnimatorController>();
    TypeRegistry::Register<Animator>();

    const TypeInfo& transform = Transform::StaticType();
    AnimatedProperties::RegisterNumber(transform, "localPosition.x", &SetLocalPosition<0>);
    AnimatedProperties::RegisterNumber(transform, "localPosition.y", &SetLocalPosition<1>);
    AnimatedProperties::RegisterNumber(transform, "localPosition.z", &SetLocalPosition<2>);
    AnimatedProperties::RegisterNumber(transform, "localRotation.z", &SetLocalRotationZ);
    AnimatedProperties::RegisterNumber(transform, "localScale.x", &SetLocalScale<0>);
    AnimatedProperties::RegisterNumber(transform, "localScale.y", &SetLocalScale<1>);

    const TypeInfo& sprite = SpriteRenderer::StaticType();
    AnimatedProperties::RegisterNumber(sprite, "color.r", &SetSpriteColor<0>);
    AnimatedProperties::RegisterNumber(sprite, "color.g", &SetSpriteColor<1>);
    AnimatedProperties::RegisterNumber(sprite, "color.b", &SetSpriteColor<2>);
    AnimatedProperties::RegisterNumber(sprite, "color.a", &SetSpriteColor<3>);
    AnimatedProperties::RegisterAsset(sprite, "sprite", Sprite::StaticType(), &SetSprite);
}

} // namespace engine
