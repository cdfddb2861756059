/*
 * Turns the scene's active widgets into rectangles, gradients, rings and glyph runs, appended to a
 * QuadList from back to front. AddWidgets gathers the widgets, projects the world-space ones
 * through the camera, sorts both groups and hands each widget to AddWidget, which settles its
 * scale and position and picks the drawing function by its dynamic type. Those functions work from
 * a centre and a scale and append shadows and backgrounds before what lies on them. WorldLabels
 * takes a separate path: it lays out world-space text with the same helpers but returns the
 * rectangles the letters cover instead of drawing. Nothing is kept here between calls, so widget
 * state is read afresh each time.
 */
#include "platform/render/UiLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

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
constexpr float kPressDepth = 8; // the lip under a button: a pressed button sinks by it
constexpr float kScreenOutline = 0.12f;
constexpr float kWorldOutline = 0.25f;

// Darkens for k below 1 and leaves alpha alone, so a translucent colour stays as translucent.
// Nothing is clamped.
Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Alpha is blended along with the rest; a caller that wants it unchanged gives both colours the
// same alpha, as Lighten does.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Captions and icons are widgets of their own, so they look up the parent chain for the button
// they sit on and sink by the same kPressDepth as its face.
bool InsidePressedButton(const engine::Widget& widget) {
    auto* button = widget.gameObject()->GetComponentInParent<engine::Button>();
    return button && button->pressed();
}

Color Lighten(Color c, float t) {
    return Mix(c, {1, 1, 1, c.a}, t);
}

// Rounded, two-tone, on a darker lip with a soft shadow; pressed, it sinks onto the lip.
void AddButton(QuadList& quads, const engine::Button& button, Vec2 center, float scale) {
    const Vec2 size = button.size * scale;
    // Pure white counts as "no colour chosen", so a button can't be drawn white; a tint just off
    // white is kept.
    Color face = button.color == Color::White() ? kButtonColor : button.color;
    if (!button.interactable) face = Mix(face, {0.6f, 0.6f, 0.6f, face.a}, 0.7f);
    // The corners take a quarter of the height, but no more than half the width: 400 x 120 gives
    // 30, while a narrow 40 x 120 gives 20.
    float radius = std::min(size.y / 4, size.x / 2);
    bool down = button.pressed();
    Vec2 at = center + Vec2{0, down ? kPressDepth : 0};
    // The shadow hangs from the resting centre, not from `at`, so it stays still while the face
    // moves.
    quads.Shadow(center + Vec2{0, kPressDepth + 6}, size, {0, 0, 0, 0.22f * face.a}, radius, 10);
    // A pressed face lands exactly where the lip would be and has the same size, so the lip is
    // left out.
    if (!down) quads.Rect(center + Vec2{0, kPressDepth}, size, Shade(face, 0.62f), radius);
    quads.RoundedGradient(at, size, Lighten(face, down ? 0.08f : 0.2f), Shade(face, 0.92f), radius);
    // A soft gloss over the upper half.
    Vec2 gloss{size.x - 2 * radius * 0.6f, size.y * 0.36f};
    // On a face 100 high the gloss is 36 high and centred 22 above the middle, so it runs from 40
    // to 4 above it, inside the face's top edge at 50.
    quads.RoundedGradient(at - Vec2{0, size.y * 0.22f}, gloss, {1, 1, 1, 0.22f * face.a},
                          {1, 1, 1, 0.02f * face.a}, gloss.y / 2);
}

