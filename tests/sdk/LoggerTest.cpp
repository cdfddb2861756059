// The on-screen log: lines in the order logged, the newest at the bottom, titles coloured by severity.
#include "sdk/Logger.h"

#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

using Corvane::Logger;
using Corvane::LogType;

// The fixture builds a log panel by hand in its own world: a Logger component, a content transform
// that receives the lines, and the default line template. The tests then call the static logging
// functions and read the result back from the content's children through their LogDisplay
// components. Those static calls are not told which logger to use, so a test that wants lines has
// to call MakeLogger before it logs.
class OnScreenLog : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;

    Logger* MakeLogger() {
        engine::GameObject* panel = engine::CreateObject("LogPanel");
        Logger* logger = panel->AddComponent<Logger>();
        logger->loggerContent = engine::CreateObject("Content", panel->transform())->transform();
        logger->logLineTemplate = Logger::DefaultLineTemplate();
        return logger;
    }
};

TEST_F(OnScreenLog, LinesComeInTheOrderLoggedTheNewestAtTheBottom) {
    Logger* logger = MakeLogger();
    Logger::Log("one");
    Logger::LogWarning("Ads", "two");
    Logger::LogError("three");
    const auto& lines = logger->loggerContent->children();
    ASSERT_EQ(lines.size(), 3u);
    struct Seen {
        std::string title, message;
        engine::Color color;
        float y;
    };
    std::vector<Seen> seen;
    for (engine::Transform* line : lines) {
        auto* display = line->gameObject()->GetComponent<Corvane::LogDisplay>();
        ASSERT_NE(display, nullptr);
        seen.push_back({display->txtLogTitle->text, display->txtLogContent->text, display->txtLogTitle->color,
                        display->txtLogTitle->center.y});
    }
    EXPECT_EQ(seen[0].title, "INFO");
    EXPECT_EQ(seen[1].title, "Ads");
    EXPECT_EQ(seen[2].title, "ERROR");
    EXPECT_EQ(seen[2].message, "three");
    EXPECT_EQ(seen[0].color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(seen[1].color, (engine::Color{1, 0.92156863f, 0.015686275f, 1}));
    EXPECT_EQ(seen[2].color, (engine::Color{1, 0, 0, 1}));
    // The y axis runs downwards here: the oldest line has the smallest y, and the newest sits
    // exactly at kBottomY.
    EXPECT_LT(seen[0].y, seen[1].y);
    EXPECT_LT(seen[1].y, seen[2].y);
    EXPECT_EQ(seen[2].y, Logger::kBottomY);

    logger->ClearLog();
    EXPECT_EQ(logger->loggerContent->childCount(), 0);
    Logger::LogWarning("after");
    EXPECT_EQ(logger->loggerContent->childCount(), 1);
}

TEST_F(OnScreenLog, AnUnknownSeverityIsRefusedByNameAndNoLoggerAddsNothing) {
    Corvane::LogDisplay display;
    try {
        // The display belongs to no object and is given no texts, so the severity has to be
        // refused without relying on them. An exception of another type would also fail the test.
        display.ShowLog(static_cast<LogType>(3), "T", "M");
        ADD_FAILURE() << "accepted a severity outside LogType";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "logType");
    }
    Logger::Log("nobody listens");
    EXPECT_EQ(engine::FindObjectsOfType<Corvane::LogDisplay>(true).size(), 0u);
}

} // namespace
