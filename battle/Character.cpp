/*
 * Runs one figure of the battle: its states, its reactions to a fight and the taking over of a
 * beaten tower. Bus events, heard only while it is enabled, choose the state object, and the frame
 * methods wrap the base class's work with the offsets of `feel`. A won fight goes from WinFight
 * through a routine into TowerControl, which may make the beaten tower the figure's own; a lost
 * one ends in Fall, which schedules the figure's removal.
 */
#include "battle/Character.h"

#include <cmath>
#include <limits>
#include <memory>

#include "battle/BattleEvents.h"
#include "battle/Character_Place.h"
#include "battle/Character_Start.h"
#include "battle/Character_Take.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "core/EventManager.h"
#include "core/VesslyFunction.h"
#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "sdk/SoundManager.h"

namespace {

// A beaten tower with this many floors or fewer is taken over by the hero.
constexpr size_t kTakeOverFloors = 3;
constexpr float kRemoveFallenSeconds = 4.0f;
constexpr float kFallImpulse = -100.0f;
constexpr float kReturnSeconds = 0.5f;

void Trigger(const engine::Ref<engine::Animator>& animator, const char* name) {
    if (animator) animator->SetTrigger(name);
}

// Turns a body so that its forward (+z) points at `target`, with y kept up.
engine::Quat LookRotation(engine::Vec3 direction) {
    // Yaw turns about y and pitch tips up or down. Direction (1, 0, 1) gives yaw 45 and pitch 0;
    // (0, 1, 1) gives yaw 0 and pitch -45, negated because a positive pitch points +z downwards.
    // Straight up is fine too: atan2(0, 0) is 0.
    float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    float yaw = std::atan2(direction.x, direction.z) * engine::kRad2Deg;
    float pitch = -std::atan2(direction.y, flat) * engine::kRad2Deg;
    return engine::Quat::Euler(pitch, yaw, 0);
}

} // namespace

void Character::OnCreate() {
    cam = engine::Camera::Main();
    // Kept because slotType can change during play; GameOver and the end of a won fight go by the
    // type the figure began with.
    startSlotType = slotType;
}

void Character::OnEnable() {
    events_ += EventManager::CharacterPlace.Connect(this, &Character::CharacterPlace);
    events_ += EventManager::CharacterTake.Connect(this, &Character::CharacterTake);
    events_ += EventManager::GameOver.Connect(this, &Character::GameOver);
    events_ += EventManager::PlayGame.Connect(this, &Character::PlayGame);
}

void Character::OnDisable() {
    events_.Clear();
    feel.TakeOff();
}

void Character::OnStart() {
    SetState(std::make_shared<Character_Start>(this));
}

void Character::OnFrame() {
    // Last frame's offsets come off before any state code runs, so the logic reads the real pose;
    // OnAfterFrame puts fresh ones on last. Swapping the order would let offsets leak into
    // positions.
    feel.TakeOff();
    StatedBehaviour::OnFrame();
}

void Character::OnAfterFrame() {
    StatedBehaviour::OnAfterFrame();
    feel.PutOn(mesh.get(), canvas.get(), transform(), engine::Time::deltaTime());
}

void Character::OnPressed() {
    if (slotType != SlotType::Friendly) return;
    // Before PLAY the hero stays put.
    SoundManager::Play(playerDontMove ? "drag" : "refuse");
    // Raised before PLAY as well; only the sound differs here.
    EventManager::CharacterTake.Raise(this);
}

void Character::CharacterPlace(Character* figure) {
    // Each enabled figure hears the event, so the pointer decides whose state changes.
    if (figure == this) SetState(std::make_shared<Character_Place>(this));
}

void Character::CharacterTake(Character* figure) {
    if (figure == this) SetState(std::make_shared<Character_Take>(this));
}

void Character::GameOver(bool win) {
    if (!win || startSlotType != SlotType::Friendly) return;
    Trigger(animator, "Dance");
    if (confetti.build)
        engine::Instantiate(confetti, transform()->position(), engine::Quat::Identity(), nullptr);
    if (boxCollider) boxCollider->SetEnabled(false);
}

void Character::PlayGame() {
    // True means play has begun, whatever the name suggests: OnPressed then answers with "drag"
    // instead of "refuse".
    playerDontMove = true;
}

void Character::WinFight() {
    Trigger(animator, "Idle");
    StartRoutine(f_WinFight());
}

engine::Routine Character::f_WinFight() {
    // The fight moved the anchor sideways: put it back on the slot and let the visible parts glide after it.
    if (mesh) mesh->SetParent(nullptr, true);
    if (canvas) canvas->SetParent(nullptr, true);
    // Moved while the parts are detached, so they stay where they were seen. If the anchor stood 2
    // units right of the slot, the reattached mesh starts about 2 units off its parent and the
    // tween brings that to 0.
    if (currentSlot) transform()->SetPosition(currentSlot->transform()->position());
    if (mesh) mesh->SetParent(transform(), true);
    if (canvas) canvas->SetParent(transform(), true);
    if (canvas) engine::Tween::LocalMove(canvas.get(), engine::Vec3::Zero(), kReturnSeconds);
    if (mesh) {
        engine::Tween::LocalMove(mesh.get(), engine::Vec3::Zero(), kReturnSeconds);
        engine::Tween::LocalRotate(mesh.get(), {0, 180, 0}, kReturnSeconds, engine::RotateMode::Shortest);
    }
    // Waits one frame, not the half second of the glide, so TowerControl can run while the parts
    // are still moving.
    co_await engine::NextFrame();
    slotType = startSlotType;
    if (slotType == SlotType::Friendly) TowerControl();
}