// A card of the user interface: lighter at the top, with a drop shadow.
void AddPanel(QuadList& quads, const engine::Image& image, Vec2 center, float scale) {
    const Vec2 size = image.size * scale;
    Color c = image.color;
    float radius = image.radius > 0 ? image.radius : std::min(28.0f, size.y / 4);
    quads.Shadow(center + Vec2{0, 12}, size, {0, 0, 0, 0.35f * c.a}, radius, 18);
    quads.RoundedGradient(center, size, Lighten(c, 0.1f), Shade(c, 0.85f), radius);
    // A faint sheen 4 pixels in from each side; its radius is smaller by the same 4 to keep the
    // corners concentric, and stops at zero for nearly square cards.
    Vec2 inner{size.x - 8, size.y - 8};
    quads.RoundedGradient(center, inner, {1, 1, 1, 0.06f * c.a}, {1, 1, 1, 0}, std::max(0.0f, radius - 4));
}

constexpr float kPi = 3.14159265f;

// "arc:CENTRE:HALF": a band of a ring, angles in degrees clockwise from straight up; `radius` is its
// thickness, the size its outer diameter.
void AddArc(QuadList& quads, const engine::Image& image, Vec2 center, float scale) {
    const Vec2 size = image.size * scale;
    // Skips the four characters of "arc:", which AddImage has already checked for.
    const char* text = image.sprite.c_str() + 4;
    char* end = nullptr;
    float middle = std::strtof(text, &end);
    // strtof leaves `end` at the first character it did not read. "arc:90:45" stops at the second
    // colon and gives a half-width of 45; "arc:90" stops at the terminator and gets 180, a full
    // ring.
    float half = *end == ':' ? std::strtof(end + 1, nullptr) : 180;
    float toRadians = kPi / 180;
    // A darker copy 5 pixels lower goes in first, so the band shows a lower edge like a button's
    // lip.
    quads.Ring(center + Vec2{0, 5}, size.x / 2, image.radius, Shade(image.color, 0.6f), middle * toRadians,
               half * toRadians);
    quads.Ring(center, size.x / 2, image.radius, image.color, middle * toRadians, half * toRadians);
}

// The sprite's text chooses the drawing: "panel" exactly, or the prefixes "arc:" and "icon:".
// Whatever else it holds falls through to a plain rectangle, which doubles as a progress bar
// through fillAmount.
void AddImage(QuadList& quads, const IconTable* icons, const engine::Image& image, Vec2 center, float scale) {
    const Vec2 size = image.size * scale;
    if (image.sprite == "panel") return AddPanel(quads, image, center, scale);
    if (image.sprite.rfind("arc:", 0) == 0) return AddArc(quads, image, center, scale);
    if (image.sprite.rfind("icon:", 0) == 0) {
        Vec2 at = center + Vec2{0, InsidePressedButton(image) ? kPressDepth : 0};
        if (!icons) return;
        auto icon = icons->find(std::string_view(image.sprite).substr(5));
        // A name the table lacks draws nothing. The icon gets the shorter side as its size, so it
        // fits a box that isn't square.
        if (icon != icons->end()) icon->second(quads, at, std::min(size.x, size.y), image.color);
        return;
    }
    float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // The bar fills from a fixed left edge. At width 200, centre 100 and fill 0.25, the shown part
    // is 50 wide and centred at 25, covering 0 to 50. The radius is held to half the shown part,
    // so a nearly empty bar isn't rounder than it is wide.
    Vec2 shown{size.x * fill, size.y};
    float radius = std::min({image.radius * scale, shown.x / 2, shown.y / 2});
    quads.Rect({center.x - size.x / 2 + shown.x / 2, center.y}, shown, image.color, radius);
}

void AddSlider(QuadList& quads, const engine::Slider& slider, Vec2 center, float scale) {
    const Vec2 size = slider.size * scale;
    float span = slider.maxValue - slider.minValue;
    // An empty or reversed range reads as 0, which also avoids dividing by zero. With a range of
    // 10 to 20, a value of 15 gives 0.5.
    float t = span > 0 ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f) : 0;
    Vec2 track{size.x, size.y * 0.35f};
    quads.Rect(center, track, {0, 0, 0, 0.35f}, track.y / 2);
    float left = center.x - track.x / 2;
    quads.Rect({left + track.x * t / 2, center.y}, {track.x * t, track.y}, kOnColor, track.y / 2);
    if (slider.handle)
        quads.Rect({left + track.x * t, center.y}, {size.y, size.y}, Color::White(), size.y / 2);
}

