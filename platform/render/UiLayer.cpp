#include "platform/render/UiLayer.h"

#include <algorithm>

#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Dropdown.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/Transform.h"

namespace render {
namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kButtonColor{0.98f, 0.6f, 0.16f, 1};
constexpr Color kOnColor{0.3f, 0.8f, 0.35f, 1};
constexpr float kPressDepth = 5; // pixels a pressed button sinks
constexpr float kScreenOutline = 0.12f;
constexpr float kWorldOutline = 0.22f;

Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool InsidePressedButton(const engine::Widget& widget) {
    auto* button = widget.gameObject()->GetComponentInParent<engine::Button>();
    return button && button->pressed();
}

void AddButton(QuadList& quads, const engine::Button& button, Vec2 center) {
    Color face = button.color == Color::White() ? kButtonColor : button.color;
    if (!button.interactable) face = Mix(face, {0.6f, 0.6f, 0.6f, face.a}, 0.7f);
    float radius = std::min(24.0f, button.size.y / 2);
    bool down = button.pressed();
    quads.Rect(center + Vec2{0, kPressDepth + 1}, button.size, Shade(face, 0.68f), radius);
    quads.Rect(center + Vec2{0, down ? kPressDepth : 0}, button.size, down ? Shade(face, 0.88f) : face,
               radius);
}

void AddImage(QuadList& quads, const engine::Image& image, Vec2 center) {
    float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    Vec2 size{image.size.x * fill, image.size.y};
    float radius = std::min({image.radius, size.x / 2, size.y / 2});
    quads.Rect({center.x - image.size.x / 2 + size.x / 2, center.y}, size, image.color, radius);
}

void AddSlider(QuadList& quads, const engine::Slider& slider, Vec2 center) {
    float span = slider.maxValue - slider.minValue;
    float t = span > 0 ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f) : 0;
    Vec2 track{slider.size.x, slider.size.y * 0.35f};
    quads.Rect(center, track, {0, 0, 0, 0.35f}, track.y / 2);
    float left = center.x - track.x / 2;
    quads.Rect({left + track.x * t / 2, center.y}, {track.x * t, track.y}, kOnColor, track.y / 2);
    if (slider.handle)
        quads.Rect({left + track.x * t, center.y}, {slider.size.y, slider.size.y}, Color::White(),
                   slider.size.y / 2);
}

void AddToggle(QuadList& quads, const engine::Toggle& toggle, Vec2 center) {
    float h = std::min(toggle.size.y, toggle.size.x / 2);
    Vec2 track{2 * h, h};
    quads.Rect(center, track, toggle.isOn() ? kOnColor : Color{0.55f, 0.55f, 0.58f, 1}, h / 2);
    float knobX = center.x + (toggle.isOn() ? h / 2 : -h / 2);
    quads.Rect({knobX, center.y}, {h * 0.8f, h * 0.8f}, Color::White(), h * 0.4f);
}

// The open list's rows, the chosen one marked, with a thin bar showing where a long list stands.
void AddOpenList(QuadList& quads, GlyphAtlas& atlas, const engine::Dropdown& dropdown, float fontSize,
                 Color ink) {
    Vec2 list = dropdown.ListCenter();
    Vec2 size = dropdown.ListSize();
    quads.Rect(list + Vec2{0, 6}, size, {0, 0, 0, 0.3f}, 10);
    quads.Rect(list, size, Color::White(), 10);
    for (int i = dropdown.firstRow(); i < dropdown.firstRow() + dropdown.RowCount(); ++i) {
        Vec2 row;
        if (!dropdown.RowCenter(i, &row)) continue;
        if (i == dropdown.value())
            quads.Rect(row, {size.x - 8, dropdown.size.y - 6}, {1.0f, 0.85f, 0.55f, 1}, 8);
        TextRequest caption{dropdown.options[size_t(i)],
                            fontSize,
                            engine::Text::Align::Left,
                            {row.x + 12, row.y},
                            {size.x - 36, dropdown.size.y}};
        quads.Text(LayoutText(atlas, caption), ink, 0);
    }
    int count = static_cast<int>(dropdown.options.size());
    if (count <= dropdown.RowCount()) return;
    float shown = static_cast<float>(dropdown.RowCount()) / static_cast<float>(count);
    float at = static_cast<float>(dropdown.firstRow()) / static_cast<float>(count);
    Vec2 bar{8, size.y * shown};
    float top = list.y - size.y / 2 + size.y * at;
    quads.Rect({list.x + size.x / 2 - 10, top + bar.y / 2}, bar, {0, 0, 0, 0.35f}, 4);
}

