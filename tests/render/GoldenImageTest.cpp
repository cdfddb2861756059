// A fixed little scene drawn offscreen and compared with the committed picture. Set
// FLOORFALL_UPDATE_GOLDEN=1 to write the picture anew after a change that is meant to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameIcons.h"
#include "app/LevelLayout.h"
#include "app/ScreenLayout.h"
#include "battle/Character.h"
#include "battle/Slot.h"
#include "content/FloorLooks.h"
#include "content/Models.h"
#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Skybox.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/render/Letterbox.h"
#include "platform/render/PngFile.h"
#include "platform/render/Screenshot.h"
#include "platform/services/AdCreative.h"
#include "sdk/HouseAdOverlay.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/PlayedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Mean difference per channel, on 0..255. The same Mesa draws the same bytes (0); another build or CPU
// rounds some edge pixels differently, a few hundredths. Moving the enemy by 0.2 units costs about 0.5,
// the bar filled 5% less about 0.07.
constexpr double kTolerance = 0.1;

// `model` empty: a plain box.
GameObject* Shape(const std::string& name, const std::string& model, Vec3 at, Vec3 size, Color color) {
    GameObject* object = engine::CreateObject(name);
    object->transform()->SetPosition(at);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->model = model;
    renderer->size = size;
    renderer->sharedMaterials = {engine::MakeMaterial(name, color)};
    return object;
}

// A figure as the game builds one: the body turned to the camera, the power label over its head.
GameObject* Figure(const std::string& name, Vec3 feet, Vec3 size, Color color, const std::string& label) {
    GameObject* root = engine::CreateObject(name);
    root->transform()->SetPosition(feet);
    GameObject* mesh = engine::CreateObject("Mesh", root->transform());
    mesh->transform()->SetLocalEulerAngles({0, 180, 0});
    auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
    renderer->model = content::kFigureModel;
    renderer->size = size;
    renderer->sharedMaterials = {engine::MakeMaterial(name, color)};
    mesh->AddComponent<engine::Animator>();
    GameObject* canvas = engine::CreateObject("Canvas", root->transform());
    canvas->transform()->SetLocalPosition({0, size.y + 0.5f, 0});
    auto* text = canvas->AddComponent<engine::Text>();
    text->worldSpace = true;
    text->fontSize = 44;
    text->size = {160, 60};
    text->text = label;
    return root;
}

template <class W> W* Widget(const std::string& name, Vec2 center, Vec2 size, int order = 0) {
    auto* widget = engine::CreateObject(name)->AddComponent<W>();
    widget->center = center;
    widget->size = size;
    widget->order = order;
    return widget;
}

void Button(const std::string& caption, Vec2 center) {
    auto* button = Widget<engine::Button>(caption, center, {360, 130}, 10);
    auto* text =
        engine::CreateObject(caption + " Caption", button->transform())->AddComponent<engine::Text>();
    text->center = center;
    text->size = {360, 130};
    text->text = caption;
    text->order = 10;
}

void BuildScene() {
    content::RegisterModels();
    GameObject* eye = engine::CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 4.5f, -17});
    eye->transform()->SetLocalEulerAngles({12, 0, 0});
    eye->AddComponent<engine::Camera>();
    eye->AddComponent<engine::Skybox>()->material = engine::MakeMaterial("Sky", {0.53f, 0.78f, 0.95f, 1});

    const Color heroTower{0.35f, 0.5f, 0.8f, 1}, enemyTower{0.62f, 0.36f, 0.32f, 1};
    // Floors receive the shadows of what stands on them and cast none, as the game's do.
    auto floor = [](const std::string& name, Vec3 at, Color color) {
        Shape(name, "", at, {4.4f, 0.4f, 2.4f}, color)->GetComponent<engine::MeshRenderer>()->castShadows =
            false;
    };
    floor("Hero Floor", {-3, 0.2f, 0}, heroTower);
    floor("Enemy Floor 0", {3, 0.2f, 0}, enemyTower);
    floor("Enemy Floor 1", {3, 2.2f, 0}, enemyTower);

    Figure("Hero", {-3, 0.4f, 0}, {0.8f, 1.6f, 0.8f}, {0.2f, 0.45f, 0.95f, 1}, "10");
    Figure("Enemy", {3.9f, 0.4f, 0}, {1.1f, 1.4f, 1.1f}, {0.86f, 0.22f, 0.2f, 1}, "8");
    Figure("Boss", {3.9f, 2.4f, 0}, {1.3f, 2.4f, 1.3f}, {0.45f, 0.1f, 0.5f, 1}, "1.2k");
    Shape("Chest", content::kChestModel, {2.2f, 0.65f, 0.3f}, {0.7f, 0.5f, 0.5f}, {0.6f, 0.4f, 0.15f, 1});
    Shape("Pickup", content::kPickupModel, {1.8f, 2.9f, 0}, {0.7f, 0.7f, 0.7f}, {1.0f, 0.8f, 0.1f, 1});
    Shape("Sparkle", content::kGlowModel, {1.8f, 2.9f, 0}, {0.9f, 0.9f, 0.9f}, {1.0f, 0.8f, 0.1f, 1});
    Shape("Lock", content::kLockModel, {-3, 3.2f, 0}, {0.8f, 0.9f, 0.3f}, {0.75f, 0.75f, 0.8f, 1});
    Shape("Key", content::kKeyModel, {-4.6f, 1.6f, -0.5f}, {0.3f, 0.6f, 0.1f}, {1.0f, 0.8f, 0.1f, 1});

    auto* level = Widget<engine::Text>("LevelText", {360, 90}, {640, 70});
    level->text = "关卡------ 1";
    auto* bar = Widget<engine::Image>("Progress", {360, 170}, {400, 24});
    bar->color = {0.2f, 0.8f, 0.35f, 1};
    bar->fillAmount = 0.6f;
    Button("PLAY", {360, 1000});
    Button("获取 5X", {360, 1160});
}

