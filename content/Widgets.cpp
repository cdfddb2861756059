/*
 * Builds common screen widgets in one call, each placed by center and size and given an order
 * among its neighbours. Labels, images and buttons go through AddWidget, which makes a new object
 * under the parent; icons and titles are thin layers over AddImage and AddLabel. A panel is put
 * together by hand, because its shade, backdrop and pop component share one object. What comes
 * back is the live component or object, so a caller can go on adjusting it.
 */
#include "content/Widgets.h"

#include "content/WidgetMotion.h"
#include "sdk/SoundManager.h"

namespace content {

engine::Button* AddButton(const std::string& name, engine::Transform* parent, engine::Vec2 center,
                          engine::Vec2 size, const std::string& caption, int order) {
    auto* button = AddWidget<engine::Button>(name, parent, center, size);
    button->order = order;
    // Heard before the button's own listeners, which may end the scene.
    button->AddListener([] { SoundManager::Play("press"); });
    // The caption gets the button's own center and size, not an offset from its parent, so both
    // cover the same rectangle.
    AddLabel(name + " Caption", button->transform(), center, size, caption, 36, order);
    button->gameObject()->AddComponent<ButtonBounce>();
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

engine::Image* AddIcon(const std::string& name, engine::Transform* parent, engine::Vec2 center, float size,
                       const std::string& icon, int order) {
    engine::Image* image = AddImage(name, parent, center, {size, size}, engine::Color::White(), order);
    // The prefix marks a drawn icon: "gear" is stored as "icon:gear".
    image->sprite = "icon:" + icon;
    return image;
}

void AddTitle(const std::string& name, engine::Transform* parent, const std::string& caption, float y,
              int order) {
    AddLabel(name, parent, {360, y}, {600, 100}, caption, 56, order);
}

engine::Backdrop* AddBackdrop(engine::GameObject* panel, int order) {
    auto* backdrop = panel->AddComponent<engine::Backdrop>();
    backdrop->CoverScreen();
    backdrop->order = order;
    return backdrop;
}

engine::GameObject* AddPanel(const std::string& name, engine::Transform* parent, int order) {
    engine::GameObject* content = engine::CreateObject(name, parent);
    auto* shade = content->AddComponent<engine::Image>();
    // Half of 720 by 1280, so the shade reaches from 0 to the far edge both ways.
    shade->center = {360, 640};
    shade->size = {720, 1280};
    shade->color = {0.05f, 0.05f, 0.12f, 0.55f};
    shade->order = order;
    AddBackdrop(content, order);
    content->AddComponent<PanelPop>();
    // The caller gets the panel inactive and has to activate it to show it.
    content->SetActive(false);
    return content;
}

} // namespace content