void AddToggle(QuadList& quads, const engine::Toggle& toggle, Vec2 center, float scale) {
    const Vec2 size = toggle.size * scale;
    // The track is kept twice as wide as high within the widget's box: 100 x 80 gives h = 50 and a
    // 100 x 50 track. The knob is then 40 across and sits 25 either side of the centre, leaving an
    // even gap of 5 around its end.
    float h = std::min(size.y, size.x / 2);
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
        // RowCenter both fills in `row` and says whether the row has a place; one without is
        // skipped.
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
    // A list that fits needs no bar. An empty one leaves here too, before the divisions by
    // `count`.
    if (count <= dropdown.RowCount()) return;
    float shown = static_cast<float>(dropdown.RowCount()) / static_cast<float>(count);
    float at = static_cast<float>(dropdown.firstRow()) / static_cast<float>(count);
    Vec2 bar{8, size.y * shown};
    // With 20 options, 5 rows and firstRow 10, the bar is a quarter of the list's height and
    // starts halfway down it.
    float top = list.y - size.y / 2 + size.y * at;
    quads.Rect({list.x + size.x / 2 - 10, top + bar.y / 2}, bar, {0, 0, 0, 0.35f}, 4);
}

void AddDropdown(QuadList& quads, GlyphAtlas& atlas, const engine::Dropdown& dropdown, Vec2 center,
                 float scale) {
    const Vec2 size = dropdown.size * scale;
    quads.Rect(center, size, {0.95f, 0.95f, 0.95f, 1}, 10);
    const Color ink{0.15f, 0.15f, 0.18f, 1};
    float fontSize = size.y * 0.5f;
    // A value outside the options, such as -1, leaves the box without a caption.
    if (dropdown.value() >= 0 && dropdown.value() < int(dropdown.options.size())) {
        TextRequest caption{dropdown.options[size_t(dropdown.value())],
                            fontSize,
                            engine::Text::Align::Left,
                            {center.x + 12, center.y},
                            {size.x - 48, size.y}};
        quads.Text(LayoutText(atlas, caption), ink, 0);
    }
    TextRequest arrow{"v", fontSize, engine::Text::Align::Center, {center.x + size.x / 2 - 22, center.y}, {}};
    quads.Text(LayoutText(atlas, arrow), ink, 0);
    if (dropdown.expanded()) AddOpenList(quads, atlas, dropdown, fontSize, ink);
}

// Drawing and measuring both take the outline from here, so InkRect allows for the same width that
// AddText draws.
float OutlineOf(const engine::Text& text) {
    return text.worldSpace ? kWorldOutline : kScreenOutline;
}

// Font size and box are scaled together, so the text keeps its proportion to its box.
TextBlock LayOut(GlyphAtlas& atlas, const engine::Text& text, Vec2 center, float scale = 1) {
    return LayoutText(atlas, {text.text, text.fontSize * scale, text.align, center, text.size * scale});
}

void AddText(QuadList& quads, GlyphAtlas& atlas, const engine::Text& text, Vec2 center, float scale) {
    Vec2 offset{0, InsidePressedButton(text) ? kPressDepth : 0};
    quads.Text(LayOut(atlas, text, center, scale), text.color, OutlineOf(text), offset);
}

