// Particles drawn into a small offscreen display and read back: a sprite per
// particle tinted by the particle's colour, and the soft dot without a sprite.

#include "support/EngineFixture.h"
#include "support/TestDisplay.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/particles/Particles.h"
#include "engine/render/Render.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 180;
constexpr int kHeight = 180;

class ParticleDrawTest : public testsupport::EngineTest {
protected:
    static void SetUpTestSuite() { testsupport::OpenTestDisplay(kWidth, kHeight); }

    void SetUp() override {
        EngineTest::SetUp();
        RenderSettings::SetDisplayScale(1.0f);
        // Orthographic, one world unit is 90 pixels and the origin is the middle.
        SceneObject* eye = SceneObject::Create("Camera");
        eye->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        auto* camera = eye->AddComponent<Camera>();
        camera->SetBackgroundColor(Color::Black());
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1.0f);
    }

    // One still particle of size 1 at the origin.
    static ParticleSystem& MakeStillParticle(Sprite* sprite) {
        auto* system = SceneObject::Create("Fx")->AddComponent<ParticleSystem>();
        system->SetPlayOnAwake(false);
        system->SetSprite(sprite);
        system->SetStartSpeed(0.0f);
        system->SetStartColor({1.0f, 0.0f, 1.0f, 1.0f});
        system->SetShape({ParticleShape::Type::Circle, 0.0f, 0.0f});
        system->Emit(1);
        return *system;
    }

    std::vector<std::uint8_t> RenderFrame() {
        Engine::RenderNow();
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth * kHeight * 4));
        EXPECT_EQ(SDL_RenderReadPixels(Display::Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, frame.data(),
                                       kWidth * 4),
                  0);
        return frame;
    }
    // Red, green and blue at a world point (y up).
    static std::array<int, 3> At(const std::vector<std::uint8_t>& frame, float x, float y) {
        const int px = static_cast<int>(kWidth / 2 + x * 90.0f);
        const int py = static_cast<int>(kHeight / 2 - y * 90.0f);
        const std::uint8_t* p = &frame[static_cast<std::size_t>((py * kWidth + px) * 4)];
        return {p[0], p[1], p[2]};
    }
};

TEST_F(ParticleDrawTest, SpriteParticleIsTintedByItsColour) {
    MakeStillParticle(Assets::Load<Sprite>("animation/On.svg")); // a yellow square
    const auto frame = RenderFrame();
    EXPECT_EQ(At(frame, 0.0f, 0.0f), (std::array<int, 3>{255, 0, 0})) << "yellow times magenta";
    EXPECT_EQ(At(frame, 0.4f, -0.4f), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(At(frame, 0.6f, 0.0f), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(ParticleDrawTest, WithoutASpriteAParticleIsASoftDot) {
    MakeStillParticle(nullptr);
    const auto frame = RenderFrame();
    const auto centre = At(frame, 0.0f, 0.0f);
    const auto rim = At(frame, 0.35f, 0.0f);
    EXPECT_GT(centre[0], 200);
    EXPECT_EQ(centre[1], 0);
    EXPECT_LT(rim[0], centre[0] / 4) << "it fades towards its edge";
    EXPECT_EQ(At(frame, 0.0f, 0.55f), (std::array<int, 3>{0, 0, 0}));
}

} // namespace
