/*
 * Writes the rate of the last frame into a text, as long as a switch held by the current world is
 * on. OnFrame reads that switch each time, so SetShown takes effect at the next frame without
 * touching the component.
 */
#include "ui/GG_UI_FPS.h"

#include <cmath>
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace {

struct FrameRateShown {
    bool shown = false;
};

} // namespace

bool GG_UI_FPS::Shown() {
    return engine::World::Current().Local<FrameRateShown>().shown;
}

void GG_UI_FPS::SetShown(bool shown) {
    engine::World::Current().Local<FrameRateShown>().shown = shown;
}

void GG_UI_FPS::OnFrame() {
    if (!fpsDisplay) return;
    fpsDisplay->gameObject()->SetActive(Shown());
    float frame = engine::Time::unscaledDeltaTime();
    // A frame of no length has no rate to show.
    if (frame <= 0) return;
    fpsDisplay->text = FormatRate(1.0 / frame) + " FPS";
}

// Works in whole tenths: 59.94 becomes 599 and gives "59.9", while 59.96 becomes 600 and gives
// "60".
std::string GG_UI_FPS::FormatRate(double value) {
    // Tenths, halves rounded away from zero.
    int64_t tenths = static_cast<int64_t>(std::llround(value * 10));
    int64_t whole = tenths / 10;
    int64_t decimal = tenths % 10;
    std::string out;
    if (whole != 0) out = std::to_string(whole);
    if (decimal != 0) out += "." + std::to_string(decimal);
    return out;
}
