#include "Animation.h"

#include "engine/Transform.h"
#include "engine/TypeInfo.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

template <int Axis> void SetLocalPosition(Component& component, float value) {
    auto& transform = static_cast<Transform&>(component);
    Vector3 position = transform.LocalPosition();
    (Axis == 0 ? position.x : Axis == 1 ? position.y : position.z) = value;
    transform.SetLocalPosition(position);
}

template <int Axis> void SetLocalScale(Component& component, float value) {
    auto& transform = static_cast<Transform&>(component);
    Vector3 scale = transform.LocalScale();
    (Axis == 0 ? scale.x : Axis == 1 ? scale.y : scale.z) = value;
    transform.SetLocalScale(scale);
}

void SetLocalRotationZ(Component& component, float degrees) {
    auto& transform = static_cast<Transform&>(component);
    // The arena is flat: a clip's turn is about the depth axis only.
    transform.SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, degrees));
}

template <int Channel> void SetSpriteColor(Component& component, float value) {
    auto& renderer = static_cast<SpriteRenderer&>(component);
    Color color = renderer.GetColor();
    (Channel == 0 ? color.r : Channel == 1 ? color.g : Channel == 2 ? color.b : color.a) = value;
    renderer.SetColor(color);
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