// A glyph's quad carries the distance field's padding; the outline reaches only part way into it.
ScreenRect InkRect(const TextBlock& block, float outline) {
    // Starts inside out so that the first glyph sets every edge. A block without quads would come
    // back that way, so the caller must rule it out.
    ScreenRect rect{1e9f, 1e9f, -1e9f, -1e9f};
    // An outline of 0.5 would use the whole padding; 0.25 uses half, leaving the other half to
    // trim. The inset is then converted from the atlas's base size to the block's font size.
    float reach = outline / 0.5f * float(GlyphAtlas::kPadding);
    float inset = (float(GlyphAtlas::kPadding) - reach) * block.fontSize / GlyphAtlas::kBasePixels;
    for (const GlyphQuad& q : block.quads) {
        rect.x0 = std::min(rect.x0, q.x0 + inset);
        rect.y0 = std::min(rect.y0, q.y0 + inset);
        rect.x1 = std::max(rect.x1, q.x1 - inset);
        rect.y1 = std::max(rect.y1, q.y1 - inset);
    }
    return rect;
}

// A widget in motion is drawn scaled about its pivot; it is pressed where it is laid out.
void AddWidget(QuadList& quads, GlyphAtlas& atlas, const IconTable* icons, const engine::Widget& widget,
               Vec2 center) {
    float scale = widget.drawScale;
    // With the pivot at 100, a centre at 140 and a scale of 1.5, the centre moves to 160. The edge
    // shift is added afterwards, so it isn't scaled.
    if (scale != 1) center = widget.drawPivot + (center - widget.drawPivot) * scale;
    // Held to an edge of a taller screen: laid out, scaled and pressed as on the design screen, moved whole.
    center = center + widget.EdgeShift();
    // The switch, the slider and the drop-down are buttons too: they are asked first.
    if (auto* text = dynamic_cast<const engine::Text*>(&widget))
        AddText(quads, atlas, *text, center, scale);
    else if (auto* slider = dynamic_cast<const engine::Slider*>(&widget))
        AddSlider(quads, *slider, center, scale);
    else if (auto* toggle = dynamic_cast<const engine::Toggle*>(&widget))
        AddToggle(quads, *toggle, center, scale);
    else if (auto* dropdown = dynamic_cast<const engine::Dropdown*>(&widget))
        AddDropdown(quads, atlas, *dropdown, center, scale);
    else if (auto* button = dynamic_cast<const engine::Button*>(&widget))
        AddButton(quads, *button, center, scale);
    else if (auto* image = dynamic_cast<const engine::Image*>(&widget))
        AddImage(quads, icons, *image, center, scale);
}

} // namespace

// The labels come in the order the scene search gives, unsorted, and hold plain pointers to the
// scene's texts: use them only while those objects live.
std::vector<WorldLabel> WorldLabels(GlyphAtlas& atlas, const engine::Camera& camera) {
    std::vector<WorldLabel> labels;
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>()) {
        if (!text->isActiveAndEnabled() || !text->worldSpace || text->text.empty()) continue;
        engine::Vec3 p = camera.WorldToScreenPoint(text->transform()->position());
        // A point at or behind the near plane has no usable screen position; AddWidgets drops it
        // by the same test.
        if (p.z <= camera.nearClip) continue;
        TextBlock block = LayOut(atlas, *text, {p.x, p.y});
        // Text that isn't empty may still lay out no glyphs, and InkRect needs at least one.
        if (!block.quads.empty()) labels.push_back({text, InkRect(block, OutlineOf(*text))});
    }
    return labels;
}

void AddWidgets(QuadList& quads, GlyphAtlas& atlas, const engine::Camera* camera, const IconTable* icons) {
    // A widget with its resolved screen centre. `depth` matters only to the world group; screen
    // widgets carry 0.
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
    // The farthest goes first so that nearer labels cover it. The stable sort keeps widgets of
    // equal depth in the order they were found.
    std::stable_sort(world.begin(), world.end(),
                     [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    std::stable_sort(screen.begin(), screen.end(),
                     [](const Placed& a, const Placed& b) { return a.widget->order < b.widget->order; });
    for (const Placed& p : world)
        AddWidget(quads, atlas, icons, *p.widget, p.center);
    for (const Placed& p : screen)
        AddWidget(quads, atlas, icons, *p.widget, p.center);
}

} // namespace render
