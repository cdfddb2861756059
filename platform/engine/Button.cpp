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

Button* TopmostAt(Vec2 p) {
    Button* best = nullptr;
    for (Button* b : PressableButtons())
        if (b->Contains(p) && (!best || b->order >= best->order)) best = b;
    return best;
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

namespace systems {

bool PressUI(Vec2 screenPoint) {
    Button* b = TopmostAt(screenPoint);
    PressedButton() = b ? b->Id() : ObjectId{};
    return b != nullptr;
}

void ReleaseUI(Vec2 screenPoint) {
    auto* b = static_cast<Button*>(Object::Lookup(PressedButton()));
    PressedButton() = {};
    if (b && b->CanBePressed() && b->Contains(screenPoint)) b->Click();
}

} // namespace systems
} // namespace engine
