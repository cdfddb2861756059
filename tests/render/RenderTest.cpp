#include <gtest/gtest.h>

#include <functional>

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mat4.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Skybox.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/render/Gl.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/IconTable.h"
#include "platform/render/Letterbox.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Utf8.h"
#include "platform/render/Window.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec2;
using engine::Vec3;

TEST(Render, LetterboxMapsWindowPointsToTheScreen) {
    struct Case {
        const char* what;
        float width, height;
        Vec2 point, expected;
    };
    const Case cases[] = {
        {"exact size, corner", 720, 1280, {0, 0}, {0, 0}},
        {"exact size, middle", 720, 1280, {360, 640}, {360, 640}},
        {"double density", 1440, 2560, {720, 1280}, {360, 640}},
        {"half size", 360, 640, {90, 160}, {180, 320}},
        // 1920 x 1080: the screen is 607.5 wide, centred, in a 3:4 column 810 wide that shows 120 screen
        // pixels more on either side; beside the column, the backdrop.
        {"landscape, left edge of the screen", 1920, 1080, {656.25f, 0}, {0, 0}},
        {"landscape, middle", 1920, 1080, {960, 540}, {360, 640}},
        {"landscape, right backdrop clamps to the column", 1920, 1080, {1900, 540}, {840, 640}},
        {"landscape, left backdrop clamps to the column", 1920, 1080, {10, 1080}, {-120, 1280}},
        // 720 x 1600: filled, 160 more rows above the screen and below.
        {"tall, above the screen", 720, 1600, {100, 50}, {100, -110}},
        {"tall, top edge", 720, 1600, {100, 0}, {100, -160}},
        {"tall, first row", 720, 1600, {100, 160}, {100, 0}},
        {"tall, last row", 720, 1600, {700, 1440}, {700, 1280}},
    };
    for (const Case& c : cases) {
        render::Letterbox box = render::FitScreen(c.width, c.height);
        Vec2 got = render::ToScreen(box, c.point);
        EXPECT_NEAR(got.x, c.expected.x, 0.01f) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 0.01f) << c.what;
    }
    render::Letterbox landscape = render::FitScreen(1920, 1080);
    EXPECT_NEAR(landscape.x, 656.25f, 0.01f);
    EXPECT_NEAR(landscape.width, 607.5f, 0.01f);
    EXPECT_EQ(landscape.y, 0);
}

// What a window of each shape shows, in screen pixels: a portrait one to its edges, a wider one a column.
TEST(Render, AWindowOfAnyShapeShowsTheScreenAndTheWorldAroundIt) {
    struct Case {
        const char* what;
        float width, height;
        engine::ScreenArea expected;
    };
    const Case cases[] = {
        {"the screen's own shape", 720, 1280, {0, 0, 720, 1280}},
        {"a 390 x 844 phone: taller", 390, 844, {0, -139.08f, 720, 1419.08f}},
        {"a 3:4 tablet: wider", 960, 1280, {-120, 0, 840, 1280}},
        {"square: a 3:4 column", 1000, 1000, {-120, 0, 840, 1280}},
        {"landscape: a 3:4 column", 1920, 1080, {-120, 0, 840, 1280}},
    };
    for (const Case& c : cases) {
        engine::ScreenArea got = render::VisibleArea(render::FitScreen(c.width, c.height));
        EXPECT_NEAR(got.left, c.expected.left, 0.05f) << c.what;
        EXPECT_NEAR(got.top, c.expected.top, 0.05f) << c.what;
        EXPECT_NEAR(got.right, c.expected.right, 0.05f) << c.what;
        EXPECT_NEAR(got.bottom, c.expected.bottom, 0.05f) << c.what;
    }
    // A box with no view is the screen alone.
    engine::ScreenArea alone = render::VisibleArea({10, 20, 360, 640});
    EXPECT_EQ(alone.left, 0);
    EXPECT_EQ(alone.bottom, 1280);
}

