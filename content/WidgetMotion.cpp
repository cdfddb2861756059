/*
 * Animates interface widgets by rewriting their draw scale and pivot after each frame. Each
 * component captures a list of widgets when it starts or is enabled, scales them together about
 * one pivot, and returns them to 1 when the motion ends or it is disabled. The panel and counter
 * motions run on an age that counts up to a fixed length, and an age at that length means idle.
 */
#include "content/WidgetMotion.h"

#include <cmath>

#include "platform/engine/Button.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Time.h"

namespace content {

void ScaledWidgets::Capture(engine::GameObject& root, bool withRoot) {
    widgets_.clear();
    for (engine::Widget* widget : root.GetComponentsInChildren<engine::Widget>(true))
        if (withRoot || widget->gameObject() != &root) widgets_.push_back(widget);
}

void ScaledWidgets::Apply(float scale, engine::Vec2 pivot) {
    for (const engine::Ref<engine::Widget>& widget : widgets_)
        if (widget) {
            widget->drawScale = scale;
            widget->drawPivot = pivot;
        }
}

void ScaledWidgets::Restore() {
    Apply(1, {0, 0});
}

void PanelPop::OnEnable() {
    // Captured anew at each opening, so widgets added since the last one pop too.
    widgets_.Capture(*gameObject(), false);
    age_ = 0;
    widgets_.Apply(0.8f, {360, 640});
}

void PanelPop::OnDisable() {
    if (moving()) widgets_.Restore();
    age_ = kSeconds;
}

void PanelPop::OnAfterFrame() {
    if (!moving()) return;
    age_ += engine::Time::deltaTime();
    if (!moving()) {
        widgets_.Restore();
        return;
    }
    float t = engine::Evaluate(engine::Ease::OutBack, age_ / kSeconds);
    // Out-back overshoots, so the scale briefly passes 1 before settling.
    widgets_.Apply(0.8f + 0.2f * t, {360, 640});
}

void ChangeBump::OnStart() {
    widgets_.Capture(*gameObject(), true);
    if (watched) last_ = watched->text;
}

void ChangeBump::OnDisable() {
    if (bumping()) widgets_.Restore();
    age_ = kSeconds;
}

void ChangeBump::OnAfterFrame() {
    if (watched && watched->text != last_) {
        last_ = watched->text;
        // A change during a bump is noted but does not restart it, so rapid counting cannot hold
        // the swell at its peak.
        if (!bumping()) age_ = 0;
    }
    if (!bumping()) return;
    age_ += engine::Time::deltaTime();
    if (!bumping()) {
        widgets_.Restore();
        return;
    }
    float t = age_ / kSeconds;
    // Largest at the start: halfway through, out-quad gives 0.75 and the scale is 1.0625.
    widgets_.Apply(1 + kSwell * (1 - engine::Evaluate(engine::Ease::OutQuad, t)), pivot);
}

void ButtonBounce::OnStart() {
    widgets_.Capture(*gameObject(), true);
    if (auto* button = gameObject()->GetComponent<engine::Button>()) pivot_ = button->center;
}

void ButtonBounce::OnDisable() {
    if (scale_ != 1) widgets_.Restore();
    scale_ = 1;
    wasHeld_ = false;
    // A full count means no spring is pending, so the button does not bounce when enabled again.
    sinceRelease_ = kSpringSeconds;
}

void ButtonBounce::OnAfterFrame() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    bool held = button && button->pressed();
    if (wasHeld_ && !held) sinceRelease_ = 0;
    wasHeld_ = held;
    float scale = 1;
    if (held) {
        scale = kHeldScale;
    } else if (sinceRelease_ < kSpringSeconds) {
        sinceRelease_ += engine::Time::deltaTime();
        float t = std::min(1.0f, sinceRelease_ / kSpringSeconds);
        scale = kHeldScale + (1 - kHeldScale) * engine::Evaluate(engine::Ease::OutBack, t);
    } else if (pulse && button && button->CanBePressed()) {
        // Squaring the sine keeps the scale at 1 or above and repeats it every second, peaking at
        // 1.04 on the half second.
        float wave = std::sin(float(engine::Time::ambientTime()) * 3.14159265f);
        scale = 1 + 0.04f * wave * wave;
    }
    if (scale == scale_) return;
    scale_ = scale;
    widgets_.Apply(scale, pivot_);
}

} // namespace content
