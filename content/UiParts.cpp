/*
 * Builds plain buttons, titles and panels for a screen laid out as 720 by 1280, with positions
 * given as widget centres.
 */
#include "content/UiParts.h"

#include "platform/engine/Image.h"

namespace content {

engine::Button* AddButton(const std::string& name, engine::Transform* parent, engine::Vec2 center,
                          engine::Vec2 size, const std::string& caption, int order) {
    auto* button = AddWidget<engine::Button>(name, parent, center, size);
    button->order = order;
    // The caption gets the button's own centre and size, not an offset from its parent, so both
    // cover the same rectangle.
    auto* label = AddWidget<engine::Text>(name + " Caption", button->transform(), center, size);
    label->text = caption;
    label->order = order;
    return button;
}

void AddTitle(const std::string& name, engine::Transform* parent, const std::string& caption, float y,
              int order) {
    auto* title = AddWidget<engine::Text>(name, parent, {360, y}, {600, 100});
    title->text = caption;
    title->fontSize = 56;
    title->order = order;
}

engine::GameObject* AddPanel(const std::string& name, engine::Transform* parent, int order) {
    engine::GameObject* content = engine::CreateObject(name, parent);
    auto* shade = content->AddComponent<engine::Image>();
    // Centre and size together cover the whole layout, dimming what lies behind to 55 percent
    // black. The panel stays hidden until it is activated.
    shade->center = {360, 640};
    shade->size = {720, 1280};
    shade->color = {0, 0, 0, 0.55f};
    shade->order = order;
    content->SetActive(false);
    return content;
}

} // namespace content
