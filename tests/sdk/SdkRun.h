// A run of the SDK layer alone: fresh storage, the services with the settings a test gives, the kept SDK
// object the loading scene makes, and the consent check started as the loading state starts it. Time
// passes with the engine's frames; what the services record is collected with the engine time it came at.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/RunServices.h"
#include "content/SdkObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "sdk/ADManager.h"
#include "sdk/GdprConsentManager.h"
#include "sdk/SdkServices.h"
#include "tests/support/TestWorld.h"

namespace testsupport {

struct Recorded {
    double time;
    nlohmann::ordered_json event;
};

class SdkRun {
  public:
    struct Options {
        std::vector<std::string> settings;
        bool laterLaunch = false; // the network has started on this installation before
        bool checkConsent = true;
    };

    explicit SdkRun(const Options& options) : dir_("sdk") {
        engine::Prefs::Open(dir_.str());
        if (options.laterLaunch) engine::Prefs::SetInt("isPlayedFirstTime", 0);
        engine::Random::InitState(7);
        services::ServiceSettings settings;
        std::string error;
        for (const std::string& text : options.settings)
            EXPECT_TRUE(services::ParseServiceOverride(text, settings, &error)) << error;
        std::vector<services::AdCreative> creatives;
        EXPECT_TRUE(
            services::LoadAdCreatives(std::string(FLOORFALL_SOURCE_DIR) + "/data/ads", &creatives, &error))
            << error;
        app::UseRunServices(std::make_unique<services::Services>(settings, std::move(creatives),
                                                                 [] { return engine::Random::value(); }));
        content::AddSdkObject();
        if (options.checkConsent) Corvane::GdprConsentManager::CheckForGdprConsent();
    }
    SdkRun() : SdkRun(Options{}) {}
    services::Services& Services() { return *Corvane::SdkServices::Get(); }
    Vessly::ADManager& Ads() { return *Vessly::ADManager::Instance(); }

    // Runs frames until the engine clock has reached `seconds`, collecting what the services record.
    void RunUntil(double seconds) {
        while (engine::Time::time() + 1e-9 < seconds) {
            engine::Engine::Step();
            Collect();
        }
    }
    void RunFor(double seconds) { RunUntil(engine::Time::time() + seconds); }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Engine::Step();
            Collect();
        }
    }

    // Every record so far with `name` whose params hold each of `match`.
    std::vector<Recorded> Events(const std::string& name, const nlohmann::ordered_json& match = {}) const {
        std::vector<Recorded> out;
        for (const Recorded& r : recorded_) {
            if (r.event["name"] != name) continue;
            bool all = true;
            for (auto& [key, value] : match.items())
                all = all && r.event["params"].contains(key) && r.event["params"][key] == value;
            if (all) out.push_back(r);
        }
        return out;
    }

  private:
    void Collect() {
        for (auto& event : Services().Events().TakeEvents())
            recorded_.push_back({engine::Time::time(), event});
    }

    // Declared first: the world ends last, after everything the run made in it.
    TestWorld world_;
    TempDir dir_;
    std::vector<Recorded> recorded_;
};

} // namespace testsupport
