// What the player sees of the consent question in a started level: a sheet that hides the game behind a
// veil and stands clear of the level's interface at the top of the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "tests/support/PlayedLevel.h"

namespace {

class ConsentSheet : public testsupport::PlayedLevel {
  protected:
    void LaunchInTheEea() {
        OpenStorage();
        services::ServiceSettings settings;
        settings.consentRegion = "eea";
        std::string level = (dir / "level.csv").string();
        std::ofstream(level) << levelText;
        Corvane::SdkServices::Use(std::make_unique<services::Services>(
            settings, std::vector<services::AdCreative>{}, [] { return 0.5; }));
        std::string error;
        ASSERT_TRUE(content::StartGame({testsupport::SourceDataFolder(), level}, error)) << error;
        Wait(1.5f);
    }
    static engine::Widget* Named(const std::string& name) {
        for (engine::Widget* widget : engine::FindObjectsOfType<engine::Widget>())
            if (widget->gameObject()->name() == name) return widget;
        return nullptr;
    }
    static bool Overlap(const engine::Widget& a, const engine::Widget& b) {
        engine::Vec2 d = a.ScreenCenter() - b.ScreenCenter();
        return std::fabs(d.x) < (a.size.x + b.size.x) / 2 && std::fabs(d.y) < (a.size.y + b.size.y) / 2;
    }
};

TEST_F(ConsentSheet, HidesTheGameAndStandsClearOfTheInterfaceAtTheTop) {
    LaunchInTheEea();
    auto* sheet = dynamic_cast<engine::Image*>(Named("ConsentSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->isActiveAndEnabled()) << "the question is not shown";
    EXPECT_EQ(sheet->color.a, 1) << "the coin counter and the level show through the sheet";
    auto* veil = dynamic_cast<engine::Image*>(Named("ConsentVeil"));
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->size, (engine::Vec2{720, 1280})) << "the game is veiled";

    // The level's interface at the top (label, coins, gear, progress) is under the veil, never cut in two.
    int hud = 0;
    for (engine::Widget* widget : engine::FindObjectsOfType<engine::Widget>()) {
        if (widget->worldSpace || widget->order >= sheet->order || widget->ScreenCenter().y > 340) continue;
        ++hud;
        EXPECT_FALSE(Overlap(*widget, *sheet)) << widget->gameObject()->name() << " is half under the sheet";
    }
    EXPECT_GT(hud, 4) << "the level's interface was not found";
}

} // namespace
