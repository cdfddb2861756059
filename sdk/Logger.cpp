/*
 * Turns log calls into lines on the screen. The static calls choose a severity and a title and
 * meet in Add, which copies the line template under the registered logger's loggerContent, has the
 * copy's LogDisplay fill it in, and lets Scroll lay out all the lines again. The children of
 * loggerContent are the only record of the lines, and their order is their age. A logger therefore
 * needs its template and its content set before a message arrives, or that message is dropped.
 */
#include "sdk/Logger.h"

#include "platform/engine/GameObject.h"

namespace Corvane {

void Logger::OnCreate() {
    if (!_instance) _instance = this;
}

void Logger::Log(const std::string& message) {
    Add(LogType::Log, "INFO", message);
}
void Logger::Log(const std::string& title, const std::string& message) {
    Add(LogType::Log, title, message);
}
void Logger::LogWarning(const std::string& message) {
    Add(LogType::Warning, "WARNING", message);
}
void Logger::LogWarning(const std::string& title, const std::string& message) {
    Add(LogType::Warning, title, message);
}
void Logger::LogError(const std::string& message) {
    Add(LogType::Error, "ERROR", message);
}
void Logger::Add(LogType logType, const std::string& title, const std::string& message) {
    Logger* logger = _instance.get();
    if (!logger || !logger->loggerContent || !logger->logLineTemplate.build) return;
    engine::GameObject* line =
        engine::Instantiate(logger->logLineTemplate, logger->loggerContent.get(), true);
    // Scroll reads a line's age from its place among the children, so the new line must be last
    // before Scroll runs.
    line->transform()->SetAsLastSibling();
    line->transform()->SetLocalScale({1, 1, 1});
    if (LogDisplay* display = line->GetComponent<LogDisplay>()) display->ShowLog(logType, title, message);
    line->SetActive(true);
    logger->Scroll();
}

void Logger::ClearLog() {
    if (!loggerContent) return;
    // The loop walks a copy of the child list, because destroying a child changes the list itself.
    for (engine::Transform* child : std::vector<engine::Transform*>(loggerContent->children()))
        engine::DestroyImmediate(child->gameObject());
}

// The newest line sits on the bottom row, each older one a row above; those beyond the panel are hidden.
void Logger::Scroll() {
    const auto& lines = loggerContent->children();
    int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        // With 14 lines, the newest (i = 13) is 0 rows up at y = 1180, i = 2 is 11 rows up at 1180
        // - 11 * 48 = 652 and still shows, and i = 1 is 12 rows up and hidden.
        int rowsUp = count - 1 - i;
        engine::GameObject* line = lines[i]->gameObject();
        line->SetActive(rowsUp < kVisibleLines);
        float y = kBottomY - rowsUp * kLineHeight;
        for (engine::Text* text : line->GetComponentsInChildren<engine::Text>(true))
            text->center.y = y;
    }
}

engine::Template Logger::DefaultLineTemplate() {
    return {"LogLine", [](engine::GameObject& root) {
                auto* display = root.AddComponent<LogDisplay>();
                auto* title = engine::CreateObject("Title", root.transform())->AddComponent<engine::Text>();
                title->center = {110, kBottomY};
                title->size = {180, kLineHeight};
                title->fontSize = 26;
                title->align = engine::Text::Align::Left;
                auto* content =
                    engine::CreateObject("Content", root.transform())->AddComponent<engine::Text>();
                content->center = {440, kBottomY};
                content->size = {480, kLineHeight};
                content->fontSize = 26;
                content->align = engine::Text::Align::Left;
                display->txtLogTitle = title;
                display->txtLogContent = content;
            }};
}

} // namespace Corvane
