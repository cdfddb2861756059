// Small registered scenes for the level-flow tests: a loading scene and one level scene per listed name,
// each with a game manager wired to the test's own record and lists.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "tests/support/TestWorld.h"
#include "ui/GG_UI_CoinPanel.h"
#include "ui/GG_UI_CurrencyPanel.h"
#include "ui/GG_UI_LosePanel.h"
#include "ui/GG_UI_WinPanel.h"
#include "ui/RequestStoreReview.h"

namespace flowtest {

inline std::vector<std::string> Names(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

class FlowScenes : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    std::optional<testsupport::TempDir> temp_;
    // A test may run SetUp and TearDown again for a fresh launch.
    void SetUp() override {
        world_.Renew();
        // A folder of its own each time, so tests run side by side never share a save.
        temp_.emplace("flow");
        dir = temp_->path();
        engine::Prefs::Open(dir.string());
        engine::Log::TakeRecent();
        levels.controlVarientLevels = Names("C", 100);
        levels.aVarientLevels = Names("A", 100);
        registered = false;
    }
    void TearDown() override { temp_.reset(); }

    // Registers the loading scene first (build index 0), then every name of both lists as they are now.
    void RegisterScenes() {
        registered = true;
        engine::SceneManager::RegisterScene("Loading", [this] { BuildManager(SceneType::Loading); });
        engine::SceneManager::RegisterScene("Main", [this] { BuildManager(SceneType::Main); });
        for (const auto* list : {&levels.controlVarientLevels, &levels.aVarientLevels})
            for (const std::string& name : *list)
                engine::SceneManager::RegisterScene(name, [this] { BuildLevel(); });
        for (const std::string* endless : {&levels.controlEndlessScene, &levels.aEndlessScene})
            if (!endless->empty()) engine::SceneManager::RegisterScene(*endless, [this] { BuildLevel(); });
    }

    GameManager* BuildManager(SceneType type) {
        engine::GameObject* object = engine::CreateObject("GameManager");
        auto* gm = object->AddComponent<GameManager>();
        gm->sceneType = type;
        gm->gameData = &data;
        gm->levelData = &levels;
        return gm;
    }

    // A level scene: the manager and a user interface with the panels it drives.
    void BuildLevel() {
        GameManager* gm = BuildManager(SceneType::Game);
        engine::GameObject* ui = engine::CreateObject("UI");
        auto* uiManager = ui->AddComponent<UIManager>();
        gm->uIManager = uiManager;

        auto* win = engine::CreateObject("WinPanel", ui->transform())->AddComponent<GG_UI_WinPanel>();
        win->winPanel = engine::CreateObject("WinContent", win->transform());
        win->winPanel->SetActive(false);
        uiManager->winPanel = win;

        auto* lose = engine::CreateObject("LosePanel", ui->transform())->AddComponent<GG_UI_LosePanel>();
        lose->losePanel = engine::CreateObject("LoseContent", lose->transform());
        lose->losePanel->SetActive(false);
        lose->retryButton = engine::CreateObject("Retry", lose->transform());
        uiManager->losePanel = lose;

        auto* currency =
            engine::CreateObject("Currency", ui->transform())->AddComponent<GG_UI_CurrencyPanel>();
        auto* coins = engine::CreateObject("Coins", currency->transform())->AddComponent<GG_UI_CoinPanel>();
        coins->coinText = engine::CreateObject("CoinText", coins->transform())->AddComponent<engine::Text>();
        currency->coinPanel = coins;
        uiManager->currencyPanel = currency;

        auto* review = engine::CreateObject("Review", ui->transform())->AddComponent<RequestStoreReview>();
        review->android_panel = engine::CreateObject("ReviewContent", review->transform());
        review->android_panel->SetActive(false);
        uiManager->reviewRequest = review;

        uiManager->levelText =
            engine::CreateObject("LevelText", ui->transform())->AddComponent<engine::Text>();
    }

    // Loads a scene and runs the frame in which it arrives; the scenes are registered on first use.
    void Load(const std::string& name) {
        if (!registered) RegisterScenes();
        engine::SceneManager::LoadScene(name);
        engine::Engine::Step();
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name(); }
    static GameManager* Manager() { return engine::FindObjectOfType<GameManager>(); }
    static UIManager* UI() { return engine::FindObjectOfType<UIManager>(); }

    static bool Logged(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir;
    bool registered = false;
    GameData data;
    LevelData levels;
};

} // namespace flowtest
