/*
 * Plays a whole path as one tween sequence: for each waypoint a pause, an optional image change
 * and a move, appended in list order. The routine builds the sequence in one go, then waits for
 * the total that Length works out before calling Next. Length and Animation must therefore agree
 * on which waypoints count.
 */
#include "RectTransformAnchoredPositionSequence.h"

#include "engine/Reflect.h"

namespace game {

void RectTransformAnchoredPositionSequence::Describe(engine::TypeBuilder<RectTransformAnchoredPositionSequence>& type) {
    using C = RectTransformAnchoredPositionSequence;
    type.Field("_anchoredPositionData", &C::_anchoredPositionData);
}
ENGINE_DEFINE_TYPE(RectTransformAnchoredPositionSequence)

void AnchoredPositionData::Describe(engine::FieldListBuilder<AnchoredPositionData>& type) {
    type.Field("Position", &AnchoredPositionData::Position)
        .Field("DelayUntilStart", &AnchoredPositionData::DelayUntilStart)
        .Field("Duration", &AnchoredPositionData::Duration)
        .Field("EaseType", &AnchoredPositionData::EaseType)
        .Field("ChangeImageOnStart", &AnchoredPositionData::ChangeImageOnStart)
        .Field("Image", &AnchoredPositionData::Image)
        .Field("SpriteOnStart", &AnchoredPositionData::SpriteOnStart)
        .Field("ColorOnStart", &AnchoredPositionData::ColorOnStart);
}

float RectTransformAnchoredPositionSequence::Length() const {
    float length = 0.0f;
    for (const AnchoredPositionData& waypoint : _anchoredPositionData) {
        if (waypoint.Position.Get() != nullptr) {
            length += waypoint.DelayUntilStart + waypoint.Duration;
        }
    }
    return length;
}

engine::Routine RectTransformAnchoredPositionSequence::Animation() {
    if (engine::RectTransform* rect = Rect()) {
        engine::Sequence& sequence = NewSequence();
        for (const AnchoredPositionData& waypoint : _anchoredPositionData) {
            const engine::RectTransform* target = waypoint.Position.Get();
            // The same test as in Length; if the two differed, the wait would no longer match the
            // moves.
            if (target == nullptr) {
                continue;
            }
            // The delay is part of the sequence rather than a WaitFor, which is why Length counts
            // it here.
            sequence.AppendInterval(waypoint.DelayUntilStart);
            if (waypoint.ChangeImageOnStart && waypoint.Image.Get() != nullptr) {
                // The callback runs later, so it holds its own copies of the handles and colour
                // instead of a reference into the waypoint list, and resolves the image only when
                // it fires.
                sequence.AppendCallback([image = waypoint.Image, sprite = waypoint.SpriteOnStart,
                                         color = waypoint.ColorOnStart] {
                    AnimationOnComplete(image.Get(), sprite.Get(), color);
                });
            }
            sequence.Append(
                engine::Tween::MoveAnchored(*rect, target->AnchoredPosition(), waypoint.Duration).SetEase(waypoint.EaseType));
        }
    }
    // Stands outside the rect check, so a step without a rect still takes its full time before
    // Next.
    co_await WaitFor(Length());
    Next();
}

void RectTransformAnchoredPositionSequence::AnimationOnComplete(engine::ui::Image* image, engine::Sprite* sprite,
                                                                const engine::Color& color) {
    if (image != nullptr) {
        image->SetSprite(sprite);
        image->SetColor(color);
    }
}

} // namespace game
