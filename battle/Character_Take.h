// The drag: the hero follows the pointer in a plane of fixed depth until it is let go.
#pragma once

#include <string>

#include "battle/CharacterState.h"
#include "platform/engine/Math.h"
#include "platform/engine/Physics.h"

class Character_Take : public CharacterState {
  public:
    std::string Name() const override { return "Character_Take"; }
    using CharacterState::CharacterState;

    // Drops nearer than this seat the hero in the nearest free slot; farther ones send it back.
    static constexpr float kSeatDistance = 3.0f;

    void Tick() override;
    void OnStateEnter() override;
    void OnStateExit() override;

    engine::RaycastHit hit;
    engine::Ray ray;
    engine::Vec3 targetPos;
};