struct Difference {
    double meanPerChannel[3] = {0, 0, 0};
    render::RgbaImage image; // |a - b| per pixel, amplified to be seen
};

Difference Compare(const render::RgbaImage& a, const render::RgbaImage& b) {
    Difference d;
    d.image = {a.width, a.height, std::vector<uint8_t>(a.pixels.size(), 255)};
    size_t pixels = size_t(a.width) * a.height;
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) {
            int delta = std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c]));
            d.meanPerChannel[c] += delta;
            d.image.pixels[i * 4 + c] = uint8_t(std::min(255, delta * 8));
        }
    for (double& m : d.meanPerChannel)
        m /= double(pixels);
    return d;
}

// The shapes the game's screens are pictured in: the design screen, and a 390 x 844 phone at one pixel to
// the CSS pixel, laid out as a page of that shape is. A phone's picture is named "phone-" and the screen's.
struct ScreenShape {
    const char* prefix;
    render::ImageSize size;
};
constexpr ScreenShape kDesktop{"", {720, 1280}}, kPhone{"phone-", {390, 844}};

// The run from now on is laid out for the shape, as a window of it would be.
void LayOutFor(const ScreenShape& shape) {
    engine::Camera::SetVisibleArea(
        render::VisibleArea(render::FitScreen(float(shape.size.width), float(shape.size.height))));
}

