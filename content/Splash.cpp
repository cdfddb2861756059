/*
 * Builds the splash screen from plain widgets: a coloured background, a small tower picture, the
 * title and a loading bar. The GG_UI_SplashScreen component sits on a root that survives scene
 * loads and gets pointers to the panel and the bar.
 */
#include "content/Splash.h"

#include "content/ProgressBars.h"
#include "content/Widgets.h"
#include "platform/engine/Camera.h"
#include "ui/GG_UI_ProgressBar_Slider.h"
#include "ui/GG_UI_SplashScreen.h"
#include "ui/SplashScreenLayout.h"

namespace content {

using engine::Color;
using engine::GameObject;

namespace {

// Above every panel of a level.
constexpr int kSplashOrder = 40;
constexpr Color kSkyTop{0.33f, 0.62f, 0.95f, 1};
constexpr Color kFloor{0.98f, 0.6f, 0.16f, 1};
constexpr Color kHero{0.2f, 0.45f, 0.95f, 1};

// A little tower of three slabs with the hero on top, the game in one picture.
void AddTowerPicture(engine::Transform* parent) {
    for (int i = 0; i < 3; ++i) {
        // Screen y grows downwards, so the slabs climb through 700, 630 and 560 while their widths
        // shrink through 260, 230 and 200. Each is 50 high, which leaves gaps of 20.
        float y = 700 - i * 70.0f;
        AddImage("Slab " + std::to_string(i), parent, {360, y}, {260 - i * 30.0f, 50}, kFloor,
                 kSplashOrder + 1, 14);
    }
    // The feet are at 500 + 45 = 545 and the top slab begins at 535, so the hero overlaps it
    // slightly and no gap shows.
    AddImage("Hero", parent, {360, 500}, {60, 90}, kHero, kSplashOrder + 1, 30);
}

} // namespace

void AddSplashScreen() {
    GameObject* root = engine::CreateObject("Splash");
    engine::DontDestroyOnLoad(root);
    auto* splash = root->AddComponent<GG_UI_SplashScreen>();
    // A child apart from the root, so the panel can be hidden while the component on the root
    // stays active.
    GameObject* panel = engine::CreateObject("SplashPanel", root->transform());
    auto* canvas = AddWidget<engine::Widget>("SplashCanvas", panel->transform(), {360, 640},
                                             {engine::Camera::kScreenWidth, engine::Camera::kScreenHeight});
    auto* art = AddImage("SplashArt", panel->transform(), {360, 640}, {720, 1280}, kSkyTop, kSplashOrder);
    art->gameObject()->AddComponent<SplashScreenLayout>()->canvasRectTransform = canvas;
    AddTowerPicture(panel->transform());
    AddLabel("SplashTitle", panel->transform(), {360, 300}, {640, 120}, "FLOORFALL", 96, kSplashOrder + 1);
    splash->splashPanel = panel;
    GG_UI_ProgressBar_Slider* bar = AddPlainBar(panel->transform(), 1000, 420, kSplashOrder + 1);
    splash->loadingBar = bar;
}

} // namespace content
