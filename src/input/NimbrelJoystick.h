#pragma once
// The on-screen joystick: a round base and a knob on a UI canvas. Each frame
// of play it turns the touch nearest its centre (or, without touches, a mouse
// press that began on it) into two axes from -1 to 1, optionally snapped to
// four or eight directions, and moves the knob to show them. The response
// curves shape the axes only when they are read.
//
// A desktop player has no touch screen, so WASD, the arrow keys and a game
// controller's left stick also drive the joystick when nothing touches it: a
// deflection gives the same axes a finger held at that spot would, and the
// knob shows it. The keyboard counts as full deflection.
//
// Without a configuration the joystick does nothing and answers 0, None and
// false. The pixel radii are derived once, on the first frame, from the
// screen canvas's scale factor of that moment.

#include "JoystickConfiguration.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"
#include "engine/ui/UI.h"

#include <optional>

namespace engine {
class Sprite;
}

namespace game {

class NimbrelJoystick : public engine::Component {
    ENGINE_TYPE(NimbrelJoystick, engine::Component)
public:
    using JoystickDirection = NimbrelJoystickDirection;

    // The axes through the response curves; 0 unless held and enabled.
    float GetXAxis() const;
    float GetYAxis() const;
    bool HasInput() const;
    JoystickDirection GetJoystickDirection() const;
    void EnableJoystick();
    void DisableJoystick();
    void ResetJoystick();

    // Keeps the record (null removes it) and sizes the base and knob images
    // from it; the pixel radii are not derived again.
    void SetJoystickConfiguration(const JoystickConfiguration* joystickConfiguration);
    void SetJoystickImages(engine::Sprite* baseSprite, engine::Sprite* knobSprite,
                           const engine::Color& baseColor, const engine::Color& knobColor);
    // False for the pad types (whose curve switch it clears) and without a configuration.
    bool CheckForAnimationCurveAvailability();

    // The live record, or null.
    JoystickConfiguration* Configuration() {
        return _joystickConfiguration ? &*_joystickConfiguration : nullptr;
    }
    const JoystickConfiguration* Configuration() const {
        return _joystickConfiguration ? &*_joystickConfiguration : nullptr;
    }
    bool JoystickEnabled() const { return _joystickEnabled; }
    engine::RectTransform* JoystickControllerRectTransform() const {
        return _joystickControllerRectTransform.Get();
    }
    engine::RectTransform* JoystickKnobRectTransform() const { return _joystickKnobRectTransform.Get(); }
    engine::RectTransform* JoystickBaseRectTransform() const { return _joystickBaseRectTransform.Get(); }

    // The keyboard and game-controller deflection of this frame (zero when
    // none), each axis -1..1 and the length at most 1.
    static engine::Vector2 KeyboardAndGamepadDeflection();

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void UpdateJoystickVisualRadii();
    void DerivePixelRadii();
    void UpdateJoystick();
    void FinishAxes(JoystickConfiguration& configuration, const engine::Vector3& centre);
    bool InsideIgnoredRectangle(const engine::Vector3& point, float scaleFactor) const;
    void LinearSnapping(JoystickConfiguration& configuration);
    void DiagonalSnapping(JoystickConfiguration& configuration);
    float CurveOf(const engine::Curve& curve, float value) const;
    void PlaceDebugMarker(const engine::Vector3& point, const engine::Color& color);

    // From services/ScreenState: the screens sit above the joystick.
    bool ActiveScreenIsTutorial() const;
    float UICanvasScaleFactor() const;

    std::optional<JoystickConfiguration> _joystickConfiguration{std::in_place};
    engine::Ref<engine::RectTransform> _joystickBaseRectTransform;
    engine::Ref<engine::ui::Image> _joystickBaseImage;
    engine::Ref<engine::RectTransform> _joystickKnobRectTransform;
    engine::Ref<engine::ui::Image> _joystickKnobImage;
    engine::Ref<engine::RectTransform> _joystickControllerRectTransform;
    bool _joystickEnabled = true;
    engine::Ref<engine::RectTransform> _debugTouchLocationRectTransform;
    engine::Ref<engine::ui::Image> _debugTouchLocationImage;
};

} // namespace game
