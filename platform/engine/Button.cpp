// Button presses: the input phase hands pointer presses to the topmost button under the pointer
// before anything in the scene sees them.
#include "platform/engine/Button.h"
#include "platform/engine/World.h"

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
    return best;
}

namespace systems {

bool PressUI(Vec2 screenPoint) {
    Button* b = TopmostButtonAt(screenPoint);
    PressedButton() = b ? b->Id() : ObjectId{};
    ObjectId pressed = PressedButton();
    for (Button* other : PressableButtons())
        if (other->Id() != pressed) other->PressedElsewhere();
    if (Button* held = Held()) held->PointerDown(screenPoint);
    return b != nullptr;
}

void DragUI(Vec2 screenPoint) {
    if (Button* b = Held(); b && b->CanBePressed()) b->PointerDrag(screenPoint);
}

void ReleaseUI(Vec2 screenPoint) {
    Button* b = Held();
    PressedButton() = {};
    if (b && b->CanBePressed() && b->Contains(screenPoint)) b->PointerUpOver(screenPoint);
}

} // namespace systems
} // namespace engine
