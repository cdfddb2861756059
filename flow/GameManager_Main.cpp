/*
 * Writes a single log line on entry and starts nothing.
 */
#include "flow/GameManager_Main.h"

#include "platform/engine/Log.h"

void GameManager_Main::OnStateEnter() {
    engine::Log::Write("OnStateEnter of GameManager_Main");
}
