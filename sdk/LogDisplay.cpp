/*
 * Fills one log line's two text widgets, skipping one that is not set, and colours the title by
 * severity.
 */
#include "sdk/LogDisplay.h"

#include <stdexcept>

namespace Corvane {

engine::Color LogDisplay::TitleColor(LogType logType) {
    switch (logType) {
    case LogType::Log:
        return {0, 1, 0, 1};
    case LogType::Warning:
        return {1, 0.92156863f, 0.015686275f, 1};
    case LogType::Error:
        return {1, 0, 0, 1};
    }
    throw std::out_of_range("logType");
}

void LogDisplay::ShowLog(LogType logType, const std::string& title, const std::string& message) {
    // Looked up first because it may throw: a bad severity then leaves the line's type and texts
    // untouched.
    engine::Color color = TitleColor(logType);
    this->logType = logType;
    if (engine::Text* text = txtLogTitle.get()) {
        text->text = title;
        text->color = color;
    }
    if (engine::Text* text = txtLogContent.get()) text->text = message;
}

} // namespace Corvane
