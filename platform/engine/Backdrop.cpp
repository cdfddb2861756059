/*
 * Finds the topmost shown backdrop, over a point or on the whole screen, and gives it the back key
 * before the application gets it.
 */
#include "platform/engine/Backdrop.h"

#include "platform/engine/Application.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Systems.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// With no best yet any candidate wins. On equal order the later one listed wins, because the
// comparison is >= and not >.
bool Above(const Backdrop* candidate, const Backdrop* best) {
    return !best || candidate->order >= best->order;
}

} // namespace

void Backdrop::CoverScreen() {
    const WorldDef& def = World::Current().def();
    size = {float(def.screenWidth), float(def.screenHeight)};
    center = size * 0.5f;
}

bool Backdrop::Hides(Vec2 p, int drawnAt) const {
    // Strictly above: a backdrop of order 5 hides what is drawn at 4 but not at 5, so a panel's
    // own buttons can share its order.
    return order > drawnAt && isActiveAndEnabled() && Contains(p);
}

Backdrop* TopmostBackdropAt(Vec2 p) {
    Backdrop* best = nullptr;
    for (Backdrop* b : ObjectsOfType<Backdrop>())
        if (b->isActiveAndEnabled() && b->Contains(p) && Above(b, best)) best = b;
    return best;
}

Backdrop* TopmostBackdrop() {
    Backdrop* best = nullptr;
    for (Backdrop* b : ObjectsOfType<Backdrop>())
        if (b->isActiveAndEnabled() && Above(b, best)) best = b;
    return best;
}

namespace systems {

void Back() {
    Backdrop* top = TopmostBackdrop();
    if (!top || !top->onBack) {
        Application::Quit();
        return;
    }
    auto onBack = top->onBack; // it may close the panel and with it this backdrop
    onBack();
}

} // namespace systems
} // namespace engine
