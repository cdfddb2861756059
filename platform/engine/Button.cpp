// Button presses: the input phase hands pointer presses to the topmost button under the pointer
// before anything in the scene sees them.
#include "platform/engine/Button.h"
#include "platform/engine/World.h"

#include <algorithm>

#include "platform/engine/Backdrop.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Systems.h"

namespace engine {
namespace {

struct Pressed {
    ObjectId button;
};

ObjectId& PressedButton() {
    return World::Current().Local<Pressed>().button;
}

Button* Held() {
    return static_cast<Button*>(Object::Lookup(PressedButton()));
}

// A screen rectangle, to find what part of a button no other widget takes a press from.
struct Rect {
    float left, top, right, bottom;

    static Rect Of(const Widget& w) {
        if (w.CoversScreen()) return Shown();
        Vec2 c = w.ScreenCenter();
        return {c.x - w.size.x / 2, c.y - w.size.y / 2, c.x + w.size.x / 2, c.y + w.size.y / 2};
    }
    bool Empty() const { return right - left < 1 || bottom - top < 1; } // less than a pixel
    float Area() const { return (right - left) * (bottom - top); }
    Vec2 Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // What the window shows of the screen.
    static Rect Shown() {
        ScreenArea area = Camera::visibleArea();
        return {area.left, area.top, area.right, area.bottom};
    }
    bool Holds(Vec2 p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect ClippedTo(const Rect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
    // What is left of each piece once `cut` is taken away: up to four pieces each.
    static std::vector<Rect> Subtract(const std::vector<Rect>& pieces, const Rect& cut) {
        std::vector<Rect> out;
        for (const Rect& p : pieces) {
            if (p.ClippedTo(cut).Empty()) {
                out.push_back(p);
                continue;
            }
            Rect parts[4] = {{p.left, p.top, p.right, cut.top},
                             {p.left, cut.bottom, p.right, p.bottom},
                             {p.left, std::max(p.top, cut.top), cut.left, std::min(p.bottom, cut.bottom)},
                             {cut.right, std::max(p.top, cut.top), p.right, std::min(p.bottom, cut.bottom)}};
            for (const Rect& part : parts)
                if (!part.Empty()) out.push_back(part);
        }
        return out;
    }
};

Rect ScreenRect() {
    return Rect::Shown();
}

} // namespace

void Button::Click() {
    auto listeners = onClick_; // a listener may change the list or destroy this button
    for (auto& listener : listeners)
        listener();
}

bool Button::pressed() const {
    return PressedButton() == Id();
}

std::vector<Button*> PressableButtons() {
    std::vector<Button*> out;
    for (Button* b : ObjectsOfType<Button>())
        if (b->CanBePressed()) out.push_back(b);
    return out;
}

Button* TopmostButtonAt(Vec2 p) {
    Button* best = nullptr;
    for (Button* b : ObjectsOfType<Button>())
        if (b->CanBePressed() && b->Contains(p) && (!best || b->order >= best->order)) best = b;
    if (const Backdrop* backdrop = TopmostBackdropAt(p); best && backdrop && backdrop->Hides(p, best->order))
        return nullptr;
    return best;
}

std::optional<Vec2> ReachablePoint(const Button& button) {
    Rect onScreen = Rect::Of(button).ClippedTo(ScreenRect());
    if (!button.CanBePressed() || onScreen.Empty()) return std::nullopt;
    std::vector<Rect> open = {onScreen};
    bool later = false; // a button listed after this one wins a tie of order
    for (Button* other : ObjectsOfType<Button>()) {
        if (other == &button) {
            later = true;
            continue;
        }
        bool first = other->order > button.order || (later && other->order == button.order);
        if (first && other->CanBePressed()) open = Rect::Subtract(open, Rect::Of(*other));
    }
    for (Backdrop* backdrop : ObjectsOfType<Backdrop>())
        if (backdrop->isActiveAndEnabled() && backdrop->order > button.order)
            open = Rect::Subtract(open, Rect::Of(*backdrop));
    if (open.empty()) return std::nullopt;
    // The centre where it is open, else the middle of the widest open piece; the input has the last word.
    Vec2 at = button.ScreenCenter();
    if (onScreen.Holds(at) && TopmostButtonAt(at) == &button) return at;
    auto widest = std::max_element(open.begin(), open.end(),
                                   [](const Rect& a, const Rect& b) { return a.Area() < b.Area(); });
    at = widest->Center();
    if (TopmostButtonAt(at) == &button) return at;
    return std::nullopt;
}

std::vector<Button*> ReachableButtons() {
    std::vector<Button*> out;
    for (Button* b : PressableButtons())
        if (ReachablePoint(*b)) out.push_back(b);
    return out;
}

namespace systems {

bool PressUI(Vec2 screenPoint) {
    Button* b = TopmostButtonAt(screenPoint);
    PressedButton() = b ? b->Id() : ObjectId{};
    ObjectId pressed = PressedButton();
    for (Button* other : PressableButtons())
        if (other->Id() != pressed) other->PressedElsewhere();
    if (Button* held = Held()) held->PointerDown(screenPoint);
    return b != nullptr || TopmostBackdropAt(screenPoint) != nullptr;
}

void DragUI(Vec2 screenPoint) {
    if (Button* b = Held(); b && b->CanBePressed()) b->PointerDrag(screenPoint);
}

void ReleaseUI(Vec2 screenPoint) {
    Button* b = Held();
    PressedButton() = {};
    // A panel that opened over the button while it was held takes the release.
    const Backdrop* backdrop = b ? TopmostBackdropAt(screenPoint) : nullptr;
    bool hidden = backdrop && backdrop->Hides(screenPoint, b->order);
    if (b && b->CanBePressed() && b->Contains(screenPoint) && !hidden) b->PointerUpOver(screenPoint);
}

} // namespace systems
} // namespace engine
