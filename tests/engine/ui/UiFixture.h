#pragma once
// UI tests build small canvases in code (or load a fixture scene) on an
// 800×600 screen and drive them with synthetic mouse and finger events.
// Points are screen pixels from the bottom-left, as the UI sees them.

#include "support/EngineFixture.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

#include <SDL.h>

namespace uitest {

inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;

class UiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSizeOverride(kWidth, kHeight);
    }

    // A screen-space canvas: one canvas unit is one pixel.
    static engine::SceneObject& MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        engine::SceneObject* object = engine::SceneObject::Create(name, nullptr, engine::TransformKind::Rect);
        object->AddComponent<engine::ui::Canvas>()->SetSortingOrder(sortingOrder);
        return *object;
    }

    // A UI element placed by its centre in canvas units from the canvas's bottom-left.
    static engine::SceneObject& MakeElement(const char* name, engine::SceneObject& parent,
                                            engine::Vector2 centre, engine::Vector2 size) {
        engine::SceneObject* object =
            engine::SceneObject::Create(name, &parent.GetTransform(), engine::TransformKind::Rect);
        engine::RectTransform* rect = object->GetRectTransform();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        return *object;
    }

    static engine::ui::Image& AddImage(engine::SceneObject& object, bool raycastTarget = true) {
        auto* image = object.AddComponent<engine::ui::Image>();
        image->SetRaycastTarget(raycastTarget);
        return *image;
    }

    // A button with an image, counting its clicks.
    engine::ui::Button& MakeButton(const char* name, engine::SceneObject& parent, engine::Vector2 centre,
                                   engine::Vector2 size, int* clicks) {
        engine::SceneObject& object = MakeElement(name, parent, centre, size);
        AddImage(object);
        auto* button = object.AddComponent<engine::ui::Button>();
        if (clicks != nullptr) {
            button->OnClick().AddListener([clicks] { ++*clicks; });
        }
        return *button;
    }

    static void MouseMove(engine::Vector2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Sint32>(p.x);
        e.motion.y = static_cast<Sint32>(kHeight - p.y);
        engine::PlatformEvents::Dispatch(e);
    }
    static void MouseButton(bool down, engine::Vector2 p) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(p.x);
        e.button.y = static_cast<Sint32>(kHeight - p.y);
        engine::PlatformEvents::Dispatch(e);
    }
    static void Finger(Uint32 type, SDL_FingerID finger, engine::Vector2 p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = p.x / kWidth;
        e.tfinger.y = 1.0f - p.y / kHeight;
        engine::PlatformEvents::Dispatch(e);
    }

    // Mouse down at `from`, moved to `to` in `steps` frames, released there.
    void MouseDrag(engine::Vector2 from, engine::Vector2 to, int steps) {
        MouseMove(from);
        MouseButton(true, from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            MouseMove(
                engine::Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
        MouseButton(false, to);
        Frames(1);
    }
    void Click(engine::Vector2 at) { MouseDrag(at, at, 0); }
};

} // namespace uitest
