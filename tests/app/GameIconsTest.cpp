#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/GameIcons.h"
#include "platform/engine/Image.h"
#include "platform/engine/Scene.h"
#include "tests/support/PlayedLevel.h"

namespace {

using GameIcons = testsupport::PlayedLevel;

// A level's panels ask for their icons by name; a name the game's table lacks would draw nothing.
TEST_F(GameIcons, EveryIconALevelShowsIsInTheGamesTable) {
    Launch();
    std::set<std::string> asked;
    for (engine::Image* image : engine::FindObjectsOfType<engine::Image>(true))
        if (image->sprite.rfind("icon:", 0) == 0) asked.insert(image->sprite.substr(5));
    EXPECT_GE(asked.size(), 5u) << "the level's panels show the coin, settings, shop, play and retry icons";
    for (const std::string& name : asked)
        EXPECT_TRUE(app::GameIcons().count(name)) << "icon:" << name << " has no drawing";
    EXPECT_EQ(app::GameDrawing().icons, &app::GameIcons());
}

} // namespace
