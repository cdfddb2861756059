// A bar made of steps, one small bar per stage, between two level numbers and pictures. It shows what
// its caller sets and keeps no game state.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Widget.h"
#include "ui/ProgressBarEnds.h"

class GG_UI_ProgressBar_Step_Slider;

class GG_UI_ProgressBar_Step : public engine::Component {
  public:
    static constexpr const char* kOutOfRange = "IndexOutofRangeException: Array Index is out of range";

    // Scene data. The steps are spread evenly over `stepGroup`'s widget, which is the bar's track.
    void SetSceneData(engine::Template step, engine::GameObject* panel, engine::Widget* group,
                      engine::Image* currentImage, engine::Image* nextImage, engine::Text* currentText,
                      engine::Text* nextText);

    const std::vector<engine::Ref<GG_UI_ProgressBar_Step_Slider>>& Steps() const { return steps; }
    void Steps(std::vector<engine::Ref<GG_UI_ProgressBar_Step_Slider>> value);

    void OpenBar();
    void CloseBar();
    void CreateStep(int stepCount);
    GG_UI_ProgressBar_Step_Slider* AddStep();
    void ClearStep();
    GG_UI_ProgressBar_Step_Slider* GetStepSlider(int index) const;
    void SetStepValue(int index, float value);
    void SetCurrentLevel(int level, float value, bool stepText, bool stepIndicator);
    void SetLevelText(int currentLevel, int nextLevel);

    // What the bar shows, for dumps and tests.
    bool Shown() const { return stepPanel && stepPanel->activeInHierarchy(); }
    const engine::Text* currentText() const { return ends.currentLevelText.get(); }
    const engine::Text* nextText() const { return ends.nextLevelText.get(); }

  private:
    GG_UI_ProgressBar_Step_Slider* MakeStep();
    void LayOutSteps();

    std::vector<engine::Ref<GG_UI_ProgressBar_Step_Slider>> steps;
    engine::Template stepPrefab;
    engine::Ref<engine::GameObject> stepPanel;
    engine::Ref<engine::Widget> stepGroup;
    ProgressBarEnds ends;
};
