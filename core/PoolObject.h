// Added to every object the pool makes: two seconds after each activation it hands itself back.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class PoolObject : public engine::Component {
  public:
    static constexpr float kLifetime = 2.0f;

    void OnEnable() override;

  private:
    engine::Routine f_Revert();
};
