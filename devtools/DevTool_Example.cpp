/*
 * Answers the four page calls with one log line apiece and changes no state.
 */
#include "devtools/DevTool_Example.h"

#include "flow/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void DevTool_Example::Open() {
    engine::Log::Write("Open => Example");
    // Without a manager the name is empty, but the line is still written.
    engine::Log::Write("SetVariable => " + (gameManager ? gameManager->gameObject()->name() : std::string()));
}

void DevTool_Example::Close() {
    engine::Log::Write("Close => Example");
}

void DevTool_Example::Save() {
    engine::Log::Write("Save => Example");
}

void DevTool_Example::Restart() {
    engine::Log::Write("Restart => Example");
}
