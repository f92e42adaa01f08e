// Turned sprites on the software renderer come from pictures turned once per
// step of angle. Frames drawn that way must show what SDL's own turning of
// each sprite shows, within an edge's softening and a pixel of placement;
// at right angles exactly; and a sprite that keeps turning comes back to the
// pictures it already has.

#include "RenderFixture.h"
#include "engine/render/internal/PreparedPictures.h"
#include "engine/render/internal/StaticLayer.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;
using namespace rendertest;

namespace {

using Frame = std::vector<Pixel>;

class TurnedPicturesTest : public RenderTest {
protected:
    void TearDown() override {
        render::SetTurnedPicturesEnabled(true);
        RenderTest::TearDown();
    }

    Frame Draw(bool turnedPictures) {
        render::SetTurnedPicturesEnabled(turnedPictures);
        RenderFrame();
        Frame frame;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                frame.push_back(At(x, y));
            }
        }
        return frame;
    }

    static const Pixel& PixelOf(const Frame& frame, int x, int y) {
        return frame[static_cast<std::size_t>(y * kWidth + x)];
    }

    // Pixels of `a` whose colour is not within `tolerance` levels of the
    // range the pixels of `b` span within `shift` of it: a softened edge
    // lies between the colours on either side of it.
    static int Unmatched(const Frame& a, const Frame& b, int tolerance, int shift) {
        int unmatched = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                Pixel low{255, 255, 255, 255};
                Pixel high{0, 0, 0, 0};
                for (int dy = -shift; dy <= shift; ++dy) {
                    for (int dx = -shift; dx <= shift; ++dx) {
                        const Pixel& p =
                            PixelOf(b, std::clamp(x + dx, 0, kWidth - 1), std::clamp(y + dy, 0, kHeight - 1));
                        low = {std::min(low.r, p.r), std::min(low.g, p.g), std::min(low.b, p.b), 0};
                        high = {std::max(high.r, p.r), std::max(high.g, p.g), std::max(high.b, p.b), 0};
                    }
                }
                const Pixel& p = PixelOf(a, x, y);
                const auto within = [tolerance](int v, int lo, int hi) {
                    return v >= lo - tolerance && v <= hi + tolerance;
                };
                unmatched +=
                    within(p.r, low.r, high.r) && within(p.g, low.g, high.g) && within(p.b, low.b, high.b)
                        ? 0
                        : 1;
            }
        }
        return unmatched;
    }

    static int Painted(const Frame& frame) {
        return static_cast<int>(
            std::count_if(frame.begin(), frame.end(), [](const Pixel& p) { return p != kBlack; }));
    }
};

TEST_F(TurnedPicturesTest, TurnedSpritesLookAsSdlTurnsThem) {
    Assets::SetRoot(TEST_FIXTURES);
    MakeCamera(-10.0f, 3.0f);
    struct Placed {
        const char* path;
        Vector3 position;
        Vector3 scale;
        bool flipX;
        Color tint;
        float speed; // degrees a frame
    };
    std::vector<std::pair<SpriteRenderer*, float>> turning;
    for (const Placed& p : {
             Placed{"sprites/Box.svg", {-4.0f, 1.0f, 0.0f}, {1.5f, 1.5f, 1.0f}, false, Color::White(), 7.3f},
             Placed{"sprites/LeftRedRightBlue.png",
                    {-1.5f, 2.0f, 0.0f},
                    {3.0f, 2.0f, 1.0f},
                    false,
                    Color::White(),
                    -4.1f},
             Placed{"sprites/LeftRedRightBlue.png",
                    {3.0f, 2.0f, 0.0f},
                    {2.0f, 2.0f, 1.0f},
                    true,
                    {0.8f, 1.0f, 0.5f, 0.7f},
                    11.0f},
             // Turning about a corner rather than the middle.
             Placed{"sprites/Pivoted.png",
                    {-4.0f, -2.5f, 0.0f},
                    {1.0f, 1.0f, 1.0f},
                    false,
                    Color::White(),
                    3.7f},
             Placed{"sprites/TopGreenBottomYellow.png",
                    {2.0f, -2.0f, 0.0f},
                    {-2.5f, 1.5f, 1.0f},
                    false,
                    Color::White(),
                    -9.4f},
         }) {
        SpriteRenderer& sprite = MakeSprite(p.path, p.position, 0.0f, p.scale);
        sprite.SetFlipX(p.flipX);
        sprite.SetColor(p.tint);
        turning.emplace_back(&sprite, p.speed);
    }
    for (int i = 1; i <= 24; ++i) {
        for (auto& [sprite, speed] : turning) {
            sprite->GetTransform().SetEulerAngles({0.0f, 0.0f, speed * static_cast<float>(i)});
        }
        const Frame bySdl = Draw(false);
        const Frame turned = Draw(true);
        const int painted = std::max(Painted(bySdl), 1);
        // Both ways round: nothing missing, nothing added. SDL's own turning
        // leaves a hard, speckled edge about a pixel inside the smooth one.
        EXPECT_LE(Unmatched(turned, bySdl, 24, 2), painted / 200) << "frame " << i;
        EXPECT_LE(Unmatched(bySdl, turned, 24, 2), painted / 200) << "frame " << i;
    }
}

TEST_F(TurnedPicturesTest, RightAnglesTurnThePixelsExactly) {
    Assets::SetRoot(TEST_FIXTURES);
    Camera& camera = MakeCamera(-10.0f, 1.0f);
    // Red left, blue right: after a quarter turn anticlockwise red is at the bottom.
    SpriteRenderer& sprite = MakeSprite("sprites/LeftRedRightBlue.png", {}, 0.0f, {5, 5, 1});
    struct Case {
        float rotation;
        Vector2 red, blue;
    };
    for (const Case& c : {Case{90.0f, {0.0f, -0.3f}, {0.0f, 0.3f}}, Case{180.0f, {0.3f, 0.0f}, {-0.3f, 0.0f}},
                          Case{-90.0f, {0.0f, 0.3f}, {0.0f, -0.3f}}}) {
        SCOPED_TRACE(c.rotation);
        sprite.GetTransform().SetEulerAngles({0.0f, 0.0f, c.rotation});
        const Frame bySdl = Draw(false);
        const Frame turned = Draw(true);
        EXPECT_EQ(AtWorld(camera, c.red), kRed);
        EXPECT_EQ(AtWorld(camera, c.blue), kBlue);
        EXPECT_EQ(Unmatched(turned, bySdl, 2, 0), 0);
    }
}

TEST_F(TurnedPicturesTest, ASpriteThatKeepsTurningComesBackToItsPictures) {
    Assets::SetRoot(TEST_FIXTURES);
    MakeCamera(-10.0f);
    SpriteRenderer& sprite = MakeSprite("sprites/Box.svg", {}, 0.0f, {2.0f, 2.0f, 1.0f});
    render::SetTurnedPicturesEnabled(true);
    auto turnOnce = [&] {
        for (int i = 0; i < 90; ++i) {
            sprite.GetTransform().SetEulerAngles({0.0f, 0.0f, 4.0f * static_cast<float>(i) + 1.0f});
            RenderFrame();
        }
    };
    const std::int64_t before = render::PreparedPictures::CurrentStats().made;
    turnOnce();
    const std::int64_t firstTurn = render::PreparedPictures::CurrentStats().made - before;
    EXPECT_GT(firstTurn, 45) << "a picture for nearly every angle";
    turnOnce();
    EXPECT_EQ(render::PreparedPictures::CurrentStats().made - before, firstTurn);
}

} // namespace
