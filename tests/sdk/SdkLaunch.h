// Launches of the SDK layer on one data folder: each is a fresh world and a fresh services hub, pumped
// once a frame, as a new process would be. The events of every launch are collected.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/RunServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "sdk/SdkServices.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

namespace sdktest {

using Json = nlohmann::ordered_json;

class SdkLaunch : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    testsupport::TempDir dir{"sdk"};
    // Owned by the launch's world, as in a run.
    services::Services* hub = nullptr;
    // Every event of every launch, in order.
    std::vector<Json> events;

    void TearDown() override { End(); }

    // A new process on the same data folder, with these --service values.
    void Launch(const std::vector<std::string>& overrides = {}) {
        End();
        world_.Renew();
        engine::Prefs::Open(dir.str());
        engine::Log::TakeRecent();
        std::string error;
        auto opened =
            services::Services::Open(dir.str(), testsupport::SourceDataFolder() + "/ads", overrides, &error);
        ASSERT_TRUE(opened) << error;
        hub = opened.get();
        app::UseRunServices(std::move(opened));
    }

    // The process ends; its world takes the hub with it.
    void End() {
        if (!hub) return;
        Collect();
        hub = nullptr;
    }

    void Run(double seconds) {
        engine::Engine::StepSeconds(seconds);
        Collect();
    }

    void Collect() {
        for (auto& event : hub->Events().TakeEvents())
            events.push_back(event);
    }

    // The events of one service and name, in order; all of the service's when `name` is empty.
    std::vector<Json> Taken(const std::string& service, const std::string& name = "") {
        Collect();
        std::vector<Json> found;
        for (const Json& event : events)
            if (event["service"] == service && (name.empty() || event["name"] == name))
                found.push_back(event);
        return found;
    }

    template <class T> T* Make(const std::string& name) {
        return engine::CreateObject(name)->AddComponent<T>();
    }

    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir.path() / name, std::ios::binary) << text;
    }
    std::string PathOf(const std::string& name) const { return (dir.path() / name).string(); }

    // The log lines since the last call that contain `part`.
    static std::vector<std::string> LinesWith(const std::string& part) {
        std::vector<std::string> found;
        for (const std::string& line : engine::Log::TakeRecent())
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }
};

} // namespace sdktest
