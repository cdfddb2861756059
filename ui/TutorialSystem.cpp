#include "ui/TutorialSystem.h"

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/Slot.h"
#include "core/EventManager.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "ui/GG_UI_Tutorial.h"

namespace {
// Every hand after the first lies on its side.
constexpr engine::Vec3 kLaterHandRotation{0, 0, -90};
} // namespace

bool TutorialSystem::Finished() {
    return engine::Prefs::GetInt(kFinishedKey, 0) != 0;
}

void TutorialSystem::SetSceneData(std::vector<Slot*> path, engine::Vec3 firstHandRotation) {
    slots.assign(path.begin(), path.end());
    handRotation = firstHandRotation;
}

void TutorialSystem::OnEnable() {
    events_ += EventManager::CameraMoveCompleted.Connect(this, &TutorialSystem::CameraMoveCompleted);
    events_ += EventManager::CameraMoveNextPoint.Connect(this, &TutorialSystem::CameraMoves);
    events_ += EventManager::CameraMoveManuelPos.Connect(this, &TutorialSystem::CameraMovesTo);
    events_ += EventManager::PlayGame.Connect(this, &TutorialSystem::PlayGame);
    events_ += EventManager::CharacterPlace.Connect(this, &TutorialSystem::TutorialNext);
    events_ += EventManager::FightManagerCompleted.Connect(this, &TutorialSystem::HandMove);
    events_ += EventManager::GameOver.Connect(this, &TutorialSystem::GameOver);
}

void TutorialSystem::OnDisable() {
    events_.Clear();
}

void TutorialSystem::SetVariable(GG_UI_Tutorial* panel) {
    tutorialUI = panel;
}

void TutorialSystem::CameraMoveCompleted() {
    cameraStill_ = true;
    TutorialStart();
}

void TutorialSystem::CameraMoves() {
    cameraStill_ = false;
}

void TutorialSystem::CameraMovesTo(engine::Transform*) {
    CameraMoves();
}

void TutorialSystem::PlayGame() {
    StartRoutine(f_PlayGame());
}

engine::Routine TutorialSystem::f_PlayGame() {
    // PLAY may also send the camera back from the shop: look once every answer to PLAY has been given.
    co_await engine::NextFrame();
    levelStarted_ = true;
    TutorialStart();
}

void TutorialSystem::TutorialStart() {
    // The drag works only once the level has started, so the hand shows it no sooner; and it waits for
    // the camera, since the slots' places on screen are taken when it starts.
    if (startTutorial || !levelStarted_ || !cameraStill_) return;
    HandMove();
    handRotation = kLaterHandRotation;
    startTutorial = true;
}

Slot* TutorialSystem::PathSlot(int index) const {
    return index >= 0 && index < static_cast<int>(slots.size()) ? slots[index].get() : nullptr;
}

void TutorialSystem::HandMove() {
    // Without rightSlot the index stays put, so a fight that followed a drop elsewhere shows the
    // same leg again.
    if (rightSlot) {
        rightSlot = false;
        ++currentSlotIndex;
    }
    if (gameOver || !tutorialUI) return;
    Slot* from = PathSlot(currentSlotIndex);
    Slot* to = PathSlot(currentSlotIndex + 1);
    // Past the last target (or a slot gone with its floor) there is no leg left to show.
    if (!from || !to) {
        tutorialUI->CloseHandMoveTutorial();
        return;
    }
    tutorialUI->HandMoveTutorial(from->transform()->position(), to->transform()->position(), handRotation);
}

void TutorialSystem::TutorialNext(Character* character) {
    if (gameOver) return;
    StartRoutine(f_TutorialNext(character));
}

// The character is taken as a Ref because it may be destroyed during the wait.
engine::Routine TutorialSystem::f_TutorialNext(engine::Ref<Character> character) {
    // The place state seats the hero during this frame; judge the drop once it has.
    co_await engine::NextFrame();
    if (gameOver) co_return;
    Slot* target = PathSlot(currentSlotIndex + 1);
    if (!target || !character || target->character.get() != character.get()) co_return;
    rightSlot = true;
    if (tutorialUI) tutorialUI->CloseHandMoveTutorial();
    // With three slots, a drop on slot 1 at index 0 gives 2 and the path goes on; a drop on slot 2
    // at index 1 gives 3 and finishes it. This is stored at the drop, without waiting for the
    // fight.
    if (currentSlotIndex + 2 >= static_cast<int>(slots.size())) Finish();
}

void TutorialSystem::Finish() {
    if (Finished()) return;
    engine::Prefs::SetInt(kFinishedKey, 1);
    engine::Prefs::Save();
}

void TutorialSystem::GameOver(bool) {
    gameOver = true;
    if (tutorialUI) tutorialUI->CloseHandMoveTutorial();
}
