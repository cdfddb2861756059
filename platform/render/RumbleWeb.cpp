// The browser's vibration: the page's vibrate call, where the phone and the browser offer one. The
// strength is the phone's own; only the length is ours.
#include "platform/render/Rumble.h"

#include <emscripten.h>

#include <algorithm>

namespace render {
namespace {

// The page's JavaScript, laid out by hand.
// clang-format off
EM_JS(int, CanVibrate, (), { return typeof navigator.vibrate == "function" ? 1 : 0; });
// A new call cuts the buzz that runs: a shorter one that would end within it is left out, so a tap's
// buzz never cuts a win's short.
EM_JS(void, Vibrate, (int milliseconds), {
    var now = performance.now();
    var until = Module.floorfallBuzzUntil || 0;
    if (milliseconds > 0 && now + milliseconds <= until) return;
    Module.floorfallBuzzUntil = milliseconds > 0 ? now + milliseconds : 0;
    navigator.vibrate(milliseconds);
});
// clang-format on

} // namespace

struct Rumble::Device {};

std::unique_ptr<Rumble> Rumble::Open() {
    if (!CanVibrate()) return nullptr;
    std::unique_ptr<Rumble> rumble(new Rumble());
    rumble->name_ = "the phone's vibration";
    return rumble;
}

Rumble::~Rumble() = default;

void Rumble::Play(float strength, float seconds) {
    // Too faint to feel is no buzz at all; 0 stops one that runs.
    int milliseconds = strength <= 0 ? 0 : int(std::clamp(seconds, 0.0f, 5.0f) * 1000);
    Vibrate(milliseconds);
}

} // namespace render
