// The software renderer's prepared pictures: kept while they are drawn, and
// held to their budget however many sizes an animation asks for.

#include "RenderFixture.h"
#include "engine/render/internal/PreparedPictures.h"

using namespace engine;
using namespace rendertest;
namespace pictures = engine::render::PreparedPictures;

namespace {

class PreparedPicturesTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        pictures::Clear();
        source = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(source, nullptr);
        SDL_FillRect(source, nullptr, SDL_MapRGBA(source->format, 200, 100, 50, 255));
    }
    void TearDown() override {
        pictures::Clear();
        SDL_FreeSurface(source);
        RenderTest::TearDown();
    }

    SDL_Texture* Picture(int width, int height) const {
        render::PictureRequest request;
        request.source = source;
        request.region = {0, 0, source->w, source->h};
        request.width = width;
        request.height = height;
        request.smooth = true;
        return pictures::Get(request);
    }

    SDL_Surface* source = nullptr;
};

TEST_F(PreparedPicturesTest, AGrowingPictureStaysWithinTheBudget) {
    ASSERT_TRUE(pictures::Wanted()) << "the test display draws in software";
    const std::int64_t budget = pictures::BudgetBytes();
    EXPECT_GE(budget, std::int64_t{8} << 20);

    // A steady picture drawn every frame beside one whose size grows each
    // frame, as a scaling tween makes them: 1.5 times the budget in all.
    SDL_Texture* steady = Picture(100, 60);
    ASSERT_NE(steady, nullptr);
    std::int64_t made = 0;
    for (int side = 200; made < budget * 3 / 2; side += 8) {
        EXPECT_EQ(Picture(100, 60), steady) << "a picture drawn every frame is kept";
        ASSERT_NE(Picture(side, side), nullptr);
        made += std::int64_t{side} * side * 4;
        pictures::EndFrame();
        EXPECT_LE(pictures::CurrentStats().bytes, budget) << side;
    }

    // The pictures of one frame are drawn even when they alone pass the budget.
    const std::int64_t before = pictures::CurrentStats().made;
    const int side = 1500;
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Picture(side + i, side), nullptr);
    }
    pictures::EndFrame();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Picture(side + i, side), nullptr);
    }
    EXPECT_EQ(pictures::CurrentStats().made, before + 4) << "none was made twice";
}

} // namespace
