// Small builders of screen widgets shared by the scene assemblers.
#pragma once

#include <string>

#include "platform/engine/Backdrop.h"
#include "platform/engine/Button.h"
#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"

namespace content {

template <class W>
W* AddWidget(const std::string& name, engine::Transform* parent, engine::Vec2 center, engine::Vec2 size) {
    engine::GameObject* object = engine::CreateObject(name, parent);
    W* widget = object->AddComponent<W>();
    widget->center = center;
    widget->size = size;
    return widget;
}

// A button with its caption as a child label; a press is heard ("press").
engine::Button* AddButton(const std::string& name, engine::Transform* parent, engine::Vec2 center,
                          engine::Vec2 size, const std::string& caption, int order);

engine::Image* AddImage(const std::string& name, engine::Transform* parent, engine::Vec2 center,
                        engine::Vec2 size, engine::Color color, int order, float radius = 0);

engine::Text* AddLabel(const std::string& name, engine::Transform* parent, engine::Vec2 center,
                       engine::Vec2 size, const std::string& caption, float fontSize, int order);

// A panel's title, drawn above the panel's shade.
// An icon the renderer draws from shapes: "coin", "gear", "cart", "lock", "play", "retry" or "star".
engine::Image* AddIcon(const std::string& name, engine::Transform* parent, engine::Vec2 center, float size,
                       const std::string& icon, int order);

void AddTitle(const std::string& name, engine::Transform* parent, const std::string& caption, float y = 480,
              int order = 21);
// A backdrop over the whole screen on `panel`: while the panel is shown nothing under it takes a press.
engine::Backdrop* AddBackdrop(engine::GameObject* panel, int order);
// A hidden full-screen shade to hang a panel's content on, with its backdrop.
engine::GameObject* AddPanel(const std::string& name, engine::Transform* parent, int order);

} // namespace content