// What is drawn must be where the camera says it is, or a press would miss the hero it is aimed at.
TEST(Render, ProjectionLinesUpWithTheCamera) {
    testsupport::TestWorld world;
    engine::GameObject* object = engine::CreateObject("camera");
    object->transform()->SetPosition({1, 5, -12});
    // Turned about all three axes, so a wrong sign or order of rotation shifts the points; a level
    // camera would hide it.
    object->transform()->SetRotation(engine::Quat::Euler(14, -8, 3));
    auto* camera = object->AddComponent<engine::Camera>();
    // The product is applied to column vectors, so the right factor acts first: View takes the
    // world point into camera space, then Perspective projects it.
    engine::Mat4 viewProjection =
        engine::Mat4::Perspective(camera->fieldOfView, engine::Camera::aspect(), camera->nearClip,
                                  camera->farClip) *
        engine::Mat4::View(object->transform()->position(), object->transform()->rotation());
    for (Vec3 world : {Vec3{0, 0, 0}, Vec3{-3, 2.4f, 0}, Vec3{6, 0.4f, 1.5f}, Vec3{2, 9, 30}}) {
        engine::Vec4 clip = viewProjection * engine::Vec4{world.x, world.y, world.z, 1};
        Vec3 expected = camera->WorldToScreenPoint(world);
        // After the division by w, x and y run from -1 to 1 with y upwards, while screen rows
        // count downwards. Hence the sum for x and the difference for y: a y of 1 lands on row 0,
        // a y of -1 on kScreenHeight.
        float x = (clip.x / clip.w + 1) / 2 * engine::Camera::kScreenWidth;
        float y = (1 - clip.y / clip.w) / 2 * engine::Camera::kScreenHeight;
        EXPECT_NEAR(x, expected.x, 0.05f);
        EXPECT_NEAR(y, expected.y, 0.05f);
        // For a perspective projection w is the depth along the view axis, the same number
        // WorldToScreenPoint hands back as z.
        EXPECT_NEAR(clip.w, expected.z, 1e-3f);
        // Strictly inside -1..1 means between the near and far planes, so GL would not clip the
        // point by depth.
        EXPECT_GT(clip.z / clip.w, -1);
        EXPECT_LT(clip.z / clip.w, 1);
    }
}

// A failed Load must leave an atlas that can still be asked: Find answers null and LayoutText
// gives a block with no quads, so a missing font costs the text and nothing else.
TEST(Render, MissingFontNamesTheFileAndLeavesTextOut) {
    render::GlyphAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Load("/nowhere/no-font.ttc", error));
    EXPECT_EQ(error, "/nowhere/no-font.ttc: cannot read the font; text is not drawn");
    EXPECT_FALSE(atlas.loaded());
    EXPECT_EQ(atlas.Find('A'), nullptr);
    render::TextBlock block =
        render::LayoutText(atlas, {"关卡------ 1", 36, engine::Text::Align::Center, {360, 90}, {640, 70}});
    EXPECT_TRUE(block.quads.empty());
}

TEST(Render, CaptionsLayOutInTheirRectangle) {
    render::GlyphAtlas atlas;
    std::string error;
    // The checks below measure real glyphs, so without a font there is nothing to test and the
    // test is skipped, not failed.
    if (!atlas.Load(render::kDefaultFontPath, error)) GTEST_SKIP() << error;

    // Every character of the captions is in the font, none drawn as the stand-in.
    const render::Glyph* replacement = atlas.Find(0xFFFD);
    for (char32_t c : render::DecodeUtf8("关卡获取 5X-+%0123456789")) {
        ASSERT_NE(atlas.Find(c), nullptr);
        // A character the font lacks may come back as the glyph of U+FFFD, so a non-null answer
        // alone proves little; comparing the pointers tells the two apart.
        EXPECT_NE(atlas.Find(c), replacement);
    }

    using Align = engine::Text::Align;
    render::TextBlock centred =
        render::LayoutText(atlas, {"PLAY", 36, Align::Center, {360, 1080}, {360, 130}});
    ASSERT_EQ(centred.quads.size(), 4u);
    // The first and last quads carry the same margin on their outer sides, so it cancels out in
    // the midpoint and need not be corrected for.
    float left = centred.quads.front().x0, right = centred.quads.back().x1;
    EXPECT_NEAR((left + right) / 2, 360, 3);
    EXPECT_NEAR(centred.fontSize, 36, 1e-3f);

    // Glyph quads carry the distance field's margin around the ink.
    const float margin = render::GlyphAtlas::kPadding * 36 / render::GlyphAtlas::kBasePixels;
    render::TextBlock flush = render::LayoutText(atlas, {"PLAY", 36, Align::Left, {360, 1080}, {360, 130}});
    // The box is 360 wide around x = 360, so its edges are 180 and 540. The quad begins one margin
    // left of the ink, which is added back here and taken off again on the right side below.
    EXPECT_NEAR(flush.quads.front().x0 + margin, 180, 4);
    render::TextBlock ragged = render::LayoutText(atlas, {"PLAY", 36, Align::Right, {360, 1080}, {360, 130}});
    EXPECT_NEAR(ragged.quads.back().x1 - margin, 540, 4);

    // Too wide for its box: shrunk to fit, not spilled over.
    render::TextBlock squeezed =
        render::LayoutText(atlas, {"LEVEL COMPLETE", 80, Align::Center, {360, 480}, {300, 100}});
    EXPECT_LT(squeezed.fontSize, 80);
    // The extra hundredth allows for float rounding in the shrunken size.
    EXPECT_LE(squeezed.width, 300.01f);

    // The line break yields no quad of its own, so two letters give exactly two quads. The box has
    // no size here, and the text must still be laid out.
    render::TextBlock twoLines = render::LayoutText(atlas, {"A\nB", 40, Align::Center, {360, 640}, {0, 0}});
    ASSERT_EQ(twoLines.quads.size(), 2u);
    // Rows grow downwards, so the second line has to start below the first; one pixel of overlap
    // between the quads is allowed.
    EXPECT_GT(twoLines.quads[1].y0, twoLines.quads[0].y1 - 1);
}

