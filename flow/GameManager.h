// The top-level controller of every scene: loads the save in the loading scene, runs a level from its
// start to its end panel, and moves on to the next level or the same one again.
#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/StatedBehaviour.h"
#include "flow/SceneType.h"
#include "platform/engine/Ref.h"

class CameraManager;
class UIManager;
class LevelManager;

class GameManager : public StatedBehaviour {
  public:
    SceneType sceneType = SceneType::Game;
    // Data assets shared by every scene for the whole run.
    GameData* gameData = &GameData::Shipped();
    LevelData* levelData = &LevelData::Shipped();
    engine::Ref<CameraManager> cameraManager;
    engine::Ref<UIManager> uIManager;
    engine::Ref<LevelManager> levelManager;

    // The manager of the current scene; a previous scene's manager reads as none.
    static inline engine::Ref<GameManager> instance;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void Loading();
    void StartGame();
    void Main();
    void WinGame();
    void LoseGame();
    void GameOver(bool win);
    void AppLovinInitialized();

    // Developer tools only.
    void LoadLevelFromDebugger(int levelIndex);
    void AddCoinsFromDebugger();

    // The list of level scenes that the player's variant plays.
    const std::vector<std::string>& VariantLevels() const;
    // The scene of the levels past the end of that list; empty without endless play.
    const std::string& EndlessScene() const;
    // A position the variant's list has no name for is a data error: it is logged and 0 is used instead.
    // Past the end of a list with endless play every position is the endless scene's.
    int LevelPosition(int position) const;
    // The scene name at that position (checked as above); an empty list gives an empty name.
    std::string LevelSceneName(int position) const;

  private:
    const char* VariantListName() const;
    static int ListedPosition(const std::vector<std::string>& list, const char* listName, int position);
    static std::string ListedName(const std::vector<std::string>& list, const char* listName, int position);
    bool levelLost_ = false;
    Connections events_; // ended in the disabled hook, and with the component
};
