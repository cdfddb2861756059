#include "content/Widgets.h"

namespace content {

engine::Button* AddButton(const std::string& name, engine::Transform* parent, engine::Vec2 center,
                          engine::Vec2 size, const std::string& caption, int order) {
    auto* button = AddWidget<engine::Button>(name, parent, center, size);
    button->order = order;
    AddLabel(name + " Caption", button->transform(), center, size, caption, 36, order);
    return button;
}

engine::Image* AddImage(const std::string& name, engine::Transform* parent, engine::Vec2 center,
                        engine::Vec2 size, engine::Color color, int order, float radius) {
    auto* image = AddWidget<engine::Image>(name, parent, center, size);
    image->color = color;
    image->order = order;
    image->radius = radius;
    return image;
}

engine::Text* AddLabel(const std::string& name, engine::Transform* parent, engine::Vec2 center,
                       engine::Vec2 size, const std::string& caption, float fontSize, int order) {
    auto* label = AddWidget<engine::Text>(name, parent, center, size);
    label->text = caption;
    label->fontSize = fontSize;
    label->order = order;
    return label;
}

} // namespace content
