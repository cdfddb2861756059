// Teaches the drag on a level that carries it: once PLAY has started the level, the tutorial panel's hand
// slides from the hero's slot to the next target of a path laid down in the level, hides when the hero is
// dropped there, and shows the next leg after the following fight. Reaching the last target finishes the
// tutorial for good.
#pragma once

#include <vector>

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Transform;
}
class Character;
class Slot;
class GG_UI_Tutorial;

class TutorialSystem : public engine::Component {
  public:
    // Stored once the hero has reached the last target; a level then no longer carries the tutorial.
    static constexpr const char* kFinishedKey = "tutorialFinished";
    static bool Finished();

    // Entry 0 is the hero's start slot, entry k + 1 the target of leg k.
    std::vector<engine::Ref<Slot>> slots;
    bool gameOver = false;
    bool rightSlot = false;
    int currentSlotIndex = 0;

    // Scene data: the path and the first hand's turn.
    void SetSceneData(std::vector<Slot*> path, engine::Vec3 firstHandRotation);

    void OnEnable() override;
    void OnDisable() override;

    // Handed the tutorial panel by the user-interface root when the level is set up.
    void SetVariable(GG_UI_Tutorial* panel);
    void CameraMoveCompleted();
    void CameraMoves();
    void CameraMovesTo(engine::Transform* target);
    void PlayGame();
    // Shows the first hand once the level has started and the camera is still; once only.
    void TutorialStart();
    void HandMove();
    void TutorialNext(Character* character);
    void GameOver(bool win);

    bool started() const { return startTutorial; }

  private:
    engine::Routine f_TutorialNext(engine::Ref<Character> character);
    engine::Routine f_PlayGame();
    Slot* PathSlot(int index) const;
    void Finish();

    bool startTutorial = false;
    bool levelStarted_ = false;
    // No glide of the camera in flight, and the first one has ended.
    bool cameraStill_ = false;
    engine::Ref<GG_UI_Tutorial> tutorialUI;
    engine::Vec3 handRotation;
    Connections events_; // ended in the disabled hook, and with the component
};
