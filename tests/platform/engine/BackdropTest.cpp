// A panel's backdrop: what a press over it reaches (buttons at and above its order, nothing beneath, no
// collider), which buttons a tap can still reach, and where the back key goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Backdrop.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct PressCounter : Component {
    int presses = 0;
    void OnPressed() override { ++presses; }
};

class Backdrops : public ::testing::Test {
  protected:
    Button* AddButton(const std::string& name, Vec2 center, Vec2 size, int order) {
        auto* button = CreateObject(name)->AddComponent<Button>();
        button->center = center;
        button->size = size;
        button->order = order;
        button->AddListener([this, name] { clicked.push_back(name); });
        return button;
    }
    static Backdrop* AddBackdrop(const std::string& name, int order) {
        auto* backdrop = CreateObject(name)->AddComponent<Backdrop>();
        backdrop->CoverScreen();
        backdrop->order = order;
        return backdrop;
    }
    static void Tap(Vec2 p) {
        Input::QueuePointerDown(p);
        Engine::Step();
        Input::QueuePointerUp(p);
        Engine::Step();
    }
    static void Back() {
        Input::QueueKeyDown(kBackKey);
        Engine::Step();
        Input::QueueKeyUp(kBackKey);
        Engine::Step();
    }
    static std::vector<std::string> Reachable() {
        std::vector<std::string> names;
        for (Button* b : ReachableButtons())
            names.push_back(b->gameObject()->name());
        return names;
    }

    testsupport::TestWorld world_;
    std::vector<std::string> clicked;
};

TEST_F(Backdrops, APressOverOneReachesOnlyButtonsOfItsOrderOrAbove) {
    struct Case {
        int buttonOrder;
        bool clicks;
    };
    const Case cases[] = {{9, false}, {10, true}, {11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("a button at order " + std::to_string(c.buttonOrder) + " under a backdrop at 10");
        clicked.clear();
        Button* button = AddButton("Button", {360, 640}, {200, 100}, c.buttonOrder);
        Backdrop* backdrop = AddBackdrop("Panel", 10);
        Tap({360, 640});
        EXPECT_EQ(clicked.size(), c.clicks ? 1u : 0u);
        EXPECT_EQ(TopmostButtonAt({360, 640}) == button, c.clicks);
        EXPECT_EQ(ReachablePoint(*button).has_value(), c.clicks);
        // Hidden, the backdrop takes nothing.
        backdrop->gameObject()->SetActive(false);
        clicked.clear();
        Tap({360, 640});
        EXPECT_EQ(clicked.size(), 1u);
        DestroyImmediate(button->gameObject());
        DestroyImmediate(backdrop->gameObject());
    }
}

TEST_F(Backdrops, APressOverOneNeverReachesTheSceneBehind) {
    GameObject* eye = CreateObject("camera");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>();
    GameObject* box = CreateObject("box");
    box->transform()->SetPosition({0, 0, 10});
    box->AddComponent<BoxCollider>();
    auto* counter = box->AddComponent<PressCounter>();
    Backdrop* backdrop = AddBackdrop("Panel", 10);
    Tap({360, 640});
    EXPECT_EQ(counter->presses, 0);
    backdrop->gameObject()->SetActive(false);
    Tap({360, 640});
    EXPECT_EQ(counter->presses, 1);
}

TEST_F(Backdrops, APanelOpenedWhileAButtonIsHeldTakesItsRelease) {
    AddButton("Play", {360, 640}, {200, 100}, 5);
    Input::QueuePointerDown({360, 640});
    Engine::Step();
    AddBackdrop("Question", 10);
    Input::QueuePointerUp({360, 640});
    Engine::Step();
    EXPECT_TRUE(clicked.empty());
}

TEST_F(Backdrops, ReachableButtonsAreThoseAFingerCanStillTouch) {
    // A sheet's backdrop over the lower half of the screen; above it, its own button.
    Backdrop* sheet = AddBackdrop("Sheet", 10);
    sheet->center = {360, 960};
    sheet->size = {720, 640};
    AddButton("Under", {360, 1000}, {200, 100}, 5);              // all under the sheet
    Button* edge = AddButton("Edge", {360, 640}, {200, 100}, 5); // its upper half above the sheet
    AddButton("Covered", {100, 100}, {100, 100}, 5);             // under a button of a higher order...
    AddButton("Cover", {100, 100}, {120, 120}, 6);
    AddButton("Tie", {600, 100}, {100, 100}, 5); // ...and a tie goes to the later one
    AddButton("TieLater", {600, 100}, {100, 100}, 5);
    AddButton("SheetButton", {360, 1100}, {300, 90}, 11);
    AddButton("OffScreen", {900, 100}, {100, 100}, 5); // beyond the right edge: no finger gets there
    Button* half = AddButton("HalfOff", {720, 400}, {100, 100}, 5);
    EXPECT_EQ(Reachable(), (std::vector<std::string>{"Edge", "Cover", "TieLater", "SheetButton", "HalfOff"}));
    ASSERT_TRUE(ReachablePoint(*half).has_value());
    EXPECT_LT(ReachablePoint(*half)->x, 720) << "a tap lands on the screen";

    // A tap reaches the edge button where it is open, not at its covered centre.
    std::optional<Vec2> at = ReachablePoint(*edge);
    ASSERT_TRUE(at.has_value());
    EXPECT_LT(at->y, 640);
    Tap(*at);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Edge"}));
}

TEST_F(Backdrops, TheBackKeyClosesTheTopmostPanelAndQuitsOnlyWithNoneOpen) {
    std::vector<std::string> closed;
    auto panel = [&](const std::string& name, int order, bool closes) {
        Backdrop* backdrop = AddBackdrop(name, order);
        backdrop->onBack = [&closed, name, backdrop, closes] {
            closed.push_back(name);
            if (closes) backdrop->gameObject()->SetActive(false);
        };
    };
    panel("Settings", 40, true);
    panel("Advert", 100, false); // not closable yet: it takes the key and stays
    panel("Rate", 50, true);
    Back();
    EXPECT_EQ(closed, (std::vector<std::string>{"Advert"}));
    EXPECT_FALSE(Application::TakeQuitRequest());
    TopmostBackdrop()->gameObject()->SetActive(false); // the advert closes itself
    Back();
    Back();
    EXPECT_EQ(closed, (std::vector<std::string>{"Advert", "Rate", "Settings"}));
    EXPECT_FALSE(Application::TakeQuitRequest());
    // A panel without a back action is the game's own screen: the key goes on to the application.
    AddBackdrop("LevelEnd", 20);
    Back();
    EXPECT_TRUE(Application::TakeQuitRequest());
}

TEST_F(Backdrops, TheBackKeyWithNothingOpenQuits) {
    EXPECT_FALSE(Application::TakeQuitRequest());
    Back();
    EXPECT_TRUE(Application::TakeQuitRequest());
}

} // namespace
