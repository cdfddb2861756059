/*
 * Turns haptic requests into event log records and, when a device is set, into strength and
 * duration pairs for it. Each public request is recorded first and then goes through Play, so the
 * log is the same with or without a device.
 */
#include "platform/services/HapticsService.h"

#include <algorithm>

#include "platform/engine/Json.h"

namespace services {

HapticPattern HapticsService::PatternOf(const std::string& preset) {
    struct Row {
        const char* name;
        HapticPattern pattern;
    };
    static const Row rows[] = {
        {"heavy_impact", {1.0f, 0.08f}},  {"medium_impact", {0.7f, 0.06f}},
        {"light_impact", {0.4f, 0.04f}},  {"success", {0.6f, 0.12f}},
        {"failure", {0.9f, 0.25f}},       {"warning", {0.8f, 0.18f}},
        {"soft_impact", {0.3f, 0.05f}},   {"selection", {0.25f, 0.02f}},
        {"rigid_impact", {0.85f, 0.03f}}, {"none", {0, 0}},
    };
    for (const Row& row : rows)
        if (preset == row.name) return row.pattern;
    // The same values as the light_impact row.
    return {0.4f, 0.04f};
}

void HapticsService::PlayPreset(const std::string& preset) {
    log_.Record(kService, preset, nlohmann::ordered_json::object());
    HapticPattern pattern = PatternOf(preset);
    // A pattern of 0 seconds would stop the device, so "none" must not reach Play.
    if (pattern.seconds > 0) Play(pattern);
}

void HapticsService::PlayConstant(float amplitude, float frequency, float duration) {
    nlohmann::ordered_json params;
    params["amplitude"] = engine::Json::FloatToNumber(amplitude);
    params["frequency"] = engine::Json::FloatToNumber(frequency);
    params["duration"] = engine::Json::FloatToNumber(duration);
    log_.Record(kService, "constant", std::move(params));
    // Only the device gets the clamped strength: an amplitude of 1.5 is logged before clamping and
    // plays as 1. The frequency is only logged.
    if (duration > 0) Play({std::clamp(amplitude, 0.0f, 1.0f), duration});
}

void HapticsService::Stop() {
    log_.Record(kService, "stop", nlohmann::ordered_json::object());
    Play({0, 0});
}

void HapticsService::Play(const HapticPattern& pattern) {
    if (device_) device_(pattern);
}

} // namespace services