TEST(Render, BrokenUtf8DrawsTheStandInInsteadOfStopping) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // Some literals are split in two because a hex escape takes in every hex digit after it:
    // "\xff" directly followed by b would be read as one escape. Each byte that cannot be decoded
    // gives one U+FFFD, so a three-byte character cut after two bytes gives two, and decoding
    // resumes at the next byte, which keeps the A after a lone lead byte.
    const Case cases[] = {
        {"X2", U"X2"},
        {"关卡", U"关卡"},
        {"a\xff"
         "b",
         U"a\uFFFDb"},
        {"\xe5\x85", U"\uFFFD\uFFFD"}, // cut off in the middle of a character
        {"\xe5"
         "A",
         U"\uFFFDA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::DecodeUtf8(c.text), c.expected) << c.text;
}

// Gives each test an offscreen window and helpers to feed it events or put a box in view. When the
// window cannot be opened, SetUp ends the test before its body, so the bodies use the window
// without checking it for null.
class RenderWindow : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    void SetUp() override {
        render::WindowOptions options;
        options.offscreen = true;
        std::string error;
        window = render::Window::Open(options, error);
        if (!window) SKIP_OR_FAIL_WITHOUT_GL(error);
    }
    // A renderer made by a test is a local of its body, so it is already gone when the window
    // closes here, and the window goes before world_ does. After a failed SetUp the pointer is
    // null and the reset does nothing.
    void TearDown() override { window.reset(); }

    // SDL copies the event into its queue, so the address of a parameter is good enough.
    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    // SDL_Event is a union: motion and button events keep their coordinates in different members,
    // so the type decides which one is filled. Passing SDL_TOUCH_MOUSEID as `which` marks the
    // event as one SDL derived from a touch.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // Unlike the mouse, SDL gives touch positions as fractions of the window, 0 to 1 on both axes.
    static SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.fingerId = id;
        return e;
    }
    // A camera ten units back, facing a red box at the origin that `model` (when given) draws instead.
    static engine::MeshRenderer* RedBoxInView(const std::string& name, const std::string& model = "") {
        engine::GameObject* eye = engine::CreateObject("Main Camera");
        eye->transform()->SetPosition({0, 0, -10});
        eye->AddComponent<engine::Camera>();
        auto* box = engine::CreateObject(name)->AddComponent<engine::MeshRenderer>();
        box->model = model;
        box->size = {3, 2, 1};
        box->sharedMaterials = {engine::MakeMaterial(name, {0.8f, 0.3f, 0.2f, 1})};
        return box;
    }
    // The box's red, not the sky's blue.
    static bool RedInTheMiddle(const std::vector<uint8_t>& frame) {
        // The frame is 720 pixels wide with four bytes each, row after row, so this is the pixel
        // at column 360 of row 640.
        const uint8_t* middle = &frame[(640 * 720 + 360) * 4];
        return middle[0] > middle[2];
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    // Pumps the window's events and applies them as the engine's next input phase would.
    bool Frame() {
        // The result is false once a quit event or Escape has been pumped. BeginFrame must come
        // after the pump, or the events would show only a frame later.
        bool open = window->PumpEvents();
        engine::Input::BeginFrame();
        return open;
    }

    std::unique_ptr<render::Window> window;
};

