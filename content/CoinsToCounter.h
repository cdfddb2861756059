// An opened chest's coins fly from the chest to the coin balance at the top, which swells as each lands.
// The balance's number stays: the chest's coins are paid with the level's reward, and a lost level pays
// none of them. When the chest opens as the level is won, they fly to the reward, which counts them in.
#pragma once

#include "content/WidgetMotion.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace content {

class CoinsToCounter : public engine::Component {
  public:
    static constexpr float kSeconds = 0.9f;
    static constexpr int kCoins = 6;

    void OnStart() override;
    void OnAfterFrame() override;

  private:
    engine::Ref<ChangeBump> counter_;
    bool flying_ = false;
    float age_ = 0;
    int landed_ = 0;
};

} // namespace content