void Character::VictoryEnemy() {
    Trigger(animator, "VictoryLoop");
}

void Character::Push() {
    Trigger(animator, "Push");
    Hit();
}

void Character::Hit() {
    if (hitBurst.build)
        engine::Instantiate(hitBurst, transform()->position() + engine::Vec3{0, 0.5f, -0.4f},
                            engine::Quat::Identity());
}

void Character::Struck() {
    if (blowBurst.build)
        engine::Instantiate(blowBurst, transform()->position() + engine::Vec3{0, 0.6f, -0.4f},
                            engine::Quat::Identity());
}

void Character::Fall() {
    // A second call would repeat the bursts, the impulse and the slot's release.
    if (fall) return;
    fall = true;
    SoundManager::Play("fall");
    if (fallBurst.build)
        engine::Instantiate(fallBurst, transform()->position() + engine::Vec3{0, 0.3f, -0.3f},
                            engine::Quat::Identity());
    // FloorEdge reads currentSlot, so the dust is placed before the slot is let go below.
    if (dustBurst.build) engine::Instantiate(dustBurst, FloorEdge(), engine::Quat::Identity());
    if (boxCollider) boxCollider->SetEnabled(false);
    if (healtText) healtText->gameObject()->SetActive(false);
    if (mesh) mesh->SetParent(nullptr, true);
    // An enabled animator would go on posing the bones against the physics bodies released next.
    if (animator) animator->SetEnabled(false);
    for (const auto& body : ragdollRigidbodys)
        if (body) body->isKinematic = false;
    // The impulse is negative along the mesh's forward, so the body is thrown backwards.
    if (!ragdollRigidbodys.empty() && ragdollRigidbodys.front() && mesh)
        ragdollRigidbodys.front()->AddForce(mesh->forward() * kFallImpulse, engine::ForceMode::Impulse);
    if (currentSlot) currentSlot->DisConnectSlot(this);
    engine::Destroy(gameObject(), kRemoveFallenSeconds);
    // The mesh was detached above, so destroying the figure's own object no longer takes it along.
    if (mesh) engine::Destroy(mesh->gameObject(), kRemoveFallenSeconds);
}

engine::Vec3 Character::FloorEdge() const {
    engine::Vec3 feet = transform()->position();
    const Slot* slot = currentSlot.get();
    const Tower* floor = slot ? slot->tower.get() : nullptr;
    if (!floor) return feet;
    engine::Vec3 middle = floor->transform()->position();
    // With the floor's middle at x 4, a half width of 1.5 and feet at x 3, the side is -1 and the
    // edge 2.5. Feet exactly at the middle count as right.
    float side = feet.x < middle.x ? -1.0f : 1.0f;
    return {middle.x + side * floorHalfWidth, slot->transform()->position().y,
            slot->transform()->position().z};
}

void Character::CharacterLookAt(engine::Transform* t) {
    if (!mesh || !t) return;
    engine::Vec3 direction = t->position() - mesh->position();
    // A target at the mesh's own position gives no direction, so the old rotation stays. The line
    // below still centres the mesh over its anchor, keeping its height.
    if (direction.Length() > 1e-6f) mesh->SetRotation(LookRotation(direction));
    mesh->SetLocalPosition({0, mesh->localPosition().y, 0});
}

void Character::WriteHealt() {
    WriteHealt(healt);
}

void Character::WriteHealt(int value) {
    if (healtText) healtText->text = Vessly::VesslyFunction::ScoreShow(static_cast<float>(value));
}

TowerManager* Character::NearEnemyTower() {
    TowerManager* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    engine::Vec3 here = transform()->position();
    for (const auto& tower : enemyTowers) {
        if (!tower) continue;
        float distance = engine::Vec3::Distance(here, tower->transform()->position());
        // Strictly less, so the earlier of two equally near towers wins; null comes back when no
        // live tower is left.
        if (distance < best) {
            best = distance;
            nearest = tower.get();
        }
    }
    return nearest;
}

void Character::TowerControl() {
    if (!killTower || !killTower->towerManager) return;
    TowerManager* beaten = killTower->towerManager.get();
    // Three floors or fewer pass, four do not.
    if (beaten->towerDatas.size() > kTakeOverFloors) return;

    EventManager::CameraMoveNextPoint.Raise();
    // Must come before myTower is reassigned, or the new tower's slots would be blocked instead.
    if (myTower) myTower->SetActiveAllSlot(SlotType::Block);

    // Removed before the search, or NearEnemyTower could pick the same tower again.
    std::erase(enemyTowers, currentEnemyTower);
    if (enemyTowers.empty()) {
        currentEnemyTower = nullptr;
    } else {
        currentEnemyTower = NearEnemyTower();
        if (currentEnemyTower) currentEnemyTower->SetActiveAllSlot(SlotType::Null);
    }

    myTower = beaten;
    // Leaves its parent with its world pose kept, so changes to that parent during the rebuild
    // cannot drag the figure along.
    transform()->SetParent(nullptr, true);
    for (TowerData& data : beaten->towerDatas)
        data.groupID = 1;

    // Create sits between the two events: this figure is asked into its take state before the
    // rebuild and into its place state after it.
    EventManager::CharacterTake.Raise(this);
    beaten->Create();
    EventManager::CharacterPlace.Raise(this);

    // Index 1 below needs two floors, counted again after Create. With fewer, the takeover itself
    // still stands and only the upgrade step is skipped.
    if (beaten->towerDatas.size() < 2) {
        engine::Log::Write("Character: taken tower " + beaten->gameObject()->name() +
                           " has a single floor, no upgrade floors inserted");
        return;
    }
    beaten->UpgradeTowerControl(beaten->towerDatas[1].tower.get());
}