TEST_F(RenderWindow, MouseTouchAndKeysReachTheEngineInput) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(engine::Input::GetPointerDown());
    EXPECT_EQ(engine::Input::pointerPosition(), (Vec2{100, 200}));

    Push(Mouse(SDL_MOUSEMOTION, 150, 260));
    Frame();
    EXPECT_TRUE(engine::Input::GetPointer());
    EXPECT_EQ(engine::Input::pointerPosition(), (Vec2{150, 260}));

    Push(Mouse(SDL_MOUSEBUTTONUP, 160, 270));
    Frame();
    EXPECT_TRUE(engine::Input::GetPointerUp());
    EXPECT_EQ(engine::Input::pointerPosition(), (Vec2{160, 270}));

    // A finger drives the pointer; the mouse copy of the same touch is not a second press.
    Push(Finger(SDL_FINGERDOWN, 0.5f, 0.25f, 7));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 360, 320, SDL_TOUCH_MOUSEID));
    Push(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 8)); // a second finger is ignored
    Frame();
    EXPECT_TRUE(engine::Input::GetPointerDown());
    EXPECT_EQ(engine::Input::pointerPosition(), (Vec2{360, 320}));
    Push(Finger(SDL_FINGERUP, 0.25f, 0.5f, 7));
    Frame();
    EXPECT_TRUE(engine::Input::GetPointerUp());
    EXPECT_EQ(engine::Input::pointerPosition(), (Vec2{180, 640}));

    Push(Key(SDL_KEYDOWN, SDLK_w));
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyDown("W"));
    Push(Key(SDL_KEYUP, SDLK_w));
    Frame();
    EXPECT_FALSE(engine::Input::GetKey("W"));

    // Esc is the game's back key, not the window's: the game decides whether it quits.
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(engine::Input::GetKeyDown("Escape"));
}

// The window draws frame after frame into the same framebuffer; each frame must start from a clean slate,
// or a shape that moves away stays hidden behind where it was.
TEST_F(RenderWindow, EachFrameStartsFromAClearedFramebuffer) {
    std::string error;
    std::unique_ptr<render::Renderer> renderer = render::Renderer::Create({}, error);
    ASSERT_NE(renderer, nullptr) << error;
    engine::MeshRenderer* box = RedBoxInView("Box");
    // With text in the scene, the second frame starts from whatever GL state drawing text leaves
    // behind. A depth mask left off, for one, would make glClear pass over the depth buffer.
    engine::CreateObject("Caption")->AddComponent<engine::Text>()->text = "8";
    engine::Engine::Step();

    std::vector<uint8_t> frame;
    ASSERT_TRUE(renderer->DrawToImage(frame, error)) << error;
    EXPECT_TRUE(RedInTheMiddle(frame));
    // The front face moves from 9.5 to 13.5 units away from the camera. Depth values kept from the
    // first frame would be nearer and reject it, and the middle would show the sky.
    box->transform()->SetPosition({0, 0, 4});
    ASSERT_TRUE(renderer->DrawToImage(frame, error)) << error;
    EXPECT_TRUE(RedInTheMiddle(frame));
}