void AddDropdown(QuadList& quads, GlyphAtlas& atlas, const engine::Dropdown& dropdown, Vec2 center) {
    quads.Rect(center, dropdown.size, {0.95f, 0.95f, 0.95f, 1}, 10);
    const Color ink{0.15f, 0.15f, 0.18f, 1};
    float fontSize = dropdown.size.y * 0.5f;
    if (dropdown.value() >= 0 && dropdown.value() < int(dropdown.options.size())) {
        TextRequest caption{dropdown.options[size_t(dropdown.value())],
                            fontSize,
                            engine::Text::Align::Left,
                            {center.x + 12, center.y},
                            {dropdown.size.x - 48, dropdown.size.y}};
        quads.Text(LayoutText(atlas, caption), ink, 0);
    }
    TextRequest arrow{
        "v", fontSize, engine::Text::Align::Center, {center.x + dropdown.size.x / 2 - 22, center.y}, {}};
    quads.Text(LayoutText(atlas, arrow), ink, 0);
    if (dropdown.expanded()) AddOpenList(quads, atlas, dropdown, fontSize, ink);
}

void AddText(QuadList& quads, GlyphAtlas& atlas, const engine::Text& text, Vec2 center) {
    TextRequest request{text.text, text.fontSize, text.align, center, text.size};
    Vec2 offset{0, InsidePressedButton(text) ? kPressDepth : 0};
    quads.Text(LayoutText(atlas, request), text.color, text.worldSpace ? kWorldOutline : kScreenOutline,
               offset);
}

void AddWidget(QuadList& quads, GlyphAtlas& atlas, const engine::Widget& widget, Vec2 center) {
    // The switch, the slider and the drop-down are buttons too: they are asked first.
    if (auto* text = dynamic_cast<const engine::Text*>(&widget))
        AddText(quads, atlas, *text, center);
    else if (auto* slider = dynamic_cast<const engine::Slider*>(&widget))
        AddSlider(quads, *slider, center);
    else if (auto* toggle = dynamic_cast<const engine::Toggle*>(&widget))
        AddToggle(quads, *toggle, center);
    else if (auto* dropdown = dynamic_cast<const engine::Dropdown*>(&widget))
        AddDropdown(quads, atlas, *dropdown, center);
    else if (auto* button = dynamic_cast<const engine::Button*>(&widget))
        AddButton(quads, *button, center);
    else if (auto* image = dynamic_cast<const engine::Image*>(&widget))
        AddImage(quads, *image, center);
}

} // namespace

void AddWidgets(QuadList& quads, GlyphAtlas& atlas, const engine::Camera* camera) {
    struct Placed {
        const engine::Widget* widget;
        Vec2 center;
        float depth;
    };
    std::vector<Placed> world, screen;
    for (engine::Widget* widget : engine::FindObjectsOfType<engine::Widget>()) {
        if (!widget->isActiveAndEnabled()) continue;
        if (!widget->worldSpace) {
            screen.push_back({widget, widget->center, 0});
            continue;
        }
        if (!camera) continue;
        engine::Vec3 p = camera->WorldToScreenPoint(widget->transform()->position());
        if (p.z > camera->nearClip) world.push_back({widget, {p.x, p.y}, p.z});
    }
    std::stable_sort(world.begin(), world.end(),
                     [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    std::stable_sort(screen.begin(), screen.end(),
                     [](const Placed& a, const Placed& b) { return a.widget->order < b.widget->order; });
    for (const Placed& p : world)
        AddWidget(quads, atlas, *p.widget, p.center);
    for (const Placed& p : screen)
        AddWidget(quads, atlas, *p.widget, p.center);
}

} // namespace render
