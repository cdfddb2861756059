// The on-screen log of test scenes: every message becomes a line under `loggerContent`, the newest last,
// drawn by the line's LogDisplay. All forms act on the first logger made; with none, nothing is added.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "sdk/LogDisplay.h"

namespace Corvane {

class Logger : public engine::Component {
  public:
    // Rows the panel shows; older lines scroll up out of it.
    static constexpr int kVisibleLines = 12;
    static constexpr float kLineHeight = 48;
    // The panel's bottom row, in screen pixels.
    static constexpr float kBottomY = 1180;

    // One log line; it carries a LogDisplay.
    engine::Template logLineTemplate;
    engine::Ref<engine::Transform> loggerContent;

    void OnCreate() override;

    static void Log(const std::string& message);
    static void Log(const std::string& title, const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogWarning(const std::string& title, const std::string& message);
    static void LogError(const std::string& message);
    // Destroys every line.
    void ClearLog();

    // A line of two texts, title left and message beside it, for a test scene's logger.
    static engine::Template DefaultLineTemplate();

  private:
    static void Add(LogType logType, const std::string& title, const std::string& message);
    void Scroll();

    static inline engine::Ref<Logger> _instance;
};

} // namespace Corvane
