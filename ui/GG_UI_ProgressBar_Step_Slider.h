// One step of a stepped bar: its own fill, an indicator marking the current step and a label.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"

class GG_UI_ProgressBar_Step_Slider : public engine::Component {
  public:
    // Scene data, set by the step template.
    void SetSceneData(engine::Slider* slider, engine::GameObject* indicatorObject, engine::Text* label);

    void SetValue(float val);
    void OpenIndicator();
    void CloseIndicator();
    void SetLevelText(int level);
    void SetLevelText(const std::string& level);
    void CloseLevelText();

    // Lays the step out over a span of the bar: the slider fills it, the other parts keep their offsets.
    void PlaceAt(engine::Vec2 center, float width);

    // What the step shows, for dumps and tests.
    float value() const { return progressSlider ? progressSlider->value() : 0; }
    bool IndicatorShown() const { return indicator && indicator->activeInHierarchy(); }
    // Empty when the label is hidden.
    std::string ShownText() const;

  private:
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<engine::Text> levelText;
};