// A frame that would look as the last one is not drawn again; anything that changes the picture is.
TEST_F(RenderWindow, AFrameIsDrawnOnlyWhenItsPictureChanges) {
    std::string error;
    std::unique_ptr<render::Renderer> renderer = render::Renderer::Create({}, error);
    ASSERT_NE(renderer, nullptr) << error;
    engine::MeshRenderer* box = RedBoxInView("Box");
    auto* caption = engine::CreateObject("Caption")->AddComponent<engine::Text>();
    caption->text = "8";
    engine::Engine::Step();
    const int w = window->drawableWidth(), h = window->drawableHeight();
    const render::Letterbox whole{0, 0, float(w), float(h)};
    EXPECT_TRUE(renderer->DrawFrameIfChanged(w, h, whole)) << "the first frame";
    EXPECT_FALSE(renderer->DrawFrameIfChanged(w, h, whole)) << "nothing changed";
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a part moved",
         [&] {
             box->transform()->SetPosition({0, 0.01f, 0});
         }},
        {"a colour",
         [&] {
             box->sharedMaterials = {engine::MakeMaterial("Box", {0.2f, 0.3f, 0.8f, 1})};
         }},
        {"a text", [&] { caption->text = "9"; }},
        {"the camera turned",
         [&] { engine::Camera::Main()->transform()->SetRotation(engine::Quat::Euler(0, 1, 0)); }},
        {"the window's pixels were lost", [&] { renderer->ForgetLastFrame(); }},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(renderer->DrawFrameIfChanged(w, h, whole)) << c.what;
        EXPECT_FALSE(renderer->DrawFrameIfChanged(w, h, whole)) << c.what << ", then nothing";
    }
    EXPECT_TRUE(renderer->DrawFrameIfChanged(w / 2, h / 2, {0, 0, float(w) / 2, float(h) / 2})) << "resized";
}

