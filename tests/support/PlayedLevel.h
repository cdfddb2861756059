// A level of the real game started in the test's own world and data folder, with the run's services, as a
// launch of the game would have it: the record and any other stored keys first, then the loading scene,
// then the level. Buttons are pressed by name through the pointer, as a player would.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "content/Game.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "sdk/SdkServices.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

namespace testsupport {

class PlayedLevel : public ::testing::Test {
  protected:
    // A hero of 10 facing one enemy of 9.
    static constexpr const char* kLevel = "Tower 0,Tower 1\nPlayer=10,Normal=9\n";

    // Opens the storage of this test's folder; keys set now are what the launch finds.
    void OpenStorage() { engine::Prefs::Open(dir.string()); }

    // Launches the game and runs until the level's panels are up (the towers opened, the camera still).
    void Launch() {
        OpenStorage();
        std::string level = (dir / "level.csv").string();
        std::ofstream(level) << levelText;
        UseServices();
        engine::Application::SetDevelopmentBuild(dev);
        std::string error;
        ASSERT_TRUE(content::StartGame({SourceDataFolder(), level}, error)) << error;
        engine::Log::TakeRecent();
        Wait(1.5f);
    }

    // The run's services at their default settings, recording in memory.
    void UseServices() {
        Corvane::SdkServices::Use(
            std::make_unique<services::Services>(services::ServiceSettings{}, creatives, [] { return 0.5; }));
    }

    // A new run of the application on the same folder.
    void Relaunch() {
        engine::Prefs::Save();
        world_.Renew();
        Launch();
    }

    static void Wait(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i)
            Step();
    }
    static void Step() {
        if (services::Services* all = Corvane::SdkServices::Get()) all->Update(engine::Time::time());
        engine::Engine::Step();
    }

    static engine::Button* Pressable(const std::string& name) {
        for (engine::Button* button : engine::PressableButtons())
            if (button->gameObject()->name() == name) return button;
        return nullptr;
    }
    // Presses and releases the button where a finger reaches it; false when no such button can be pressed
    // now, or a panel or another button covers it.
    static bool Tap(const std::string& name) {
        engine::Button* button = Pressable(name);
        std::optional<engine::Vec2> reachable = button ? engine::ReachablePoint(*button) : std::nullopt;
        if (!reachable) return false;
        engine::Vec2 at = *reachable;
        engine::Input::QueuePointerDown(at);
        Step();
        engine::Input::QueuePointerUp(at);
        Step();
        return true;
    }

    static nlohmann::ordered_json Events() {
        services::Services* all = Corvane::SdkServices::Get();
        return all ? all->Events().TakeEvents() : nlohmann::ordered_json::array();
    }
    // The names of the recorded events of `service`, oldest first.
    static std::vector<std::string> EventNames(const std::string& service) {
        std::vector<std::string> names;
        for (const auto& event : Events())
            if (event["service"] == service) names.push_back(event["name"].get<std::string>());
        return names;
    }

    // The level Launch plays; a test may set another before launching.
    std::string levelText = kLevel;
    // The house adverts the services have to show: none unless a test loads some before launching.
    std::vector<services::AdCreative> creatives;
    // Launched as a development build (--dev): the keys W and L and the debug menu work.
    bool dev = false;
    TestWorld world_;
    TempDir temp_{"level"};
    std::filesystem::path dir = temp_.path();
};

} // namespace testsupport
