/*
 * Plays a staged scene as a timed routine. CreativeStart launches AnimationControl, which starts
 * tweens and then waits for a set time before the next step, so waits and tween lengths have to be
 * changed together. DeciderAndMove sends the camera to the next pose at each call. The routine
 * ends by raising GameOver(false), which this component also hears and ignores, as it reacts to
 * wins only.
 */
#include "showcase/Creative.h"

#include "battle/Character.h"
#include "core/EventManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"

namespace {
constexpr float kBossStepBack = 1.2f;
constexpr float kPrincessKnock = 10;
constexpr float kPrincessAside = 1.7f;
} // namespace

void Creative::OnStart() {
    StartRoutine(StartAnimation());
}

void Creative::OnEnable() {
    events_ += EventManager::GameOver.Connect(this, &Creative::GameOver);
}

void Creative::OnDisable() {
    events_.Clear();
}

void Creative::SetBossTrigger(const char* trigger) {
    if (!boss) return;
    if (auto* animator = boss->gameObject()->GetComponentInChildren<engine::Animator>())
        animator->SetTrigger(trigger);
}

engine::Routine Creative::StartAnimation() {
    SetBossTrigger("Creative");
    co_await engine::Seconds(3);
    SetBossTrigger("Idle");
}

void Creative::CreativeStart() {
    // The flag is not cleared here afterwards, so a second call cannot start a rival sequence.
    if (creativeActive) return;
    creativeActive = true;
    StartRoutine(AnimationControl());
}

engine::Routine Creative::AnimationControl() {
    mainCamera = engine::Camera::Main();
    if (creativeCamera && mainCamera) {
        engine::Transform* from = mainCamera->transform();
        // Starting from the level camera's pose keeps the view from jumping when the showcase
        // camera is switched on.
        creativeCamera->transform()->SetPositionAndRotation(from->position(), from->rotation());
    }
    if (creativeCamera) creativeCamera->gameObject()->SetActive(true);
    DeciderAndMove();
    co_await engine::Seconds(moveTime);

    if (boss) engine::Tween::Rotate(boss->transform(), {0, 90, 0}, kBossStep);
    co_await engine::Seconds(kBossStep);

    // Read after the turn: the step back follows the new facing, and the boss returns to this spot
    // later.
    engine::Vec3 home = boss ? boss->transform()->position() : engine::Vec3{};
    if (boss) {
        engine::Vec3 back = home - boss->transform()->forward() * kBossStepBack;
        engine::Tween::Move(boss->transform(), back, kBossStep).SetEase(engine::Ease::Linear);
    }
    SetBossTrigger("Push");
    DeciderAndMove();
    RagdollActive();
    co_await engine::Seconds(kBossStep);

    if (boss) {
        engine::Tween::Move(boss->transform(), home, kBossStep).SetEase(engine::Ease::Linear);
        engine::Tween::Rotate(boss->transform(), {0, 0, 0}, kBossStep);
    }
    SetBossTrigger("Idle");
    co_await engine::Seconds(kBossStep);

    // By default the flight to the second pose began 0.5 + 0.5 = 1 s ago, just its moveTime, so it
    // is over as this one starts. A longer moveTime would make the two overlap.
    if (creativeCamera && mainCamera)
        engine::Tween::Move(creativeCamera->transform(), mainCamera->transform()->position(), moveTime);
    co_await engine::Seconds(moveTime);

    if (creativeCamera) creativeCamera->gameObject()->SetActive(false);
    // The delay lets the routine go on: the loss is raised now, 3.5 s after the start by default,
    // and the princess goes 3 s later.
    if (princess) engine::Destroy(princess.get(), kPrincessGone);
    EventManager::GameOver.Raise(false);
}

void Creative::DeciderAndMove() {
    if (current >= static_cast<int>(points.size())) return;
    engine::Transform* pose = points[current].get();
    if (creativeCamera && pose) {
        engine::Transform* eye = creativeCamera->transform();
        engine::Tween::Move(eye, pose->position(), moveTime);
        engine::Tween::Rotate(eye, pose->eulerAngles(), moveTime, engine::RotateMode::Shortest);
    }
    // A missing pose still uses up its turn, so later poses keep their place.
    ++current;
}

void Creative::RagdollActive() {
    if (!princess) return;
    // An enabled animator would keep posing the limbs against the physics.
    if (auto* animator = princess->GetComponentInChildren<engine::Animator>()) animator->SetEnabled(false);
    engine::Vec3 knock = princess->transform()->right() * kPrincessKnock;
    for (auto& body : ragdollRb) {
        if (!body) continue;
        // A kinematic body ignores forces, so this comes before the push.
        body->isKinematic = false;
        body->AddForce(knock, engine::ForceMode::Impulse);
    }
}

void Creative::GameOver(bool win) {
    if (!win || !princess) return;
    engine::Transform* self = princess->transform();
    // Detached with its world pose kept, so a moving parent cannot disturb the world-space step
    // below.
    self->SetParent(nullptr, true);
    engine::Vec3 aside = self->position() + self->forward() - self->right() * kPrincessAside;
    engine::Tween::Move(self, aside, kBossStep);
    if (auto* animator = princess->GetComponentInChildren<engine::Animator>()) animator->SetTrigger("Dance");
}