// Takes the frame and compares it with tests/render/golden/NAME.png (with the shape's prefix).
void MatchesGolden(const std::string& shotName, const ScreenShape& shape = kDesktop) {
    const std::string name = shape.prefix + shotName;
    // Next to the test binary, in the build folder, wherever the tests are started from.
    fs::path outDir = fs::read_symlink("/proc/self/exe").parent_path() / "render-output";
    fs::create_directories(outDir);
    fs::path actualPath = outDir / ("golden-" + name + ".png");
    std::string error;
    if (!render::Screenshot(actualPath.string(), app::GameDrawing(), error, shape.size)) {
        SKIP_OR_FAIL_WITHOUT_GL(error);
        return;
    }

    fs::path goldenPath = fs::path(FLOORFALL_SOURCE_DIR) / "tests/render/golden" / (name + ".png");
    if (const char* update = std::getenv("FLOORFALL_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        fs::copy_file(actualPath, goldenPath, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << goldenPath;
    }

    render::RgbaImage actual, golden;
    ASSERT_TRUE(render::ReadPng(actualPath.string(), actual, error)) << error;
    ASSERT_TRUE(render::ReadPng(goldenPath.string(), golden, error)) << error;
    ASSERT_EQ(actual.width, golden.width);
    ASSERT_EQ(actual.height, golden.height);
    Difference d = Compare(actual, golden);
    double worst = std::max({d.meanPerChannel[0], d.meanPerChannel[1], d.meanPerChannel[2]});
    if (worst > kTolerance) {
        fs::path diffPath = outDir / ("golden-" + name + "-diff.png");
        render::WritePng(diffPath.string(), d.image, error);
        ADD_FAILURE() << "the frame differs from " << goldenPath << ": mean difference per channel (R, G, B) "
                      << d.meanPerChannel[0] << ", " << d.meanPerChannel[1] << ", " << d.meanPerChannel[2]
                      << " > " << kTolerance << "; frame: " << actualPath << ", difference: " << diffPath;
    }
}

TEST(Render, GoldenSceneMatchesTheCommittedPicture) {
    testsupport::TestWorld world;
    BuildScene();
    engine::Engine::StepFrames(20);
    // Hold the lower button down so its pressed look is in the picture.
    engine::Input::QueuePointerDown({360, 1160});
    engine::Engine::StepFrames(10);

    MatchesGolden("scene");
}

// The played game at the moments a player judges it by: the start, a fight, the win with its reward, a
// loss. The hero is dragged as a finger would, from its body to the slot.
class GameFrame : public testsupport::PlayedLevel {
  protected:
    static void DragHeroTo(int tower, int floor, int slot) {
        std::vector<app::TowerView> layout = app::LevelLayout();
        Slot* target = app::SlotAt(layout, tower, floor, slot);
        Character* hero = app::FindHero();
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_TRUE(target && hero && hero->boxCollider && camera);
        auto onScreen = [&](engine::Vec3 p) {
            engine::Vec3 s = camera->WorldToScreenPoint(p);
            return Vec2{s.x, s.y};
        };
        Vec2 from = onScreen(hero->boxCollider->worldCenter()),
             to = onScreen(target->transform()->position());
        engine::Input::QueuePointerDown(from);
        Step();
        for (int i = 1; i <= 18; ++i) {
            engine::Input::QueuePointerMove(from + (to - from) * (float(i) / 18));
            Step();
        }
        engine::Input::QueuePointerUp(to);
        Step();
    }

    void StartFightAndWin(const ScreenShape& shape) {
        LayOutFor(shape);
        levelText = "Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=5\n,Upgrade=+=5\n";
        Launch();
        Wait(1);
        MatchesGolden("start", shape);
        ASSERT_TRUE(Tap("PlayButton"));
        Wait(0.5f);
        DragHeroTo(1, 0, 0);
        Wait(0.25f);
        MatchesGolden("fight", shape);
        Wait(6);
        MatchesGolden("win", shape);
    }
};

TEST_F(GameFrame, StartFightAndWinMatchTheCommittedPictures) {
    StartFightAndWin(kDesktop);
}

// The same on a phone: the top and bottom rows held to its taller edges, the towers as wide.
TEST_F(GameFrame, PhoneShapedStartFightAndWinMatchTheCommittedPictures) {
    StartFightAndWin(kPhone);
}

// [x0, y0, x1, y1] on the screen.
using ScreenRect = std::array<float, 4>;

ScreenRect RectOf(const engine::Widget& widget) {
    return {widget.center.x - widget.size.x / 2, widget.center.y - widget.size.y / 2,
            widget.center.x + widget.size.x / 2, widget.center.y + widget.size.y / 2};
}

// Where a widget shows on the screen, its edge's shift taken in.
ScreenRect ShownRectOf(const engine::Widget& widget) {
    Vec2 c = widget.ScreenCenter();
    return {c.x - widget.size.x / 2, c.y - widget.size.y / 2, c.x + widget.size.x / 2,
            c.y + widget.size.y / 2};
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

const engine::Image* ImageNamed(const std::string& name) {
    for (const engine::Image* image : engine::FindObjectsOfType<engine::Image>(true))
        if (image->gameObject()->name() == name) return image;
    return nullptr;
}

// The icon drawn on a button, or "" without one.
std::string IconOn(const std::string& button) {
    for (const engine::Image* image : engine::FindObjectsOfType<engine::Image>(true)) {
        engine::Transform* parent = image->transform()->parent();
        if (parent && parent->gameObject()->name() == button && image->sprite.starts_with("icon:"))
            return image->sprite.substr(5);
    }
    return "";
}

// A hero of 15 stuck under an enemy of 60: the hint stands clear of every floor in view and of the level
// bar, and its button, as the reward's claim, shows that it plays an advert.
// A hero of 15 stuck under an enemy of 60, the hint offered; the house adverts are the shipped banners and
// the full-screen ones whose file names `fullScreen` lists.
class StuckFrame : public GameFrame {
  protected:
    void PlayUntilStuck(const std::vector<std::string>& fullScreen) {
        levelText = "Tower 0,Tower 1,Tower 2\nPlayer=10,,Boss=130\n,,\n,Normal=5,\n,Normal=60,\n";
        std::string error;
        ASSERT_TRUE(services::LoadAdCreatives(testsupport::SourceDataFolder() + "/ads", &creatives, &error))
            << error;
        std::erase_if(creatives, [&](const services::AdCreative& c) {
            return c.format == services::CreativeFormat::FullScreen &&
                   std::find(fullScreen.begin(), fullScreen.end(), c.name) == fullScreen.end();
        });
        Launch();
        ASSERT_TRUE(Tap("PlayButton"));
        Wait(0.5f);
        DragHeroTo(1, 2, 0);
        Wait(3);
        ASSERT_EQ(app::FindHero()->healt, 15);
    }
};

TEST_F(StuckFrame, TheHintStandsClearOfTheFloorsAndTheLevelBar) {
    PlayUntilStuck({"gold_tower"});
    const engine::Image* card = ImageNamed("HelperCard");
    ASSERT_TRUE(card && card->gameObject()->activeInHierarchy()) << "the hint is offered";
    ScreenRect hint = RectOf(*card);
    nlohmann::ordered_json screen = app::ScreenLayout(app::LevelLayout());
    int inView = 0;
    for (const auto& tower : screen["floors"])
        for (const auto& floor : tower) {
            ScreenRect r{floor[0], floor[1], floor[2], floor[3]};
            if (r[2] < 0 || r[0] > 720) continue;
            ++inView;
            EXPECT_FALSE(Overlap(hint, r)) << "the hint covers the floor at " << floor.dump();
        }
    EXPECT_GE(inView, 4);
    for (const char* part : {"CurrentLevelImage", "NextLevelImage", "StepGroup"}) {
        const engine::Image* bar = ImageNamed(part);
        ASSERT_NE(bar, nullptr) << part;
        EXPECT_FALSE(Overlap(hint, RectOf(*bar))) << "the hint covers the level bar's " << part;
    }
    EXPECT_EQ(IconOn("HintButton"), "video");
    EXPECT_EQ(IconOn("ClaimButton"), "video");
    MatchesGolden("hint");

    // The banner's tower, drawn over every widget, gives way to a panel whose veil covers the banner.
    auto* overlay = engine::FindObjectOfType<Vessly::HouseAdOverlay>();
    ASSERT_TRUE(overlay && overlay->BannerTowerShown() == "Gold");
    ASSERT_TRUE(Tap("SettingsButton"));
    Wait(0.5f);
    EXPECT_EQ(overlay->BannerTowerShown(), "");
}

// The hint's advert shows the look it sells as a small tower of real floors in that look, drawn over its
// card; one with no look shows none. Caption and countdown are one size.
TEST_F(StuckFrame, AnAdvertForALookShowsATowerInIt) {
    struct Case {
        const char* creative;
        const char* look;
    };
    for (const Case& c : {Case{"hundred_levels", ""}, Case{"gold_tower", "Gold"}}) {
        SCOPED_TRACE(c.creative);
        world_.Renew();
        PlayUntilStuck({c.creative});
        auto* overlay = engine::FindObjectOfType<Vessly::HouseAdOverlay>();
        ASSERT_NE(overlay, nullptr);
        auto banner = Corvane::SdkServices::Get()->HouseAds().VisibleBanner();
        ASSERT_TRUE(banner.has_value());
        EXPECT_EQ(overlay->BannerTowerShown(), banner->creative->look) << "the banner shows its look too";
        ASSERT_TRUE(Tap("HintButton"));
        Wait(1);
        ASSERT_TRUE(ImageNamed("AdCard")->gameObject()->activeInHierarchy()) << "the advert shows";
        EXPECT_EQ(overlay->TowerShown(), c.look);
        EXPECT_EQ(overlay->BannerTowerShown(), "") << "the advert covers the banner's tower";
        int floors = 0, drawnOver = 0, parts = 0;
        for (auto* tower : engine::FindObjectsOfType<engine::Transform>())
            if (tower->gameObject()->name() == "AdTower")
                for (engine::MeshRenderer* part :
                     tower->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
                    ++parts;
                    floors += part->model == content::FloorModel(c.look);
                    drawnOver += part->overInterface;
                }
        EXPECT_EQ(floors, *c.look ? 3 : 0);
        EXPECT_EQ(drawnOver, parts) << "every part stands over the card";
        for (const char* body : {"AdCaption", "AdCountdown"}) {
            auto* text = engine::FindObject(body)->GetComponent<engine::Text>();
            EXPECT_EQ(text->fontSize, Vessly::HouseAdOverlay::kBodyFontSize) << body;
        }
        if (*c.look) MatchesGolden("advert");
    }
}

// The banner is held to the bottom edge; its tower stands at its left end on a tall phone too, and gives
// way to a panel as it does on the design screen.
TEST_F(StuckFrame, TheBannersTowerStandsInTheBannerOnEveryShape) {
    for (const ScreenShape& shape : {kDesktop, kPhone}) {
        SCOPED_TRACE(shape.size.height);
        world_.Renew();
        LayOutFor(shape);
        PlayUntilStuck({"gold_tower"});
        const engine::Image* strip = ImageNamed("AdBannerStrip");
        engine::GameObject* tower = engine::FindObject("AdTower");
        ASSERT_TRUE(strip && tower && strip->gameObject()->activeInHierarchy());
        engine::Vec3 foot = engine::Camera::Main()->WorldToScreenPoint(tower->transform()->position());
        ScreenRect banner = ShownRectOf(*strip);
        EXPECT_TRUE(foot.x > banner[0] && foot.x < banner[2] && foot.y > banner[1] && foot.y <= banner[3] + 1)
            << "the tower's foot at " << foot.x << ", " << foot.y << "; the banner from y " << banner[1];
        // A panel's veil over the whole screen covers it there too.
        ASSERT_TRUE(Tap("SettingsButton"));
        Wait(0.5f);
        EXPECT_EQ(engine::FindObjectOfType<Vessly::HouseAdOverlay>()->BannerTowerShown(), "");
    }
}

TEST_F(GameFrame, LossWithTheRetryMatchesTheCommittedPicture) {
    levelText = "Tower 0,Tower 1\nPlayer=5,Normal=9\n,Normal=3\n";
    // A record that offers the retry, so both buttons of the panel are in the picture.
    OpenStorage();
    engine::Prefs::SetString("data", R"({"level":3,"levelLoop":3,"coin":120,"retryButton":true})");
    ASSERT_TRUE(engine::Prefs::Save());
    Launch();
    ASSERT_TRUE(Tap("PlayButton"));
    Wait(0.5f);
    DragHeroTo(1, 0, 0);
    Wait(4);
    MatchesGolden("lose");
}

// The shop open over a started level, a tile tapped: the towers wear the look previewed, dark as it is not
// owned, the tile highlighted, the buy button with its price.
class ShopFrame : public testsupport::PlayedLevel {
  protected:
    void ShopOpen(const ScreenShape& shape) {
        LayOutFor(shape);
        OpenStorage();
        engine::Prefs::SetString("data", R"({"coin":650,"setABVarient":true})");
        ASSERT_TRUE(engine::Prefs::Save());
        Launch();
        ASSERT_TRUE(Tap("OpenShopButton"));
        ASSERT_TRUE(Tap("ShopTile:Stone"));
        Wait(1.5f);
        MatchesGolden("shop", shape);
    }
};

TEST_F(ShopFrame, ShopOpenMatchesTheCommittedPicture) {
    ShopOpen(kDesktop);
}

TEST_F(ShopFrame, PhoneShapedShopOpenMatchesTheCommittedPicture) {
    ShopOpen(kPhone);
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

// PLAY and the shop's button are held to the bottom edge; the open shop's sheet covers them on a tall
// phone as on the design screen.
TEST_F(ShopFrame, TheOpenShopCoversTheButtonsUnderItOnEveryShape) {
    for (const ScreenShape& shape : {kDesktop, kPhone, ScreenShape{"tall-", {360, 860}}}) {
        SCOPED_TRACE(shape.size.height);
        world_.Renew();
        LayOutFor(shape);
        Launch();
        ASSERT_TRUE(Tap("OpenShopButton"));
        Wait(0.5f);
        const engine::Image* sheet = ImageNamed("Sheet");
        ASSERT_TRUE(sheet && sheet->gameObject()->activeInHierarchy());
        for (const char* name : {"PlayButton", "OpenShopButton"}) {
            const engine::Button* button = nullptr;
            for (const engine::Button* b : engine::FindObjectsOfType<engine::Button>(true))
                if (b->gameObject()->name() == name) button = b;
            ASSERT_NE(button, nullptr) << name;
            EXPECT_TRUE(Inside(ShownRectOf(*button), ShownRectOf(*sheet)))
                << name << " shows under the sheet";
        }
    }
}

} // namespace