// Whatever the last frame left: the sky covers all of the screen, and the letterbox's bars beside it are
// cleared to black.
TEST_F(RenderWindow, TheSkyCoversTheScreenAndTheBarsBesideItAreBlack) {
    std::string error;
    std::unique_ptr<render::Renderer> renderer = render::Renderer::Create({}, error);
    ASSERT_NE(renderer, nullptr) << error;
    RedBoxInView("Box");
    engine::Engine::Step();
    const int w = window->drawableWidth(), h = window->drawableHeight();
    // glReadPixels counts rows from the bottom, but the bars here run the full height, so the
    // direction makes no difference to the checks.
    auto pixel = [&](int x, int y) {
        std::array<uint8_t, 4> rgba{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    // The marker colour, with some slack. Neither the sky, the red box nor a black bar comes near
    // it, so finding it means DrawFrame never touched that pixel.
    auto magenta = [](const std::array<uint8_t, 4>& p) { return p[0] > 200 && p[1] < 50 && p[2] > 200; };
    const float barWidth = float(w) / 8;
    // Two layouts: one where the screen fills the drawable, and one with a bar of an eighth on
    // each side. For a width of 720 that is 90, 540 and 90.
    const render::Letterbox whole{0, 0, float(w), float(h)},
        inset{barWidth, 0, float(w) - 2 * barWidth, float(h)};
    for (const render::Letterbox& box : {whole, inset}) {
        // The scissor test also limits glClear; left on, it could keep the marker colour out of
        // the bars and the check there would prove nothing.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->DrawFrame(w, h, box);
        // Samples a grid of about 16 by 16 points, starting two pixels in from the edges.
        for (int y = 2; y < h; y += h / 16)
            for (int x = 2; x < w; x += w / 16) {
                std::array<uint8_t, 4> p = pixel(x, y);
                EXPECT_FALSE(magenta(p)) << "(" << x << ", " << y << ") kept the last frame";
                // In the first layout this holds for no sample, as the box spans the whole width.
                // In the second, at a width of 720, columns 2, 47, 632 and 677 fall in the bars.
                bool inBar = float(x) < box.x || float(x) >= box.x + box.width;
                if (inBar) {
                    EXPECT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0) << "bar at (" << x << ", " << y << ")";
                }
            }
    }
}

// No black bars on any shape: a tall target is sky to its top and bottom rows, a wide one has the
// backdrop beside its column.
TEST_F(RenderWindow, AnyShapeIsDrawnToItsEdges) {
    std::string error;
    std::unique_ptr<render::Renderer> renderer = render::Renderer::Create({}, error);
    ASSERT_NE(renderer, nullptr) << error;
    RedBoxInView("Box");
    engine::Engine::Step();
    const int w = window->drawableWidth(), h = window->drawableHeight();
    auto black = [](int x, int y) {
        std::array<uint8_t, 4> p{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p[0] < 8 && p[1] < 8 && p[2] < 8;
    };
    struct Case {
        const char* what;
        int width, height;
    };
    const Case cases[] = {{"tall", w / 2, h}, {"wide", w, h / 3}};
    for (const Case& c : cases) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->DrawFrame(c.width, c.height, render::FitScreen(float(c.width), float(c.height)));
        for (int x : {1, c.width / 2, c.width - 2})
            for (int y : {1, c.height / 2, c.height - 2})
                EXPECT_FALSE(black(x, y)) << c.what << ": (" << x << ", " << y << ") is black";
    }
}

// A theme's sky: its colour at the top of the screen, its horizon colour where the haze begins, and its
// ground colour (darkened towards the top) at the bottom; nothing of the old blue shows through.
TEST_F(RenderWindow, ASkyOfThreeColoursPaintsTopHorizonAndGround) {
    std::string error;
    std::unique_ptr<render::Renderer> renderer = render::Renderer::Create({}, error);
    ASSERT_NE(renderer, nullptr) << error;
    engine::GameObject* eye = engine::CreateObject("Main Camera");
    eye->AddComponent<engine::Camera>();
    engine::MaterialRef sky = engine::MakeMaterial("Sky", {0.9f, 0.4f, 0.3f, 1}); // coral
    sky->colors["Horizon"] = {1.0f, 0.8f, 0.5f, 1};                               // gold
    sky->colors["Ground"] = {0.2f, 0.6f, 0.2f, 1};                                // green
    eye->AddComponent<engine::Skybox>()->material = sky;
    engine::Engine::Step();
    std::vector<uint8_t> frame;
    ASSERT_TRUE(renderer->DrawToImage(frame, error)) << error;
    // Rows of the image count from the top, so 0 is the top of the sky and 1279 the lowest ground.
    auto pixel = [&](int row) {
        const uint8_t* p = &frame[(size_t(row) * 720 + 360) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Allows 12 of 255 per channel, about 5%, for rounding and for the shading changing slightly
    // from row to row.
    auto near = [](std::array<int, 3> got, std::array<float, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - int(want[i] * 255)) > 12) return false;
        return true;
    };
    // The camera looks level, so the horizon is the middle row and the haze band begins 40 rows above it.
    EXPECT_TRUE(near(pixel(0), {0.9f, 0.4f, 0.3f}))
        << pixel(0)[0] << " " << pixel(0)[1] << " " << pixel(0)[2];
    // The haze starts at row 640 - 40 = 600, so row 599 is the last one above it and should show
    // the horizon colour unmixed.
    EXPECT_TRUE(near(pixel(599), {1.0f, 0.8f, 0.5f}))
        << pixel(599)[0] << " " << pixel(599)[1] << " " << pixel(599)[2];
    // Ground mixed a third towards the top colour, then shaded by 0.9.
    const std::array<float, 3> ground{(0.2f + 0.35f * 0.7f) * 0.9f, (0.6f - 0.35f * 0.2f) * 0.9f,
                                      (0.2f + 0.35f * 0.1f) * 0.9f};
    // The mix is 0.35 of the way from ground to top colour. For red that is 0.2 + 0.35 * (0.9 -
    // 0.2) = 0.445, times 0.9 = 0.4005, or 102 of 255; green comes to 121 and blue to 53.
    EXPECT_TRUE(near(pixel(1279), ground))
        << pixel(1279)[0] << " " << pixel(1279)[1] << " " << pixel(1279)[2];
}

TEST_F(RenderWindow, MissingFontStillDrawsTheSceneWithoutText) {
    // Empties the log, so the exact comparison below sees only what Create reports.
    engine::Log::TakeRecent();
    std::string error;
    render::RendererOptions options;
    options.fontPath = "/nowhere/no-font.ttc";
    options.glyphPath.clear();
    std::unique_ptr<render::Renderer> renderer = render::Renderer::Create(options, error);
    // A missing font does not make Create fail: the renderer comes back without text, and the
    // reason goes to the log.
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_FALSE(renderer->hasText());
    EXPECT_EQ(
        engine::Log::TakeRecent(),
        std::vector<std::string>{"render: /nowhere/no-font.ttc: cannot read the font; text is not drawn"});
    engine::CreateObject("Caption")->AddComponent<engine::Text>()->text = "关卡------ 1";
    engine::Engine::Step();
    std::vector<uint8_t> frame;
    EXPECT_TRUE(renderer->DrawToImage(frame, error)) << error;
}

// The icons are the table the renderer is handed: "icon:NAME" is drawn by the entry NAME, and a name the
// table lacks, or a renderer without a table, draws nothing there.
TEST_F(RenderWindow, AnIconIsDrawnByTheEntryOfItsNameInTheTableItWasHanded) {
    const render::IconTable table = {
        {"probe",
         [](render::QuadList& quads, Vec2 c, float s, engine::Color) {
             quads.Rect(c, {s, s}, {1, 0, 0, 1});
         }},
    };
    struct Case {
        const char* what;
        const render::IconTable* icons;
        const char* sprite;
        bool red;
    };
    const Case cases[] = {
        {"the entry of its name", &table, "icon:probe", true},
        {"a name not in the table", &table, "icon:coin", false},
        {"no table", nullptr, "icon:probe", false},
    };
    for (const Case& c : cases) {
        world_.Renew();
        std::string error;
        render::RendererOptions options;
        options.icons = c.icons;
        std::unique_ptr<render::Renderer> renderer = render::Renderer::Create(options, error);
        ASSERT_NE(renderer, nullptr) << error;
        auto* image = engine::CreateObject("Icon")->AddComponent<engine::Image>();
        image->sprite = c.sprite;
        image->size = {200, 200};
        engine::Engine::Step();
        std::vector<uint8_t> frame;
        ASSERT_TRUE(renderer->DrawToImage(frame, error)) << error;
        EXPECT_EQ(RedInTheMiddle(frame), c.red) << c.what;
    }
}

// A model name nobody registered leaves that object out and says so once, not in every frame.
TEST_F(RenderWindow, AnUnregisteredModelIsLeftOutAndReportedOnce) {
    std::string error;
    std::unique_ptr<render::Renderer> renderer = render::Renderer::Create({}, error);
    ASSERT_NE(renderer, nullptr) << error;
    RedBoxInView("Statue", "Nowhere");
    engine::Engine::Step();
    // Drops whatever the setup logged; from here on only the two draws can add lines.
    engine::Log::TakeRecent();

    std::vector<uint8_t> frame;
    ASSERT_TRUE(renderer->DrawToImage(frame, error)) << error;
    ASSERT_TRUE(renderer->DrawToImage(frame, error)) << error;
    EXPECT_FALSE(RedInTheMiddle(frame)) << "the sky shows where the statue would stand";
    // The list is compared whole after two draws, so a second report from the second frame would
    // fail here.
    EXPECT_EQ(engine::Log::TakeRecent(),
              std::vector<std::string>{"render: Statue: no model 'Nowhere' is registered; it is not drawn"});
}

// The splash's picture on the sky is the window's icon; an icon that will not load is one line, and the
// window opens all the same.
TEST(RenderIcon, TheWindowTakesTheSplashIconAndTellsOfOneItCannotRead) {
    testsupport::TestWorld world;
    std::string shipped = testsupport::SourceDataFolder() + "/icon.png";
    render::RgbaImage icon;
    std::string error;
    ASSERT_TRUE(render::ReadPng(shipped, icon, error)) << error;
    std::vector<int> corner(icon.pixels.begin(), icon.pixels.begin() + 3);
    EXPECT_EQ(corner, (std::vector<int>{84, 158, 242})) << "the splash's sky";
    struct Case {
        std::string path;
        bool told;
    };
    for (const Case& c : {Case{shipped, false}, Case{"/nowhere/icon.png", true}}) {
        render::WindowOptions options;
        options.offscreen = true;
        options.iconPath = c.path;
        std::unique_ptr<render::Window> window = render::Window::Open(options, error);
        if (!window) SKIP_OR_FAIL_WITHOUT_GL(error);
        std::string said;
        for (const std::string& line : engine::Log::TakeRecent())
            said += line + "\n";
        EXPECT_EQ(said.find(c.path + ": cannot read the PNG file") != std::string::npos &&
                      said.find("; the window has no icon") != std::string::npos,
                  c.told)
            << c.path << ": " << said;
    }
}

// A quit request travels the same way as Escape: the pump returns false, which tells the caller to
// stop.
TEST_F(RenderWindow, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(Frame());
}

} // namespace
