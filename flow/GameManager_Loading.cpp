/*
 * Prepares the run in a fixed order: load the save, settle the variant, save again, then request
 * the scene of the stored level. The order matters, as the loaded data says whether a variant was
 * drawn before and the variant decides which list names the scene.
 */
#include "flow/GameManager_Loading.h"

#include "core/SaveManager.h"
#include "flow/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "sdk/GdprConsentManager.h"

void GameManager_Loading::OnStateEnter() {
    if (!gm) return;
    GameData& data = *gm->gameData;
    engine::Application::SetTargetFrameRate(60);
    SaveManager::Load(data);
    // Every launch plays the A list; a drawn variant holds only for the run it was drawn in.
    data.aBVarient = ABVarient::Test4_A;
    if (!data.setABVarient) {
        // The save below stores this flag, so later launches skip the draw.
        data.setABVarient = true;
        data.aBVarient = static_cast<ABVarient>(engine::Random::Range(0, 2));
        if (engine::Application::isDevelopmentBuild()) {
            // In a development build a preference of 1 or 2 overrides the draw; any other value,
            // including the default 0, keeps it.
            int forced = engine::Prefs::GetInt("ABTesting_Value", 0);
            if (forced == 1) data.aBVarient = ABVarient::Test4_Control;
            if (forced == 2) data.aBVarient = ABVarient::Test4_A;
        }
    }
    SaveManager::Save(data);
    std::string scene = gm->LevelSceneName(data.level);
    if (!scene.empty()) LoadScene(scene);
    Corvane::GdprConsentManager::CheckForGdprConsent();
}
