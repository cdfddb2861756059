/*
 * Lists the variant's level names in a dropdown and turns the chosen entry into the stored level.
 * SetVariable fills the list, Open selects the current level in it, and Save stores the choice and
 * schedules OpenLevel.
 */
#include "devtools/DevTool_LevelSelect.h"

#include <string>

#include "core/GameData.h"
#include "core/SaveManager.h"
#include "flow/GameManager.h"
#include "platform/engine/Scene.h"

void DevTool_LevelSelect::SetVariable(GameManager* gm) {
    DevToolMain::SetVariable(gm);
    if (!dropdown || !gm) return;
    // Emptied first, so a second call does not list the levels twice.
    dropdown->options.clear();
    const auto& levels = gm->VariantLevels();
    // Entry i is level position i, so Save can store the dropdown value directly.
    for (size_t i = 0; i < levels.size(); ++i)
        dropdown->options.push_back(std::to_string(i) + " " + levels[i]);
}

void DevTool_LevelSelect::Open() {
    if (!dropdown || !gameManager) return;
    // A stored position past the list is logged and shown as 0, as the level load reads it.
    dropdown->SetValue(gameManager->LevelPosition(gameManager->gameData->level));
}

void DevTool_LevelSelect::Save() {
    if (!dropdown || !gameManager) return;
    GameData& data = *gameManager->gameData;
    data.level = data.levelLoop = dropdown->value();
    SaveManager::Save(data);
    // The page may be destroyed during the delay, so the callback holds a Ref and tests it before
    // use.
    engine::Ref<DevTool_LevelSelect> self(this);
    Invoke("OpenLevel", kLoadDelay, [self] {
        if (self) self->OpenLevel();
    });
}

void DevTool_LevelSelect::OpenLevel() {
    if (!gameManager) return;
    // Level and variant are read only now, after the delay, so a variant changed meanwhile by
    // another page decides which list the name comes from.
    std::string scene = gameManager->LevelSceneName(gameManager->gameData->level);
    if (!scene.empty()) engine::SceneManager::LoadScene(scene);
}
