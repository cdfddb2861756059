/*
 * Turns scene callbacks and bus events into states: the handlers do little but replace the current
 * state with a new one, whose entry starts the work. The scene type picks the first state, and the
 * game's events pick the later ones. The level lookups at the end let the states turn a saved
 * position into a scene name for the player's variant.
 */
#include "flow/GameManager.h"

#include <climits>
#include <memory>

#include "core/EventManager.h"
#include "core/SaveManager.h"
#include "flow/GameManager_GameOverLose.h"
#include "flow/GameManager_GameOverWin.h"
#include "flow/GameManager_Loading.h"
#include "flow/GameManager_LoseGame.h"
#include "flow/GameManager_Main.h"
#include "flow/GameManager_Start.h"
#include "flow/GameManager_WinGame.h"
#include "flow/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "sdk/ADManager.h"
#include "ui/GG_UI_CoinPanel.h"
#include "ui/GG_UI_CurrencyPanel.h"

void GameManager::OnCreate() {
    // An earlier manager that is still alive keeps the slot, so a second one in the same scene
    // does not replace it.
    if (!instance) instance = this;
    engine::Log::Write("TEST 1 = " + SceneTypeName(sceneType));
    if (sceneType == SceneType::Loading) Loading();
}

void GameManager::OnStart() {
    if (sceneType == SceneType::Main)
        Main();
    else if (sceneType == SceneType::Game)
        StartGame();
}

void GameManager::OnEnable() {
    events_ += EventManager::WinGame.Connect(this, &GameManager::WinGame);
    events_ += EventManager::LoseGame.Connect(this, &GameManager::LoseGame);
    events_ += EventManager::GameOver.Connect(this, &GameManager::GameOver);
    events_ += Vessly::ADManager::AppLovinInitialized.Connect(this, &GameManager::AppLovinInitialized);
}

void GameManager::OnDisable() {
    events_.Clear();
}

void GameManager::Loading() {
    SetState(std::make_shared<GameManager_Loading>(this));
}

void GameManager::StartGame() {
    SetState(std::make_shared<GameManager_Start>(this));
}

void GameManager::Main() {
    SetState(std::make_shared<GameManager_Main>(this));
}

void GameManager::WinGame() {
    SetState(std::make_shared<GameManager_WinGame>(this));
}

void GameManager::LoseGame() {
    SetState(std::make_shared<GameManager_LoseGame>(this));
}

void GameManager::GameOver(bool win) {
    // A lost level stays lost: a win announced after the loss shows no win panel.
    if (!win) levelLost_ = true;
    // The flag is not reset anywhere, so it holds until the scene's next manager starts with a
    // fresh one.
    if (win && levelLost_) {
        engine::Log::Write("GameOver(true) after the level was lost; the loss stands");
        return;
    }
    if (win)
        SetState(std::make_shared<GameManager_GameOverWin>(this));
    else
        SetState(std::make_shared<GameManager_GameOverLose>(this));
}

// Sets a new loading state even though OnCreate has already set one, so the loading work is
// entered again when this event arrives. Other scene types ignore it.
void GameManager::AppLovinInitialized() {
    if (sceneType == SceneType::Loading) Loading();
}

void GameManager::LoadLevelFromDebugger(int levelIndex) {
    engine::Log::Write("LoadLevelFromDebugger called");
    // Levels count from 1 here and from 0 in the record, so 5 stores 4 and asks for the fifth
    // name.
    gameData->level = levelIndex - 1;
    gameData->levelLoop = levelIndex - 1;
    SaveManager::Save(*gameData);
    std::string name = ListedName(levelData->aVarientLevels, "aVarientLevels", levelIndex - 1);
    if (!name.empty()) engine::SceneManager::LoadScene(name);
}

// The limit is compared before adding, since the sum itself could overflow: with a 32-bit int, a
// balance of 2147483000 is above INT_MAX - 1000 and becomes INT_MAX.
void GameManager::AddCoinsFromDebugger() {
    engine::Log::Write("AddCoinsFromDebugger called");
    // Stops at the top rather than wrapping into a negative balance.
    gameData->coin = gameData->coin > INT_MAX - 1000 ? INT_MAX : gameData->coin + 1000;
    if (uIManager && uIManager->currencyPanel && uIManager->currencyPanel->coinPanel)
        uIManager->currencyPanel->coinPanel->SetCoin(gameData->coin);
    SaveManager::Save(*gameData);
}

const std::vector<std::string>& GameManager::VariantLevels() const {
    return gameData->aBVarient == ABVarient::Test4_Control ? levelData->controlVarientLevels
                                                           : levelData->aVarientLevels;
}

const char* GameManager::VariantListName() const {
    return gameData->aBVarient == ABVarient::Test4_Control ? "controlVarientLevels" : "aVarientLevels";
}

const std::string& GameManager::EndlessScene() const {
    return gameData->aBVarient == ABVarient::Test4_Control ? levelData->controlEndlessScene
                                                           : levelData->aEndlessScene;
}

// Endless play keeps positions past the list as they are, so progress goes on counting. With 80
// names, position 80 stays 80 if there is an endless scene; without one it is logged and becomes
// 0.
int GameManager::LevelPosition(int position) const {
    if (!EndlessScene().empty() && position >= static_cast<int>(VariantLevels().size())) return position;
    return ListedPosition(VariantLevels(), VariantListName(), position);
}

// Makes the same choice as LevelPosition, so the two must change together: a position kept there
// as endless has to find the endless scene here.
std::string GameManager::LevelSceneName(int position) const {
    if (!EndlessScene().empty() && position >= static_cast<int>(VariantLevels().size()))
        return EndlessScene();
    return ListedName(VariantLevels(), VariantListName(), position);
}

int GameManager::ListedPosition(const std::vector<std::string>& list, const char* listName, int position) {
    // An empty list passes the number through unchanged, so progress is not reset to 0. A caller
    // that indexes with the result must rule out the empty list first, as ListedName does.
    if (list.empty() || (position >= 0 && position < static_cast<int>(list.size()))) return position;
    engine::Log::Write(std::string("LevelData: ") + listName + " holds " + std::to_string(list.size()) +
                       " names, none at position " + std::to_string(position) + "; using position 0");
    return 0;
}

std::string GameManager::ListedName(const std::vector<std::string>& list, const char* listName,
                                    int position) {
    if (list.empty()) {
        engine::Log::Write(std::string("LevelData: ") + listName + " is empty, no level scene to load");
        return {};
    }
    return list[ListedPosition(list, listName, position)];
}
