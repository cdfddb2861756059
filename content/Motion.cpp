#include "content/Motion.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace content {
namespace {

constexpr float kTwoPi = 2 * engine::kPi;

// 0 -> 1 -> 0 over `duration` seconds, then rest.
float Pulse(float t, float duration) {
    if (t <= 0 || t >= duration) return 0;
    return std::sin(engine::kPi * t / duration);
}

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Pose Idle(float t, float phase) {
    Pose p;
    p.squash = 1 + 0.025f * std::sin(kTwoPi * (t / 1.6f + phase));
    p.armsSwing = 3 * std::sin(kTwoPi * (t / 1.6f + phase));
    return p;
}

// A shove: lean in, arms thrust forward, back to standing.
Pose Push(float t, float phase) {
    float k = Pulse(t, 0.45f);
    Pose p = Idle(t, phase);
    p.lean = 18 * k;
    p.armsSwing = 85 * k;
    return p;
}

// One jump with the arms thrown up, the arms stay up.
Pose Victory(float t, float) {
    Pose p;
    p.lift = 0.22f * Pulse(t, 0.55f);
    p.squash = 1 - 0.08f * Pulse(t - 0.55f, 0.2f);
    p.armsUp = SmoothStep(t / 0.25f);
    return p;
}

// Hopping in place, arms up.
Pose VictoryLoop(float t, float) {
    Pose p;
    float hop = std::fabs(std::sin(kTwoPi * t / 1.3f));
    p.lift = 0.12f * hop;
    p.squash = 1 - 0.05f * (1 - hop);
    p.armsUp = 1;
    return p;
}

Pose Dance(float t, float) {
    Pose p;
    float beat = std::sin(kTwoPi * t / 0.8f);
    p.sway = 12 * beat;
    p.lift = 0.05f * std::fabs(beat);
    p.spin = 20 * std::sin(kTwoPi * t / 1.6f);
    p.armsUp = 0.5f;
    p.armsApart = beat;
    return p;
}

// A full turn with a little hop, then a pose.
Pose Creative(float t, float) {
    Pose p;
    p.spin = 360 * SmoothStep(t / 0.9f);
    p.lift = 0.1f * Pulse(t, 0.9f);
    p.armsUp = 0.6f * SmoothStep(t / 0.3f);
    return p;
}

} // namespace

const std::map<std::string, PoseCurve>& PoseCurves() {
    static const std::map<std::string, PoseCurve> curves = {
        {"Push", Push},   {"Idle", Idle},         {"Victory", Victory}, {"VictoryLoop", VictoryLoop},
        {"Dance", Dance}, {"Creative", Creative},
    };
    return curves;
}

Pose PoseFor(const std::string& trigger, float t, float phase) {
    const auto& curves = PoseCurves();
    auto it = curves.find(trigger);
    return it == curves.end() ? Idle(t, phase) : it->second(t, phase);
}

} // namespace content
