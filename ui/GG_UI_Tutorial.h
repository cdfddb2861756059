// The tutorial panel: a hand that slides, again and again, from one point of the level to another, and
// four gesture overlays. The hand moves in screen pixels: its children are drawn where their world
// positions fall, read as pixels, so the hand's turn turns its whole shape.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Widget.h"

class GG_UI_Caption;

class GG_UI_Tutorial : public engine::Component {
  public:
    enum class TutorialType : int32_t { Swipe = 0, SwipeHorizontal = 1, SwipeVertical = 2, TapAndHold = 3 };

    // Pixels the hand glides per frame, and how close to the end a glide stops.
    static constexpr float kHandStep = 10;
    static constexpr float kRestSeconds = 0.5f;

    engine::Ref<engine::Transform> hand;
    engine::Ref<engine::GameObject> tutorial_Swipe;
    engine::Ref<engine::GameObject> tutorial_Horizontal;
    engine::Ref<engine::GameObject> tutorial_Vertical;
    engine::Ref<engine::GameObject> tutorial_TapAndHold;
    // Says in one line what the hand shows, while it shows it.
    engine::Ref<GG_UI_Caption> caption;

    void OnCreate() override;
    void OnAfterFrame() override;

    void CloseHandMoveTutorial();
    // World points; the hand glides between where they fall on the screen.
    void HandMoveTutorial(engine::Vec3 pos0, engine::Vec3 pos1, engine::Vec3 handEularAngles);
    void OpenTutorial(TutorialType type);
    // Closed by the next frame in which the pointer is held down.
    void OpenTutorial(TutorialType type, bool closeButton);
    void OpenTutorial(TutorialType type, float delayClose);
    void CloseAllTutorial();

    bool HandShown() const;
    // The overlay shown, if any.
    engine::GameObject* ShownOverlay() const;
    bool HandRunning() const { return handRoutine.IsRunning(); }

  private:
    engine::Routine f_HandMoveTutorial(engine::Vec3 pos0, engine::Vec3 pos1);
    engine::Routine f_CloseOnHold();
    engine::Routine f_CloseAfter(float seconds);
    engine::GameObject* Overlay(TutorialType type) const;
    engine::Vec3 ScreenPoint(engine::Vec3 world);
    // The hand's drawn parts follow its transform.
    void PlaceHandParts();

    engine::Ref<engine::Camera> physicCamera;
    engine::RoutineHandle handRoutine;
    // The hand's parts, found once for the hand they belong to, so a glide's frames allocate nothing.
    engine::Ref<engine::Transform> partsOf_;
    std::vector<engine::Ref<engine::Widget>> handParts_;
};
