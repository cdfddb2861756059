// One line of the on-screen log: a title coloured by severity and the message.
#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

namespace Corvane {

enum class LogType { Log = 0, Warning = 1, Error = 2 };

class LogDisplay : public engine::Component {
  public:
    engine::Ref<engine::Text> txtLogTitle;
    engine::Ref<engine::Text> txtLogContent;
    // What the line shows, for the dump.
    LogType logType = LogType::Log;

    // Throws std::out_of_range naming "logType" for a value outside LogType.
    void ShowLog(LogType logType, const std::string& title, const std::string& message);

    static engine::Color TitleColor(LogType logType);
};

} // namespace Corvane
