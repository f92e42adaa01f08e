#pragma once
// Render tests draw into a small offscreen display that stays open for the
// whole test program, and read the frame back. Pixels are addressed in screen
// coordinates: (0, 0) at the bottom-left, y up.

#include "support/EngineFixture.h"
#include "support/TestDisplay.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/render/Render.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace rendertest {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 180;

struct Pixel {
    int r, g, b, a;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

inline constexpr Pixel kBlack{0, 0, 0, 255};
inline constexpr Pixel kRed{255, 0, 0, 255};
inline constexpr Pixel kBlue{0, 0, 255, 255};
inline constexpr Pixel kGreen{0, 255, 0, 255};
inline constexpr Pixel kYellow{255, 255, 0, 255};
inline constexpr Pixel kWhite{255, 255, 255, 255};

class RenderTest : public testsupport::EngineTest {
protected:
    static void SetUpTestSuite() {
        testsupport::OpenTestDisplay(kWidth, kHeight);
        ASSERT_EQ(engine::Display::Width(), kWidth);
    }

    void SetUp() override {
        EngineTest::SetUp();
        engine::RenderSettings::SetDisplayScale(1.0f);
    }

    // A camera at (0, 0, z) with a black background; orthographic when size > 0.
    static engine::Camera& MakeCamera(float z = -10.0f, float orthographicSize = 0.0f,
                                      float rotation = 0.0f) {
        engine::SceneObject* object = engine::SceneObject::Create("Camera");
        object->GetTransform().SetPosition({0.0f, 0.0f, z});
        object->GetTransform().SetEulerAngles({0.0f, 0.0f, rotation});
        auto* camera = object->AddComponent<engine::Camera>();
        camera->SetBackgroundColor(engine::Color::Black());
        if (orthographicSize > 0.0f) {
            camera->SetOrthographic(true);
            camera->SetOrthographicSize(orthographicSize);
        }
        return *camera;
    }

    static engine::SpriteRenderer& MakeSprite(const std::string& path, engine::Vector3 position = {},
                                              float rotation = 0.0f, engine::Vector3 scale = {1, 1, 1}) {
        engine::SceneObject* object = engine::SceneObject::Create(path);
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetEulerAngles({0.0f, 0.0f, rotation});
        object->GetTransform().SetLocalScale(scale);
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(engine::Assets::Load<engine::Sprite>(path));
        return *renderer;
    }

    // Runs the render phase (clear in the camera's colour, world, present) and keeps the frame.
    void RenderFrame() {
        engine::Engine::RenderNow();
        _frame.assign(static_cast<std::size_t>(kWidth * kHeight), 0);
        ASSERT_EQ(SDL_RenderReadPixels(engine::Display::Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                       _frame.data(), kWidth * 4),
                  0)
            << SDL_GetError();
    }

    Pixel At(int x, int y) const {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(
            &_frame[static_cast<std::size_t>((kHeight - 1 - y) * kWidth + x)]);
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }
    // The pixel at a world point on the z = 0 plane.
    Pixel AtWorld(const engine::Camera& camera, engine::Vector2 world) const {
        const engine::Vector3 screen = camera.WorldToScreenPoint(world);
        return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

private:
    std::vector<std::uint32_t> _frame;
};

} // namespace rendertest
