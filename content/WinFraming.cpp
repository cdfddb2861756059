/*
 * After a win, slides the main camera so that the hero's text label ends up at the middle column,
 * on the row kLabelRow. The game-over event is listened to only while the component is enabled,
 * and it starts a routine that waits, measures and then moves.
 */
#include "content/WinFraming.h"

#include "battle/Character.h"
#include "core/EventManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ease.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

namespace content {
namespace {

constexpr float kSettleSeconds = 0.6f; // the hero's glide back onto its slot
constexpr float kSlideSeconds = 0.5f;

Character* Hero() {
    for (Character* figure : engine::FindObjectsOfType<Character>())
        if (figure->startSlotType == SlotType::Friendly && !figure->fall) return figure;
    return nullptr;
}

} // namespace

void WinFraming::OnEnable() {
    events_ += EventManager::GameOver.Connect(this, &WinFraming::GameOver);
}

void WinFraming::OnDisable() {
    events_.Clear();
}

void WinFraming::GameOver(bool win) {
    if (win) StartRoutine(f_Frame());
}

engine::Routine WinFraming::f_Frame() {
    // The label is measured only after the glide, or the camera would aim at a place the hero is
    // leaving.
    co_await engine::Seconds(kSettleSeconds);
    // A win after a loss shows no panel, and nothing needs framing.
    if (!winPanel || !winPanel->activeInHierarchy()) co_return;
    Character* hero = Hero();
    engine::Camera* camera = engine::Camera::Main();
    if (!hero || !hero->healtText || !camera) co_return;
    engine::Vec3 label = hero->healtText->transform()->position();
    engine::Vec3 seen = camera->WorldToScreenPoint(label);
    // A label at or before the near plane has no usable screen position, so the camera stays.
    if (seen.z <= camera->nearClip) co_return;
    engine::Vec3 wanted = camera->ScreenToWorldPoint({360, kLabelRow, seen.z});
    engine::Transform* eye = camera->transform();
    // Both points share one depth, so shifting the camera by their difference lands the label on
    // target: label x 2 and wanted x 5 move it by -3.
    engine::Tween::Move(eye, eye->position() + (label - wanted), kSlideSeconds)
        .SetEase(engine::Ease::OutQuad);
}

} // namespace content
