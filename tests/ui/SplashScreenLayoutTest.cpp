// The splash artwork: a square covering the canvas, sized once at start.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Scene.h"
#include "tests/support/TestWorld.h"
#include "ui/SplashScreenLayout.h"

namespace {

class Splash : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
};

TEST_F(Splash, ArtworkBecomesASquareOfTheCanvasLongerSideOnce) {
    struct Case {
        engine::Vec2 canvas;
        float side;
    };
    for (Case c : {Case{{1080, 1920}, 1920}, Case{{1920, 1080}, 1920}, Case{{720, 1280}, 1280}}) {
        auto* canvas = engine::CreateObject("Canvas")->AddComponent<engine::Widget>();
        canvas->size = c.canvas;
        engine::GameObject* art = engine::CreateObject("Art");
        auto* image = art->AddComponent<engine::Image>();
        art->AddComponent<SplashScreenLayout>()->canvasRectTransform = canvas;
        engine::Engine::Step();
        EXPECT_EQ(image->size, (engine::Vec2{c.side, c.side})) << c.canvas.x << " x " << c.canvas.y;

        // A later turn of the screen leaves the square as it is.
        canvas->size = {c.canvas.y, c.canvas.x * 2};
        engine::Engine::StepFrames(2);
        EXPECT_EQ(image->size, (engine::Vec2{c.side, c.side}));
    }
}

} // namespace
