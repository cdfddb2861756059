// Debug page: six sliders hold a target's world position and local Euler angles; while the page is open
// the target follows them every frame.
#pragma once

#include <array>
#include <string>

#include "devtools/DevToolMain.h"
#include "platform/engine/Math.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"

class DevTool_Transform : public DevToolMain {
  public:
    struct DevSlider {
        std::string className;
        engine::Ref<engine::Slider> slider;
        engine::Ref<engine::Text> valueText;

        void SetValue(float value);
        float GetValue();
    };

    static constexpr const char* kNoTarget =
        "NullReferenceException: Object reference not set to an instance of an object";

    std::array<DevSlider, 6> devSliders;
    engine::Ref<engine::Transform> target;
    engine::Vec3 pos, rot;
    bool toolUpdate = false;

    void Open() override;
    void Close() override;
    void OnFrame() override;
};

// A number as the sliders show it: at most two decimals, no trailing zeros, no leading zero ("-.5").
std::string HashDotHashHash(float value);
