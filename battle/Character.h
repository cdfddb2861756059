// A figure on a tower: the hero the player drags, or an enemy. Its power is `healt`; its phases (start,
// take, place) are states, entered in reply to events.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/CharacterFeel.h"
#include "core/Event.h"
#include "core/SlotType.h"
#include "core/StatedBehaviour.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"

namespace engine {
class Animator;
class BoxCollider;
class Camera;
class Rigidbody;
class Text;
class Transform;
} // namespace engine
class Slot;
class Tower;
class TowerManager;

class Character : public StatedBehaviour {
  public:
    bool boss = false;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::Transform> canvas;
    engine::Ref<engine::Transform> mesh;
    engine::Ref<engine::Animator> animator;
    bool fall = false;
    // True once the game has been started: the drag moves the hero only then.
    bool playerDontMove = false;
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRigidbodys;
    int32_t healt = 0;
    engine::Ref<engine::Text> healtText;
    engine::Ref<Slot> currentSlot;
    engine::Ref<Slot> lastSlot;
    // While dragged: the slot a release now would seat the figure on, if any (shown to the player).
    engine::Ref<Slot> dropTarget;
    // The game time of the last refused drop (negative: none yet) and where the figure was.
    double refusedAt = -1;
    engine::Vec3 refusedPoint;
    SlotType slotType = SlotType::Null;
    SlotType startSlotType = SlotType::Null;
    engine::Ref<TowerManager> myTower;
    std::vector<engine::Ref<TowerManager>> allTowers;
    std::vector<engine::Ref<TowerManager>> enemyTowers;
    engine::Ref<TowerManager> currentEnemyTower;
    engine::Ref<Tower> lastKillTower;
    engine::Ref<Tower> killTower;
    // Keep the figure's own collider off these layers, or the drag ray stops on the figure itself.
    int movementLayers = engine::Physics::kDefaultRaycastLayers;
    float selectedDistance = 0;
    engine::Template confetti;
    // Particles when it pushes or is hit (a boss's also shake the screen), and when it falls.
    engine::Template hitBurst;
    engine::Template fallBurst;
    // A puff of dust where a pushed figure leaves its floor: the slab's edge, this far either side of the
    // floor's middle.
    engine::Template dustBurst;
    // Pieces of its own colour where a blow lands on it.
    engine::Template blowBurst;
    // Across the body: two fighters meet when their middles are half their widths apart.
    float bodyWidth = 0;
    float floorHalfWidth = 0;
    engine::Ref<engine::Camera> cam;
    // The body's answer to a drag, drawn only.
    CharacterFeel feel;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnPressed() override;

    // Event handlers.
    void CharacterPlace(Character* figure);
    void CharacterTake(Character* figure);
    void GameOver(bool win);
    void PlayGame();

    // Called by the fight manager.
    void WinFight();
    void VictoryEnemy();
    void Push();
    // One blow landed on this figure.
    void Hit();
    // A blow lands on it: a burst of its colour where it is struck.
    void Struck();
    void Fall();
    void CharacterLookAt(engine::Transform* t);

    void WriteHealt();
    void WriteHealt(int value);
    // None when no enemy tower is left.
    TowerManager* NearEnemyTower();
    void TowerControl();

  private:
    engine::Routine f_WinFight();
    engine::Vec3 FloorEdge() const;
    Connections events_; // ended in the disabled hook, and with the component
};
