/*
 * Runs two separate kinds of hint: a hand gliding between two points, and gesture overlays
 * switched on and off. HandMoveTutorial starts an endless routine whose handle is kept, so a new
 * call or CloseHandMoveTutorial can stop it. The overlays' closing routines keep no handle; they
 * wait for a press or a delay and then close every overlay. Moving the hand's transform does not
 * move its drawn parts, so PlaceHandParts has to follow each move.
 */
#include "ui/GG_UI_Tutorial.h"

#include "core/TextTable.h"
#include "platform/engine/Input.h"
#include "platform/engine/Widget.h"
#include "ui/GG_UI_Caption.h"

namespace {

// CloseAllTutorial and ShownOverlay walk this list, so a new type must be added here as well as in
// Overlay.
constexpr GG_UI_Tutorial::TutorialType kTypes[] = {
    GG_UI_Tutorial::TutorialType::Swipe, GG_UI_Tutorial::TutorialType::SwipeHorizontal,
    GG_UI_Tutorial::TutorialType::SwipeVertical, GG_UI_Tutorial::TutorialType::TapAndHold};

} // namespace

void GG_UI_Tutorial::OnCreate() {
    physicCamera = engine::Camera::Main();
}

// Catches up with any change to the hand made during the frame outside the glide, such as a new
// rotation.
void GG_UI_Tutorial::OnAfterFrame() {
    if (HandShown()) PlaceHandParts();
}

void GG_UI_Tutorial::CloseHandMoveTutorial() {
    if (handRoutine) StopRoutine(handRoutine);
    handRoutine = {};
    if (hand) hand->gameObject()->SetActive(false);
    if (caption) caption->Hide();
}

// The old glide is stopped before anything else, so two routines never pull the same hand.
void GG_UI_Tutorial::HandMoveTutorial(engine::Vec3 pos0, engine::Vec3 pos1, engine::Vec3 handEularAngles) {
    if (handRoutine) StopRoutine(handRoutine);
    handRoutine = {};
    if (!hand) return;
    hand->SetLocalEulerAngles(handEularAngles);
    handRoutine = StartRoutine(f_HandMoveTutorial(pos0, pos1));
}

// Depth is dropped, so that distances along the glide are plain screen pixels. Without a camera
// the result is the screen origin.
engine::Vec3 GG_UI_Tutorial::ScreenPoint(engine::Vec3 world) {
    // The camera may come into the scene after the panel.
    if (!physicCamera) physicCamera = engine::Camera::Main();
    if (!physicCamera) return {};
    engine::Vec3 p = physicCamera->WorldToScreenPoint(world);
    return {p.x, p.y, 0};
}

engine::Routine GG_UI_Tutorial::f_HandMoveTutorial(engine::Vec3 pos0, engine::Vec3 pos1) {
    // Both ends are fixed once, at the start; a camera that moves later does not shift the glide.
    engine::Vec3 startPos = ScreenPoint(pos0);
    engine::Vec3 endPos = ScreenPoint(pos1);
    hand->gameObject()->SetActive(true);
    // Placed once the camera is still, where the figures it would cover are not.
    if (caption) caption->Show(core::TextTable::Line("tutorial"));
    for (;;) {
        hand->SetPosition(startPos);
        PlaceHandParts();
        co_await engine::NextFrame();
        // The hand is checked again after each wait, as it may be gone by then. Moving only while
        // more than one step away means the hand cannot overshoot: from 35 pixels it goes to 25,
        // 15 and 5, then rests there.
        while (hand && engine::Vec3::Distance(hand->position(), endPos) > kHandStep) {
            engine::Vec3 toEnd = endPos - hand->position();
            hand->SetPosition(hand->position() + toEnd.Normalized() * kHandStep);
            PlaceHandParts();
            co_await engine::NextFrame();
        }
        if (!hand) co_return;
        // After the rest the outer loop puts the hand back at the start point, until the routine
        // is stopped.
        co_await engine::Seconds(kRestSeconds);
        if (!hand) co_return;
    }
}

void GG_UI_Tutorial::PlaceHandParts() {
    if (!hand) return;
    // The list is rebuilt only when another hand is set; parts added later under the same hand are
    // not picked up.
    if (partsOf_ != hand) {
        partsOf_ = hand;
        handParts_.clear();
        for (engine::Widget* part : hand->gameObject()->GetComponentsInChildren<engine::Widget>(true))
            handParts_.push_back(part);
    }
    for (const engine::Ref<engine::Widget>& part : handParts_) {
        if (!part) continue;
        engine::Vec3 at = part->transform()->position();
        part->center = {at.x, at.y};
    }
}

engine::GameObject* GG_UI_Tutorial::Overlay(TutorialType type) const {
    switch (type) {
    case TutorialType::Swipe:
        return tutorial_Swipe.get();
    case TutorialType::SwipeHorizontal:
        return tutorial_Horizontal.get();
    case TutorialType::SwipeVertical:
        return tutorial_Vertical.get();
    case TutorialType::TapAndHold:
        return tutorial_TapAndHold.get();
    }
    return nullptr;
}

void GG_UI_Tutorial::OpenTutorial(TutorialType type) {
    if (engine::GameObject* overlay = Overlay(type)) overlay->SetActive(true);
}

// With closeButton false no routine starts, and the overlay stays until something else closes it.
void GG_UI_Tutorial::OpenTutorial(TutorialType type, bool closeButton) {
    OpenTutorial(type);
    if (closeButton) StartRoutine(f_CloseOnHold());
}

void GG_UI_Tutorial::OpenTutorial(TutorialType type, float delayClose) {
    OpenTutorial(type);
    StartRoutine(f_CloseAfter(delayClose));
}

engine::Routine GG_UI_Tutorial::f_CloseOnHold() {
    // Checked from this very frame on: a finger already down closes the overlays at once.
    while (!engine::Input::GetPointer())
        co_await engine::NextFrame();
    CloseAllTutorial();
}

// Closes whichever overlays are open when the time is up, not just the one opened with the delay.
engine::Routine GG_UI_Tutorial::f_CloseAfter(float seconds) {
    co_await engine::Seconds(seconds);
    CloseAllTutorial();
}

void GG_UI_Tutorial::CloseAllTutorial() {
    for (TutorialType type : kTypes)
        if (engine::GameObject* overlay = Overlay(type)) overlay->SetActive(false);
}

bool GG_UI_Tutorial::HandShown() const {
    return hand && hand->gameObject()->activeInHierarchy();
}

// If several overlays are open, the first in the order of kTypes is returned.
engine::GameObject* GG_UI_Tutorial::ShownOverlay() const {
    for (TutorialType type : kTypes)
        if (engine::GameObject* overlay = Overlay(type); overlay && overlay->activeInHierarchy())
            return overlay;
    return nullptr;
}
