// Motion for the user interface: a panel pops in (an out-back scale from 0.8 in 0.25 s), a button dips
// while held and springs back when let go, and the button to press next breathes gently. Only the drawing
// scales (the widgets' draw scale); presses keep to the rectangles as laid out.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Text.h"
#include "platform/engine/Widget.h"

namespace content {

// The widgets under an object as laid out, scaled together.
class ScaledWidgets {
  public:
    void Capture(engine::GameObject& root, bool withRoot);
    void Apply(float scale, engine::Vec2 pivot);
    void Restore();
    bool empty() const { return widgets_.empty(); }

  private:
    std::vector<engine::Ref<engine::Widget>> widgets_;
};

class PanelPop : public engine::Component {
  public:
    static constexpr float kSeconds = 0.25f;

    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;
    bool moving() const { return age_ < kSeconds; }

  private:
    ScaledWidgets widgets_;
    float age_ = kSeconds;
};

// A counter that swells for a moment each time its number changes (coins counted up, a balance paid).
class ChangeBump : public engine::Component {
  public:
    static constexpr float kSeconds = 0.25f;
    static constexpr float kSwell = 0.25f;
    engine::Ref<engine::Text> watched;
    engine::Vec2 pivot;

    // Swells now though the number has not changed (a coin landed on it).
    void Kick() { age_ = 0; }
    void OnStart() override;
    void OnDisable() override;
    void OnAfterFrame() override;
    bool bumping() const { return age_ < kSeconds; }

  private:
    ScaledWidgets widgets_;
    std::string last_;
    float age_ = kSeconds;
};

class ButtonBounce : public engine::Component {
  public:
    static constexpr float kHeldScale = 0.94f;
    static constexpr float kSpringSeconds = 0.3f;
    // Breathes 1 to 1.04 and back each second: the next thing to press.
    bool pulse = false;

    void OnStart() override;
    void OnDisable() override;
    void OnAfterFrame() override;
    float scale() const { return scale_; }

  private:
    ScaledWidgets widgets_;
    engine::Vec2 pivot_;
    bool wasHeld_ = false;
    float sinceRelease_ = kSpringSeconds;
    float scale_ = 1;
};

} // namespace content
